#include "demowindow.h"
#include "launcherpreviewmotion.h"
#include "startup.h"
#include "ui_updater.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <algorithm>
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
    void launcherBackgroundMoves();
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
    QTest::qWait(100);
    paints.times.clear();
    QTest::qWait(1000);
    // The repaints follow the timer: the typical gap is its period, which a
    // busy machine stretches now and then but does not shift.
    QList<qint64> gaps;
    for (int i = 1; i < paints.times.size(); ++i)
        gaps << paints.times.at(i) - paints.times.at(i - 1);
    std::sort(gaps.begin(), gaps.end());
    QVERIFY2(gaps.size() >= 8, qPrintable(QString::number(gaps.size())));
    const qint64 typical = gaps.at(gaps.size() / 2);
    QVERIFY2(typical >= 34 && typical <= 46, qPrintable(QString::number(typical)));
    QVERIFY2(paints.times.size() <= 27, qPrintable(QString::number(paints.times.size())));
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

void tst_LauncherPreviewMotion::paintsOnlyInsideTheClip()
{
    // Opaque from x 200 on: the boundary runs through the spark band and
    // through the start button.
    const QRect opaque(200, 0, 760, 640);
    const QRect button(150, 499, 190, 57);
    QLabel label;
    label.setPixmap(blackPicture(opaque));
    label.resize(kSize);
    new LauncherPreviewMotion(
        &label, QRegion(label.pixmap(Qt::ReturnByValue).mask()), button, QColor("#f6b94f"), false);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    bool sparkSeen = false;
    bool sweepSeen = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3800) {
        const QImage frame = paintedPicture(&label);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb pixel = frame.pixel(x, y);
                if (x < opaque.left()) {
                    if (qAlpha(pixel) != 0)
                        QFAIL(qPrintable(QStringLiteral("painted at %1, %2").arg(x).arg(y)));
                } else if (qRed(pixel) > 0) {
                    if (y < 460)
                        sparkSeen = true;
                    else if (y >= 506 && y <= 548 && x < 328)
                        sweepSeen = true;
                }
            }
        }
        QTest::qWait(150);
    }
    QVERIFY(sparkSeen);
    QVERIFY(sweepSeen);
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
    label.setPixmap(blackPicture(QRect(QPoint(0, 0), kSize)));
    label.resize(kSize);
    QColor accent("#f6b94f");
    accent.setAlpha(accentAlpha);
    new LauncherPreviewMotion(&label, QRegion(label.rect()), kButton, accent, false);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    // Sparks over black: red = 246 x alpha / 255, at most 150 for alpha 155.
    // At every moment some spark is above alpha 140.
    for (int round = 0; round < 3; ++round) {
        const QImage frame = paintedPicture(&label);
        int brightest = 0;
        for (int y = 0; y < 460; ++y) {
            for (int x = 0; x < 380; ++x)
                brightest = qMax(brightest, qRed(frame.pixel(x, y)));
        }
        QVERIFY2(brightest >= 100 && brightest <= 150, qPrintable(QString::number(brightest)));
        QTest::qWait(500);
    }
}

QTEST_MAIN(tst_LauncherPreviewMotion)
#include "tst_launcherpreviewmotion.moc"
