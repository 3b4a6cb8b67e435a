/*
 * Builds the launcher in steps that depend on what earlier ones leave behind. The form has to
 * exist before the background label can be found in it, and that label's picture supplies the mask
 * for the motion overlay. Button style sheets are copied to a hash before the generic theme is
 * applied and written back afterwards. A missing picture ends the build early, with the form set
 * up but no interactions, news, icon or title.
 */
#include "startup.h"

#include "backgroundframe.h"
#include "demointeractions.h"
#include "demowindow.h"
#include "launcherpreviewmotion.h"
#include "newspanel.h"
#include "ui_updater.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QWebView>

namespace {

// The keys are plain pointers, so the result is usable only while the buttons live. A button
// created later has no entry and is not restored.
QHash<QAbstractButton *, QString> saveButtonStyleSheets(QWidget *window)
{
    QHash<QAbstractButton *, QString> saved;
    const auto buttons = window->findChildren<QAbstractButton *>(QString(), Qt::FindChildrenRecursively);
    for (QAbstractButton *button : buttons)
        saved.insert(button, button->styleSheet());
    return saved;
}

// The form's own button style sheets win over the generic theme of the demo
// interactions; a button whose form sheet is empty keeps the generic one.
void restoreButtonStyleSheets(const QHash<QAbstractButton *, QString> &saved)
{
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        if (!it.value().isEmpty())
            it.key()->setStyleSheet(it.value());
    }
}

} // namespace

void registerApplicationFonts()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/data/Res/UI_KESTRALUNE/TAHOMABD.TTF"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/data/Res/UI_KESTRALUNE/FzTitleGameV2.ttf"));
}

QLabel *buildLauncher(DemoWindow *window, Ui_Updater *ui)
{
    ui->setupUi(window);
    installBackgroundFrame(ui->centralWidget);

    auto *background = ui->centralWidget->findChild<QLabel *>(
        QStringLiteral("merovaneFrame"), Qt::FindChildrenRecursively);
    // The null test has to come first, since the second operand dereferences the label.
    if (!background || background->pixmap(Qt::ReturnByValue).isNull())
        return nullptr;

    // Owned by the label.
    new LauncherPreviewMotion(background, QRegion(background->pixmap(Qt::ReturnByValue).mask()),
        ui->btnStartGame->geometry(), QColor(QStringLiteral("#f6b94f")), false);

    const auto savedStyleSheets = saveButtonStyleSheets(window);
    setupDemoInteractions(window, ui, QStringLiteral("#eeb245"));
    restoreButtonStyleSheets(savedStyleSheets);

    applyNewsTheme(ui->webView, true);
    ui->webView->setHtml(newsDocument().arg(QStringLiteral("#fff0d5"), QStringLiteral("#8b7565")), QUrl());
    ui->rbtnResolution1024->setChecked(true);
    window->setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));
    window->setWindowTitle(QStringLiteral("Merovane"));
    return background;
}
