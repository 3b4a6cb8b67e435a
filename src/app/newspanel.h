#pragma once

#include "demotoast.h"

#include <QByteArray>
#include <QString>

class QUrl;
class QWebView;
class Ui_Updater;

// The news list as inline HTML; "%1" is the text colour, "%2" the colour of
// the line under each entry.
QString newsDocument();

// The news theme as a CSS text: the text colour and the border colour for a
// dark or a light background, every declaration !important.
QByteArray newsThemeSheet(bool darkBackground);

// The news step of the demo interactions: a page that navigates nowhere, no
// context menu and no drops; every link is handed to the program, and the
// main frame shows no scroll bars.
void prepareNewsView(QWebView *view);

// Makes the view and its page transparent and hands it the news theme as a
// user style sheet.
void applyNewsTheme(QWebView *view, bool darkBackground);

// Handler of the view's linkClicked: only shows a message above the view.
// Nothing is loaded, navigated or opened.
class NewsLinkHandler
{
public:
    NewsLinkHandler(Ui_Updater *ui, const DemoToast &showDemoToast)
        : m_ui(ui)
        , m_showDemoToast(showDemoToast)
    {
    }

    void operator()(const QUrl &url) const;

private:
    Ui_Updater *m_ui;
    DemoToast m_showDemoToast;
};
