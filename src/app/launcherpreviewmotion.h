#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class QLabel;

// Rising sparks and a light sweep over the start button, painted over the
// background artwork and clipped to its opaque area. Every frame is computed
// from the clock alone.
class LauncherPreviewMotion : public QWidget
{
public:
    LauncherPreviewMotion(QLabel *background, const QRegion &clip, const QRect &button, const QColor &accent,
                          bool rightSide);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion m_clip;
    QRect m_button;
    QColor m_accent;
    bool m_rightSide;
    QElapsedTimer m_clock;
    QTimer m_frameTimer;
};
