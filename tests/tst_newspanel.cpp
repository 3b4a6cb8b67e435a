// Deliver QTest's mouse events through the window system layer, as real
// input arrives, so the window's drag filter and the web view see them.
#define QTEST_QPA_MOUSE_HANDLING

#include "demowindow.h"
#include "newsobserver.h"
#include "newspanel.h"
#include "startup.h"
#include "ui_updater.h"

#include <QToolTip>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>
#include <QtTest>

namespace {

// The tooltip is compared with this as a whole, so any change to the launcher's wording has to be
// repeated here.
const QString kToast = QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài");

QString filledDocument()
{
    // The first colour replaces both %1 marks, the second the %2 mark. The border colour differs
    // from the ones in both themes, so theme() can tell which rule won.
    return newsDocument().arg(QStringLiteral("#fff0d5"), QStringLiteral("#8b7565"));
}

// True once loadFinished has been emitted, whatever success it reports; false after 10 seconds
// without it.
bool loadDocument(QWebView *view, const QString &html)
{
    // The spy comes before setHtml(), which may finish loading before it returns. In that case the
    // count is already 1, and waiting for another signal would run into the timeout.
    QSignalSpy loaded(view, &QWebView::loadFinished);
    view->setHtml(html, QUrl());
    return loaded.count() > 0 || loaded.wait(10000);
}

// Written out here instead of taken from newsThemeSheet(), so a change to the real sheet shows as
// a difference. The comparison is byte for byte, spaces included. The rules need !important
// because a user style sheet otherwise loses to the document's own rules.
QByteArray expectedSheet(const QByteArray &text, const QByteArray &border)
{
    return "html,body{background:transparent!important;color:" + text
        + "!important;font:14px Georgia!important;} a{background:transparent!important;color:" + text
        + "!important;border-color:" + border
        + "!important;} a:hover{background:rgba(166,105,62,.18)!important;} small,.date{color:" + text
        + "!important;} li{border-color:" + border + "!important;}";
}

// The form in which the engine reports computed colours, with a space after each comma: #fff0d5
// becomes "rgb(255, 240, 213)".
QString cssRgb(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The real launcher as the program's start-up builds it, its news in place.
struct NewsWindow
{
    DemoWindow window;
    Ui_Updater ui;

    // Builds and shows it; false when it could not be built or its news did
    // not arrive.
    bool show()
    {
        // On failure nothing has been shown, and ui.webView must not be relied on; callers stop at
        // once through QVERIFY.
        if (!buildLauncher(&window, &ui))
            return false;
        window.show();
        // Exposure comes first, then the wait for the last headline. After that the links are laid
        // out and can be clicked by position.
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([this] {
            return ui.webView->page()->mainFrame()->toPlainText().contains(
                QStringLiteral("Hướng dẫn tải và cài đặt"));
        });
    }
};

} // namespace

// Lets the enum travel through QTest::addColumn() and QFETCH; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QWebPage::WebAction)

class tst_NewsPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void document();
    void entries_data();
    void entries();
    void theme_data();
    void theme();
    void transparentOverBackground();
    void noScrollBars();
    void linkClickOnlyShowsToast_data();
    void linkClickOnlyShowsToast();
    void webActionsKeepDocument_data();
    void webActionsKeepDocument();
    void pressOnViewDoesNotDrag();
    void launcherNewsView();
};

