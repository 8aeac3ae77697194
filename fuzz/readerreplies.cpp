// The read loop's reply parsing, without a port: the reader's answers to the
// send-card, count and data commands as one byte stream that arrives in
// pieces, split anywhere and after any number of polls. Nothing taken may be
// lost or made up, every wait ends, and split or whole the card reads the
// same.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace readercommands;
    fuzzsupport::InputCursor input(data, size);
    PiecedLine line;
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
    }
    line.schedule(due, stream.mid(at));

    QByteArray kept;   // what the replies gave the read
    const std::optional<QByteArray> status = waitForReply(line, 1, statusReplyCycles);
    FUZZ_CHECK(line.polls <= statusReplyCycles + 1);
    if (status) {
        FUZZ_CHECK(!status->isEmpty());
        kept += *status;
        const int pollsBefore = line.polls;
        const std::optional<QByteArray> count = waitForReply(line, countReplyMinBytes, countReplyCycles);
        FUZZ_CHECK(line.polls - pollsBefore <= countReplyCycles + 1);
        if (count) {
            FUZZ_CHECK(count->size() >= countReplyMinBytes);
            kept += *count;
            const int fields = fieldCount(replyText(*count));
            const qsizetype takenBefore = line.taken.size();
            const CardDataResult card = collectCardData(line, fields, dataTimeoutMs);
            const QByteArray collected = line.taken.mid(takenBefore);
            if (card.timedOut) {
                FUZZ_CHECK(card.text.isEmpty());
            } else {
                // Everything collected, and a CR added only where the last line had none.
                FUZZ_CHECK(card.text == collected || card.text == collected + '\r');
                FUZZ_CHECK(card.text.endsWith('\r'));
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
