#pragma once

// Watches the launcher's news view without touching its wiring: a network
// manager on the real page that records every request the page hands it, the
// view's and the frame's signals, and the document as it was when watching
// began.

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

class RecordingNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    QList<QUrl> requests;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        requests.append(request.url());
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

struct NewsObserver
{
    explicit NewsObserver(QWebView *view)
        : frame(view->page()->mainFrame())
        , network(new RecordingNetwork(view))
        , url(frame->url())
        , html(frame->toHtml())
        , text(frame->toPlainText())
        , loadStarted(view, &QWebView::loadStarted)
        , urlChanged(frame, &QWebFrame::urlChanged)
        , linkClicked(view, &QWebView::linkClicked)
    {
        view->page()->setNetworkAccessManager(network);
    }

    // Empty while the page shows the document it had and asked for nothing.
    QString changes() const
    {
        QStringList found;
        if (frame->url() != url)
            found << QStringLiteral("url is now '%1'").arg(frame->url().toString());
        if (frame->toHtml() != html)
            found << QStringLiteral("html changed");
        if (frame->toPlainText() != text)
            found << QStringLiteral("text is now '%1'").arg(frame->toPlainText().left(80));
        if (!loadStarted.isEmpty())
            found << QStringLiteral("%1 load(s) started").arg(loadStarted.count());
        if (!urlChanged.isEmpty())
            found << QStringLiteral("url changed %1 time(s)").arg(urlChanged.count());
        for (const QUrl &request : network->requests)
            found << QStringLiteral("request for '%1'").arg(request.toString());
        return found.join(QStringLiteral("; "));
    }

    QWebFrame *frame;
    RecordingNetwork *network;
    const QUrl url;
    const QString html;
    const QString text;
    QSignalSpy loadStarted;
    QSignalSpy urlChanged;
    QSignalSpy linkClicked;
};
