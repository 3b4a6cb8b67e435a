#pragma once

// A timer's firing as the event dispatcher had the timer configured, and
// when it came on a test's clock.

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

struct TimerFiring
{
    qint64 ms = -1;
    int interval = -1;
    Qt::TimerType type = Qt::VeryCoarseTimer;
};

// The firing that an event stands for; ms is -1 when it is no timer event or
// its timer is not registered with the receiver.
inline TimerFiring timerFiring(QObject *receiver, QEvent *event, const QElapsedTimer &clock)
{
    if (event->type() != QEvent::Timer)
        return TimerFiring();
    const int id = static_cast<QTimerEvent *>(event)->timerId();
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(receiver);
    for (const QAbstractEventDispatcher::TimerInfo &info : timers) {
        if (info.timerId == id)
            return { clock.elapsed(), info.interval, info.timerType };
    }
    return TimerFiring();
}
