#include "demowindow.h"
#include "eventcounter.h"
#include "newsobserver.h"
#include "realinput.h"
#include "startup.h"
#include "ui_updater.h"

#include <QClipboard>
#include <QDir>
#include <QDragMoveEvent>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWebElement>
#include <QtTest>

// In a real X server: nothing a person can do with the mouse, the keyboard or
// a drop makes the news view leave, reload or replace its document; a left
// click on a headline still only shows the message.
class tst_NewsInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leftClickShowsToast();
    void rightClickOpensNoMenu_data();
    void rightClickOpensNoMenu();
    void keysKeepDocument_data();
    void keysKeepDocument();
    void middleClickOnLink();
    void dropKeepsDocument_data();
    void dropKeepsDocument();

private:
    DemoWindow *m_window = nullptr;
    Ui_Updater *m_ui = nullptr;
};

namespace {

// Compared with QToolTip::text() as a whole, so it has to match the launcher's wording to the
// letter.
const QString kToast = QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài");

// The index counts from 0 in document order. An element's geometry is relative to its frame's
// content, which equals view coordinates as long as the page is not scrolled.
QPoint linkOnScreen(QWebView *view, int index)
{
    const QWebElement link = view->page()->mainFrame()->findAllElements(QStringLiteral("a")).at(index);
    return view->mapToGlobal(link.geometry().center());
}

// The view's empty strip under the list.
QPoint blankOnScreen(QWebView *view)
{
    // In a view 160 pixels high this is row 157, half way across. It relies on the list ending
    // above that row.
    return view->mapToGlobal(QPoint(view->width() / 2, view->height() - 3));
}

// Buttons carry X11 numbers: 1 left, 2 middle, 3 right. When the pointer cannot be moved, no click
// is sent, so nothing is clicked at the old position.
bool clickAt(const QPoint &global, int button)
{
    return movePointer(global) && xdotool({ QStringLiteral("click"), QString::number(button) });
}

// Top-level windows on the screen, the toast's tooltip aside.
int visibleWindows()
{
    int count = 0;
    // QTipLabel is a private Qt class, so it is recognised by name. Menus are top-level widgets as
    // well and do count.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && !widget->inherits("QTipLabel");
    return count;
}

// Where, in its window's own coordinates, a drag from another program moved
// over a window, and whether it has left or dropped since. Qt makes every
// window of its own a drop target for X, so these arrive even where no widget
// takes drops.
class DragTrace : public QObject
{
public:
    QList<QPoint> moves;
    bool ended = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragMove)
            moves.append(static_cast<QDragMoveEvent *>(event)->pos());
        ended |= event->type() == QEvent::DragLeave || event->type() == QEvent::Drop;
        return false;
    }
};

void saveScreen(const QString &name)
{
    // Goes into the working directory of the test run, replacing an earlier picture of the same
    // name.
    const QString shot = QDir::current().filePath(name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
    qInfo("screenshot: %s", qPrintable(shot));
}

} // namespace

void tst_NewsInput::init()
{
    SKIP_UNLESS_REAL_INPUT();
    registerApplicationFonts();
    m_window = new DemoWindow;
    m_ui = new Ui_Updater;
    // Starting at x 100 keeps the left edge of the screen free for the drag source of
    // dropKeepsDocument().
    QVERIFY(showLauncherAt(m_window, m_ui, QPoint(100, 100)));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // This is the last headline of the list, so the links above it can be looked up by index once
    // it is there.
    QTRY_VERIFY(m_ui->webView->page()->mainFrame()->toPlainText().contains(
        QStringLiteral("Hướng dẫn tải và cài đặt")));
    QTest::qWait(200);
}

void tst_NewsInput::cleanup()
{
    // A toast left over from one test would satisfy the tooltip check of the next.
    QToolTip::hideText();
    delete m_window;
    m_window = nullptr;
    delete m_ui;
    m_ui = nullptr;
    // Retries for a while, because windows may need some turns of the event loop to go away.
    QTRY_COMPARE(visibleWindows(), 0);
}

void tst_NewsInput::leftClickShowsToast()
{
    NewsObserver news(m_ui->webView);
    // Index 2 is the third headline, hence demo:news3 below.
    QVERIFY(clickAt(linkOnScreen(m_ui->webView, 2), 1));
    QTRY_COMPARE(news.linkClicked.count(), 1);
    QCOMPARE(news.linkClicked.at(0).at(0).toUrl(), QUrl(QStringLiteral("demo:news3")));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), kToast);
    QTest::qWait(300);
    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
}

