#include "demowindow.h"
#include "launcherpreviewmotion.h"
#include "startup.h"
#include "ui_updater.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QSize kSize(960, 640);
const QRect kButton(386, 499, 190, 57);

QPointF centre(const LauncherPreviewMotion::Spark &spark)
{
    return spark.ellipse.center();
}

// A label with a picture that is opaque black inside `opaque` and
// transparent elsewhere, as the background label is made.
QPixmap blackPicture(const QRect &opaque)
{
    QPixmap picture(kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(opaque, Qt::black);
    return picture;
}

// What the label and the overlay paint, without any window background
// under them.
QImage paintedPicture(QWidget *label)
{
    QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// An opaque backdrop far from the sparks' and the sweep's colours in every
// channel and bright enough to show a black outline.
const QRgb kBackdrop = qRgb(40, 64, 120);
const QColor kAccent(0xf6, 0xb9, 0x4f);
const QColor kSweepColour(255, 242, 180);
constexpr int kSweepAlpha = 73;
constexpr double kPi = 3.141592653589793;

// The colour a pixel may have, channel by channel (red, green, blue): a
// range, because the share of a pixel that an edge crosses is known only
// roughly.
struct Expected
{
    std::array<double, 3> low;
    std::array<double, 3> high;
};

// Source-over of an opaque colour at an alpha between `lowAlpha` and
// `highAlpha` (0 to 255) over what the pixel had.
void paintRange(Expected &pixel, const QColor &colour, double lowAlpha, double highAlpha)
{
    const double channels[] = { double(colour.red()), double(colour.green()), double(colour.blue()) };
    for (int c = 0; c < 3; ++c) {
        double low = 255.0;
        double high = 0.0;
        for (const double under : { pixel.low[c], pixel.high[c] }) {
            for (const double alpha : { lowAlpha, highAlpha }) {
                const double k = alpha / 255.0;
                const double result = channels[c] * k + under * (1.0 - k);
                low = std::min(low, result);
                high = std::max(high, result);
            }
        }
        pixel.low[c] = low;
        pixel.high[c] = high;
    }
}

// The share of a pixel that a shape covers, as a range.
struct Share
{
    double low;
    double high;
};

// The share of a pixel's square inside a convex shape, given the shape's
// test of a point, with the shape shrunk by a margin: none when the
// square's nearest point lies outside, all when its four corners lie inside
// by the margin, else sampled on a 32 x 32 grid. Qt flattens the shape's
// curves and measures its own share, which differs from the sample by a few
// hundredths.
template <typename Inside> Share coverage(int x, int y, double nearX, double nearY, const Inside &inside)
{
    if (!inside(nearX, nearY, 0.0))
        return { 0.0, 0.0 };
    const double margin = 0.15;
    if (inside(x, y, margin) && inside(x + 1, y, margin) && inside(x, y + 1, margin)
        && inside(x + 1, y + 1, margin))
        return { 1.0, 1.0 };
    constexpr int kGrid = 32;
    int hits = 0;
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i)
            hits += inside(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid, 0.0) ? 1 : 0;
    }
    const double sampled = hits / double(kGrid * kGrid);
    return { std::max(0.0, sampled - 0.08), std::min(1.0, sampled + 0.08) };
}

// Paints an opaque colour at `alpha` over a pixel of which the shape covers
// `share`.
void paintOver(Expected &pixel, const QColor &colour, double alpha, const Share &share)
{
    paintRange(pixel, colour, alpha * share.low, alpha * share.high);
}

// How much of pixel (x, y) an ellipse of half-axes 2.8 and 1.5 covers.
Share ellipseCoverage(int x, int y, const QPointF &centre)
{
    const auto inside = [&](double px, double py, double margin) {
        const double dx = (px - centre.x()) / (2.8 - margin);
        const double dy = (py - centre.y()) / (1.5 - margin);
        return dx * dx + dy * dy < 1.0;
    };
    return coverage(
        x, y, std::clamp(centre.x(), double(x), x + 1.0), std::clamp(centre.y(), double(y), y + 1.0), inside);
}

