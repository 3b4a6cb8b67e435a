#include "newspanel.h"

#include "newspage.h"
#include "ui_updater.h"

#include <QBrush>
#include <QPalette>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// clang-format off
const wchar_t kNewsDocument[] =
    L"<html><head><meta charset='utf-8'>"
    L"<style>body{margin:0;background:transparent;color:%1;font:14px Georgia;}ul{margin:0;padding:0;list-style:none;}li{border-bottom:1px solid %2;}a{display:block;padding:5px 6px;color:%1;text-decoration:none;}a:hover{background:rgba(166,105,62,.18);}small{float:right;}b{color:#b25d30;margin-right:8px;}</style>"
    L"</head><body><ul>"
    L"<li><a href='demo:news1'><small>08/11</small><b>◆</b>Khai mở tính năng Liên Đấu</a></li>"
    L"<li><a href='demo:news2'><small>08/11</small><b>◆</b>Lịch Công Thành Chiến tuần này</a></li>"
    L"<li><a href='demo:news3'><small>07/11</small><b>◆</b>Quà tặng tân thủ</a></li>"
    L"<li><a href='demo:news4'><small>06/11</small><b>◆</b>Hướng dẫn tải và cài đặt</a></li>"
    L"</ul></body></html>";
// clang-format on

} // namespace

QString newsDocument()
{
    return QString::fromWCharArray(kNewsDocument);
}

QByteArray newsThemeSheet(bool darkBackground)
{
    const QByteArray text = darkBackground ? QByteArrayLiteral("#fff0d5") : QByteArrayLiteral("#402319");
    const QByteArray border = darkBackground ? QByteArrayLiteral("#706055") : QByteArrayLiteral("#b79876");
    return QByteArrayLiteral("html,body{background:transparent!important;color:") + text
        + QByteArrayLiteral(
            "!important;font:14px Georgia!important;} a{background:transparent!important;color:")
        + text + QByteArrayLiteral("!important;border-color:") + border
        + QByteArrayLiteral(
            "!important;} a:hover{background:rgba(166,105,62,.18)!important;} small,.date{color:")
        + text + QByteArrayLiteral("!important;} li{border-color:") + border
        + QByteArrayLiteral("!important;}");
}

void prepareNewsView(QWebView *view)
{
    // The form's page would follow whatever a menu item, a key or a drop asks
    // for; this one keeps the news document once it has it.
    view->setPage(new NewsPage(view));
    // No menu of the engine's own (open link, reload, back...): the window has
    // none either.
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    // The engine loads a dropped link or file without asking the page.
    view->setAcceptDrops(false);
    // The page follows no link itself; every click comes back as linkClicked.
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    QWebFrame *frame = view->page()->mainFrame();
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
}

void applyNewsTheme(QWebView *view, bool darkBackground)
{
    QPalette palette = view->page()->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::transparent, Qt::SolidPattern));
    view->page()->setPalette(palette);
    // Without this the view claims every pixel and the artwork behind it
    // would not show through.
    view->setAttribute(Qt::WA_OpaquePaintEvent, false);

    // A user sheet whose rules all carry !important wins over the document's
    // own. The engine takes a data URL as the user sheet only when it names
    // its charset; without it the sheet is dropped without a word.
    const QByteArray url = QByteArrayLiteral("data:text/css;charset=utf-8;base64,")
        + newsThemeSheet(darkBackground).toBase64();
    view->settings()->setUserStyleSheetUrl(QUrl::fromEncoded(url, QUrl::TolerantMode));
}

void NewsLinkHandler::operator()(const QUrl &url) const
{
    Q_UNUSED(url)
    m_showDemoToast(m_ui->webView, QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài"));
}