void tst_NewsInput::rightClickOpensNoMenu_data()
{
    QTest::addColumn<bool>("onLink");
    QTest::newRow("on a headline") << true;
    QTest::newRow("beside the list") << false;
}

void tst_NewsInput::rightClickOpensNoMenu()
{
    QFETCH(bool, onLink);
    QWebView *view = m_ui->webView;
    NewsObserver news(view);
    const QPoint target = onLink ? linkOnScreen(view, 1) : blankOnScreen(view);

    // A menu would run its own event loop; this looks for it from inside
    // that loop, keeps a picture of the screen, picks the menu's first item as
    // a person would and closes whatever is left open, so the test goes on.
    // An open menu takes the release, so releases are counted application-wide.
    EventCounter releases(QEvent::MouseButtonRelease);
    qApp->installEventFilter(&releases);
    QString popup;
    int looksAfterRelease = 0;
    QTimer probe;
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const bool clicked = releases.count > 0;
        QWidget *menu = QApplication::activePopupWidget();
        if ((clicked && looksAfterRelease == 0) || (menu && popup.isEmpty()))
            saveScreen(QStringLiteral("newsinput-rightclick-%1.png")
                           .arg(QTest::currentDataTag())
                           .replace(QLatin1Char(' '), QLatin1Char('-')));
        if (menu && popup.isEmpty()) {
            popup = QString::fromLatin1(menu->metaObject()->className());
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        while (QWidget *left = QApplication::activePopupWidget())
            left->close();
        looksAfterRelease += clicked;
    });
    probe.start();
    QVERIFY(clickAt(target, 3));
    // A menu may open on the press, on the release or just after them; the
    // probe goes on looking for a while once the click is through.
    QTRY_VERIFY(looksAfterRelease >= 10);
    probe.stop();

    QVERIFY2(popup.isEmpty(), qPrintable(QStringLiteral("a %1 opened").arg(popup)));
    QVERIFY(!QApplication::activePopupWidget());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QMenu *>(widget) && widget->isVisible()), "a menu is on the screen");
    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    QCOMPARE(news.linkClicked.count(), 0);
}

void tst_NewsInput::keysKeepDocument_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("onLink");
    // True for Return on a focused link alone: that row has to emit linkClicked once and show the
    // toast, the others must not emit it.
    QTest::addColumn<bool>("activates");
    // The names are X key names as xdotool expects them, with modifiers joined by a plus sign.
    QTest::newRow("Backspace") << QStringLiteral("BackSpace") << false << false;
    QTest::newRow("Shift+Backspace") << QStringLiteral("shift+BackSpace") << false << false;
    QTest::newRow("Alt+Left") << QStringLiteral("alt+Left") << false << false;
    QTest::newRow("Alt+Right") << QStringLiteral("alt+Right") << false << false;
    QTest::newRow("F5") << QStringLiteral("F5") << false << false;
    QTest::newRow("Ctrl+R") << QStringLiteral("ctrl+r") << false << false;
    QTest::newRow("Return on a link") << QStringLiteral("Return") << true << true;
    QTest::newRow("Space on a link") << QStringLiteral("space") << true << false;
    QTest::newRow("Backspace on a link") << QStringLiteral("BackSpace") << true << false;
}

void tst_NewsInput::keysKeepDocument()
{
    QFETCH(QString, keys);
    QFETCH(bool, onLink);
    QFETCH(bool, activates);
    QWebView *view = m_ui->webView;
    // A click beside the list gives the view the keyboard, as a person would.
    QVERIFY(clickAt(blankOnScreen(view), 1));
    QTRY_VERIFY(view->hasFocus());
    if (onLink) {
        EventCounter tabReleases(QEvent::KeyRelease);
        view->installEventFilter(&tabReleases);
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
        QTRY_VERIFY(view->page()->mainFrame()->findFirstElement(QStringLiteral("a:focus")).tagName()
            == QLatin1String("A"));
        // Its release must not count as one of the key's below.
        QTRY_VERIFY(tabReleases.count > 0);
    }
    NewsObserver news(view);
    EventCounter releases(QEvent::KeyRelease);
    view->installEventFilter(&releases);
    QVERIFY(xdotool({ QStringLiteral("key"), keys }));
    // Every key of the chord released at the view (a held key repeats): the
    // press that matters came before; a little more time lets a navigation it
    // queued start.
    QTRY_VERIFY(releases.count >= keys.count(QLatin1Char('+')) + 1);
    if (activates)
        QTRY_COMPARE(news.linkClicked.count(), 1);
    QTest::qWait(300);

    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    QCOMPARE(news.linkClicked.count(), activates ? 1 : 0);
    if (activates)
        QCOMPARE(QToolTip::text(), kToast);
}

