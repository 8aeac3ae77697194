#pragma once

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

} // namespace platform
