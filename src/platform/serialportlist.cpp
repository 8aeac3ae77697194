/*
 * Lists serial ports from an installed test provider, or else from Qt's enumeration, pairing each
 * port's name with its device location.
 */
#include "platform/serialportlist.h"

#include <QSerialPortInfo>

namespace platform {

namespace {
std::function<QList<SerialPortEntry>()> &provider()
{
    static std::function<QList<SerialPortEntry>()> function;
    return function;
}

QList<SerialPortEntry> systemPorts()
{
    QList<SerialPortEntry> entries;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        entries.append({info.portName(), info.systemLocation()});
    return entries;
}
} // namespace

QList<SerialPortEntry> SerialPortList::ports()
{
    // An empty std::function tests false, so calling setProvider with an empty function brings
    // back the system list.
    return provider() ? provider()() : systemPorts();
}

void SerialPortList::setProvider(std::function<QList<SerialPortEntry>()> function)
{
    provider() = std::move(function);
}

} // namespace platform
