#include "platform/yieldevents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void yieldEvents(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // processEvents(flags, ms) returns as soon as nothing is pending, so a
    // wait needs a loop of its own that only the timer ends. A nested call
    // from an event handled here quits its own loop first; this one ends when
    // control comes back to it.
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

} // namespace platform
