#include "demointeractions.h"
#include "demotoast.h"
#include "demowindow.h"
#include "startup.h"
#include "ui_updater.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

const QString kToolTip = QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện");
const QString kAutoTrain = QStringLiteral("DEMO · Auto luyện công đã sẵn sàng");
const QString kAutoPk = QStringLiteral("DEMO · Auto PK đã sẵn sàng");

const QString kStartSheet = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 "
    "#9e6c25);"
    "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} QPushButton:hover{background:"
    "#ffe6a3;border:2px solid #fff0c0;} QPushButton:pressed{background:#aa7432;padding-top:5px;} "
    "QPushButton:disabled{background:#635641;color:#a69a80;}");

QString genericPushSheet(const QString &accent)
{
    return QStringLiteral(
               "QPushButton{background:#182323;color:#f4dfb3;border:1px solid #9e8252;font:bold 11px "
               "Tahoma;} QPushButton:hover{background:#465044;border:1px solid ")
        + accent + QStringLiteral(";color:white;} QPushButton:pressed{background:#0b1417;padding-top:3px;}");
}

QString genericRadioSheet(const QString &accent)
{
    return QStringLiteral(
               "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
               "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:"
               "6px;background:#142020;} QRadioButton::indicator:checked{background:")
        + accent + QStringLiteral(";} QRadioButton:hover{color:white;}");
}

// The style sheets that the form alone gives its buttons, by object name.
QHash<QString, QString> formStyleSheets()
{
    QMainWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    QHash<QString, QString> sheets;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        sheets.insert(button->objectName(), button->styleSheet());
    return sheets;
}

bool hasOwnCursor(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_SetCursor);
}

// The launcher as the entry builds it, shown.
struct Launcher
{
    DemoWindow window;
    Ui_Updater ui;
    QLabel *background = buildLauncher(&window, &ui);

    bool show()
    {
        window.move(0, 0);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// Where a tooltip asked for at `point` for `window` shows: Qt offsets the
// label from the point by the cursor's size.
QRect tipGeometry(const QPoint &point, const QString &text, QWidget *window)
{
    QToolTip::showText(point, text, window, window->rect(), 2500);
    QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    }
    const QRect geometry = tip ? tip->geometry() : QRect();
    QToolTip::hideText();
    return geometry;
}

QWidget *visibleTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class tst_DemoInteractions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void captionsAreUntouched();
    void buttonsAfterStartUp();
    void genericTheme_data();
    void genericTheme();
    void laterButtonsGetNothing();
    void anchorPoint_data();
    void anchorPoint();
    void toastButtons_data();
    void toastButtons();
    void toastLasts2500ms();
    void startAndRunAgainButtons();
    void closeEndsTheRunWithZero();
    void minimiseChangesNothingElse();
    void radioButtonOnlyChecks();
};

void tst_DemoInteractions::initTestCase()
{
    registerApplicationFonts();
}

void tst_DemoInteractions::cleanup()
{
    QToolTip::hideText();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DemoInteractions::captionsAreUntouched()
{
    const auto formSheets = formStyleSheets();
    // Without the entry's restore, as the interactions alone leave them.
    QMainWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    setupDemoInteractions(&window, &ui, QStringLiteral("#eeb245"));
    for (QPushButton *caption : { ui.lblCurrentProcess, ui.lblTotalProcess }) {
        QVERIFY(!hasOwnCursor(caption));
        QVERIFY(caption->toolTip().isEmpty());
        QCOMPARE(caption->styleSheet(), formSheets.value(caption->objectName()));
    }
}

void tst_DemoInteractions::buttonsAfterStartUp()
{
    const auto formSheets = formStyleSheets();
    Launcher launcher;
    QVERIFY(launcher.background);
    const Ui_Updater &ui = launcher.ui;

    int themedPushButtons = 0;
    for (QPushButton *button : launcher.window.findChildren<QPushButton *>()) {
        QVERIFY(!formSheets.value(button->objectName()).isEmpty());
        QCOMPARE(button->styleSheet(), formSheets.value(button->objectName()));
        if (button == ui.lblCurrentProcess || button == ui.lblTotalProcess) {
            QVERIFY(!hasOwnCursor(button));
            QVERIFY(button->toolTip().isEmpty());
            continue;
        }
        ++themedPushButtons;
        QVERIFY2(hasOwnCursor(button), qPrintable(button->objectName()));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->toolTip(), kToolTip);
    }
    QCOMPARE(themedPushButtons, 7);

    const auto radios = launcher.window.findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 2);
    for (QRadioButton *button : radios) {
        QCOMPARE(button->styleSheet(), formSheets.value(button->objectName()));
        QVERIFY(hasOwnCursor(button));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->toolTip().isEmpty());
    }
}