void tst_NewsPanel::cleanup()
{
    // The tooltip is a top-level widget of its own and would keep the list below from becoming
    // empty.
    QToolTip::hideText();
    // The tests keep their windows as locals, which are gone by now. The retry leaves time for
    // widgets that are deleted later, from the event loop.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Pins the template before its colours are filled in. Any edit to the news text or its style has
// to be followed here, starting with the length.
void tst_NewsPanel::document()
{
    const QString html = newsDocument();
    // Counted in UTF-16 units, not in bytes, so a composed Vietnamese letter counts as one.
    QCOMPARE(html.size(), 721);
    QVERIFY(html.startsWith(QLatin1String("<html><head><meta charset='utf-8'><style>")));
    QVERIFY(html.endsWith(QLatin1String("</ul></body></html>")));
    // Letters built from a base and separate accents would look the same but break the headline
    // comparisons in the other tests.
    QCOMPARE(html, html.normalized(QString::NormalizationForm_C));
    QVERIFY(!html.contains(QLatin1Char('\n')));
    QVERIFY(!html.contains(QLatin1Char('"')));
    // The diamond bullet, one for each of the four entries.
    QCOMPARE(html.count(QChar(0x25C6)), 4);
    QCOMPARE(html.count(QLatin1String("%1")), 2);
    QCOMPARE(html.count(QLatin1String("%2")), 1);
    // Two %1 and one %2 make three, so there is no stray percent sign, such as a CSS width, that
    // could be taken for a place marker.
    QCOMPARE(html.count(QLatin1Char('%')), 3);

    const QString filled = filledDocument();
    QVERIFY(!filled.contains(QLatin1Char('%')));
    QVERIFY(filled.contains(
        QLatin1String("body{margin:0;background:transparent;color:#fff0d5;font:14px Georgia;}")));
    QVERIFY(filled.contains(QLatin1String("li{border-bottom:1px solid #8b7565;}")));
    QVERIFY(filled.contains(
        QLatin1String("a{display:block;padding:5px 6px;color:#fff0d5;text-decoration:none;}")));
}

void tst_NewsPanel::entries_data()
{
    // Counts from 0 while the addresses count from 1: index 0 belongs to demo:news1.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("headline");
    // The first two entries share a date, so a row is told apart by its address and headline.
    QTest::newRow("news1") << 0 << QStringLiteral("demo:news1") << QStringLiteral("08/11")
                           << QStringLiteral("Khai mở tính năng Liên Đấu");
    QTest::newRow("news2") << 1 << QStringLiteral("demo:news2") << QStringLiteral("08/11")
                           << QStringLiteral("Lịch Công Thành Chiến tuần này");
    QTest::newRow("news3") << 2 << QStringLiteral("demo:news3") << QStringLiteral("07/11")
                           << QStringLiteral("Quà tặng tân thủ");
    QTest::newRow("news4") << 3 << QStringLiteral("demo:news4") << QStringLiteral("06/11")
                           << QStringLiteral("Hướng dẫn tải và cài đặt");
}

void tst_NewsPanel::entries()
{
    QFETCH(int, index);
    QFETCH(QString, href);
    QFETCH(QString, date);
    QFETCH(QString, headline);
    // A bare view without theme or launcher, so this checks the document alone. It need not be
    // shown for its elements to be read.
    QWebView view;
    QVERIFY(loadDocument(&view, filledDocument()));
    QWebFrame *frame = view.page()->mainFrame();

    const QWebElementCollection links = frame->findAllElements(QStringLiteral("a"));
    QCOMPARE(links.count(), 4);
    const QWebElement link = links.at(index);
    QCOMPARE(link.attribute(QStringLiteral("href")), href);
    // Searched inside the link, not in the page, so that a date belonging to another entry cannot
    // match.
    QCOMPARE(link.findFirst(QStringLiteral("small")).toPlainText(), date);
    QCOMPARE(link.findFirst(QStringLiteral("b")).toPlainText(), QString(QChar(0x25C6)));
    // The link's text also holds the bullet and the date, which is why only its end is compared.
    QVERIFY2(link.toPlainText().endsWith(headline), qPrintable(link.toPlainText()));

    // The plain text of the panel, as the review reads it.
    const QString text = frame->toPlainText();
    QVERIFY2(text.contains(date), qPrintable(text));
    QVERIFY2(text.contains(headline), qPrintable(text));
}

void tst_NewsPanel::theme_data()
{
    QTest::addColumn<bool>("darkBackground");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("border");
    // Dark backgrounds get light text and light ones get dark text. In the second row the text
    // colour also differs from the document's own, so there the theme's win is visible in the text
    // too.
    QTest::newRow("dark background") << true << QByteArray("#fff0d5") << QByteArray("#706055");
    QTest::newRow("light background") << false << QByteArray("#402319") << QByteArray("#b79876");
}

void tst_NewsPanel::theme()
{
    QFETCH(bool, darkBackground);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, border);
    const QByteArray sheet = expectedSheet(text, border);
    QCOMPARE(newsThemeSheet(darkBackground), sheet);

    QWebView view;
    // Applied before the document is loaded; the sheet belongs to the view's settings and takes
    // effect on the page loaded below.
    applyNewsTheme(&view, darkBackground);
    const QByteArray url = view.settings()->userStyleSheetUrl().toEncoded();
    const QByteArray prefix("data:text/css;charset=utf-8;base64,");
    QVERIFY2(url.startsWith(prefix), url.constData());
    const QByteArray encoded = url.mid(prefix.size());
    // The encoded text is compared first and then the decoded one, which gives a readable
    // difference when the sheet itself is wrong.
    QCOMPARE(encoded, sheet.toBase64());
    QCOMPARE(QByteArray::fromBase64(encoded), sheet);
    // The view's own settings, not the application's.
    QVERIFY(QWebSettings::globalSettings()->userStyleSheetUrl().isEmpty());

    // The theme's rules win over the document's colours; the bullets keep
    // their own.
    QVERIFY(loadDocument(&view, filledDocument()));
    QWebFrame *frame = view.page()->mainFrame();
    const QString textRgb = cssRgb(QColor(QString::fromLatin1(text)));
    const QString borderRgb = cssRgb(QColor(QString::fromLatin1(border)));
    // Asks for the computed style, the result after the document's rules and the user sheet have
    // been weighed against each other. Only the first matching element is looked at.
    const auto computed = [frame](const char *selector, const char *property) {
        return frame->findFirstElement(QLatin1String(selector))
            .styleProperty(QLatin1String(property), QWebElement::ComputedStyle);
    };
    QCOMPARE(computed("body", "color"), textRgb);
    QCOMPARE(computed("a", "color"), textRgb);
    QCOMPARE(computed("small", "color"), textRgb);
    QCOMPARE(computed("li", "border-bottom-color"), borderRgb);
    // The sheet has no rule for b, so the document's #b25d30 has to survive.
    QCOMPARE(computed("b", "color"), cssRgb(QColor(0xb2, 0x5d, 0x30)));
    // This is the family the rules ask for; it does not show that the font is installed.
    QCOMPARE(computed("body", "font-family"), QStringLiteral("Georgia"));
    QCOMPARE(computed("body", "font-size"), QStringLiteral("14px"));
}