// How much of pixel (x, y) a rectangle with corners of radius 8 covers: the
// points within 8 px of the rectangle inset by 8.
Share roundedRectCoverage(int x, int y, const QRectF &rect)
{
    const QRectF inner = rect.adjusted(8.0, 8.0, -8.0, -8.0);
    const auto inside = [&](double px, double py, double margin) {
        const double dx = std::max({ 0.0, inner.left() - px, px - inner.right() });
        const double dy = std::max({ 0.0, inner.top() - py, py - inner.bottom() });
        return std::hypot(dx, dy) < 8.0 - margin;
    };
    const QPointF nearest(std::clamp(inner.center().x(), double(x), x + 1.0),
        std::clamp(inner.center().y(), double(y), y + 1.0));
    return coverage(x, y, nearest.x(), nearest.y(), inside);
}

// Where a point lies along the sweep's gradient axis: 0 at its start, 1 at
// its end.
double alongAxis(const QPointF &point, const QPointF &start, const QPointF &stop)
{
    const QPointF axis = stop - start;
    return QPointF::dotProduct(point - start, axis) / QPointF::dotProduct(axis, axis);
}

struct Comparison
{
    QString mismatch;
    int clippedSparkPixels = 0;
    int clippedSweepPixels = 0;
};

// Compares a frame painted over the backdrop with what it must show at `ms`,
// worked out here from the drawing's numbers: twenty discs of the accent
// without an outline and the band of light, antialiased and clipped to
// `clip`. Every pixel counts, those just outside a shape too: they keep the
// backdrop.
Comparison compareWithDrawing(
    const QImage &frame, qint64 ms, const QRect &button, const QColor &accent, const QRegion &clip)
{
    const int width = frame.width();
    const int height = frame.height();
    const std::array<double, 3> backdropChannels { double(qRed(kBackdrop)), double(qGreen(kBackdrop)),
        double(qBlue(kBackdrop)) };
    const Expected backdrop { backdropChannels, backdropChannels };
    QVector<Expected> expected(width * height, backdrop);
    QVector<char> layers(width * height, 0);
    QVector<char> bySweep(width * height, false);
    QVector<char> inClip(width * height, false);
    for (const QRect &rect : clip) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(inClip.begin() + y * width + rect.left(), rect.width(), true);
    }

    const auto eachPixel = [&](const QRectF &bounds, const auto &visit) {
        const int x0 = std::max(0, int(std::floor(bounds.left())) - 1);
        const int x1 = std::min(width - 1, int(std::ceil(bounds.right())) + 1);
        const int y0 = std::max(0, int(std::floor(bounds.top())) - 1);
        const int y1 = std::min(height - 1, int(std::ceil(bounds.bottom())) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                visit(x, y, y * width + x);
        }
    };

    const double t = ms / 1000.0;
    for (int i = 0; i < 20; ++i) {
        const double x = ((13 * i) % 34 / 100.0 + 0.04) * width + std::sin(i + t) * 11.0;
        const double u = ((i % 9 + 17) * t + 57 * i) / (height * 0.6);
        const double f = u - std::floor(u);
        const int alpha = qRound(std::sin(f * kPi) * 155.0);
        const QPointF centre(x, (0.69 - f * 0.6) * height);
        if (alpha == 0)
            continue;
        eachPixel(QRectF(centre - QPointF(2.8, 1.5), QSizeF(5.6, 3.0)), [&](int px, int py, int at) {
            const Share covered = ellipseCoverage(px, py, centre);
            if (covered.high == 0.0)
                return;
            paintOver(expected[at], accent, alpha, covered);
            ++layers[at];
        });
    }

    // The axis runs from the face's top row to its last row in Qt's
    // inclusive sense; the rounded rectangle covers the whole face.
    const QRect inset = button.adjusted(12, 7, -12, -7);
    const QRectF face(inset);
    const double period = t / 3.8;
    const double sx = (period - std::floor(period)) * (inset.width() + 70) + (inset.left() - 35);
    const QPointF start(sx - 30.0, inset.top());
    const QPointF stop(sx + 25.0, inset.bottom());
    eachPixel(face, [&](int px, int py, int at) {
        const Share covered = roundedRectCoverage(px, py, face);
        if (covered.high == 0.0)
            return;
        // Beyond both ends of the axis the band is transparent.
        double lowest = 1.0;
        double highest = 0.0;
        for (const QPointF corner :
            { QPointF(px, py), QPointF(px + 1, py), QPointF(px, py + 1), QPointF(px + 1, py + 1) }) {
            lowest = std::min(lowest, alongAxis(corner, start, stop));
            highest = std::max(highest, alongAxis(corner, start, stop));
        }
        if (highest <= 0.0 || lowest >= 1.0)
            return;
        bySweep[at] = true;
        // Qt takes the gradient's colour at the pixel's centre.
        const double s = alongAxis(QPointF(px + 0.5, py + 0.5), start, stop);
        const double strength = s <= 0.0 || s >= 1.0 ? 0.0 : 1.0 - std::abs(s - 0.5) / 0.5;
        paintOver(expected[at], kSweepColour, kSweepAlpha * strength, covered);
        ++layers[at];
    });

    Comparison result;
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int at = y * width + x;
            if (layers[at] > 0 && !inClip[at]) {
                ++(bySweep[at] ? result.clippedSweepPixels : result.clippedSparkPixels);
                expected[at] = backdrop;
                layers[at] = 0;
            }
            // Qt's blending rounds each layer to within 1 of the exact
            // value, and the colour to premultiplied bytes once more.
            const double tolerance = 1.0 + std::max(1, int(layers[at]));
            const QRgb pixel = line[x];
            const Expected &want = expected[at];
            const int channels[] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
            bool matches = qAlpha(pixel) == 255;
            for (int c = 0; c < 3; ++c)
                matches = matches && channels[c] >= want.low[c] - tolerance
                    && channels[c] <= want.high[c] + tolerance;
            if (!matches) {
                const auto range = [&](int c) {
                    return QStringLiteral("%1..%2").arg(want.low[c], 0, 'f', 1).arg(want.high[c], 0, 'f', 1);
                };
                result.mismatch
                    = QStringLiteral("at %1 ms, pixel %2, %3: want %4 %5 %6, got %7 %8 %9 (alpha %10)")
                          .arg(ms)
                          .arg(x)
                          .arg(y)
                          .arg(range(0), range(1), range(2))
                          .arg(channels[0])
                          .arg(channels[1])
                          .arg(channels[2])
                          .arg(qAlpha(pixel));
                return result;
            }
        }
    }
    return result;
}