void tst_DemoInteractions::genericTheme_data()
{
    QTest::addColumn<QString>("accent");
    QTest::newRow("the launcher's accent") << QStringLiteral("#eeb245");
    QTest::newRow("another accent") << QStringLiteral("rgb(1, 2, 3)");
}

void tst_DemoInteractions::genericTheme()
{
    QFETCH(QString, accent);
    QMainWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    setupDemoInteractions(&window, &ui, accent);

    QCOMPARE(ui.btnStartGame->styleSheet(), kStartSheet);
    for (QPushButton *button :
        { ui.btnStartStop, ui.btnExit, ui.btnHide, ui.btnBatAuto, ui.btnOpenAutoPK, ui.btnOpenConfigDlg })
        QCOMPARE(button->styleSheet(), genericPushSheet(accent));
    for (QRadioButton *button : { ui.rbtnResolution800, ui.rbtnResolution1024 })
        QCOMPARE(button->styleSheet(), genericRadioSheet(accent));
}

void tst_DemoInteractions::laterButtonsGetNothing()
{
    // The interactions walk the buttons that exist; one made afterwards
    // must get nothing, neither of its own nor through its parents.
    const QRect place(20, 20, 120, 30);
    Launcher launcher;
    QVERIFY(launcher.show());
    auto *later = new QPushButton(QStringLiteral("later"), launcher.ui.centralWidget);
    later->setGeometry(place);
    later->show();

    // A cursor not set on the button is its parent's.
    QCOMPARE(later->cursor().shape(), Qt::ArrowCursor);
    // A tooltip request goes on to the parents while none has a text.
    const QPoint centre = later->rect().center();
    QHelpEvent request(QEvent::ToolTip, centre, later->mapToGlobal(centre));
    QApplication::sendEvent(later, &request);
    QVERIFY2(!visibleTip(), qPrintable(QToolTip::text()));
    // It looks as the same button looks under the form alone.
    DemoWindow formOnly;
    Ui_Updater ui;
    ui.setupUi(&formOnly);
    formOnly.move(0, 0);
    formOnly.show();
    QVERIFY(QTest::qWaitForWindowExposed(&formOnly));
    auto *plain = new QPushButton(QStringLiteral("later"), ui.centralWidget);
    plain->setGeometry(place);
    plain->show();
    QCOMPARE(later->grab().toImage(), plain->grab().toImage());
}

void tst_DemoInteractions::anchorPoint_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("Auto Train, 128 px") << 128 << QPoint(64, -12);
    QTest::newRow("Auto PK, 129 px: remainder dropped") << 129 << QPoint(64, -12);
    QTest::newRow("start button, 190 px") << 190 << QPoint(95, -12);
}

void tst_DemoInteractions::anchorPoint()
{
    QFETCH(int, width);
    QFETCH(QPoint, point);
    QWidget anchor;
    anchor.resize(width, 30);
    QCOMPARE(DemoToast::anchorPoint(&anchor), point);
}

void tst_DemoInteractions::toastButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Auto Train") << QStringLiteral("btnBatAuto") << kAutoTrain;
    QTest::newRow("Auto PK") << QStringLiteral("btnOpenAutoPK") << kAutoPk;
}