void tst_NewsPanel::transparentOverBackground()
{
    // Far from white, and from the text and border colours, so a pixel of this colour can only be
    // the container showing through.
    const QColor backdrop(0x20, 0x60, 0x30);
    QWidget container;
    container.resize(420, 160);
    container.setAutoFillBackground(true);
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, backdrop);
    container.setPalette(palette);
    // Declared after its parent, so it is destroyed first and the container does not try to delete
    // it.
    QWebView view(&container);
    view.setGeometry(0, 0, 420, 160);

    // Without the theme the page paints its own white base: the check below
    // would see it.
    QVERIFY(loadDocument(&view, filledDocument()));
    // Grabbing renders the container with its children although it was never shown. This also
    // proves that the grab does contain the page.
    QVERIFY(container.grab().toImage().pixelColor(2, 2) != backdrop);

    prepareNewsView(&view);
    applyNewsTheme(&view, true);
    QVERIFY(!view.testAttribute(Qt::WA_OpaquePaintEvent));
    // The brush has to be solid with alpha 0, a fully transparent colour, and not merely an absent
    // brush.
    const QBrush base = view.page()->palette().brush(QPalette::Active, QPalette::Base);
    QCOMPARE(base.style(), Qt::SolidPattern);
    QCOMPARE(base.color().alpha(), 0);
    // The palette group in use depends on focus and on the enabled state, so a white base left in
    // one of the others would come back when the window loses focus.
    for (const auto group : { QPalette::Inactive, QPalette::Disabled })
        QCOMPARE(view.page()->palette().brush(group, QPalette::Base).color().alpha(), 0);
    QVERIFY(loadDocument(&view, filledDocument()));

    const QImage picture = container.grab().toImage();
    const QWebElement last = view.page()->mainFrame()->findAllElements(QStringLiteral("li")).last();
    // QRect::bottom() is the last row inside the rectangle: for top 100 and height 30 it is 129,
    // so the first free row is 130.
    const int below = last.geometry().bottom() + 1;
    // Keeps the sample points under the list inside the 160 rows of the picture; below + 2 is at
    // most 151.
    QVERIFY2(below < 150, qPrintable(QString::number(below)));
    // Its bottom row is where the separator is drawn, one pixel high, and its centre gives the row
    // for the sample in the left padding.
    const QRect first = view.page()->mainFrame()->findFirstElement(QStringLiteral("li")).geometry();

    // Where the document draws nothing: under the list, and in the left
    // padding of an entry.
    const QList<QPoint> blank { { 2, below + 2 }, { 210, 159 }, { 419, below + 1 }, { 2, first.center().y() },
        { 1, 1 } };
    // The points reach the last column, 419, and the last row, 159, so an uncovered edge or a
    // scroll bar would be noticed. They are used directly as image pixels, which assumes a device
    // pixel ratio of 1.
    for (const QPoint &point : blank)
        QVERIFY2(picture.pixelColor(point) == backdrop,
            qPrintable(QStringLiteral("(%1, %2) is %3")
                           .arg(point.x())
                           .arg(point.y())
                           .arg(picture.pixelColor(point).name())));
    // The separator under each entry is opaque, in the theme's border colour.
    QCOMPARE(picture.pixelColor(2, first.bottom()), QColor(0x70, 0x60, 0x55));
}

