#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {

// Handles pending events for `ms` milliseconds and then returns. Every wait of
// the program is a count of these, so the window stays live while it waits.
// The wait ends at its deadline, not `ms` after the last handler returned:
// work done by handlers inside it is absorbed as long as it ends in time.
void yieldEvents(int ms);

// Tests see every wait: `observer` is called with the length at the start of
// each yieldEvents call (nested ones included). An empty function removes it.
void setYieldObserver(std::function<void(int ms)> observer);

// One step of a wait. Each step begins by handling the pending events; then
// it ends the wait, or sleeps for `ns` in one of two ways, or goes straight
// on to the next step.
struct WaitStep
{
    enum class Action {
        End,               // the deadline has come
        SleepInEventLoop,  // `ns` is whole milliseconds, at least one
        SleepThread,       // `ns` is at most one slice, a millisecond
        HandleEvents,      // nothing more: only in the last 150 us
    };
    Action action = Action::End;
    qint64 ns = 0;
};

// What a wait does next with `remainingNs` left before its deadline.
WaitStep planWaitStep(qint64 remainingNs);

} // namespace platform
