// Deliver QTest's mouse events through the window system layer, as real
// input arrives: to the widget under the cursor, then to each parent in turn,
// with the held buttons on every move.
#define QTEST_QPA_MOUSE_HANDLING

#include "demowindow.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWebView>
#include <QtTest>

namespace {

// Counts the mouse events that reach it, so a test can tell whether the
// window's filter consumed them.
template <typename Base> class Recording : public Base
{
public:
    using Base::Base;
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Counted before the base class handles it. A base that ignores the press passes it on to
        // the parent, so one unconsumed press on the status line can count there and on the
        // background too.
        ++presses;
        Base::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        ++releases;
        Base::mouseReleaseEvent(event);
    }
};

// A small stand-in for the launcher: a background, a status line, a button,
// a radio button and a web view with a widget inside it.
struct Fixture
{
    // The window comes first because members are built in this order and each widget takes an
    // earlier one as its parent. The widgets belong to that parent chain, so nothing here deletes
    // them.
    DemoWindow window;
    Recording<QWidget> *central = new Recording<QWidget>(&window);
    Recording<QLabel> *status = new Recording<QLabel>(QStringLiteral("status"), central);
    QPushButton *button = new QPushButton(QStringLiteral("Go"), central);
    QRadioButton *radio = new QRadioButton(QStringLiteral("Big"), central);
    QWebView *web = new QWebView(central);
    // A plain child of the web view, not of the background, to try a press on something inside the
    // view.
    Recording<QWidget> *inWeb = new Recording<QWidget>(web);

    Fixture()
    {
        window.setCentralWidget(central);
        window.resize(400, 300);
        // The geometries leave bare background at (150, 250): the left column ends before x = 110
        // and the web view before y = 190. Several tests press there.
        status->setGeometry(10, 10, 100, 20);
        button->setGeometry(10, 40, 100, 30);
        radio->setGeometry(10, 80, 100, 30);
        web->setGeometry(200, 10, 180, 180);
        inWeb->setGeometry(10, 10, 50, 50);
        // otherButtonReleaseEndsDrag counts on this position when it expects (110, 100) after a
        // drag of 10 px.
        window.move(100, 100);
        window.show();
    }
};

} // namespace

class tst_DemoWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void constructorFlags();
    void leftPressDrags_data();
    void leftPressDrags();
    void pressesThatDoNotDrag_data();
    void pressesThatDoNotDrag();
    void buttonClickIsNotConsumed();
    void moveWithoutLeftButtonEndsDrag();
    void otherButtonReleaseEndsDrag();
    void otherTopLevelWindowsAreLeftAlone();
};

void tst_DemoWindow::cleanup()
{
    // Runs after each test function and each data row, when the test's own Fixture has gone out of
    // scope. A window left over could take the mouse events of the next test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DemoWindow::constructorFlags()
{
    DemoWindow window;
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!window.parent());
    // The translucency comes from the attribute above, not from fading the whole window.
    QCOMPARE(window.windowOpacity(), 1.0);
    QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));
}

void tst_DemoWindow::leftPressDrags_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("background") << QStringLiteral("central");
    QTest::newRow("status line") << QStringLiteral("status");
}

void tst_DemoWindow::leftPressDrags()
{
    QFETCH(QString, target);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // The two recorders are different template types, so both are cast to give the conditional a
    // common type.
    auto *widget = target == QLatin1String("status") ? static_cast<QWidget *>(f.status)
                                                     : static_cast<QWidget *>(f.central);
    const QPoint local = target == QLatin1String("status") ? f.status->rect().center() : QPoint(150, 250);
    const QPoint start = f.window.pos();
    // Kept in screen coordinates, because the widget moves with the window and a local point would
    // shift during the drag.
    const QPoint pressGlobal = widget->mapToGlobal(local);

    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, local);
    // The filter consumed the press: the widget never saw it.
    QCOMPARE(f.central->presses + f.status->presses, 0);

    // Both deltas count from the press, not from the previous move. From (100, 100) the window
    // goes to (130, 120), then to (55, 160); adding up the steps would give (85, 180) instead.
    for (const QPoint delta : { QPoint(30, 20), QPoint(-45, 60) }) {
        // Mapped afresh each time: after the first move the widget lies 30 px further right and 20
        // px lower, so the second target is local + (-75, 40).
        QTest::mouseMove(widget, widget->mapFromGlobal(pressGlobal + delta));
        QTRY_COMPARE(f.window.pos(), start + delta);
        // The grabbed point stays under the cursor.
        QCOMPARE(widget->mapToGlobal(local), pressGlobal + delta);
    }

    const QPoint end = f.window.pos();
    QTest::mouseRelease(
        widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(pressGlobal + QPoint(-45, 60)));
    // The release is not consumed: the widget the drag began on receives it.
    QCOMPARE(target == QLatin1String("status") ? f.status->releases : f.central->releases, 1);
    // With the drag over, this move must leave the window alone. Staying still cannot be polled
    // for, so events get 20 ms to take effect before the position is compared.
    QTest::mouseMove(widget, widget->mapFromGlobal(pressGlobal + QPoint(100, 100)));
    QTest::qWait(20);
    QCOMPARE(f.window.pos(), end);
}

void tst_DemoWindow::pressesThatDoNotDrag_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("buttonValue");
    QTest::newRow("right on background") << QStringLiteral("central") << int(Qt::RightButton);
    QTest::newRow("middle on background") << QStringLiteral("central") << int(Qt::MiddleButton);
    QTest::newRow("left on push button") << QStringLiteral("button") << int(Qt::LeftButton);
    QTest::newRow("left on radio button") << QStringLiteral("radio") << int(Qt::LeftButton);
    QTest::newRow("left on web view") << QStringLiteral("web") << int(Qt::LeftButton);
    // The target is a plain QWidget, as the background is, so only its web view parent sets it
    // apart.
    QTest::newRow("left inside web view") << QStringLiteral("inWeb") << int(Qt::LeftButton);
}

