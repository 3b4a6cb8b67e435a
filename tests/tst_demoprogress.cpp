/*
 * Checks a simulated update whose displayed state depends on one integer counter, advanced by a
 * tick functor on a repeating timer. Table rows call the tick directly on a bare form, with no
 * event loop, so texts and bar values are exact. The other tests mostly start the real timer
 * through startDemoProgress, then stop, restart or time it, and read the results from the counter
 * and the form's widgets. Replaced global new and delete share a watched address with the last
 * test, which uses it to count how often the counter is freed.
 */
#include "demoprogress.h"
#include "demotoast.h"
#include "ui_updater.h"

#include <QAbstractEventDispatcher>
#include <QMainWindow>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <cstdlib>
#include <limits>
#include <new>

// Every deletion in this program passes here, so a test can tell how often
// one address was freed.
namespace {
// Address whose deletions are counted, or null while nothing is watched. It is only compared,
// never dereferenced, so it may outlive the object.
const void *g_watched = nullptr;
int g_watchedDeletions = 0;

// The null check matters because delete on a null pointer may also arrive here, and would match
// g_watched while nothing is watched.
void noteDeletion(void *pointer)
{
    if (pointer && pointer == g_watched)
        ++g_watchedDeletions;
}
} // namespace

// Has to allocate with malloc because both delete forms below release with free.
void *operator new(std::size_t size)
{
    // A request for zero bytes must still yield a non-null pointer, which malloc(0) does not
    // promise, so at least one byte is asked for.
    void *pointer = std::malloc(size ? size : 1);
    if (!pointer)
        throw std::bad_alloc();
    // A new object at the watched address: what follows is not the watched one.
    if (pointer == g_watched)
        g_watched = nullptr;
    return pointer;
}

void operator delete(void *pointer) noexcept
{
    noteDeletion(pointer);
    std::free(pointer);
}

// The compiler may call this sized form instead of the plain one, so it has to count as well or a
// deletion could go unnoticed.
void operator delete(void *pointer, std::size_t) noexcept
{
    noteDeletion(pointer);
    std::free(pointer);
}

namespace {

const QString kConnecting1 = QStringLiteral("Đang kết nối máy chủ cập nhật…");
const QString kConnecting2 = QStringLiteral("Đang kiểm tra phiên bản client");
const QString kChecking1 = QStringLiteral("Đang kiểm tra dữ liệu…");
const QString kChecking2 = QStringLiteral("Xác minh tập tin hoàn tất");
const QString kComplete1 = QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game");
const QString kComplete2 = QStringLiteral("Bản trình diễn · Kéo nền để di chuyển");
const QString kWelcome1 = QStringLiteral("Chào mừng anh hùng bước vào giang hồ!");
const QString kWelcome2 = QStringLiteral("DEMO · Không khởi chạy game thật");
const QString kStartToast = QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại");

QString downloading(const char *file)
{
    return QStringLiteral("Đang tải: ") + QLatin1String(file);
}

// Decodes UTF-8 because the expected line contains the non-ASCII middle dot; QLatin1String, as
// used for the file names, would turn it into two wrong characters.
QString rate(const char *text)
{
    return QString::fromUtf8(text);
}

// A form without the launcher around it. The window owns the widgets and ui only points at them,
// so ui must not be used once the window is gone.
struct Form
{
    QMainWindow window;
    Ui_Updater ui;
    Form() { ui.setupUi(&window); }
};

// Finds the timer by its dynamic property, as code holding nothing but the window would. It
// returns a list so that a caller can also notice a second marked timer.
QList<QTimer *> progressTimers(QWidget *window)
{
    QList<QTimer *> found;
    const auto timers = window->findChildren<QTimer *>(QString(), Qt::FindChildrenRecursively);
    for (QTimer *timer : timers) {
        if (timer->property("tamrikDemoProgress").toBool())
            found << timer;
    }
    return found;
}

} // namespace

// Qt Test runs the private slots in order of declaration, calls a test once per row of its _data
// function, and runs cleanup after each of those calls.
class tst_DemoProgress : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void tick_data();
    void tick();
    void numbersIgnoreTheLocale_data();
    void numbersIgnoreTheLocale();
    void setUpShowsTheFirstStepAndRuns();
    void stopFromOutsideFreezes();
    void startButtonStopsWhereItIs();
    void runAgainRestartsAtOnce_data();
    void runAgainRestartsAtOnce();
    void counterFreedOnceWithTheWindow();
};