// The overlay's frame of one moment, painted over the backdrop.
QImage frameOver(const LauncherPreviewMotion &overlay, qint64 ms)
{
    QImage frame(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(kBackdrop);
    QPainter painter(&frame);
    overlay.drawFrame(painter, ms);
    painter.end();
    return frame;
}

// When the paint events of one widget came.
class PaintTimes : public QObject
{
public:
    PaintTimes() { m_clock.start(); }
    QList<qint64> times;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            times << m_clock.elapsed();
        return false;
    }

private:
    QElapsedTimer m_clock;
};

} // namespace

class tst_LauncherPreviewMotion : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sparks_data();
    void sparks();
    void sweep_data();
    void sweep();
    void columns_data();
    void columns();
    void alphaStaysInRange();
    void constructedOverTheLabel();
    void takesNoMouseInput();
    void repaintsFromItsOwnTimer();
    void launcherOverlayLooks_data();
    void launcherOverlayLooks();
    void launcherBackgroundMoves();
    void paintsOnlyInsideTheClip_data();
    void paintsOnlyInsideTheClip();
    void sparkAlphaIgnoresTheAccentsAlpha_data();
    void sparkAlphaIgnoresTheAccentsAlpha();
};

void tst_LauncherPreviewMotion::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_LauncherPreviewMotion::sparks_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QPointF>("centre");
    // Spark 0 starts at the bottom of its path, invisible.
    QTest::newRow("t 0, spark 0") << qint64(0) << 0 << 0 << QPointF(38.4, 441.6);
    // 570 px of rise taken modulo 384: f = 0.484375.
    QTest::newRow("t 0, spark 10") << qint64(0) << 10 << 155 << QPointF(307.2 + std::sin(10.0) * 11.0, 255.6);
    // Spark 7 rises at 24 px/s: exactly half-way after 7.375 s.
    QTest::newRow("half rise, spark 7")
        << qint64(7375) << 7 << 155 << QPointF(259.2 + std::sin(14.375) * 11.0, 249.6);
    // Spark 0 rises at 17 px/s.
    QTest::newRow("t 1 s, spark 0") << qint64(1000) << 0 << 21 << QPointF(38.4 + std::sin(1.0) * 11.0, 424.6);
}

