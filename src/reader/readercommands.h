#pragma once

#include <QByteArray>
#include <QString>

// The reader's command bytes and its status table: plain functions, so the
// protocol's rules are tested without a port.
namespace readercommands {

// Waits, each counted in polls of platform::yieldEvents.
inline constexpr int replyPollMs = 1;        // short replies
inline constexpr int dataPollMs = 10;        // card data lines
inline constexpr int dataSettleMs = 100;     // once all but the last field have ended
inline constexpr int cancelReplyCycles = 1000;
inline constexpr int statusReplyCycles = 500;
inline constexpr int countReplyCycles = 1000;
inline constexpr int countReplyMinBytes = 3;
inline constexpr int dataTimeoutMs = 1000;

// Runs of more than one card read this many at most.
inline constexpr int cardsPerRun = 200;

QByteArray cancelCommand();
QByteArray init1Command();
QByteArray init2Command();
QByteArray init3Command();
// The threshold, as the leading number of the threshold label's text.
QByteArray dlCommand(const QString &thresholdText);
// "01" with the only-one-mark option, else the EA-command difference value.
QByteArray ddCommand(bool onlyOneMark, qint64 eaComDefValue);
QByteArray sendCardCommand();
QByteArray countCommand();
// Echoes the count text byte for byte, whatever it holds.
QByteArray edCommand(const QByteArray &countText);

// The two digits of (100 + value) modulo 100, so a command always carries
// exactly two digits, also for values outside 0 to 99.
QByteArray twoDigits(qint64 value);

// The text shown to the operator for a reader status; "" for success. Codes
// are matched whole and with regard to case; an unknown code is shown as is.
QString statusMessage(const QString &code);


// Texts of the read loop.
QString idleCaption();      // the start button while no run is under way
QString runCaption();       // the start button during a run: it stops the run
QString stopMessage();
QString serialErrorMessage();
QString portNotOpenText();
QString noReplyInInitText();
QString noReplyAfterSendCardText();
QString dataTimeoutText();
// The closing line of a read that lost cards whose status was "0".
QString lostCardsLine(int lostCards);

} // namespace readercommands
