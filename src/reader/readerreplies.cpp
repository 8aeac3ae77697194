/*
 * Turns the reader's raw bytes into text, field counts and log strings, and polls a ReaderLine for
 * replies. waitForReply takes a short reply whole once enough bytes wait. collectCardData feeds
 * every piece it takes into a CardDataReply, which counts CRs to tell when all but the last field
 * have ended and when the last has begun. It then settles before returning the text.
 */
#include "reader/readerreplies.h"

#include "platform/leadingnumber.h"
#include "reader/readercommands.h"

#include <algorithm>
#include <limits>

namespace readerreplies {

namespace {
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
}

bool shortReplyReady(qint64 bytesWaiting, int minBytes)
{
    return bytesWaiting >= minBytes;
}

QString replyText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

int fieldCount(const QString &countText)
{
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    // A count whose leading number lies beyond the int range becomes the nearest int limit rather
    // than wrapping.
    return int(std::clamp(platform::leadingNumber(countText), intMin, intMax));
}

QString visibleBytes(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Only 0x20 to 0x7E pass through; a CR becomes "<0D>", since toUpper raises the hex
        // digits.
        if (code >= 0x20 && code < 0x7F)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("<%1>").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// Three fields need two CRs before the last. One field, zero or a negative count need none, so all
// but the last have ended from the start.
CardDataReply::CardDataReply(qint64 fields)
    : m_crsBeforeLast(fields > 1 ? fields - 1 : 0), m_allButLastEnded(m_crsBeforeLast == 0)
{
}

void CardDataReply::append(const QByteArray &bytes)
{
    m_bytes += bytes;
    // Every piece is stored whole, but scanning stops once the last field has begun. The CR that
    // completes the count is used by the first branch, so only a later byte can begin the last
    // field. For two fields, "A\r" then "\n" then "B" begins it on "B".
    for (qsizetype i = 0; !m_lastBegun && i < bytes.size(); ++i) {
        const char byte = bytes.at(i);
        if (!m_allButLastEnded)
            m_allButLastEnded = byte == CR && ++m_crsSeen == m_crsBeforeLast;
        else
            m_lastBegun = byte != LF;
    }
}

QByteArray CardDataReply::text() const
{
    qsizetype end = m_bytes.size();
    while (end > 0 && m_bytes.at(end - 1) == LF)
        --end;
    // "A\rB" returns "A\rB\r", while "A\rB\r\n" is returned unchanged, its trailing LF kept.
    return end > 0 && m_bytes.at(end - 1) == CR ? m_bytes : m_bytes + CR;
}

std::optional<QByteArray> waitForReply(ReaderLine &line, int minBytes, int cycles)
{
    for (int remaining = cycles;; --remaining) {
        std::optional<QByteArray> reply;
        if (shortReplyReady(line.bytesWaiting(), minBytes))
            reply = line.takeAll();
        line.yield(readercommands::replyPollMs);
        // Zero or negative cycles still allow one check.
        if (reply || remaining <= 0)
            return reply;
    }
}

CardDataResult collectCardData(ReaderLine &line, qint64 fields, int timeoutMs,
                               const std::function<void()> &beforeSettle)
{
    using namespace readercommands;
    CardDataReply reply(fields);
    CardDataResult result;
    // With 1000 ms and 10 ms polls the budget is 100; the count runs down to -1, so 101 polls are
    // made.
    result.remainingPolls = timeoutMs / dataPollMs;
    for (;;) {
        line.yield(dataPollMs);
        if (line.bytesWaiting() > 0) {
            reply.append(line.takeAll());
            if (reply.allButLastEnded()) {
                // Runs on every poll that brings bytes while the last field has not begun, so it
                // may run several times for one card.
                if (beforeSettle)
                    beforeSettle();
                line.yield(dataSettleMs);
                if (line.bytesWaiting() > 0)
                    reply.append(line.takeAll());
                if (reply.lastBegun()) {
                    result.text = reply.text();
                    return result;
                }
            }
        }
        if (--result.remainingPolls < 0) {
            // What came of this card is lost with it.
            result.timedOut = true;
            return result;
        }
    }
}

} // namespace readerreplies