void tst_LauncherPreviewMotion::sparks()
{
    QFETCH(qint64, ms);
    QFETCH(int, index);
    QFETCH(int, alpha);
    QFETCH(QPointF, centre);
    const auto frame = LauncherPreviewMotion::frameAt(ms, kSize, false, kButton);
    const auto &spark = frame.sparks[index];
    QCOMPARE(spark.alpha, alpha);
    QVERIFY2(
        std::abs(::centre(spark).x() - centre.x()) < 1e-9, qPrintable(QString::number(::centre(spark).x())));
    QVERIFY2(
        std::abs(::centre(spark).y() - centre.y()) < 1e-9, qPrintable(QString::number(::centre(spark).y())));
    QCOMPARE(spark.ellipse.size(), QSizeF(5.6, 3.0));
}

void tst_LauncherPreviewMotion::sweep_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<double>("centre");
    QTest::newRow("t 0: left of the button") << qint64(0) << 363.0;
    QTest::newRow("quarter period") << qint64(950) << 422.0;
    QTest::newRow("half period") << qint64(1900) << 481.0;
    QTest::newRow("one period: back to the start") << qint64(3800) << 363.0;
    QTest::newRow("ten periods and a half") << qint64(39900) << 481.0;
}

void tst_LauncherPreviewMotion::sweep()
{
    QFETCH(qint64, ms);
    QFETCH(double, centre);
    const auto frame = LauncherPreviewMotion::frameAt(ms, kSize, false, kButton);
    QVERIFY2(
        std::abs(frame.sweepCentre - centre) < 1e-9, qPrintable(QString::number(frame.sweepCentre, 'g', 17)));
    // The inset button face, and an axis 55 px across and from its top to
    // its bottom row.
    QCOMPARE(frame.sweepRect, QRectF(398, 506, 166, 43));
    QCOMPARE(frame.sweepStart, QPointF(centre - 30.0, 506));
    QCOMPARE(frame.sweepStop, QPointF(centre + 25.0, 548));
}

void tst_LauncherPreviewMotion::columns_data()
{
    QTest::addColumn<bool>("rightSide");
    QTest::addColumn<double>("band");
    QTest::newRow("left band, 4 % to 37 %") << false << 0.04;
    QTest::newRow("right band, 60 % to 93 %") << true << 0.6;
}

void tst_LauncherPreviewMotion::columns()
{
    QFETCH(bool, rightSide);
    QFETCH(double, band);
    const int columns[] = { 0, 13, 26, 5, 18, 31, 10, 23, 2, 15, 28, 7, 20, 33, 12, 25, 4, 17, 30, 9 };
    for (const qint64 ms : { qint64(0), qint64(1234), qint64(98765) }) {
        const auto frame = LauncherPreviewMotion::frameAt(ms, kSize, rightSide, kButton);
        const auto other = LauncherPreviewMotion::frameAt(ms, kSize, !rightSide, kButton);
        for (int i = 0; i < LauncherPreviewMotion::kSparkCount; ++i) {
            const double sway = std::sin(i + ms / 1000.0) * 11.0;
            const double column = centre(frame.sparks[i]).x() - sway;
            QVERIFY2(
                std::abs(column - (columns[i] / 100.0 + band) * 960) < 1e-9, qPrintable(QString::number(i)));
            // Nothing else depends on the flag.
            QCOMPARE(frame.sparks[i].alpha, other.sparks[i].alpha);
            QCOMPARE(centre(frame.sparks[i]).y(), centre(other.sparks[i]).y());
        }
        QCOMPARE(frame.sweepCentre, other.sweepCentre);
    }
}

void tst_LauncherPreviewMotion::alphaStaysInRange()
{
    int highest = 0;
    for (qint64 ms = 0; ms < 120000; ms += 7) {
        const auto frame = LauncherPreviewMotion::frameAt(ms, kSize, false, kButton);
        for (const auto &spark : frame.sparks) {
            QVERIFY(spark.alpha >= 0 && spark.alpha <= 155);
            // The sparks stay between 9 % and 69 % of the height.
            QVERIFY(centre(spark).y() > 57.6 - 1e-9 && centre(spark).y() <= 441.6 + 1e-9);
            highest = qMax(highest, spark.alpha);
        }
        QVERIFY(frame.sweepCentre >= 363.0 && frame.sweepCentre < 599.0);
    }
    QCOMPARE(highest, 155);
}

