#include "demowindow.h"
#include "framecapture.h"
#include "pngcheck.h"
#include "reviewoutput.h"
#include "startup.h"
#include "tamrikpreviewreview.h"
#include "timerfirings.h"
#include "ui_updater.h"

#include <QAbstractEventDispatcher>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray rawDigest(const QImage &image)
{
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())),
        QCryptographicHash::Sha256);
}

// The frame with every pixel inside the region set to 0, one by one.
QImage clearedByHand(const QImage &frame, const QRegion &region)
{
    QImage cleared = frame;
    for (int y = 0; y < cleared.height(); ++y)
        for (int x = 0; x < cleared.width(); ++x)
            if (region.contains(QPoint(x, y)))
                cleared.setPixel(x, y, 0);
    return cleared;
}

QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(width * 1000 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    return image;
}

// Watches the timer events of the whole application during a review: when
// the capture timer fired and how it was configured each time, and which
// timer's firing started it.
class ReviewTimers : public QObject
{
public:
    // The clock must have been started before the review was made, so that
    // no time read from it is earlier than the moment a timer was armed.
    ReviewTimers(const QTimer &capture, const QElapsedTimer &clock)
        : m_capture(capture)
        , m_clock(clock)
    {
    }

    TimerFiring start; // the firing in whose handler the capture timer began
    QList<TimerFiring> captures;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // The start runs inside its timer's event; the next event of any
        // kind finds the capture timer running.
        if (start.ms < 0 && m_capture.isActive())
            start = m_last;
        if (event->type() != QEvent::Timer)
            return false;
        const TimerFiring firing = timerFiring(receiver, event, m_clock);
        if (firing.ms >= 0)
            m_last = firing;
        if (receiver == &m_capture)
            captures << m_last;
        return false;
    }

private:
    const QTimer &m_capture;
    const QElapsedTimer &m_clock;
    TimerFiring m_last;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What the review's inspection finds in the real launcher, shown as the
// entry shows it; only the inspection runs, not the review's capture. Empty
// when the launcher could not be built.
struct Inspection
{
    QRegion controls;
    QJsonObject report;
};

Inspection inspectLauncher(DemoWindow *window, Ui_Updater *ui)
{
    QTemporaryDir dir;
    qputenv("TAMRIK_REVIEW_OUTPUT", QFile::encodeName(dir.path()));
    registerApplicationFonts();
    if (!buildLauncher(window, ui))
        return Inspection();
    window->show();
    QCoreApplication::processEvents();
    const std::unique_ptr<TamrikPreviewReview> review(new TamrikPreviewReview(window));
    review->inspectWidgets();
    return { review->controlsRegion(), review->report() };
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

class tst_Review : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void reportLayout();
    void reportWriteFailures_data();
    void reportWriteFailures();
    void backgroundDigestIgnoresControls();
    void backgroundDigestIsSha256_data();
    void backgroundDigestIsSha256();
    void launcherFrames();
    void launcherFontFamilies();
    void capture_data();
    void capture();
};

void tst_Review::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Review::reportLayout()
{
    // Set in another order than the file's: the file is sorted by key.
    QJsonObject report;
    report[QStringLiteral("font_missing")] = QJsonArray();
    report[QStringLiteral("font_families")] = QJsonArray { QStringLiteral("DejaVu Sans") };
    report[QStringLiteral("visible_texts")]
        = QJsonArray { QStringLiteral("Bắt Đầu"), QStringLiteral("a\"b\\c/d"),
              QStringLiteral("\b\t\n\f\r") + QChar(0x0001) + QChar(0x001F) + QChar(0x007F) };
    report[QStringLiteral("font_ok")] = true;
    report[QStringLiteral("news_ok")] = false;
    report[QStringLiteral("news_snippet")] = QStringLiteral("Tin tức\nSự kiện · 1");
    report[QStringLiteral("frames")] = 24;
    report[QStringLiteral("background_unique_frames")] = 3;
    report[QStringLiteral("background_animated")] = true;
    report[QStringLiteral("window_icon")] = false;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("runtime.json"));
    {
        // An existing, longer file is replaced, not overwritten in place.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QCOMPARE(writeReport(path, report), 0);

    const QByteArray expected = "{\n"
                                "    \"background_animated\": true,\n"
                                "    \"background_unique_frames\": 3,\n"
                                "    \"font_families\": [\n"
                                "        \"DejaVu Sans\"\n"
                                "    ],\n"
                                "    \"font_missing\": [\n"
                                "    ],\n"
                                "    \"font_ok\": true,\n"
                                "    \"frames\": 24,\n"
                                "    \"news_ok\": false,\n"
                                "    \"news_snippet\": \"Tin t\xe1\xbb\xa9"
                                "c\\nS\xe1\xbb\xb1 ki\xe1\xbb\x87n \xc2\xb7 1\",\n"
                                "    \"visible_texts\": [\n"
                                "        \"B\xe1\xba\xaft \xc4\x90\xe1\xba\xa7u\",\n"
                                "        \"a\\\"b\\\\c/d\",\n"
                                "        \"\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\"\n"
                                "    ],\n"
                                "    \"window_icon\": false\n"
                                "}\n";
    QCOMPARE(readAll(path), expected);
}

