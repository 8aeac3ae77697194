// The read loop's reply parsing, without a port: the reader's answers to the
// send-card, count and data commands as one byte stream that arrives in
// pieces, split anywhere and after any number of polls. A short reply is
// taken at the first check that finds enough bytes, with every byte then
// waiting, and never otherwise; card data that has come whole within its
// wait is taken; nothing taken may be lost or made up, every wait ends, and
// split or whole the card reads the same.
//
// Input: a byte n, then n pairs (polls before the next piece comes, its
// length), then the stream; what the pairs leave over comes at the end.
#include "fuzzsupport.h"

#include "carddef/carddefinition.h"
#include "carddef/columnplan.h"
#include "carddef/markdecoding.h"
#include "reader/readercommands.h"
#include "reader/readerreplies.h"

#include <QList>

#include <algorithm>
#include <utility>

using namespace readerreplies;

namespace {

// A line whose bytes come piece by piece as polls pass; it counts the polls.
class PiecedLine : public ReaderLine
{
public:
    void schedule(int afterPolls, const QByteArray &piece) { m_pieces.append({afterPolls, piece}); }

    void write(const QByteArray &) override {}
    qint64 bytesWaiting() override { return m_waiting.size(); }
    QByteArray takeAll() override
    {
        taken += m_waiting;
        return std::exchange(m_waiting, {});
    }
    void yield(int) override
    {
        ++polls;
        while (!m_pieces.isEmpty() && m_pieces.first().first <= polls)
            m_waiting += m_pieces.takeFirst().second;
    }
    QByteArray takeStale() override { return takeAll(); }