// Retries while events are processed, since a hidden tooltip's label may go away only later. A
// window left over from one test fails here instead of disturbing the next.
void tst_DemoProgress::cleanup()
{
    QToolTip::hideText();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The rows fit these rules: phase is counter % 330; below 200 the total is phase / 2 and the
// current bar is phase * 7 % 101, and from 200 on both are 100. From phase 20 to 199 the file
// changes every 45 phases through four names, and the speed is 8.4 plus 0.1 for each unit of phase
// % 32. For phase 45 that gives total 22, current 315 % 101 = 12, the second file, and 8.4 + 1.3 =
// 9.7 MB/s. Rows sit on both sides of the limits, where an off-by-one would show.
void tst_DemoProgress::tick_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<int>("next");

    QTest::newRow("phase 0, connecting") << 0 << 0 << 0 << kConnecting1 << kConnecting2 << 1;
    QTest::newRow("phase 19, still connecting") << 19 << 9 << 32 << kConnecting1 << kConnecting2 << 20;
    QTest::newRow("phase 20, first file")
        << 20 << 10 << 39 << downloading("data/world.pak") << rate("10%  ·  10.4 MB/s  ·  DEMO") << 21;
    QTest::newRow("phase 31, fastest")
        << 31 << 15 << 15 << downloading("data/world.pak") << rate("15%  ·  11.5 MB/s  ·  DEMO") << 32;
    QTest::newRow("phase 32, speed starts over")
        << 32 << 16 << 22 << downloading("data/world.pak") << rate("16%  ·  8.4 MB/s  ·  DEMO") << 33;
    QTest::newRow("phase 45, second file")
        << 45 << 22 << 12 << downloading("data/skills.pak") << rate("22%  ·  9.7 MB/s  ·  DEMO") << 46;
    QTest::newRow("phase 90, third file")
        << 90 << 45 << 24 << downloading("ui/interface.pak") << rate("45%  ·  11.0 MB/s  ·  DEMO") << 91;
    QTest::newRow("phase 135, fourth file")
        << 135 << 67 << 36 << downloading("sound/battle.pak") << rate("67%  ·  9.1 MB/s  ·  DEMO") << 136;
    QTest::newRow("phase 180, first file again")
        << 180 << 90 << 48 << downloading("data/world.pak") << rate("90%  ·  10.4 MB/s  ·  DEMO") << 181;
    QTest::newRow("phase 199, last download step")
        << 199 << 99 << 80 << downloading("data/world.pak") << rate("99%  ·  9.1 MB/s  ·  DEMO") << 200;
    QTest::newRow("phase 200, checking") << 200 << 100 << 100 << kChecking1 << kChecking2 << 201;
    QTest::newRow("phase 224, still checking") << 224 << 100 << 100 << kChecking1 << kChecking2 << 225;
    QTest::newRow("phase 225, complete") << 225 << 100 << 100 << kComplete1 << kComplete2 << 226;
    QTest::newRow("phase 329, last of the cycle") << 329 << 100 << 100 << kComplete1 << kComplete2 << 330;
    QTest::newRow("counter 330, phase 0 again") << 330 << 0 << 0 << kConnecting1 << kConnecting2 << 331;
    QTest::newRow("second cycle, phase 45")
        << 375 << 22 << 12 << downloading("data/skills.pak") << rate("22%  ·  9.7 MB/s  ·  DEMO") << 376;
    // 2147483647 is phase 67; the next count wraps to 68, the same phase
    // as 2147483648, instead of overflowing.
    QTest::newRow("largest counter, wraps")
        << std::numeric_limits<int>::max() << 33 << 65 << downloading("data/skills.pak")
        << rate("33%  ·  8.7 MB/s  ·  DEMO") << 68;
}