void tst_Review::reportWriteFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a folder") << QStringLiteral("<dir>");
    QTest::newRow("missing folder") << QStringLiteral("<dir>/missing/runtime.json");
    // Root ignores permission bits; /proc takes no new file from anyone.
    QTest::newRow("unwritable folder") << QStringLiteral("/proc/self/runtime.json");
    // Opens, but every write fails as on a full disk.
    QTest::newRow("full disk") << QStringLiteral("/dev/full");
}

void tst_Review::reportWriteFailures()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    path.replace(QStringLiteral("<dir>"), dir.path());
    QJsonObject report;
    report[QStringLiteral("frames")] = 24;
    QCOMPARE(writeReport(path, report), 4);
    QVERIFY(!writeOutputFile(path, QByteArray("x")));
    // A failed write never removes what is not a plain file of ours.
    if (path.startsWith(QLatin1String("/dev/")))
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

void tst_Review::backgroundDigestIgnoresControls()
{
    QImage frame(100, 80, QImage::Format_ARGB32);
    frame.fill(qRgba(10, 20, 30, 200));
    // Partly outside the picture, as the grown rectangles near the edge are.
    const QRegion controls = QRegion(-8, -8, 40, 30) + QRegion(60, 50, 20, 20);
    const QByteArray digest = backgroundDigest(frame, controls);
    QCOMPARE(digest.size(), 32);

    QImage insideChanged = frame;
    insideChanged.setPixel(0, 0, qRgba(255, 0, 0, 255));
    insideChanged.setPixel(79, 69, qRgba(0, 255, 0, 255));
    QCOMPARE(backgroundDigest(insideChanged, controls), digest);

    QImage outsideChanged = frame;
    outsideChanged.setPixel(32, 0, qRgba(255, 0, 0, 255));
    QVERIFY(backgroundDigest(outsideChanged, controls) != digest);

    // The cleared pixels are 0 in all four channels; nothing else changes.
    QCOMPARE(digest, rawDigest(clearedByHand(frame, controls)));
    QCOMPARE(backgroundDigest(frame, QRegion()), rawDigest(frame));
}

void tst_Review::backgroundDigestIsSha256_data()
{
    QTest::addColumn<QImage>("frame");
    QTest::addColumn<QRegion>("controls");
    QImage transparent(40, 30, QImage::Format_ARGB32);
    transparent.fill(0);
    QImage opaque(40, 30, QImage::Format_ARGB32);
    opaque.fill(qRgb(250, 5, 60));
    const QRegion corner(-5, -5, 12, 9);
    QTest::newRow("fully transparent") << transparent << corner;
    QTest::newRow("opaque") << opaque << corner;
    QTest::newRow("odd width") << noise(961, 7) << (corner + QRegion(950, 3, 40, 2));
    QTest::newRow("one row") << noise(333, 1) << QRegion(10, 0, 3, 1);
    QTest::newRow("one pixel, nothing masked") << noise(1, 1) << QRegion();
    QTest::newRow("noise, nothing masked") << noise(640, 480) << QRegion();
}

void tst_Review::backgroundDigestIsSha256()
{
    QFETCH(QImage, frame);
    QFETCH(QRegion, controls);
    QCOMPARE(backgroundDigest(frame, controls), rawDigest(clearedByHand(frame, controls)));
}

