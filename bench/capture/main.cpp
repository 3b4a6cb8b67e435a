// The cost of one review capture on the real launcher window: builds the
// launcher as the entry does, takes the controls region from the review's
// inspection, then runs the capture's steps on a 120 ms timer, 24 times, and
// prints the median and maximum of each step and of the whole capture in ms.
//
//   bench_review_capture OUTPUT_DIR
#include "demowindow.h"
#include "framecapture.h"
#include "reviewoutput.h"
#include "startup.h"
#include "tamrikpreviewreview.h"
#include "ui_updater.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Step
{
    const char *name;
    std::vector<double> ms;
};

void printRow(const Step &step)
{
    std::vector<double> sorted = step.ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("%-22s %8.1f %8.1f\n", step.name, median, sorted.back());
}

double elapsedMs(QElapsedTimer &clock)
{
    const double ms = clock.nsecsElapsed() / 1e6;
    clock.restart();
    return ms;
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

    std::vector<Step> steps = { { "grab + convert", {} }, { "encode PNG", {} }, { "write file", {} },
        { "mask + SHA-256", {} }, { "whole capture", {} } };
    int frame = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QElapsedTimer total;
        total.start();
        QElapsedTimer clock;
        clock.start();
        const QImage image = grabFrame(&window);
        steps[0].ms.push_back(elapsedMs(clock));
        const QByteArray png = encodeFramePng(image);
        steps[1].ms.push_back(elapsedMs(clock));
        writeOutputFile(output + QStringLiteral("/frame-%1.png").arg(frame, 3, 10, QLatin1Char('0')), png);
        steps[2].ms.push_back(elapsedMs(clock));
        backgroundDigest(image, controls);
        steps[3].ms.push_back(elapsedMs(clock));
        steps[4].ms.push_back(total.nsecsElapsed() / 1e6);
        if (++frame == 24)
            QCoreApplication::exit(0);
    });
    QTimer::singleShot(900, &timer, [&timer] { timer.start(120); });
    const int result = QApplication::exec();

    std::printf("%-22s %8s %8s\n", "capture step (24 runs)", "median", "max");
    for (const Step &step : steps)
        printRow(step);
    // The first capture also pays for first-time paths (the web view's first
    // render into a grab, the encoder's tables).
    std::printf("%-22s %8.1f\n", "first capture", steps[4].ms.front());
    return result;
}
