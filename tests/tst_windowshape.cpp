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
    QTest::qWait(800);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shot = QDir::current().filePath(QStringLiteral("windowshape.png"));
    screen.save(shot);
    qInfo("screenshot: %s", qPrintable(shot));

    const QPoint origin = window.geometry().topLeft();
    for (const QPoint corner : { QPoint(1, 1), QPoint(958, 1), QPoint(1, 638), QPoint(958, 638) })
        QCOMPARE(QColor(screen.pixel(origin + corner)), QColor(255, 0, 255));
    // The body covers the backdrop.
    QVERIFY(QColor(screen.pixel(origin + QPoint(480, 527))) != QColor(255, 0, 255));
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

    // After the release, moving the mouse leaves the window where it is.
    QVERIFY(movePointer(QPoint(10, 10)));
    QTest::qWait(200);
    QCOMPARE(window.pos(), QPoint(170, 150));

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
