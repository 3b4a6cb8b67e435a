#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QPainter;

// Rising sparks and a light sweep over the start button, painted over the
// background artwork and clipped to its opaque area. Every frame is computed
// from the clock alone.
class LauncherPreviewMotion : public QWidget
{
public:
    static constexpr int kSparkCount = 20;

    struct Spark
    {
        QRectF ellipse;
        int alpha;
    };

    // What one frame draws, in overlay coordinates.
    struct Frame
    {
        std::array<Spark, kSparkCount> sparks;
        double sweepCentre;
        QPointF sweepStart;
        QPointF sweepStop;
        QRectF sweepRect;
    };

    LauncherPreviewMotion(
        QLabel *background, const QRegion &clip, const QRect &button, const QColor &accent, bool rightSide);

    // The frame shown elapsedMs after construction on an overlay of the given
    // size; depends on nothing else.
    static Frame frameAt(qint64 elapsedMs, const QSize &size, bool rightSide, const QRect &button);

    // Paints the frame of the given moment, clipped to the artwork's opaque
    // area; paintEvent draws the moment of its own clock with it.
    void drawFrame(QPainter &painter, qint64 elapsedMs) const;

    const QTimer &frameTimer() const { return m_frameTimer; }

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
