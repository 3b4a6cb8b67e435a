#pragma once

#include <QWebPage>

// The news view's page: it navigates nowhere. Every navigation the engine
// asks about (a link, a menu item, a key, a reload, history) is refused
// before it reaches the network; clicked links still come back as
// linkClicked, as the delegation policy says. The document itself comes
// through setHtml, which the engine loads without asking.
class NewsPage : public QWebPage
{
public:
    explicit NewsPage(QObject *parent)
        : QWebPage(parent)
    {
    }

protected:
    bool acceptNavigationRequest(
        QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
};