void tst_DemoProgress::tick()
{
    QFETCH(int, counter);
    QFETCH(int, total);
    QFETCH(int, current);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(int, next);

    Form form;
    // Disabled beforehand so that the check below proves the tick itself enables the button.
    form.ui.btnStartGame->setEnabled(false);
    int value = counter;
    DemoProgressTick(&form.ui, &value)();

    QCOMPARE(form.ui.downloadProgress_Total->value(), total);
    QCOMPARE(form.ui.downloadProgress_Current->value(), current);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), upper);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), lower);
    QVERIFY(form.ui.btnStartGame->isEnabled());
    QCOMPARE(value, next);
}

void tst_DemoProgress::numbersIgnoreTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German: decimal comma") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Vietnamese") << QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    QTest::newRow("Arabic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

void tst_DemoProgress::numbersIgnoreTheLocale()
{
    QFETCH(QLocale, locale);
    const QLocale saved;
    QLocale::setDefault(locale);
    Form form;
    int value = 20;
    DemoProgressTick(&form.ui, &value)();
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the foreign locale set for later tests.
    QLocale::setDefault(saved);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), rate("10%  ·  10.4 MB/s  ·  DEMO"));
}

void tst_DemoProgress::setUpShowsTheFirstStepAndRuns()
{
    Form form;
    const DemoProgress progress = startDemoProgress(&form.window, &form.ui);

    // The first step is shown before any event is processed.
    QCOMPARE(*progress.counter, 1);
    QCOMPARE(form.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(form.ui.downloadProgress_Current->value(), 0);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), kConnecting1);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), kConnecting2);

    // Comparing whole lists proves both that the marked timer is the returned one and that there
    // is no other.
    QCOMPARE(progressTimers(&form.window), QList<QTimer *> { progress.timer });
    QCOMPARE(progress.timer->parent(), &form.window);
    // The stored type is checked too, since toBool() would also accept an integer or a string.
    QCOMPARE(progress.timer->property("tamrikDemoProgress").userType(), int(QMetaType::Bool));
    QVERIFY(progress.timer->isActive());
    QVERIFY(!progress.timer->isSingleShot());
    QCOMPARE(progress.timer->interval(), 90);
    QVERIFY(progress.timer->objectName().isEmpty());
    // What the event loop really runs: one coarse 90 ms timer.
    const auto registered = QAbstractEventDispatcher::instance()->registeredTimers(progress.timer);
    QCOMPARE(registered.size(), 1);
    QCOMPARE(registered.first().interval, 90);
    QCOMPARE(registered.first().timerType, Qt::CoarseTimer);

    // Phase 20 comes 19 steps later. A coarse timer may fire 5 % early and
    // the clock reads to 1-2 ms; the late side only guards against a run
    // that is grossly slow, since a loaded machine delays every step.
    const int steps = 19;
    QElapsedTimer clock;
    clock.start();
    // The 10 second limit lies well above the upper bound checked next, so a moderately slow run
    // fails there with its measured time printed.
    QTRY_VERIFY_WITH_TIMEOUT(form.ui.lblUpdateMsg1->text() == downloading("data/world.pak"), 10000);
    const qint64 elapsed = clock.elapsed();
    // In integer arithmetic this accepts 1622 to 5129 ms.
    QVERIFY2(elapsed >= steps * 90 * 95 / 100 - 2 && elapsed < steps * 90 * 3,
        qPrintable(QString::number(elapsed)));
    QCOMPARE(form.ui.downloadProgress_Total->value(), 10);
}

void tst_DemoProgress::stopFromOutsideFreezes()
{
    Form form;
    const DemoProgress progress = startDemoProgress(&form.window, &form.ui);
    QTRY_VERIFY(*progress.counter >= 4);
    // Stops the timer found through the window, not the returned pointer, to show that the
    // property is enough to reach it.
    progressTimers(&form.window).value(0)->stop();
    const int counter = *progress.counter;
    const QString lower = form.ui.lblUpdateMsg2->text();
    // More than three periods of 90 ms, so a timer still running would have moved the counter.
    QTest::qWait(300);
    QCOMPARE(*progress.counter, counter);
    // The counter already holds the next phase, so the one on display is counter - 1. With counter
    // 4, phase 3 is shown and the total is 1.
    QCOMPARE(form.ui.downloadProgress_Total->value(), (counter - 1) / 2);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), lower);
}