void tst_NewsInput::middleClickOnLink()
{
    // A web address waiting in the selection and on the clipboard, which a
    // browser might open on a middle click.
    QApplication::clipboard()->setText(
        QStringLiteral("http://selection.invalid/news"), QClipboard::Selection);
    QApplication::clipboard()->setText(QStringLiteral("http://clipboard.invalid/news"));
    NewsObserver news(m_ui->webView);
    EventCounter releases(QEvent::MouseButtonRelease);
    m_ui->webView->installEventFilter(&releases);
    QVERIFY(clickAt(linkOnScreen(m_ui->webView, 0), 2));
    // The click is through; a load or a window it asked for starts soon after.
    QTRY_COMPARE(releases.count, 1);
    QTest::qWait(300);
    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    // Nor does a window of its own open.
    QCOMPARE(visibleWindows(), 1);
}

void tst_NewsInput::dropKeepsDocument_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::newRow("link") << QStringLiteral("link") << QStringLiteral("http://dropped.invalid/news");
    // The path is known only at run time; the test writes the file and fills the payload in.
    QTest::newRow("file") << QStringLiteral("file") << QString();
    QTest::newRow("text") << QStringLiteral("text") << QStringLiteral("http://dropped.invalid/text");
}

void tst_NewsInput::dropKeepsDocument()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (kind == QLatin1String("file")) {
        payload = folder.filePath(QStringLiteral("dropped.html"));
        QFile file(payload);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>dropped file</body></html>");
    }

    QWebView *view = m_ui->webView;
    NewsObserver news(view);
    // The drag starts in another program, left of the launcher.
    const QPoint sourceAt(5, 200);
    QProcess source;
    source.start(QStringLiteral(MEROVANE_DRAG_SOURCE),
        { kind, payload, QString::number(sourceAt.x()), QString::number(sourceAt.y()) });
    QVERIFY(source.waitForStarted());
    QByteArray output;
    QTRY_VERIFY2((output += source.readAllStandardOutput()).contains("ready"),
        source.readAllStandardError().constData());

    // The source answers one place at a time and forgets the moves it makes
    // while it waits for the answer, so each step over the launcher waits
    // until the launcher has seen it.
    DragTrace drag;
    m_window->windowHandle()->installEventFilter(&drag);
    const QPoint from = sourceAt + QPoint(40, 30);
    const QPoint to = linkOnScreen(view, 1);
    QVERIFY(movePointer(from));
    QVERIFY(xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }));
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        QVERIFY(movePointer(at));
        if (m_window->geometry().contains(at))
            QTRY_VERIFY2(drag.moves.contains(m_window->mapFromGlobal(at)),
                qPrintable(QStringLiteral("the drag did not reach (%1, %2)").arg(at.x()).arg(at.y())));
    }
    // The last place the launcher heard of, where the drop lands.
    QVERIFY(!drag.moves.isEmpty() && view->rect().contains(view->mapFrom(m_window, drag.moves.last())));
    QVERIFY(xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") }));
    // This waits outside the event loop, so the launcher hears of the drop
    // only once the source has quit: a view that took a link or a file would
    // find no data and show a blank page.
    QVERIFY(source.waitForFinished(5000));
    QVERIFY2((output += source.readAllStandardOutput()).contains("drop "), "the drag never ended");
    // The launcher has had the drop or the leave; what it loads from a drop
    // starts soon after.
    QTRY_VERIFY(drag.ended);
    QTest::qWait(300);

    QVERIFY2(news.changes().isEmpty(), qPrintable(news.changes()));
    QCOMPARE(news.linkClicked.count(), 0);
}

QTEST_MAIN(tst_NewsInput)
#include "tst_newsinput.moc"