    QByteArray taken;
    int polls = 0;

private:
    QList<std::pair<int, QByteArray>> m_pieces;   // due at a poll count, in order
    QByteArray m_waiting;
};

// How much of the stream has come by a poll count, worked out from the
// schedule alone: a piece comes with the yield that brings the count to its
// due poll, and none before the first yield.
class Arrivals
{
public:
    void add(int due, qsizetype end) { m_ends.append({due, end}); }
    qsizetype by(int polls) const
    {
        qsizetype arrived = 0;
        for (const auto &[due, end] : m_ends) {
            if (polls >= 1 && due <= polls)
                arrived = end;
        }
        return arrived;
    }

private:
    QList<std::pair<int, qsizetype>> m_ends;
};

struct ShortReply
{
    std::optional<QByteArray> reply;
    int pollsAfter = 0;
};

// A short reply wait checks before each of its cycles + 1 yields; the first
// check that finds `minBytes` waiting takes all that waits.
ShortReply expectedShortReply(const Arrivals &arrivals, const QByteArray &stream, qsizetype taken,
                              int pollsBefore, int minBytes, int cycles)
{
    for (int check = 0; check <= cycles; ++check) {
        const qsizetype waiting = arrivals.by(pollsBefore + check) - taken;
        if (waiting >= minBytes)
            return {stream.mid(taken, waiting), pollsBefore + check + 1};
    }
    return {std::nullopt, pollsBefore + cycles + 1};
}

// Card data is whole once all fields but the last have ended in CR and the
// last has begun. A line feed begins no field: for a reader that ends its
// lines with CR LF it belongs to the CR before it.
bool cardDataWhole(QByteArrayView data, qint64 fields)
{
    qsizetype from = 0;
    for (qint64 ended = 0; ended < fields - 1; ++ended) {
        const qsizetype cr = data.indexOf('\r', from);
        if (cr < 0)
            return false;
        from = cr + 1;
    }
    return std::any_of(data.begin() + from, data.end(), [](char byte) { return byte != '\n'; });
}

// A text that ends in CR, line feeds after it aside.
bool endsInCr(QByteArrayView text)
{
    while (text.endsWith('\n'))
        text.chop(1);
    return text.endsWith('\r');
}

// Card data as a reader that ends its lines with CR alone sends it: a line
// feed at the start of a line is the second half of a CR LF, not data. Data
// taken from either reader must give the same lines.
QByteArray crLines(QByteArrayView text)
{
    QByteArray lines;
    bool lineStart = true;
    for (const char byte : text) {
        if (byte == '\n' && lineStart)
            continue;
        lines += byte;
        lineStart = byte == '\r';
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace readercommands;
    fuzzsupport::InputCursor input(data, size);
    PiecedLine line;
    Arrivals arrivals;
    QList<std::pair<int, int>> shape;
    const int pieces = input.takeByte() % 16;
    for (int i = 0; i < pieces; ++i) {
        const int gap = input.takeByte();
        shape.append({gap, input.takeByte()});
    }
    const QByteArray stream = input.rest();
    int due = 0;
    qsizetype at = 0;
    for (const auto &[gap, length] : shape) {
        due += gap;
        line.schedule(due, stream.mid(at, length));
        at += length;
        arrivals.add(due, std::min(at, stream.size()));
    }
    line.schedule(due, stream.mid(at));
    arrivals.add(due, stream.size());

    QByteArray kept;   // what the replies gave the read
    const ShortReply expectedStatus = expectedShortReply(arrivals, stream, 0, 0, 1, statusReplyCycles);
    const std::optional<QByteArray> status = waitForReply(line, 1, statusReplyCycles);
    FUZZ_CHECK(status == expectedStatus.reply);
    FUZZ_CHECK(line.polls == expectedStatus.pollsAfter);
    if (status) {
        kept += *status;
        const ShortReply expectedCount = expectedShortReply(arrivals, stream, line.taken.size(), line.polls,
                                                            countReplyMinBytes, countReplyCycles);
        const std::optional<QByteArray> count = waitForReply(line, countReplyMinBytes, countReplyCycles);
        FUZZ_CHECK(count == expectedCount.reply);
        FUZZ_CHECK(line.polls == expectedCount.pollsAfter);
        if (count) {
            kept += *count;
            const int fields = fieldCount(replyText(*count));
            const qsizetype takenBefore = line.taken.size();
            const int pollsBefore = line.polls;
            const CardDataResult card = collectCardData(line, fields, dataTimeoutMs);
            const QByteArray collected = line.taken.mid(takenBefore);
            // Every poll yields once, and once more to settle when it has all
            // but the last field: the wait ends whatever comes.
            const int dataPolls = dataTimeoutMs / dataPollMs + 1;
            FUZZ_CHECK(line.polls - pollsBefore <= 2 * dataPolls);
            // What had come whole by the last of the wait's polls is read.
            const qsizetype arrived = arrivals.by(pollsBefore + dataPolls);
            if (cardDataWhole(QByteArrayView(stream).sliced(takenBefore, arrived - takenBefore), fields))
                FUZZ_CHECK(!card.timedOut);
            if (card.timedOut) {
                FUZZ_CHECK(card.text.isEmpty());
            } else {
                // Everything collected, and a CR added only where the last line had none.
                const QByteArray lines = crLines(card.text);
                FUZZ_CHECK(lines == crLines(collected) || lines == crLines(collected) + '\r');
                FUZZ_CHECK(endsInCr(card.text));
                FUZZ_CHECK(fields <= 1 || card.text.count('\r') >= fields - 1);
                kept += collected;

                // Split or whole, the data reads the same.
                CardDataReply whole(fields);
                whole.append(collected);
                CardDataReply byteByByte(fields);
                for (const char byte : collected)
                    byteByByte.append(QByteArray(1, byte));
                FUZZ_CHECK(whole.text() == card.text && byteByByte.text() == card.text);
                FUZZ_CHECK(whole.lastBegun() && byteByByte.lastBegun());

                const cardDefinitionClass &school = carddef::builtInCardDefinitions()[0];
                carddef::DecodeSettings settings;
                settings.threshold = 3;
                settings.onlyOneMark = true;
                settings.markOrder = school.str(4);
                const carddef::DecodedCard decoded = carddef::decodeCardText(
                    replyText(card.text), carddef::compileColumnPlan(school.str(1), false), settings);
                FUZZ_CHECK(!decoded.line.contains(QLatin1Char('\r')));
            }
        }
    }
    // Nothing made up, nothing out of order: what the replies took is the
    // start of what the reader sent.
    FUZZ_CHECK(stream.startsWith(line.taken));
    FUZZ_CHECK(line.taken.startsWith(kept));
    return 0;
}
