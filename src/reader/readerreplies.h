#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The reader's replies: the functions that turn received bytes into a status,
// a count and one card's data, and the waits that poll for them over a line.
// The line is an interface so that tests (and the fuzz targets) drive every
// wait poll by poll, without a port and without a clock.
namespace readerreplies {

// A short reply (the cancel's answer, the status, the count) is taken whole,
// with everything waiting, as soon as at least `minBytes` are waiting.
bool shortReplyReady(qint64 bytesWaiting, int minBytes);

// Received bytes as text: each byte one character, as it came.
QString replyText(const QByteArray &bytes);

// How many card data fields a count text asks for: its leading number, kept
// within the range of int.
int fieldCount(const QString &countText);

// Bytes for the debug log: printable ASCII as it is, every other byte as <hh>.
QString visibleBytes(const QByteArray &bytes);

// One card's data lines as they come in, in pieces split anywhere. A card of
// `fields` fields has all but its last field when it holds fields - 1 CRs;
// its last field has begun once a byte other than LF follows that CR. With
// one field or fewer, the first such byte begins it. An LF is the second half
// of a CR LF line end, never the start of a field: a reader that ends its
// lines in CR LF and pauses before its last line has not begun that line.
class CardDataReply
{
public:
    explicit CardDataReply(qint64 fields);

    void append(const QByteArray &bytes);
    bool allButLastEnded() const { return m_allButLastEnded; }
    bool lastBegun() const { return m_lastBegun; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The collected text, ended by a CR if its last field has none. A CR
    // followed by LFs ends it already: one more CR would add an empty field.
    QByteArray text() const;

private:
    qint64 m_crsBeforeLast;   // CRs that end the fields before the last
    qint64 m_crsSeen = 0;
    bool m_allButLastEnded = false;
    bool m_lastBegun = false;
    QByteArray m_bytes;
};

// What the exchange needs of the serial line.
class ReaderLine
{
public:
    virtual ~ReaderLine() = default;
    virtual void write(const QByteArray &command) = 0;
    virtual qint64 bytesWaiting() = 0;
    virtual QByteArray takeAll() = 0;
    // Handles pending events for `ms` milliseconds: one poll.
    virtual void yield(int ms) = 0;
    // Input that came before the next command, also what the system holds
    // that has not reached bytesWaiting yet: taken and returned.
    virtual QByteArray takeStale() = 0;
};

// Polls every replyPollMs: a check, then a yield, at most `cycles` + 1 times.
// Returns everything waiting once at least `minBytes` were, or nothing when
// the wait ran out; the yield after the check that took the reply is made too.
std::optional<QByteArray> waitForReply(ReaderLine &line, int minBytes, int cycles);

struct CardDataResult
{
    QByteArray text;        // the card's data lines, empty on a time-out
    bool timedOut = false;
    int remainingPolls = 0; // of the timeOut / dataPollMs polls allowed
};

// Collects one card's data: a yield of dataPollMs, then what came. Once all
// but the last field have ended, a settle of dataSettleMs takes in the rest;
// if not one byte of the last field has come by then, the collection goes on
// rather than making up an empty last field, and settles again when it
// begins. Every poll that does not complete counts against the time-out.
// `beforeSettle` runs before each settle: the longest wait of a card, in
// which the window can do what it has put off.
CardDataResult collectCardData(ReaderLine &line, qint64 fields, int timeoutMs,
                               const std::function<void()> &beforeSettle = {});

} // namespace readerreplies
