// The serial exchange with the card reader: opening the line, initialising
// the reader, one card's status, count and data, and the two reply waits.
#include "mainwindow/mainwindow.h"

#include "platform/beep.h"
#include "platform/leadingnumber.h"
#include "platform/serialportlist.h"
#include "platform/yieldevents.h"
#include "reader/readercommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

using namespace readercommands;

namespace {
const QString kCR = QStringLiteral("\r");
} // namespace

QString mainWindow::selectedPortLocation() const
{
    // The selected row stands for the port at that index of the list as it is
    // now; the rows follow the list only when its length changes. No row, or
    // a list that has shrunk below the row since the last refill, is no port.
    const int row = DevicesPopupMenu()->currentIndex();
    const QList<platform::SerialPortEntry> ports = platform::SerialPortList::ports();
    return row >= 0 && row < ports.size() ? ports.at(row).location : QString();
}

void mainWindow::doOpenPort()
{
    gError.clear();
    const QString location = selectedPortLocation();
    myOMR.setPortName(location);
    logView(QStringLiteral("Open Connection: "));

    bool opened = false;
    if (!location.isEmpty()) {
        ++m_ownPortCalls;
        const auto done = qScopeGuard([this] { --m_ownPortCalls; });
        opened = myOMR.open(QIODevice::ReadWrite);
        if (opened) {
            // Qt reaches the modem lines only on an open port. A line without
            // them (a pseudo-terminal) refuses, which is no fault.
            myOMR.setDataTerminalReady(false);
            myOMR.setRequestToSend(true);
            // Whatever the reader sent before this read is no reply to it.
            myOMR.clear();
        }
    }
    if (opened) {
        DevicesPopupMenu()->setEnabled(false);
        logView(QStringLiteral(" Successed."));
        logView(QStringLiteral(" RequestToSend set to true"));
    } else {
        platform::beep();
        gError = portNotOpenText();
        logView(gError);
    }
    logView(QString());
}

void mainWindow::closeReaderPort()
{
    if (!myOMR.isOpen())
        return;
    ++m_ownPortCalls;
    const auto done = qScopeGuard([this] { --m_ownPortCalls; });
    myOMR.close();
}

void mainWindow::writeCommand(const QByteArray &command)
{
    // After a failed opening (or a broken line) the command goes nowhere and
    // the reply's wait runs out, as with a reader that does not answer.
    if (!myOMR.isOpen())
        return;
    myOMR.write(command);
    // Out now rather than at the next turn of the event loop: the reply's
    // wait starts with the write.
    myOMR.flush();
}

void mainWindow::doInit()
{
    gError.clear();
    writeCommand(cancelCommand());
    logView(QStringLiteral("CAN CR: "));
    const bool answered = getReply(1, cancelReplyCycles);
    logView(myReply.isEmpty() ? QStringLiteral("(no reply)") : QString::number(myReply.at(0).unicode()));
    if (!answered) {
        gError = noReplyInInitText();
        logView(gError);
        return;
    }
    writeCommand(init1Command());
    writeCommand(init2Command());
    writeCommand(init3Command());
    writeCommand(dlCommand(sensitiveValue()->text()));
    writeCommand(ddCommand(onlyOneMarkCheckbox()->isChecked(), PelkoraEAComDefValue));
}

void mainWindow::doSendCard()
{
    logView(QStringLiteral("send one card: "));
    writeCommand(sendCardCommand());
    if (getReply(1, statusReplyCycles)) {
        logView(myReply);
        gError = myReply;
    } else {
        gError = noReplyAfterSendCardText();
        logView(gError);
    }
}

void mainWindow::doReadCard()
{
    logView(QStringLiteral("doReadCard"));
    writeCommand(countCommand());
    logView(QStringLiteral("count Timing marks: "));
    if (!getReply(countReplyMinBytes, countReplyCycles)) {
        ++m_lostCards;
        return;
    }
    const QString countText = myReply;
    logView(countText);
    gError.clear();
    logView(QStringLiteral("1st time ") + countText);
    logView(QStringLiteral("ED Command executed."));
    writeCommand(edCommand(countText.toLatin1()));

    constexpr qint64 intMin = std::numeric_limits<int>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    const qint64 fields = std::clamp(platform::leadingNumber(countText), intMin, intMax);
    const QString data = getReadAllColumns(int(fields), dataTimeoutMs);
    if (data.isEmpty()) {
        gError = dataTimeoutText();
        logView(gError);
        ++m_lostCards;
    } else {
        myCardProc.buffStr.setText(data);
    }
    if (gError.isEmpty())
        appendReadDataLine(myCardProc.getCertainString());
}

bool mainWindow::getReply(int minBytes, int cycles)
{
    for (int remaining = cycles;; --remaining) {
        bool received = false;
        if (myOMR.isOpen() && myOMR.bytesAvailable() >= minBytes) {
            // Bytes are taken as they came; each one becomes one character.
            myReply = QString::fromLatin1(myOMR.readAll());
            received = true;
        }
        platform::yieldEvents(replyPollMs);
        if (received)
            return true;
        if (remaining <= 0) {
            myReply.clear();
            return false;
        }
    }
}

QString mainWindow::getReadAllColumns(int fieldCount, int timeoutMs)
{
    QByteArray collected;
    qsizetype crCount = 0;
    int remaining = timeoutMs / dataPollMs;
    for (;;) {
        platform::yieldEvents(dataPollMs);
        bool complete = false;
        if (myOMR.isOpen() && myOMR.bytesAvailable() > 0) {
            const QByteArray chunk = myOMR.readAll();
            crCount += chunk.count('\r');
            collected += chunk;
            if (holdsFields(crCount, fieldCount)) {
                // The last line has begun; give it time to end.
                platform::yieldEvents(dataSettleMs);
                if (myOMR.isOpen() && myOMR.bytesAvailable() > 0)
                    collected += myOMR.readAll();
                if (!collected.endsWith('\r'))
                    collected += '\r';
                complete = true;
            }
        }
        if (complete)
            break;
        if (--remaining < 0) {
            collected.clear();
            logView(QStringLiteral("time out from getReadAllColumns ") + kCR);
            break;
        }
    }
    logView(QStringLiteral("exit from getReadAllColumns,:")
            + QString::number(qint64(timeoutMs) - qint64(dataPollMs) * remaining) + kCR);
    return QString::fromLatin1(collected);
}

QString mainWindow::setErrMesStr(const QString &code) const
{
    return statusMessage(code);
}
