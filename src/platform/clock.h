#pragma once

#include <QDateTime>

#include <functional>

namespace platform {

// The local date and time. Tests fix it to make time stamps predictable.
QDateTime now();

// An empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace platform
