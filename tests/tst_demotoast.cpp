#include "demowindow.h"
#include "realinput.h"
#include "startup.h"
#include "ui_updater.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QScreen>
#include <QToolTip>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

// In a real X server: a real click on each widget that answers with a message
// shows it in a tooltip window over that widget, for 2.5 s.
class tst_DemoToast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void toast_data();
    void toast();
};

namespace {

const int kDisplayMs = 2500;

// QTipLabel::placeTip puts the label's top-left corner 2 px right of the asked
// point and the pointer's height below it: 16 px, the size that Xvfb's
// pointer reports. The launcher stands well inside the screen, so the tip is
// never pushed back onto it.
const QPoint kPlacement(2, 16);

// Notes, on one clock, when the click reaches the widget and when the tooltip
// window is shown and hidden. The tip is created inside the release handler,
// so only an application-wide filter sees its first events; a tip shown
// before the release is the widget's own hover tooltip, which the press
// hides, and is not the message.
class ToastWatch : public QObject
{
public:
    explicit ToastWatch(QObject *clicked)
        : m_clicked(clicked)
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~ToastWatch() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> tip;
    qint64 clickedAt = -1;
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Timer events reach the filter for objects still being built or
        // torn down: the object is looked at only for the events wanted.
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease && object == m_clicked && clickedAt < 0)
            clickedAt = m_clock.elapsed();
        if (type == QEvent::Show && clickedAt >= 0 && !tip && object->inherits("QTipLabel"))
            tip = static_cast<QWidget *>(object);
        if (type == QEvent::Hide && tip && object == tip && hiddenAt < 0)
            hiddenAt = m_clock.elapsed();
        return false;
    }

private:
    QObject *m_clicked;
    QElapsedTimer m_clock;
};

// How many pixels of the screen inside the tip differ from the tip's own
// drawing by more than a few levels in any channel.
int pixelsUnlikeTheTip(QWidget *tip)
{
    const QRect area = tip->rect().adjusted(2, 2, -2, -2);
    const QImage drawn = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, tip->x(), tip->y(), tip->width(), tip->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (screen.size() != tip->size() || drawn.size() != tip->size())
        return area.width() * area.height();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = screen.pixel(x, y);
            count += qAbs(qRed(a) - qRed(b)) > 24 || qAbs(qGreen(a) - qGreen(b)) > 24
                || qAbs(qBlue(a) - qBlue(b)) > 24;
        }
    }
    return count;
}

QString pointText(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

} // namespace

void tst_DemoToast::initTestCase()
{
    registerApplicationFonts();
}

void tst_DemoToast::cleanup()
{
    QToolTip::hideText();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DemoToast::toast_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");

    const QString news = QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài");
    QTest::newRow("Auto Train") << QStringLiteral("btnBatAuto") << QString()
                                << QStringLiteral("DEMO · Auto luyện công đã sẵn sàng");
    QTest::newRow("Auto PK") << QStringLiteral("btnOpenAutoPK") << QString()
                             << QStringLiteral("DEMO · Auto PK đã sẵn sàng");
    QTest::newRow("start button") << QStringLiteral("btnStartGame") << QString()
                                  << QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại");
    QTest::newRow("first news link") << QStringLiteral("webView") << QStringLiteral("demo:news1") << news;
    QTest::newRow("last news link") << QStringLiteral("webView") << QStringLiteral("demo:news4") << news;
}

void tst_DemoToast::toast()
{
    QFETCH(QString, anchor);
    QFETCH(QString, link);
    QFETCH(QString, text);
    SKIP_UNLESS_REAL_INPUT();

    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(showLauncherAt(&window, &ui, QPoint(100, 100)));
    QTRY_VERIFY(
        ui.webView->page()->mainFrame()->toPlainText().contains(QStringLiteral("Hướng dẫn tải và cài đặt")));
    QTest::qWait(200);

    auto *target = window.findChild<QWidget *>(anchor);
    QVERIFY(target);
    // Pressed left of the middle: the tip starts right of it, so it never
    // comes under the pointer and takes the pointer from the window.
    QPoint press(target->width() / 4, target->height() / 2);
    if (!link.isEmpty()) {
        const QWebElement element
            = ui.webView->page()->mainFrame()->findFirstElement(QStringLiteral("a[href='%1']").arg(link));
        QVERIFY(!element.isNull());
        press = QPoint(element.geometry().left() + 20, element.geometry().center().y());
    }
    QVERIFY(movePointer(target->mapToGlobal(press)));
    QTest::qWait(100);

    ToastWatch watch(target);
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_VERIFY(watch.tip);
    QVERIFY(watch.clickedAt >= 0);
    QCOMPARE(QToolTip::text(), text);
    QWidget *tip = watch.tip;

    // The label's own expire timer is what ends the message.
    QList<int> intervals;
    QStringList listed;
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(tip);
    for (const QAbstractEventDispatcher::TimerInfo &timer : timers) {
        intervals << timer.interval;
        listed << QString::number(timer.interval);
    }
    QVERIFY2(intervals.contains(kDisplayMs), qPrintable(listed.join(QLatin1Char(' '))));

    // Centred 12 px above the widget that was clicked, wherever it is.
    const QPoint anchorOnScreen = target->mapToGlobal(QPoint(0, 0));
    const QPoint asked = anchorOnScreen + QPoint(target->width() / 2, -12);
    QVERIFY2(tip->pos() == asked + kPlacement,
        qPrintable(QStringLiteral("tip at %1, anchor at %2, width %3")
                       .arg(pointText(tip->pos()), pointText(anchorOnScreen))
                       .arg(target->width())));

    // The tooltip is really on the screen there, not only asked for: the
    // compositor, another process, draws it when it gets to it.
    int unlike = -1;
    QTRY_VERIFY2(watch.hiddenAt >= 0 || !tip || (unlike = pixelsUnlikeTheTip(tip)) == 0,
        qPrintable(QStringLiteral("%1 pixels unlike the tip").arg(unlike)));
    const QImage after = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shot = QDir::current().filePath(QStringLiteral("demotoast-%1.png").arg(anchor));
    after.save(shot);
    qInfo("screenshot: %s", qPrintable(shot));
    QCOMPARE(unlike, 0);

    // A coarse timer may fire 5 % early, and the clock reads to 1-2 ms; late
    // is a loaded machine, up to just below the earliest a 5 s message
    // could go.
    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, 8000);
    const qint64 shown = watch.hiddenAt - watch.clickedAt;
    qInfo("shown for %lld ms", shown);
    QVERIFY2(shown >= kDisplayMs * 95 / 100 - 2 && shown < 4600, qPrintable(QString::number(shown)));
}

QTEST_MAIN(tst_DemoToast)
#include "tst_demotoast.moc"
