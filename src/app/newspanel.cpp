#include "newspanel.h"

#include "ui_updater.h"

#include <QUrl>
#include <QWebView>

QString newsDocument()
{
    return QStringLiteral("%1%2");
}

void prepareNewsView(QWebView *view)
{
    Q_UNUSED(view)
}

void applyNewsTheme(QWebView *view, bool darkBackground)
{
    Q_UNUSED(view)
    Q_UNUSED(darkBackground)
}

void NewsLinkHandler::operator()(const QUrl &url) const
{
    Q_UNUSED(url)
}