void tst_DemoWindow::pressesThatDoNotDrag()
{
    QFETCH(QString, target);
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QWidget *widget = f.central;
    if (target == QLatin1String("button"))
        widget = f.button;
    else if (target == QLatin1String("radio"))
        widget = f.radio;
    else if (target == QLatin1String("web"))
        widget = f.web;
    else if (target == QLatin1String("inWeb"))
        widget = f.inWeb;

    // Watch what actually reaches the widget, after the window's filter.
    struct Watcher : QObject
    {
        QWidget *target = nullptr;
        int presses = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // Only presses delivered to the target itself count, not those that go on to its
            // parents.
            if (o == target && e->type() == QEvent::MouseButtonPress)
                ++presses;
            return false;
        }
    } watcher;
    watcher.target = widget;
    widget->installEventFilter(&watcher);

    const QPoint start = f.window.pos();
    const QPoint local = target == QLatin1String("central") ? QPoint(150, 250) : widget->rect().center();
    const QPoint global = widget->mapToGlobal(local);
    QTest::mousePress(widget, button, Qt::NoModifier, local);
    // The press reaches the widget: the window's filter let it through.
    QCOMPARE(watcher.presses, 1);

    QTest::mouseMove(widget, widget->mapFromGlobal(global + QPoint(40, 40)));
    QTest::qWait(20);
    QCOMPARE(f.window.pos(), start);
    // Lets the button go, so that it is not still held when the next row runs.
    QTest::mouseRelease(widget, button, Qt::NoModifier, widget->mapFromGlobal(global + QPoint(40, 40)));
}

void tst_DemoWindow::buttonClickIsNotConsumed()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    const QPoint start = f.window.pos();
    // The signal needs both halves of the click: a consumed press would leave the button up, and
    // the release alone would emit nothing.
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.window.pos(), start);

    QTest::mouseClick(f.radio, Qt::LeftButton);
    QVERIFY(f.radio->isChecked());
}

void tst_DemoWindow::moveWithoutLeftButtonEndsDrag()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QPoint start = f.window.pos();
    const QPoint local(150, 250);
    QTest::mousePress(f.central, Qt::LeftButton, Qt::NoModifier, local);

    // A move that arrives without the left button (its release was lost)
    // ends the drag and is not consumed.
    QMouseEvent plainMove(QEvent::MouseMove, QPointF(local + QPoint(5, 5)),
        QPointF(f.central->mapToGlobal(local + QPoint(5, 5))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The filter is called directly because QTest adds the held buttons to its moves, and after
    // the press above it could not send one without the left button.
    QVERIFY(!f.window.eventFilter(f.central, &plainMove));

    // The left button is down again in this move, which would shift a window still being dragged
    // by (30, 30). It must not revive the ended drag.
    QMouseEvent leftMove(QEvent::MouseMove, QPointF(local + QPoint(30, 30)),
        QPointF(f.central->mapToGlobal(local + QPoint(30, 30))), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QVERIFY(!f.window.eventFilter(f.central, &leftMove));
    QCOMPARE(f.window.pos(), start);
    // The handmade events bypassed QTest, which still holds the left button from the press.
    QTest::mouseRelease(f.central, Qt::LeftButton, Qt::NoModifier, local);
}

void tst_DemoWindow::otherButtonReleaseEndsDrag()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QPoint local(150, 250);
    const QPoint global = f.central->mapToGlobal(local);
    QTest::mousePress(f.central, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseMove(f.central, f.central->mapFromGlobal(global + QPoint(10, 0)));
    QTRY_COMPARE(f.window.pos(), QPoint(110, 100));

    // The right button is released while the left is still held, so the drag must end on a release
    // of another button, not just on its own.
    QMouseEvent rightRelease(QEvent::MouseButtonRelease,
        QPointF(f.central->mapFromGlobal(global + QPoint(10, 0))), QPointF(global + QPoint(10, 0)),
        Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!f.window.eventFilter(f.central, &rightRelease));

    // Were the drag still on, this point, 60 px right of and below the press, would take the
    // window to (160, 160).
    QMouseEvent leftMove(QEvent::MouseMove, QPointF(0, 0), QPointF(global + QPoint(60, 60)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!f.window.eventFilter(f.central, &leftMove));
    QCOMPARE(f.window.pos(), QPoint(110, 100));
    QTest::mouseRelease(
        f.central, Qt::LeftButton, Qt::NoModifier, f.central->mapFromGlobal(global + QPoint(10, 0)));
}

void tst_DemoWindow::otherTopLevelWindowsAreLeftAlone()
{
    Fixture f;
    Recording<QWidget> other;
    other.resize(200, 200);
    // Clear of the fixture's window, which spans x from 100 to 499, so the two never overlap.
    other.move(600, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    const QPoint start = f.window.pos();
    // A left press on a plain widget, which starts a drag in the launcher's window, must here
    // reach the widget and move neither window.
    QTest::mousePress(&other, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(other.presses, 1);
    QTest::mouseMove(&other, QPoint(90, 90));
    QTest::mouseRelease(&other, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
    QCOMPARE(f.window.pos(), start);
    QCOMPARE(other.pos(), QPoint(600, 100));
}

QTEST_MAIN(tst_DemoWindow)
#include "tst_demowindow.moc"