void tst_LauncherPreviewMotion::constructedOverTheLabel()
{
    QLabel label;
    label.resize(kSize);
    auto *overlay = new LauncherPreviewMotion(&label, QRegion(0, 0, 10, 10), kButton, Qt::red, false);
    QCOMPARE(overlay->parentWidget(), &label);
    QCOMPARE(overlay->geometry(), QRect(QPoint(0, 0), kSize));
    QVERIFY(overlay->testAttribute(Qt::WA_NoSystemBackground));
    QCOMPARE(overlay->metaObject(), &QWidget::staticMetaObject);
    // A later change of the label's size leaves the overlay as it was made.
    label.resize(400, 300);
    QCOMPARE(overlay->size(), kSize);
}

void tst_LauncherPreviewMotion::takesNoMouseInput()
{
    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);
    QVERIFY(background);
    auto *overlay = background->findChild<LauncherPreviewMotion *>();
    QVERIFY(overlay);
    QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Over a spark, over the sweep and over bare background.
    for (const QPoint point : { QPoint(200, 300), QPoint(480, 527), QPoint(60, 100) }) {
        QWidget *hit = window.childAt(point);
        QVERIFY(hit != overlay);
        QVERIFY(!hit || !overlay->isAncestorOf(hit));
    }
    QCOMPARE(window.childAt(QPoint(480, 527)), static_cast<QWidget *>(ui.btnStartGame));
}

void tst_LauncherPreviewMotion::repaintsFromItsOwnTimer()
{
    QLabel label;
    label.resize(kSize);
    auto *overlay = new LauncherPreviewMotion(&label, QRegion(label.rect()), kButton, Qt::red, false);
    // 25 repaints a second from a repeating timer of Qt's default kind.
    const QTimer &timer = overlay->frameTimer();
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 40);
    QCOMPARE(timer.timerType(), Qt::CoarseTimer);
    QVERIFY(!timer.isSingleShot());

    PaintTimes paints;
    overlay->installEventFilter(&paints);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // The first paints answer the exposure.
    QTRY_VERIFY_WITH_TIMEOUT(paints.times.size() >= 3, 15000);
    paints.times.clear();
    QTRY_VERIFY_WITH_TIMEOUT(paints.times.size() > 25, 15000);
    // The period itself is the timer's, checked above; the clock only shows
    // that the repaints come from it and not much faster. Every timeout
    // keeps to the timer's schedule, so only the first one can be late by
    // up to a period with the next on time (one gap short); one more is
    // allowed for a late paint of the exposure. A coarse timer may fire 5 %
    // early, and the clock reads whole milliseconds.
    const int gaps = paints.times.size() - 1;
    const qint64 span = paints.times.last() - paints.times.first();
    QVERIFY2(span >= (gaps - 2) * 38 - 2, qPrintable(QStringLiteral("%1 gaps in %2 ms").arg(gaps).arg(span)));
    // A loaded machine stretches the gaps; only a gross fault stretches the
    // mean gap to this.
    QVERIFY2(span <= gaps * 400, qPrintable(QStringLiteral("%1 gaps in %2 ms").arg(gaps).arg(span)));
}

void tst_LauncherPreviewMotion::launcherOverlayLooks_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("overTheCorner");
    QTest::newRow("t 0: spark 10 at full strength, band left of the face") << qint64(0) << false;
    QTest::newRow("t 0.95 s: band entering the face") << qint64(950) << false;
    QTest::newRow("t 1.9 s: band mid-face") << qint64(1900) << false;
    QTest::newRow("t 3.3 s: band leaving the face") << qint64(3300) << false;
    QTest::newRow("t 7.375 s: spark 7 at full strength") << qint64(7375) << false;
    // Spark 0 swayed to the left, near the top of its path, over the
    // artwork's rounded corner.
    QTest::newRow("t 111.644 s: a spark over the artwork's corner") << qint64(111644) << true;
}