void tst_NewsPanel::noScrollBars()
{
    // Narrower than the longest word and lower than the list: a plain view
    // would show a scroll bar each way.
    QWebView view;
    view.resize(40, 40);
    prepareNewsView(&view);
    applyNewsTheme(&view, true);
    QVERIFY(loadDocument(&view, filledDocument()));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QWebFrame *frame = view.page()->mainFrame();
    // The content has to exceed the view in both directions, otherwise missing scroll bars would
    // prove nothing.
    QVERIFY2(
        frame->contentsSize().height() > 40, qPrintable(QString::number(frame->contentsSize().height())));
    QVERIFY2(frame->contentsSize().width() > 40, qPrintable(QString::number(frame->contentsSize().width())));
    // An empty rectangle means that the frame has no bar in this direction.
    QVERIFY(frame->scrollBarGeometry(Qt::Vertical).isEmpty());
    QVERIFY(frame->scrollBarGeometry(Qt::Horizontal).isEmpty());
}

void tst_NewsPanel::linkClickOnlyShowsToast_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("news1") << 0;
    QTest::newRow("news2") << 1;
    QTest::newRow("news3") << 2;
    QTest::newRow("news4") << 3;
}

void tst_NewsPanel::linkClickOnlyShowsToast()
{
    QFETCH(int, index);
    NewsWindow f;
    QVERIFY(f.show());
    QWebView *view = f.ui.webView;

    NewsObserver news(view);
    // The window has a drag filter, so a click taken for a drag could move it; the position is
    // compared at the end.
    const QPoint windowPos = f.window.pos();
    const QWebElement link = news.frame->findAllElements(QStringLiteral("a")).at(index);
    const QPoint centre = link.geometry().center();
    // A link outside the visible part would be missed by the click, and the test would fail later
    // for a misleading reason.
    QVERIFY(view->rect().contains(centre));
    // Makes sure that the toast seen below comes from this click.
    QVERIFY(!QToolTip::isVisible());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);

    QTRY_COMPARE(news.linkClicked.count(), 1);
    // Row index 0 expects demo:news1, and index 3 expects demo:news4.
    QCOMPARE(news.linkClicked.at(0).at(0).toUrl(), QUrl(QStringLiteral("demo:news%1").arg(index + 1)));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), kToast);

    // Give a navigation the chance to begin; none does.
    QTest::qWait(200);
    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    QCOMPARE(f.window.pos(), windowPos);
}

