#include "tamrikpreviewreview.h"

#include "demowindow.h"
#include "framecapture.h"
#include "reviewoutput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace {

const int kFrameCount = 24;

QString chooseOutputDir()
{
    // An empty value is taken as unset: used as given it would make every
    // output path begin with "/", writing into the root of the file system.
    const QByteArray value = qgetenv("TAMRIK_REVIEW_OUTPUT");
    if (!value.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(value);
        // Bytes that are not text in the local encoding decode to U+FFFD, and
        // the files would land in a sibling folder of that other name. Such a
        // folder is unusable: no path at all, and the first capture fails.
        if (QFile::encodeName(folder) != value)
            return QString();
        return folder;
    }
    return QDir::currentPath() + QStringLiteral("/tamrik-review");
}

// The icon at 64 x 64 as a PNG file's bytes; empty when it cannot be encoded.
QByteArray encodeIconPng(const QIcon &icon)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.pixmap(64, 64, QIcon::Normal, QIcon::Off).save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

} // namespace

void DemoWindow::setupReviewMode(QWidget *window)
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("--tamrik-review"), Qt::CaseSensitive))
        return;
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Invisible on the screen; grabs render the widgets and are not affected.
    window->setWindowOpacity(0.0);
    // Fires inside the entry's first processEvents, right after show, so the
    // review object exists before the entry looks at the other switches.
    QTimer::singleShot(0, Qt::PreciseTimer, window, [window] { new TamrikPreviewReview(window); });
}

TamrikPreviewReview::TamrikPreviewReview(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_outputDir(chooseOutputDir())
    , m_frameIndex(0)
{
    if (!m_outputDir.isEmpty())
        QDir().mkpath(m_outputDir);
    connect(&m_captureTimer, &QTimer::timeout, this, [this] { captureFrame(); });
    QTimer::singleShot(900, Qt::PreciseTimer, this, [this] { start(); });
}

TamrikPreviewReview::~TamrikPreviewReview() = default;

void TamrikPreviewReview::start()
{
    const auto timers = m_window->findChildren<QTimer *>(QString(), Qt::FindChildrenRecursively);
    for (QTimer *timer : timers) {
        if (timer->property("tamrikDemoProgress").toBool())
            timer->stop();
    }
    inspectWidgets();
    // The report of an earlier run in the same folder would otherwise stand
    // beside frames it does not describe when this run ends without one.
    if (!m_outputDir.isEmpty())
        removeOutputFile(m_outputDir + QStringLiteral("/runtime.json"));
    m_captureTimer.start(120);
}

void TamrikPreviewReview::captureFrame()
{
    const QImage frame = grabFrame(m_window);
    const QByteArray png = encodeFramePng(frame);
    const QString framePath
        = m_outputDir + QStringLiteral("/frame-%1.png").arg(m_frameIndex, 3, 10, QLatin1Char('0'));
    if (m_outputDir.isEmpty() || png.isEmpty() || !writeOutputFile(framePath, png)) {
        // The ending event loop delivers no further timeout.
        QCoreApplication::exit(3);
        return;
    }
    m_backgroundHashes.insert(backgroundDigest(frame, m_controlsRegion));
    if (m_frameIndex == 0)
        writeOutputFile(m_outputDir + QStringLiteral("/snapshot.png"), png);

    ++m_frameIndex;
    if (m_frameIndex < kFrameCount)
        return;
    endCapture();
}

void TamrikPreviewReview::endCapture()
{
    m_captureTimer.stop();
    m_report[QStringLiteral("frames")] = m_frameIndex;
    m_report[QStringLiteral("background_unique_frames")] = m_backgroundHashes.size();
    m_report[QStringLiteral("background_animated")] = m_backgroundHashes.size() > 1;
    const QIcon icon = m_window->windowIcon();
    m_report[QStringLiteral("window_icon")] = !icon.isNull();
    if (!icon.isNull()) {
        // Its failure is ignored, but a file cut off by a full disk is removed.
        const QByteArray png = encodeIconPng(icon);
        if (!png.isEmpty())
            writeOutputFile(m_outputDir + QStringLiteral("/window-icon.png"), png);
    }

    QCoreApplication::exit(writeReport(m_outputDir + QStringLiteral("/runtime.json"), m_report));
}
