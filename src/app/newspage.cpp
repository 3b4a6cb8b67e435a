#include "newspage.h"

#include <QNetworkRequest>

bool NewsPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    // The base class emits linkClicked for a delegated link; its answer does
    // not matter, the news stays.
    QWebPage::acceptNavigationRequest(frame, request, type);
    return false;
}
