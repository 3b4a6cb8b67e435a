#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QTimer>

class QFont;
class QWidget;

// The unattended review of "--tamrik-review": 900 ms after it is made it
// freezes the simulated update, inspects the visible texts, captures 24
// frames of the window 120 ms apart, counts the distinct backgrounds outside
// the controls and writes runtime.json, then ends the event loop with 0, 3
// (a frame could not be saved) or 4 (the report could not be written).
class TamrikPreviewReview : public QObject
{
public:
    // The window is also the Qt parent. Creates the output folder and arms
    // the start.
    explicit TamrikPreviewReview(QWidget *window);
    ~TamrikPreviewReview() override;

    void start();
    void captureFrame();

    // Walks the visible widgets: fills the controls region and the six text
    // and font keys of the report.
    void inspectWidgets();

    // Appends the rendering faults of one text to issues and the families
    // its layout really used to families. Touches no member.
    static void checkTextRendering(const QString &text, const QFont &font, const QString &objectName,
        QJsonArray &issues, QSet<QString> &families);

    const QRegion &controlsRegion() const { return m_controlsRegion; }
    const QJsonObject &report() const { return m_report; }
    const QTimer &captureTimer() const { return m_captureTimer; }

private:
    void endCapture();

    QWidget *m_window;
    QTimer m_captureTimer;
    QString m_outputDir;
    QRegion m_controlsRegion;
    QSet<QByteArray> m_backgroundHashes;
    QJsonObject m_report;
    int m_frameIndex;
};