void tst_DemoProgress::startButtonStopsWhereItIs()
{
    Form form;
    const DemoProgress progress = startDemoProgress(&form.window, &form.ui);
    const StartGameClicked onStartGameClicked(&form.ui, progress.timer, DemoToast(&form.window));
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    *progress.counter = 90;
    // Shows phase 90 (total 45) and leaves the counter at 91. No events are processed between
    // setting the counter and the first click, so the running timer cannot add a step.
    DemoProgressTick(&form.ui, progress.counter)();
    // The second press meets a timer that is already stopped, and must give the same texts and
    // toast without moving the counter.
    for (int press = 0; press < 2; ++press) {
        onStartGameClicked();
        QVERIFY(!progress.timer->isActive());
        QCOMPARE(*progress.counter, 91);
        QCOMPARE(form.ui.downloadProgress_Total->value(), 45);
        QCOMPARE(form.ui.lblUpdateMsg1->text(), kWelcome1);
        QCOMPARE(form.ui.lblUpdateMsg2->text(), kWelcome2);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kStartToast);
        QVERIFY(form.ui.btnStartGame->isEnabled());
        // The toast is hidden so that the next press has to bring it up again to pass.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }
    QTest::qWait(200);
    QCOMPARE(*progress.counter, 91);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), kWelcome1);
}

void tst_DemoProgress::runAgainRestartsAtOnce_data()
{
    QTest::addColumn<bool>("stoppedFirst");
    QTest::newRow("while running") << false;
    QTest::newRow("after the start button") << true;
}

void tst_DemoProgress::runAgainRestartsAtOnce()
{
    QFETCH(bool, stoppedFirst);
    Form form;
    const DemoProgress progress = startDemoProgress(&form.window, &form.ui);
    const RunAgainClicked onRunAgainClicked(
        progress.counter, progress.timer, DemoProgressTick(&form.ui, progress.counter));
    *progress.counter = 250;
    // Puts the form in the completed state with both bars at 100, so the return to zero after the
    // click is visible.
    DemoProgressTick(&form.ui, progress.counter)();
    if (stoppedFirst) {
        StartGameClicked(&form.ui, progress.timer, DemoToast(&form.window))();
    } else {
        // Close to its next step, so that a timer left running would be
        // told from one started again.
        QTRY_VERIFY(progress.timer->remainingTime() <= 30);
    }

    // Started before the click, so the measured time covers everything from the click to the
    // reading of remainingTime().
    QElapsedTimer clock;
    clock.start();
    onRunAgainClicked();
    QCOMPARE(*progress.counter, 1);
    QCOMPARE(form.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(form.ui.downloadProgress_Current->value(), 0);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), kConnecting1);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), kConnecting2);
    QVERIFY(progress.timer->isActive());
    QCOMPARE(progress.timer->interval(), 90);
    // Started again: its next step is a whole period after the click, which
    // any delay of this process since then only brings nearer. A coarse
    // timer may be set up to 5 % early.
    const int remaining = progress.timer->remainingTime();
    const qint64 since = clock.elapsed();
    // The bound works out to 85 - 2 = 83 ms. A timer merely left running had at most 30 ms to go
    // before the click, so it would fall well short.
    QVERIFY2(remaining + since >= 90 * 95 / 100 - 2,
        qPrintable(QStringLiteral("%1 ms left %2 ms after the click").arg(remaining).arg(since)));
    // Reaching 2 shows that the restarted timer advances the same counter that the click reset.
    QTRY_COMPARE(*progress.counter, 2);
}

void tst_DemoProgress::counterFreedOnceWithTheWindow()
{
    // Allocated on the heap so that the test chooses the moment of destruction and can read the
    // count right after it.
    auto *window = new QMainWindow;
    Ui_Updater ui;
    ui.setupUi(window);
    const DemoProgress progress = startDemoProgress(window, &ui);
    g_watched = progress.counter;
    g_watchedDeletions = 0;
    // Lets a few timed steps pass first, to show that ticking alone does not free the counter.
    QTRY_VERIFY(*progress.counter >= 3);
    QCOMPARE(g_watchedDeletions, 0);

    delete window;
    // Exactly one: 0 would mean the counter leaked, 2 that it was freed twice.
    QCOMPARE(g_watchedDeletions, 1);
    // Ends the watch, so that later deletions at this address are not counted.
    g_watched = nullptr;
}

QTEST_MAIN(tst_DemoProgress)
#include "tst_demoprogress.moc"
