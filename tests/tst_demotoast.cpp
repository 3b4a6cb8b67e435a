#include "demowindow.h"
#include "realinput.h"
#include "startup.h"
#include "ui_updater.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

// In a real X server: a real click on Auto Train shows its message over the
// button, in a tooltip window of its own.
class tst_DemoToast : public QObject
{
    Q_OBJECT

private slots:
    void autoTrainClickShowsItsMessage();
};

namespace {

QWidget *visibleTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

} // namespace

void tst_DemoToast::autoTrainClickShowsItsMessage()
{
    SKIP_UNLESS_REAL_INPUT();
    registerApplicationFonts();

    DemoWindow window;
    Ui_Updater ui;
    QVERIFY(showLauncherAt(&window, &ui, QPoint(100, 100)));
    QTest::qWait(300);

    QPushButton *button = ui.btnBatAuto;
    const QPoint target = button->mapToGlobal(button->rect().center());
    QVERIFY(movePointer(target));
    QTest::qWait(100);
    const QRect buttonOnScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));

    QTRY_VERIFY(QToolTip::isVisible());
    const QString text = QStringLiteral("DEMO · Auto luyện công đã sẵn sàng");
    QCOMPARE(QToolTip::text(), text);
    QWidget *tip = visibleTip();
    QVERIFY(tip);
    QTRY_VERIFY(tip->windowHandle() && tip->windowHandle()->isExposed());
    QTest::qWait(300);

    // Asked for centred 12 px above the button; Qt puts the label's corner
    // just below and right of that point, by the cursor's size.
    const QPoint asked = button->mapToGlobal(QPoint(64, -12));
    const QRect tipRect = tip->geometry();
    QVERIFY2(tipRect.left() >= asked.x() && tipRect.left() <= asked.x() + 32,
        qPrintable(QStringLiteral("tip at %1,%2").arg(tipRect.left()).arg(tipRect.top())));
    QVERIFY2(tipRect.top() >= asked.y() && tipRect.top() <= asked.y() + 40,
        qPrintable(QStringLiteral("tip at %1,%2").arg(tipRect.left()).arg(tipRect.top())));
    QVERIFY(tipRect.intersects(buttonOnScreen));

    const QImage after = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shot = QDir::current().filePath(QStringLiteral("demotoast.png"));
    after.save(shot);
    qInfo("screenshot: %s", qPrintable(shot));
    // The tooltip is really on the screen, not only asked for.
    const QRect inner = tipRect.adjusted(4, 4, -4, -4);
    QVERIFY(differingPixels(before, after, inner) > inner.width() * inner.height() / 4);

    // The message stays while the mouse rests, about 2.5 s.
    QTest::qWait(1500);
    QCOMPARE(QToolTip::text(), text);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000);
}

QTEST_MAIN(tst_DemoToast)
#include "tst_demotoast.moc"