// The engine's own ways of following a link, as its menu would offer them,
// leave the news where it is.
void tst_NewsPanel::webActionsKeepDocument_data()
{
    QTest::addColumn<QWebPage::WebAction>("action");
    QTest::newRow("open link") << QWebPage::OpenLink;
    QTest::newRow("open link in this window") << QWebPage::OpenLinkInThisWindow;
}

void tst_NewsPanel::webActionsKeepDocument()
{
    QFETCH(QWebPage::WebAction, action);
    NewsWindow f;
    QVERIFY(f.show());
    QWebView *view = f.ui.webView;

    NewsObserver news(view);
    const QPoint centre = news.frame->findAllElements(QStringLiteral("a")).at(1).geometry().center();
    // Makes the page look up what lies under this point, as it does before showing a menu. The two
    // actions follow the link found there and would have nothing to open without it.
    view->page()->updatePositionDependentActions(centre);
    view->page()->triggerAction(action);

    QTest::qWait(300);
    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    // An action is not a click, so the launcher is not told of one either.
    QCOMPARE(news.linkClicked.count(), 0);
    // The launcher is the one window left. A second window would be counted here, and so would a
    // toast, whose tooltip is a top-level widget too.
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

void tst_NewsPanel::pressOnViewDoesNotDrag()
{
    NewsWindow f;
    QVERIFY(f.show());
    QWebView *view = f.ui.webView;

    // Press on the view's empty bottom strip, then move with the button held.
    const QPoint press(300, view->height() - 4);
    const QPoint start = f.window.pos();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
    // A move of 40 and 30 pixels is well beyond the distance at which Qt takes a press for a drag
    // by default. A window that followed the pointer would show a clear change of position.
    QTest::mouseMove(view, press + QPoint(-40, -30));
    QTest::qWait(50);
    // Checked while the button is still down and again after the release, since a move could be
    // applied at either moment.
    QCOMPARE(f.window.pos(), start);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, press + QPoint(-40, -30));
    QCOMPARE(f.window.pos(), start);
}

// Follows the start-up path without showing the window, and checks that buildLauncher() itself
// fills the document, prepares the view and applies the theme.
void tst_NewsPanel::launcherNewsView()
{
    registerApplicationFonts();
    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(buildLauncher(&window, &ui));
    QWebView *view = ui.webView;
    QTRY_VERIFY(
        view->page()->mainFrame()->toPlainText().contains(QStringLiteral("Hướng dẫn tải và cài đặt")));
    // These are the colours of the dark background, so the launcher has to have chosen that theme.
    QCOMPARE(view->settings()->userStyleSheetUrl().toEncoded(),
        "data:text/css;charset=utf-8;base64," + expectedSheet("#fff0d5", "#706055").toBase64());
    QVERIFY(!view->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(view->page()->palette().brush(QPalette::Base).color().alpha(), 0);
    // The user sheet is not part of the page's markup, so the colour is found here only if the
    // template's own place markers were filled in.
    QVERIFY(view->page()->mainFrame()->toHtml().contains(QLatin1String("color:#fff0d5")));
}

QTEST_MAIN(tst_NewsPanel)
#include "tst_newspanel.moc"
