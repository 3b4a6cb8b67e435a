#include "demowindow.h"
#include "realinput.h"
#include "startup.h"
#include "ui_updater.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>

// In a real X server with a compositing manager: the launcher's transparent
// artwork pixels must show whatever lies behind the window.
class tst_WindowShape : public QObject
{
    Q_OBJECT

private slots:
    void cornersAreSeeThrough();
    void realDragMovesWindow();
};

void tst_WindowShape::cornersAreSeeThrough()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (run through run-xvfb.sh)");
    registerApplicationFonts();

    // A plain magenta window behind the launcher stands in for the desktop.
    QWidget backdrop;
    backdrop.setWindowFlags(Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(0, 0, 1280, 900);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(showLauncherAt(&window, &ui, QPoint(100, 100)));

    // The compositor, another process, draws the two windows when it gets
    // to it: the screen is read until it shows them or the time is up.
    const QPoint origin = window.geometry().topLeft();
    const QColor magenta(255, 0, 255);
    const auto colourAt = [&origin](const QImage &screen, const QPoint &point) {
        return QColor(screen.pixel(origin + point));
    };
    const QList<QPoint> corners = { QPoint(1, 1), QPoint(958, 1), QPoint(1, 638), QPoint(958, 638) };
    const QPoint body(480, 527);
    QImage screen;
    const bool shown = QTest::qWaitFor(
        [&] {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            for (const QPoint &corner : corners) {
                if (colourAt(screen, corner) != magenta)
                    return false;
            }
            return colourAt(screen, body) != magenta;
        },
        10000);
    const QString shot = QDir::current().filePath(QStringLiteral("windowshape.png"));
    screen.save(shot);
    qInfo("screenshot: %s", qPrintable(shot));
    if (!shown)
        qInfo("the screen did not show both windows within 10 s");

    for (const QPoint &corner : corners)
        QCOMPARE(colourAt(screen, corner), magenta);
    // The body covers the backdrop.
    QVERIFY(colourAt(screen, body) != magenta);
}

void tst_WindowShape::realDragMovesWindow()
{
    SKIP_UNLESS_REAL_INPUT();
    registerApplicationFonts();

    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(showLauncherAt(&window, &ui, QPoint(50, 60)));

    // Press on the artwork left of the buttons, drag by (120, 90) in steps.
    const QPoint grab = window.mapToGlobal(QPoint(200, 300));
    QVERIFY(movePointer(grab));
    QTest::qWait(100);
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    for (int step = 1; step <= 6; ++step) {
        QTest::qWait(40);
        QVERIFY(movePointer(grab + QPoint(20 * step, 15 * step)));
    }
    QTest::qWait(100);
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    QTRY_COMPARE(window.pos(), QPoint(170, 150));

    // A press on a radio button is a click, not a drag.
    const QPoint small = ui.rbtnResolution800->mapToGlobal(QPoint(10, 15));
    QVERIFY(movePointer(small));
    QTest::qWait(100);
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_VERIFY(ui.rbtnResolution800->isChecked());
    QVERIFY(!ui.rbtnResolution1024->isChecked());
    QCOMPARE(window.pos(), QPoint(170, 150));
}

QTEST_MAIN(tst_WindowShape)
#include "tst_windowshape.moc"
