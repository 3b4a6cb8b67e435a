#include "demointeractions.h"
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

// How many pixels of exactly this colour the widget paints.
int pixelsOf(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == colour;
    }
    return count;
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
    void startAndRunAgainButtons();
    void closeEndsTheRunWithZero();
    void minimiseChangesNothingElse();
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
    QTest::addColumn<QColor>("accentColour");
    QTest::newRow("the launcher's accent") << QStringLiteral("#eeb245") << QColor(0xee, 0xb2, 0x45);
    QTest::newRow("another accent") << QStringLiteral("rgb(1, 2, 3)") << QColor(1, 2, 3);
}

// The look that a button whose form gives it no style sheet keeps, text and
// indicator (hover is not drawn without a real pointer): in the
// launcher's own form every button gets its form sheet back, so it is drawn
// here from the form without the entry's restore.
void tst_DemoInteractions::genericTheme()
{
    QFETCH(QString, accent);
    QFETCH(QColor, accentColour);
    QMainWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    setupDemoInteractions(&window, &ui, accent);
    const QColor hoverText(0xf4, 0xdf, 0xb3);

    QPushButton *button = ui.btnOpenConfigDlg;
    QVERIFY2(pixelsOf(button, hoverText) > 20, qPrintable(QString::number(pixelsOf(button, hoverText))));
    // The accent is only for the border under the mouse.
    QCOMPARE(pixelsOf(button, accentColour), 0);
    // The start button keeps its own gold face with dark text.
    QVERIFY(pixelsOf(ui.btnStartGame, QColor(0x24, 0x18, 0x0d)) > 20);
    QCOMPARE(pixelsOf(ui.btnStartGame, hoverText), 0);

    // A checked radio button's indicator is filled with the accent colour.
    QRadioButton *radio = ui.rbtnResolution800;
    radio->setChecked(false);
    QCOMPARE(pixelsOf(radio, accentColour), 0);
    radio->setChecked(true);
    QVERIFY2(pixelsOf(radio, accentColour) > 40, qPrintable(QString::number(pixelsOf(radio, accentColour))));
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

    launcher.ui.btnHide->click();
    QTRY_VERIFY(launcher.window.windowState() & Qt::WindowMinimized);
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(launcher.window.geometry(), geometry);
    QVERIFY(launcher.ui.lblUpdateMsg1->text() != QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    // The simulated update goes on in the minimised window.
    QTimer *progress = nullptr;
    for (QTimer *each : launcher.window.findChildren<QTimer *>()) {
        if (each->property("tamrikDemoProgress").toBool())
            progress = each;
    }
    QVERIFY(progress);
    QVERIFY(progress->isActive());
}

QTEST_MAIN(tst_DemoInteractions)
#include "tst_demointeractions.moc"