void tst_DemoInteractions::toastButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    Launcher launcher;
    QVERIFY(launcher.show());
    auto *anchor = launcher.window.findChild<QPushButton *>(button);
    QVERIFY(anchor);
    const QString upper = launcher.ui.lblUpdateMsg1->text();

    // 64 px from the left edge, 12 px above the top, for the window.
    const QRect expected = tipGeometry(anchor->mapToGlobal(QPoint(64, -12)), text, &launcher.window);
    QVERIFY(expected.isValid());
    QTRY_VERIFY(!QToolTip::isVisible());

    anchor->click();
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    QWidget *tip = visibleTip();
    QVERIFY(tip);
    QCOMPARE(tip->geometry(), expected);
    // Nothing else happens.
    QVERIFY(launcher.window.isVisible());
    QCOMPARE(launcher.ui.lblUpdateMsg1->text(), upper);
}

void tst_DemoInteractions::toastLasts2500ms()
{
    Launcher launcher;
    QVERIFY(launcher.show());
    QElapsedTimer clock;
    clock.start();
    launcher.ui.btnBatAuto->click();
    QVERIFY(QToolTip::isVisible());
    QTest::qWait(2000);
    QVERIFY(QToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000);
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 2375 && clock.elapsed() < 3200, qPrintable(QString::number(clock.elapsed())));
}

void tst_DemoInteractions::startAndRunAgainButtons()
{
    Launcher launcher;
    QVERIFY(launcher.show());
    const Ui_Updater &ui = launcher.ui;
    QTRY_VERIFY(ui.downloadProgress_Total->value() >= 2);

    ui.btnStartGame->click();
    QCOMPARE(ui.lblUpdateMsg1->text(), QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    QCOMPARE(ui.lblUpdateMsg2->text(), QStringLiteral("DEMO · Không khởi chạy game thật"));
    QCOMPARE(QToolTip::text(), QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại"));
    const int stoppedAt = ui.downloadProgress_Total->value();
    QTest::qWait(400);
    QCOMPARE(ui.downloadProgress_Total->value(), stoppedAt);

    ui.btnStartStop->click();
    QCOMPARE(ui.downloadProgress_Total->value(), 0);
    QCOMPARE(ui.lblUpdateMsg1->text(), QStringLiteral("Đang kết nối máy chủ cập nhật…"));
    QTRY_VERIFY(ui.downloadProgress_Total->value() >= 1);
}

void tst_DemoInteractions::closeEndsTheRunWithZero()
{
    Launcher launcher;
    QVERIFY(launcher.show());
    QTimer click;
    click.setSingleShot(true);
    QObject::connect(&click, &QTimer::timeout, launcher.ui.btnExit, &QAbstractButton::click);
    click.start(0);
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);

    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!launcher.window.isVisible());
    QVERIFY(!QToolTip::isVisible());
}

void tst_DemoInteractions::minimiseChangesNothingElse()
{
    Launcher launcher;
    QVERIFY(launcher.show());
    const QRect geometry = launcher.window.geometry();
    auto *timer = launcher.window.findChild<QTimer *>();
    QVERIFY(timer);

    launcher.ui.btnHide->click();
    QTRY_VERIFY(launcher.window.windowState() & Qt::WindowMinimized);
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(launcher.window.geometry(), geometry);
    QVERIFY(launcher.ui.lblUpdateMsg1->text() != QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    const auto timers = launcher.window.findChildren<QTimer *>();
    for (QTimer *each : timers) {
        if (each->property("tamrikDemoProgress").toBool())
            QVERIFY(each->isActive());
    }
}

void tst_DemoInteractions::radioButtonOnlyChecks()
{
    Launcher launcher;
    QVERIFY(launcher.show());
    const Ui_Updater &ui = launcher.ui;
    QVERIFY(ui.rbtnResolution1024->isChecked());
    ui.rbtnResolution800->click();
    QVERIFY(ui.rbtnResolution800->isChecked());
    QVERIFY(!ui.rbtnResolution1024->isChecked());
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(launcher.window.isVisible());
}

QTEST_MAIN(tst_DemoInteractions)
#include "tst_demointeractions.moc"
