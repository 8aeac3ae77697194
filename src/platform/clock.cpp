/*
 * Gives the installed function's time, or the local system time while none is set; setClock
 * replaces the function for later calls.
 */
#include "platform/clock.h"

namespace platform {

namespace {
std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> function;
    return function;
}
} // namespace

QDateTime now()
{
    return clockFunction() ? clockFunction()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

} // namespace platform
