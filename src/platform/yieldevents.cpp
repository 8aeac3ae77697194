#include "platform/yieldevents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// The event loop's timers wake up late, and later on a busy or virtual
// machine: a 1 ms wait took 1.1 to 1.3 ms, a 10 ms one 11 to 11.5 ms, and
// a reply wait is hundreds of 1 ms waits. So the event loop sleeps only until
// this long before the deadline; the rest is spent handling events in short
// steps. A sleep of the system oversleeps too (50 us took 80 to 130 us), so
// the last of them handles events without sleeping at all.
constexpr qint64 kStepPhaseNs = 2'000'000;
constexpr qint64 kNoSleepNs = 150'000;
constexpr std::chrono::nanoseconds kStep{50'000};

std::function<void(int)> &observer()
{
    static std::function<void(int)> function;
    return function;
}

void sleepInEventLoop(qint64 ms)
{
    // processEvents(flags, ms) returns as soon as nothing is pending, so the
    // sleep needs a loop of its own that only the timer ends. A nested call
    // from an event handled here quits its own loop first; this one ends when
    // control comes back to it.
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(int(ms));
    loop.exec();
}

} // namespace

void yieldEvents(int ms)
{
    if (observer())
        observer()(ms);
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    for (;;) {
        const qint64 left = deadline.remainingTimeNSecs();
        if (left > kStepPhaseNs) {
            sleepInEventLoop((left - kStepPhaseNs) / 1'000'000);
            continue;
        }
        QCoreApplication::processEvents();
        const qint64 rest = deadline.remainingTimeNSecs();
        if (rest <= 0)
            return;
        if (rest > kNoSleepNs)
            std::this_thread::sleep_for(std::min(std::chrono::nanoseconds(rest - kNoSleepNs), kStep));
    }
}

void setYieldObserver(std::function<void(int ms)> function)
{
    observer() = std::move(function);
}

} // namespace platform
