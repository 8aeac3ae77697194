#include "platform/ioerror.h"

#include "platform/dialogs.h"

#include <QApplication>

namespace platform {

IoError::IoError(int number, const QString &subject, const QString &reason)
    : std::runtime_error((subject + QStringLiteral(": ") + reason).toStdString()),
      m_number(number),
      m_subject(subject),
      m_reason(reason)
{
}

QString IoError::message() const
{
    return m_subject + QStringLiteral(": ") + m_reason;
}

namespace {
QWidget *activeWindow()
{
    // The platform layer is also used under a bare QCoreApplication in tests.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QApplication::activeWindow();
    return nullptr;
}
} // namespace

bool runGuarded(const std::function<void()> &body)
{
    QString text;
    try {
        body();
        return true;
    } catch (const IoError &error) {
        text = error.message();
    } catch (const std::exception &error) {
        text = QString::fromLocal8Bit(error.what());
    }
    // The box is shown outside the handlers so that an exception thrown while
    // it is open (by a handler it runs) is not taken for the first one.
    Dialogs::current().message(activeWindow(), text);
    return false;
}

} // namespace platform
