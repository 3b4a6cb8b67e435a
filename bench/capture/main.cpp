// The cost of one review capture on the real launcher window: builds the
// launcher as the entry does, takes the controls region from the review's
// inspection, then on a 120 ms timer, 24 times, grabs a frame and runs on it
// both the capture's own steps (libdeflate PNG, OpenSSL SHA-256) and the
// steps through Qt (its PNG writer at zlib's fastest level, QCryptographicHash),
// in alternating order. Prints the median and maximum of each step and of
// each whole capture in ms, the frame files' sizes, and how many frames gave
// other pixels or another digest on the two paths.
//
//   bench_review_capture OUTPUT_DIR
#include "demowindow.h"
#include "framecapture.h"
#include "reviewoutput.h"
#include "startup.h"
#include "tamrikpreviewreview.h"
#include "ui_updater.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Step
{
    const char *name;
    std::vector<double> values;
};

void printRow(const Step &step)
{
    std::vector<double> sorted = step.values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("%-30s %8.1f %8.1f\n", step.name, median, sorted.back());
}

// Runs work and returns its wall time in ms.
double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// What the capture stored before: Qt's writer at its compression 11, which
// is zlib's level 1 with libpng choosing among all row filters.
QByteArray qtPng(const QImage &frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(11);
    writer.write(frame);
    return bytes;
}

QByteArray qtDigest(const QImage &frame, const QRegion &controls)
{
    const QImage masked = maskControls(frame, controls);
    return QCryptographicHash::hash(
        QByteArray::fromRawData(
            reinterpret_cast<const char *>(masked.constBits()), int(masked.sizeInBytes())),
        QCryptographicHash::Sha256);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    qputenv("TAMRIK_REVIEW_OUTPUT", argv[1]);

    registerApplicationFonts();
    DemoWindow window;
    Ui_Updater ui;
    if (!buildLauncher(&window, &ui))
        return 1;
    window.setWindowOpacity(0.0);
    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    // Only the inspection's controls region is wanted; the review's own start
    // must not run.
    auto *review = new TamrikPreviewReview(&window);
    review->inspectWidgets();
    const QRegion controls = review->controlsRegion();
    delete review;

    enum { Grab, Encode, QtEncode, Write, Digest, QtDigest, Whole, QtWhole, Size, QtSize };
    std::vector<Step> steps = { { "grab + convert", {} }, { "encode PNG (libdeflate 1)", {} },
        { "encode PNG (Qt, zlib 1)", {} }, { "write file", {} }, { "mask + SHA-256 (OpenSSL)", {} },
        { "mask + SHA-256 (Qt)", {} }, { "whole capture", {} }, { "Qt's path: whole capture", {} },
        { "frame file KB", {} }, { "Qt's path: frame file KB", {} } };
    int frame = 0;
    int pixelMismatches = 0;
    int digestMismatches = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        const QString path = output + QStringLiteral("/frame-%1.png").arg(frame, 3, 10, QLatin1Char('0'));
        QImage image;
        const double grab = timed([&] { image = grabFrame(&window); });
        QByteArray png, qtBytes, digest, qtHash;
        double write = 0;
        auto ours = [&] {
            steps[Encode].values.push_back(timed([&] { png = encodeFramePng(image); }));
            write = timed([&] { writeOutputFile(path, png); });
            steps[Digest].values.push_back(timed([&] { digest = backgroundDigest(image, controls); }));
        };
        auto qts = [&] {
            steps[QtEncode].values.push_back(timed([&] { qtBytes = qtPng(image); }));
            steps[QtDigest].values.push_back(timed([&] { qtHash = qtDigest(image, controls); }));
        };
        // Whichever runs second finds the frame in the cache.
        if (frame % 2) {
            ours();
            qts();
        } else {
            qts();
            ours();
        }
        steps[Grab].values.push_back(grab);
        steps[Write].values.push_back(write);
        steps[Whole].values.push_back(
            grab + steps[Encode].values.back() + write + steps[Digest].values.back());
        steps[QtWhole].values.push_back(
            grab + steps[QtEncode].values.back() + write + steps[QtDigest].values.back());
        steps[Size].values.push_back(png.size() / 1000.0);
        steps[QtSize].values.push_back(qtBytes.size() / 1000.0);
        const QImage decoded = QImage::fromData(png, "png");
        if (decoded != QImage::fromData(qtBytes, "png") || decoded != image)
            ++pixelMismatches;
        if (digest != qtHash)
            ++digestMismatches;
        if (++frame == 24)
            QCoreApplication::exit(0);
    });
    QTimer::singleShot(900, &timer, [&timer] { timer.start(120); });
    const int result = QApplication::exec();

    std::printf("%-30s %8s %8s\n", "capture step (24 runs)", "median", "max");
    for (const Step &step : steps)
        printRow(step);
    const double speedUp = [&] {
        std::vector<double> a = steps[QtWhole].values, b = steps[Whole].values;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return (a[11] + a[12]) / (b[11] + b[12]);
    }();
    std::printf("%-30s %8.2f\n", "Qt's path / whole capture", speedUp);
    std::printf("%-30s %8d %8d\n", "mismatches (pixels, digests)", pixelMismatches, digestMismatches);
    // The first capture also pays for first-time paths (the web view's first
    // render into a grab, the encoder's tables).
    std::printf("%-30s %8.1f\n", "first capture", steps[Whole].values.front());
    return result == 0 && pixelMismatches == 0 && digestMismatches == 0 ? 0 : 1;
}
