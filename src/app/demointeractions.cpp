/*
 * Wires a form that has already been built, in one pass: it styles the buttons, prepares the news
 * view, starts the simulated update and then connects the signals. The handlers are small objects
 * copied into their connections, so they live on after the setup returns. They work together only
 * through pointers to the same form, timer and step counter.
 */
#include "demointeractions.h"

#include "demoprogress.h"
#include "demotoast.h"
#include "newspanel.h"
#include "optionsdialog.h"
#include "ui_updater.h"

#include <QPushButton>
#include <QRadioButton>
#include <QWebView>
#include <QWidget>

namespace {

// Has no placeholder, so the start button looks the same under every accent. The larger top
// padding while pressed pushes the caption down, as if the button gave way.
const QString kStartButtonStyleSheet
    = QStringLiteral("QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 "
                     "#d7a74f,stop:1 #9e6c25);"
                     "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
                     "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
                     "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
                     "QPushButton:disabled{background:#635641;color:#a69a80;}");

// %1 the text colour, %2 the border colour under the mouse.
const QString kPushButtonStyleSheet = QStringLiteral(
    "QPushButton{background:#182323;color:%1;border:1px solid #9e8252;font:bold 11px Tahoma;} "
    "QPushButton:hover{background:#465044;border:1px solid %2;color:white;} "
    "QPushButton:pressed{background:#0b1417;padding-top:3px;}");

// %1 the fill of the checked indicator.
const QString kRadioButtonStyleSheet = QStringLiteral(
    "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
    "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;"
    "background:#142020;} "
    "QRadioButton::indicator:checked{background:%1;} "
    "QRadioButton:hover{color:white;}");

const QString kPushButtonToolTip = QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện");

} // namespace

// Call it once per form, after its widgets exist. A second call would start another update timer
// and connect every handler again, so one click would act twice.
void setupDemoInteractions(QWidget *window, Ui_Updater *ui, const QString &accent)
{
    // Despite its name this is the normal text colour, filling %1; under the mouse the sheet
    // switches the text to white and the accent, as %2, colours the border.
    const QString hoverText = QStringLiteral("#f4dfb3");

    // The search goes through all levels but finds only the buttons that exist now; one added
    // later keeps its own look and gets no tooltip here.
    const auto pushButtons = window->findChildren<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton *button : pushButtons) {
        // The two hidden captions are push buttons too.
        if (button == ui->lblCurrentProcess || button == ui->lblTotalProcess)
            continue;
        button->setCursor(Qt::PointingHandCursor);
        if (button == ui->btnStartGame)
            button->setStyleSheet(kStartButtonStyleSheet);
        else
            button->setStyleSheet(kPushButtonStyleSheet.arg(hoverText, accent));
        button->setToolTip(kPushButtonToolTip);
    }

    const auto radioButtons = window->findChildren<QRadioButton *>(QString(), Qt::FindChildrenRecursively);
    for (QRadioButton *button : radioButtons) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(kRadioButtonStyleSheet.arg(accent));
    }

    // The view gets its new page here, while the link handler below is connected to the view
    // itself, which passes on the signal of whichever page it holds.
    prepareNewsView(ui->webView);

    // The first step is already on the bars and status lines when this returns, and the timer is
    // running.
    const DemoProgress progress = startDemoProgress(window, ui);
    const DemoToast showDemoToast(window);
    // This handler has its own step object but the same counter as the timer's. A click sets the
    // count to 0, shows phase 0 and leaves 1, so the next timeout goes on with phase 1.
    const RunAgainClicked onRunAgainClicked(
        progress.counter, progress.timer, DemoProgressTick(ui, progress.counter));
    // It gets the timer but not the counter: stopping leaves the count where it was, and only a
    // run-again click sets the timer going again.
    const StartGameClicked onStartGameClicked(ui, progress.timer, showDemoToast);
    // The form pointer and the message object are captured by value, because the click comes long
    // after this function's locals are gone.
    const auto onAutoTrainClicked = [ui, showDemoToast] {
        showDemoToast(ui->btnBatAuto, QStringLiteral("DEMO · Auto luyện công đã sẵn sàng"));
    };
    const auto onAutoPkClicked = [ui, showDemoToast] {
        showDemoToast(ui->btnOpenAutoPK, QStringLiteral("DEMO · Auto PK đã sẵn sàng"));
    };

    QObject::connect(ui->btnExit, &QAbstractButton::clicked, window, &QWidget::close);
    QObject::connect(ui->btnHide, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    // A functor connected without a context object stays connected until its sender is destroyed,
    // so the form and the timer must remain valid for as long as the buttons can be clicked.
    QObject::connect(ui->btnStartStop, &QAbstractButton::clicked, onRunAgainClicked);
    QObject::connect(ui->btnStartGame, &QAbstractButton::clicked, onStartGameClicked);
    QObject::connect(ui->btnBatAuto, &QAbstractButton::clicked, onAutoTrainClicked);
    QObject::connect(ui->btnOpenAutoPK, &QAbstractButton::clicked, onAutoPkClicked);
    QObject::connect(
        ui->btnOpenConfigDlg, &QAbstractButton::clicked, [window] { showDemoOptionsDialog(window); });
    QObject::connect(ui->webView, &QWebView::linkClicked, NewsLinkHandler(ui, showDemoToast));
}
