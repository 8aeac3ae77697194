#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {

// A failure of the file system or of the serial line: the file or device it
// concerns, the system's error number and its reason.
class IoError : public std::runtime_error
{
public:
    IoError(int number, const QString &subject, const QString &reason);

    int number() const { return m_number; }
    const QString &subject() const { return m_subject; }
    const QString &reason() const { return m_reason; }

    // "subject: reason", as shown to the user.
    QString message() const;

private:
    int m_number;
    QString m_subject;
    QString m_reason;
};

// Runs an event handler body. An IoError or any std::exception it throws is
// shown in one message box and swallowed, so that no exception reaches Qt's
// event loop and the program keeps running. Returns false when it caught one.
bool runGuarded(const std::function<void()> &body);

} // namespace platform
