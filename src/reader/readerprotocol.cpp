// The serial exchange with the card reader: opening the line, initialising
// the reader, one card's status, count and data, and the two reply waits.
#include "mainwindow/mainwindow.h"

#include "platform/beep.h"
#include "platform/serialportlist.h"
#include "platform/yieldevents.h"
#include "reader/readercommands.h"
#include "reader/readerreplies.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

using namespace readercommands;

namespace {
const QString kCR = QStringLiteral("\r");

// The exchange's line over the serial connection. After a failed opening (or
// a broken line) a command goes nowhere and its reply's wait runs out, as
// with a reader that does not answer.
class SerialReaderLine final : public readerreplies::ReaderLine
{
public:
    SerialReaderLine(QSerialPort &port, int &ownPortCalls)
        : m_port(port), m_ownPortCalls(ownPortCalls)
    {
    }

    void write(const QByteArray &command) override
    {
        if (!m_port.isOpen())
            return;
        m_port.write(command);
        // Out now rather than at the next turn of the event loop: the reply's
        // wait starts with the write.
        m_port.flush();
    }

    qint64 bytesWaiting() override { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }
    QByteArray takeAll() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }
    void yield(int ms) override { platform::yieldEvents(ms); }

    QByteArray takeStale() override
    {
        if (!m_port.isOpen())
            return {};
        // Bytes the system holds but the port has not fetched yet are as
        // stale as those it has. Finding none is reported as a time-out,
        // which is no fault here.
        ++m_ownPortCalls;
        const auto done = qScopeGuard([this] { --m_ownPortCalls; });
        m_port.waitForReadyRead(0);
        m_port.clearError();
        return m_port.readAll();
    }

private:
    QSerialPort &m_port;
    int &m_ownPortCalls;
};
} // namespace

readerreplies::ReaderLine &mainWindow::readerLine()
{
    if (m_scriptedLine)
        return *m_scriptedLine;
    if (!m_portLine)
        m_portLine = std::make_shared<SerialReaderLine>(myOMR, m_ownPortCalls);
    return *m_portLine;
}

void mainWindow::setReaderLine(readerreplies::ReaderLine *line)
{
    m_scriptedLine = line;
}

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
    readerLine().write(command);
}

void mainWindow::discardStaleInput()
{
    // Called before every command whose answer is awaited. Whatever is still
    // waiting came from an earlier exchange (the rest of a reply that ran
    // out, say): taken as the answer to this command it would stand for the
    // next card's status, count or data.
    const QByteArray stale = readerLine().takeStale();
    if (!stale.isEmpty())
        logView(QStringLiteral("stale bytes discarded: ") + readerreplies::visibleBytes(stale));
}

void mainWindow::doInit()
{
    gError.clear();
    discardStaleInput();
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
    discardStaleInput();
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
    discardStaleInput();
    writeCommand(countCommand());
    logView(QStringLiteral("count Timing marks: "));
    if (!getReply(countReplyMinBytes, countReplyCycles)) {
        ++m_lostCards;
        // No line and no settle: what the cards before added would wait
        // for a later card's settle, or stay unpainted under the read's box.
        holdReadDisplay(false);
        return;
    }
    const QString countText = myReply;
    logView(countText);
    gError.clear();
    logView(QStringLiteral("1st time ") + countText);
    logView(QStringLiteral("ED Command executed."));
    discardStaleInput();
    writeCommand(edCommand(countText.toLatin1()));

    const QString data = getReadAllColumns(readerreplies::fieldCount(countText), dataTimeoutMs);
    if (data.isEmpty()) {
        gError = dataTimeoutText();
        logView(gError);
        ++m_lostCards;
    } else {
        myCardProc.buffStr.setText(data);
    }
    // A card's line and counters wait for the next card's settle; a card
    // without a line leaves nothing waiting, as it may have no settle itself.
    holdReadDisplay(gError.isEmpty());
    if (gError.isEmpty())
        appendReadDataLine(myCardProc.getCertainString());
}

bool mainWindow::getReply(int minBytes, int cycles)
{
    const std::optional<QByteArray> reply = readerreplies::waitForReply(readerLine(), minBytes, cycles);
    myReply = reply ? readerreplies::replyText(*reply) : QString();
    return reply.has_value();
}

QString mainWindow::getReadAllColumns(int fieldCount, int timeoutMs)
{
    // The lines and counters of the cards before are painted in the settle.
    const readerreplies::CardDataResult result = readerreplies::collectCardData(
            readerLine(), fieldCount, timeoutMs, [this] { holdReadDisplay(false); });
    if (result.timedOut)
        logView(QStringLiteral("time out from getReadAllColumns ") + kCR);
    logView(QStringLiteral("exit from getReadAllColumns,:")
            + QString::number(qint64(timeoutMs) - qint64(dataPollMs) * result.remainingPolls) + kCR);
    return readerreplies::replyText(result.text);
}

QString mainWindow::setErrMesStr(const QString &code) const
{
    return statusMessage(code);
}
