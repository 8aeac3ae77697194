#pragma once

namespace platform {

// Handles pending events for `ms` milliseconds and then returns. Every wait of
// the program is a count of these, so the window stays live while it waits.
void yieldEvents(int ms);

} // namespace platform