void tst_Review::launcherFrames()
{
    DemoWindow window;
    Ui_Updater ui;
    const Inspection inspection = inspectLauncher(&window, &ui);
    const QRegion controls = inspection.controls;
    QVERIFY(!controls.isEmpty());

    for (int i = 0; i < 3; ++i) {
        QTest::qWait(120);
        const QImage frame = grabFrame(&window);
        QCOMPARE(frame.size(), QSize(960, 640));
        const QByteArray png = encodeFramePng(frame);
        // No larger than Qt's writer made them at its fastest level.
        QVERIFY2(png.size() <= 412000, qPrintable(QString::number(png.size())));
        const QImage decoded = QImage::fromData(png, "png");
        QCOMPARE(decoded, frame);
        QCOMPARE(decoded, throughQtWriter(frame));

        const QImage masked = clearedByHand(frame, controls);
        QVERIFY(masked != frame);
        QCOMPARE(backgroundDigest(frame, controls), rawDigest(masked));
    }
}

void tst_Review::launcherFontFamilies()
{
    // What the launcher's texts are drawn with, given the fonts the test
    // command installs (fonts-liberation, fonts-dejavu-core) and the Tahoma
    // the entry registers:
    // - the status lines, "Tahoma" in their style sheets: the registered
    //   bold Tahoma, the only face of that family;
    // - the buttons' "Times New Roman": its metric alias Liberation Serif,
    //   and DejaVu Serif for the Vietnamese letters Liberation Serif 1.07
    //   lacks (ắ, ạ, ử, ớ, ỏ, ấ);
    // - "×", "−" and the news in the default font: DejaVu Sans.
    // The news adds no family the buttons lack: leaving the web view out
    // shows in tst_textinspection's fixture, not here.
    const QString timesNewRoman = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
    QVERIFY2(timesNewRoman == QLatin1String("Liberation Serif"),
        qPrintable(QStringLiteral("these families hold for the fonts bash setup.sh test installs; here "
                                  "\"Times New Roman\" resolves to %1")
                       .arg(timesNewRoman)));

    DemoWindow window;
    Ui_Updater ui;
    const QJsonObject report = inspectLauncher(&window, &ui).report;
    QVERIFY(!report.isEmpty());
    QStringList reported;
    const QJsonArray families = report.value(QStringLiteral("font_families")).toArray();
    for (const QJsonValue &family : families)
        reported << family.toString();
    // In no fixed order, each family once.
    QCOMPARE(sorted(reported),
        QStringList({ QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
            QStringLiteral("Liberation Serif"), QStringLiteral("Tahoma") }));
}

void tst_Review::capture_data()
{
    QTest::addColumn<bool>("backgroundMoves");
    QTest::addColumn<bool>("withIcon");
    QTest::newRow("still background, busy controls, no icon") << false << false;
    QTest::newRow("moving background, icon") << true << true;
}

