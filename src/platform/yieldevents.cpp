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

// The event loop's timers count whole milliseconds and wake up late, later
// on a busy or virtual machine: a 1 ms wait took 1.1 to 1.3 ms, one in a
// hundred 2 to 4 ms more, and a reply wait is hundreds of 1 ms waits. So the
// event loop sleeps only until at least kEventLoopMarginNs before the
// deadline, and only for whole milliseconds: a sleep of 0 ms there would
// return at once and spin. The rest the thread sleeps in slices of at most
// kSliceNs, handling the pending events between them, so the window never
// goes longer than a slice without its events and a wait costs a few
// wake-ups rather than a busy processor. A sleep of the system ends late
// too, by 50 to 130 us here, so the last kSpinNs are spent handling events
// without sleeping: the wait ends within microseconds of its deadline.
constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kEventLoopMarginNs = 2'000'000;
constexpr qint64 kSliceNs = 1'000'000;
constexpr qint64 kSpinNs = 150'000;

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

WaitStep planWaitStep(qint64 remainingNs)
{
    using Action = WaitStep::Action;
    if (remainingNs <= 0)
        return {Action::End, 0};
    const qint64 eventLoopMs = (remainingNs - kEventLoopMarginNs) / kNsPerMs;
    if (eventLoopMs >= 1)
        return {Action::SleepInEventLoop, eventLoopMs * kNsPerMs};
    if (remainingNs > kSpinNs)
        return {Action::SleepThread, std::min(remainingNs - kSpinNs, kSliceNs)};
    return {Action::HandleEvents, 0};
}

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
        QCoreApplication::processEvents();
        const WaitStep step = planWaitStep(deadline.remainingTimeNSecs());
        switch (step.action) {
        case WaitStep::Action::End:
            return;
        case WaitStep::Action::SleepInEventLoop:
            sleepInEventLoop(step.ns / kNsPerMs);
            break;
        case WaitStep::Action::SleepThread:
            std::this_thread::sleep_for(std::chrono::nanoseconds(step.ns));
            break;
        case WaitStep::Action::HandleEvents:
            break;
        }
    }
}

void setYieldObserver(std::function<void(int ms)> function)
{
    observer() = std::move(function);
}

} // namespace platform
