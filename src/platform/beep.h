#pragma once

#include <functional>

namespace platform {

// The system alert sound.
void beep();

// Tests replace the sound to count alerts; an empty function restores it.
void setBeepHandler(std::function<void()> handler);

} // namespace platform