void tst_LauncherPreviewMotion::launcherOverlayLooks()
{
    QFETCH(qint64, ms);
    QFETCH(bool, overTheCorner);
    // The overlay as the entry makes it: its colour, clip and button.
    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);
    QVERIFY(background);
    const auto *overlay = background->findChild<LauncherPreviewMotion *>();
    QVERIFY(overlay);
    // The opaque area of the artwork: its alpha mask.
    const QRegion clip(background->pixmap(Qt::ReturnByValue).mask());

    const QImage frame = frameOver(*overlay, ms);
    const Comparison comparison = compareWithDrawing(frame, ms, kButton, kAccent, clip);
    QVERIFY2(comparison.mismatch.isEmpty(), qPrintable(comparison.mismatch));
    // The row's moment must still put a spark beyond the artwork's edge.
    if (overTheCorner)
        QVERIFY(comparison.clippedSparkPixels > 0);
}

void tst_LauncherPreviewMotion::launcherBackgroundMoves()
{
    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);
    QVERIFY(background);
    const QImage picture = background->pixmap(Qt::ReturnByValue).toImage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage first = background->grab().toImage();
    QTest::qWait(300);
    const QImage second = background->grab().toImage();
    QVERIFY(first != second);

    // Where the artwork is see-through, so is every frame.
    for (int round = 0; round < 3; ++round) {
        const QImage argb = paintedPicture(background);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) == 0 && qAlpha(argb.pixel(x, y)) != 0)
                    QFAIL(qPrintable(QStringLiteral("painted at %1, %2").arg(x).arg(y)));
            }
        }
        QTest::qWait(170);
    }
}

void tst_LauncherPreviewMotion::paintsOnlyInsideTheClip_data()
{
    QTest::addColumn<QRect>("opaque");
    QTest::addColumn<QRect>("button");
    // The boundary runs through the spark band and through the start button.
    QTest::newRow("opaque from x 200") << QRect(200, 0, 760, 640) << QRect(150, 499, 190, 57);
    QTest::newRow("opaque above y 300 and the button's upper half")
        << QRect(0, 0, 960, 300) << QRect(386, 270, 190, 57);
}

void tst_LauncherPreviewMotion::paintsOnlyInsideTheClip()
{
    QFETCH(QRect, opaque);
    QFETCH(QRect, button);
    QLabel label;
    label.setPixmap(blackPicture(opaque));
    label.resize(kSize);
    const QRegion clip(opaque);
    const auto *overlay = new LauncherPreviewMotion(
        &label, QRegion(label.pixmap(Qt::ReturnByValue).mask()), button, kAccent, false);

    // One sweep period in steps of 100 ms: both the sparks and the band
    // cross the boundary, and nothing shows beyond it.
    int clippedSparkPixels = 0;
    int clippedSweepPixels = 0;
    for (qint64 ms = 0; ms <= 3800; ms += 100) {
        const Comparison comparison = compareWithDrawing(frameOver(*overlay, ms), ms, button, kAccent, clip);
        QVERIFY2(comparison.mismatch.isEmpty(), qPrintable(comparison.mismatch));
        clippedSparkPixels += comparison.clippedSparkPixels;
        clippedSweepPixels += comparison.clippedSweepPixels;
    }
    QVERIFY(clippedSparkPixels > 0);
    QVERIFY(clippedSweepPixels > 0);
}

void tst_LauncherPreviewMotion::sparkAlphaIgnoresTheAccentsAlpha_data()
{
    QTest::addColumn<int>("accentAlpha");
    QTest::newRow("opaque accent") << 255;
    QTest::newRow("transparent accent") << 0;
    QTest::newRow("faint accent") << 40;
}

void tst_LauncherPreviewMotion::sparkAlphaIgnoresTheAccentsAlpha()
{
    QFETCH(int, accentAlpha);
    QLabel label;
    label.resize(kSize);
    QColor accent = kAccent;
    accent.setAlpha(accentAlpha);
    const auto *overlay = new LauncherPreviewMotion(&label, QRegion(label.rect()), kButton, accent, false);
    // Spark 10 at t 0 and spark 7 at 7.375 s are at alpha 155.
    for (const qint64 ms : { qint64(0), qint64(7375) }) {
        const Comparison comparison
            = compareWithDrawing(frameOver(*overlay, ms), ms, kButton, kAccent, label.rect());
        QVERIFY2(comparison.mismatch.isEmpty(), qPrintable(comparison.mismatch));
    }
}

QTEST_MAIN(tst_LauncherPreviewMotion)
#include "tst_launcherpreviewmotion.moc"