void tst_Review::capture()
{
    QFETCH(bool, backgroundMoves);
    QFETCH(bool, withIcon);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out"));
    qputenv("TAMRIK_REVIEW_OUTPUT", QFile::encodeName(output));

    QWidget window;
    window.resize(200, 120);
    if (withIcon) {
        QPixmap icon(256, 256);
        icon.fill(Qt::darkYellow);
        window.setWindowIcon(QIcon(icon));
    }
    auto *background = new QLabel(&window);
    background->setGeometry(0, 0, 200, 120);
    background->setAutoFillBackground(true);
    auto *bar = new QProgressBar(&window);
    bar->setGeometry(20, 80, 160, 16);

    // The simulated update: only its tag tells it apart, and the review
    // stops it. The bar's timer is untagged and keeps running, but the bar
    // lies in the controls region.
    int shade = 0;
    auto paintBackground = [background, &shade] {
        shade = (shade + 1) % 256;
        QPalette palette = background->palette();
        palette.setColor(QPalette::Window, QColor(shade, 40, 60));
        background->setPalette(palette);
    };
    QTimer progress(&window);
    progress.setProperty("tamrikDemoProgress", true);
    QTimer untagged(&window);
    connect(backgroundMoves ? &untagged : &progress, &QTimer::timeout, background, paintBackground);
    QTimer barTimer(&window);
    connect(&barTimer, &QTimer::timeout, bar, [bar] { bar->setValue((bar->value() + 7) % 100); });
    progress.start(30);
    untagged.start(30);
    barTimer.start(30);

    window.show();
    QElapsedTimer clock;
    clock.start();
    auto *review = new TamrikPreviewReview(&window);
    ReviewTimers timers(review->captureTimer(), clock);
    QVERIFY(QDir(output).exists());
    qApp->installEventFilter(&timers);
    QCOMPARE(QApplication::exec(), 0);
    qApp->removeEventFilter(&timers);

    // 900 ms to the start by a precise single shot, then 24 captures by a
    // repeating coarse 120 ms timer. The timers' configuration is what tells
    // a wrong period from the right one; the clock only catches gross
    // errors. Early side: a precise timer never fires early, a coarse one
    // up to 5 %, and reading whole milliseconds at both ends loses up to
    // 2 more. Late side: a loaded machine (sanitizers, a full ctest -j)
    // delays any timer by far more than a quiet one.
    const qint64 clockResolutionMs = 2;
    const qint64 loadSlackMs = 1500;
    QCOMPARE(timers.start.interval, 900);
    QCOMPARE(timers.start.type, Qt::PreciseTimer);
    QVERIFY2(timers.start.ms >= 900 - clockResolutionMs && timers.start.ms < 900 + loadSlackMs,
        qPrintable(QString::number(timers.start.ms)));
    QCOMPARE(review->captureTimer().interval(), 120);
    QCOMPARE(review->captureTimer().timerType(), Qt::CoarseTimer);
    QVERIFY(!review->captureTimer().isSingleShot());
    QCOMPARE(timers.captures.size(), 24);
    for (const TimerFiring &capture : qAsConst(timers.captures)) {
        QCOMPARE(capture.interval, 120);
        QCOMPARE(capture.type, Qt::CoarseTimer);
    }
    const qint64 earliestCoarse = 120 * 95 / 100 - clockResolutionMs;
    const qint64 firstCapture = timers.captures.first().ms - timers.start.ms;
    QVERIFY2(firstCapture >= earliestCoarse && firstCapture < 120 + loadSlackMs,
        qPrintable(QString::number(firstCapture)));
    QList<qint64> periods;
    for (int i = 1; i < timers.captures.size(); ++i)
        periods << timers.captures.at(i).ms - timers.captures.at(i - 1).ms;
    const qint64 period = median(periods);
    QVERIFY2(period >= earliestCoarse && period < 120 + loadSlackMs, qPrintable(QString::number(period)));

    QVERIFY(!progress.isActive());
    QVERIFY(untagged.isActive());
    QVERIFY(barTimer.isActive());

    QStringList expectedFiles;
    for (int i = 0; i < 24; ++i)
        expectedFiles << QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0'));
    expectedFiles << QStringLiteral("runtime.json") << QStringLiteral("snapshot.png");
    if (withIcon)
        expectedFiles << QStringLiteral("window-icon.png");
    QCOMPARE(QDir(output).entryList(QDir::Files, QDir::Name), expectedFiles);

    const QImage first(output + QStringLiteral("/frame-000.png"));
    QCOMPARE(first.size(), QSize(200, 120));
    QCOMPARE(readAll(output + QStringLiteral("/snapshot.png")),
        readAll(output + QStringLiteral("/frame-000.png")));
    if (withIcon)
        QCOMPARE(QImage(output + QStringLiteral("/window-icon.png")).size(), QSize(64, 64));

    const QJsonObject report
        = QJsonDocument::fromJson(readAll(output + QStringLiteral("/runtime.json"))).object();
    QCOMPARE(report.size(), 10);
    QCOMPARE(report.value(QStringLiteral("frames")), QJsonValue(24));
    QCOMPARE(report.value(QStringLiteral("window_icon")), QJsonValue(withIcon));
    const int unique = report.value(QStringLiteral("background_unique_frames")).toInt();
    QCOMPARE(report.value(QStringLiteral("background_animated")), QJsonValue(backgroundMoves));
    if (backgroundMoves)
        QVERIFY2(unique > 1 && unique <= 24, qPrintable(QString::number(unique)));
    else
        QCOMPARE(unique, 1);
}

QTEST_MAIN(tst_Review)
#include "tst_review.moc"
