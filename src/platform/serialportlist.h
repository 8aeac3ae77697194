#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform {

struct SerialPortEntry
{
    QString displayName;  // what the operator sees in the port list
    QString location;     // what QSerialPort::setPortName takes
};

// The serial ports present, in the system's order.
class SerialPortList
{
public:
    static QList<SerialPortEntry> ports();

    // Tests supply their own list (a pseudo-terminal); an empty function
    // restores the system's list.
    static void setProvider(std::function<QList<SerialPortEntry>()> provider);
};

} // namespace platform
