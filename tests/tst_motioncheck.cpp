#include "motioncheck.h"
#include "timerfirings.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// Repaints itself in a new shade on every timeout, as the motion overlay
// repaints on its own timer.
QLabel *shiftingLabel(QWidget *parent, const QRect &geometry, int intervalMs)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAutoFillBackground(true);
    auto *timer = new QTimer(label);
    QObject::connect(timer, &QTimer::timeout, label, [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Window).lighter(105));
        label->setPalette(palette);
    });
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(20, 10, 5));
    label->setPalette(palette);
    timer->start(intervalMs);
    return label;
}

// Qt parents the objects of its single shots to the event dispatcher: this
// records, for each of their firings, the configured timer that fired and
// when, read on a clock started before the timer was armed.
class SingleShotFirings : public QObject
{
public:
    explicit SingleShotFirings(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }

    QList<TimerFiring> firings;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || receiver->parent() != QAbstractEventDispatcher::instance())
            return false;
        const TimerFiring firing = timerFiring(receiver, event, m_clock);
        if (firing.ms >= 0)
            firings << firing;
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

class tst_MotionCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void exitCode_data();
    void exitCode();
    void windowClosedFirst();
};

void tst_MotionCheck::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_MotionCheck::exitCode_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("expected");
    QTest::newRow("animated child of the label") << QStringLiteral("child") << 0;
    QTest::newRow("still child") << QStringLiteral("still") << 2;
    QTest::newRow("no child") << QStringLiteral("none") << 2;
    // Siblings of the label, such as the form's widgets, are not grabbed.
    QTest::newRow("only a sibling moves") << QStringLiteral("sibling") << 2;
    QTest::newRow("invisible window, animated child") << QStringLiteral("transparent") << 0;
}

void tst_MotionCheck::exitCode()
{
    QFETCH(QString, scene);
    QFETCH(int, expected);

    QWidget window;
    window.resize(300, 200);
    auto *background = new QLabel(&window);
    background->setGeometry(0, 0, 300, 200);
    QPixmap artwork(300, 200);
    artwork.fill(Qt::darkGreen);
    background->setPixmap(artwork);
    if (scene == QLatin1String("child") || scene == QLatin1String("transparent"))
        shiftingLabel(background, QRect(10, 10, 50, 50), 40);
    if (scene == QLatin1String("still"))
        shiftingLabel(background, QRect(10, 10, 50, 50), 40)->findChild<QTimer *>()->stop();
    if (scene == QLatin1String("sibling"))
        shiftingLabel(&window, QRect(10, 10, 50, 50), 40);
    if (scene == QLatin1String("transparent"))
        window.setWindowOpacity(0.0);
    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    QElapsedTimer clock;
    clock.start();
    SingleShotFirings singleShots(clock);
    qApp->installEventFilter(&singleShots);
    QCOMPARE(runMotionCheck(background, &window), expected);
    const qint64 ended = clock.elapsed();
    qApp->removeEventFilter(&singleShots);

    // The decision is the one single shot of the run: a precise 450 ms one.
    // Its configuration tells a wrong period from the right one; the clock
    // only catches gross errors: a precise timer never fires early, reading
    // whole milliseconds loses up to 2, and a loaded machine is late.
    const qint64 clockResolutionMs = 2;
    const qint64 loadSlackMs = 1500;
    QCOMPARE(singleShots.firings.size(), 1);
    const TimerFiring decision = singleShots.firings.first();
    QCOMPARE(decision.interval, 450);
    QCOMPARE(decision.type, Qt::PreciseTimer);
    QVERIFY2(decision.ms >= 450 - clockResolutionMs && decision.ms < 450 + loadSlackMs,
        qPrintable(QString::number(decision.ms)));
    // The run ends right after the decision, not at some later timer.
    QVERIFY2(ended - decision.ms < loadSlackMs, qPrintable(QString::number(ended - decision.ms)));
}

void tst_MotionCheck::windowClosedFirst()
{
    // Closing the window ends the run as an interactive one: 0, although the
    // still background would have given 2.
    QWidget window;
    window.resize(100, 100);
    auto *background = new QLabel(&window);
    background->resize(100, 100);
    window.show();
    QTimer::singleShot(100, &window, &QWidget::close);
    QCOMPARE(runMotionCheck(background, &window), 0);
}

QTEST_MAIN(tst_MotionCheck)
#include "tst_motioncheck.moc"
