// The card decoder: any card data the reader may send, under every built-in
// definition and under definitions compiled from the fuzzer's own strings,
// with any threshold text and every option. Every line is compared with a
// plain decoder written here from the decoding rules, sharing no code with
// the program's, so that a slip in either shows as a difference.
//
// Input: one byte of options, the threshold text up to a line feed, the
// definition string up to a line feed (used when the options choose an own
// definition), then the card data as the reader's bytes.
#include "fuzzsupport.h"

#include "carddef/cardproc.h"
#include "carddef/fakecardprochost.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

constexpr int kOwnSlot = carddef::kFirstUserSlot;

QString markOrderFor(uint8_t choice)
{
    switch (choice % 3) {
    case 0:
        return QStringLiteral("0123456789");
    case 1:
        return QStringLiteral("1234567890");
    default:
        return QStringLiteral("9876543210");   // no order the decoder knows
    }
}

// The decoding rules, written out the long way.
namespace reference {

struct Options
{
    int threshold = 1;
    bool underbar = false;
    bool oneMark = false;
    QString markOrder;
};

struct Card
{
    QString line;
    qint64 multiMarks = 0;
};

// The threshold label's leading number. Nothing is darker than 16, so every
// value above that acts alike and the digits need not be followed further.
int thresholdOf(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min(value * 10 + (text[at].unicode() - u'0'), 1000);
    // The program reads a threshold below 1 (an empty or hand-edited settings
    // line) as 1: at 0 every row of a multiple-mark column would pass.
    return std::max(negative ? -value : value, 1);
}

int darkness(QChar c)
{
    return c >= u'0' && c <= u'@' ? c.unicode() - '0' : 0;
}

QString markCharacter(const QString &order, int row)
{
    if (order == QLatin1String("0123456789"))
        return QString(QChar(u'0' + row));
    if (order == QLatin1String("1234567890"))
        return QString(QChar(u'0' + (row + 1) % 10));
    return QString();
}

QString column(const QString &text, const QString &kind, const Options &options)
{
    QString result = QStringLiteral(" ");
    if (text != QLatin1String(" ")) {
        std::array<int, 10> table{};
        int darkest = 0;
        for (qsizetype i = 0; i < text.size(); i += 2) {
            const QChar position = text[i];
            // Rows 10 and 11 ("X", ":", "Y", ";") are skipped by the rules;
            // a character that is no row at all the program skips as well.
            if (position < u'0' || position > u'9')
                continue;
            const int row = position.unicode() - '0';
            table[std::size_t(row)] = i + 1 < text.size() ? darkness(text[i + 1]) : 0;
            // The darkest value seen, even one a later pair for its row replaced.
            darkest = std::max(darkest, table[std::size_t(row)]);
        }
        QString marks;
        for (int row = 0; row < 10 && darkest >= options.threshold; ++row) {
            const int value = table[std::size_t(row)];
            const bool marked = kind == QLatin1String("S")   ? value > darkest - 2 && value > options.threshold
                                : kind == QLatin1String("M") ? value >= options.threshold
                                                             : false;
            if (marked)
                marks += markCharacter(options.markOrder, row);
        }
        if (!marks.isEmpty())
            result = marks;
    }
    if (options.underbar && result == QLatin1String(" "))
        result = QStringLiteral("_");
    return result;
}

Card decode(QString data, const carddef::ColumnPlan &plan, const Options &options)
{
    // The program drops every line feed before it splits the columns, so that
    // a reader's CR LF reads as CR.
    data.remove(u'\n');
    QStringList lines = data.split(u'\r');
    // The text after the last CR is one more column only when it holds something.
    if (lines.last().isEmpty())
        lines.removeLast();

    Card card;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Data columns beyond the plan's 101 add nothing.
        const bool inPlan = i < carddef::kPlanSize;
        const QString kind = inPlan ? plan.clmType[std::size_t(i)] : QString();
        const QString post = inPlan ? plan.clmPostChar[std::size_t(i)] : QString();
        const QString value = column(lines[i], kind, options);
        if (kind == QLatin1String("M")) {
            card.line += value + post;
        } else if (kind == QLatin1String("S")) {
            if (options.oneMark && value.size() != 1) {
                card.line += QStringLiteral("#");
                ++card.multiMarks;
            }
            card.line += value + post;
        }
    }
    if (card.line.endsWith(u'.') || card.line.endsWith(u'|'))
        card.line.chop(1);
    return card;
}

} // namespace reference

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::InputCursor input(data, size);
    const uint8_t options = input.takeByte();
    const QString threshold = QString::fromUtf8(input.takeLine());
    const QString definition = QString::fromUtf8(input.takeLine());
    const QString cardData = QString::fromLatin1(input.rest());

    FakeCardProcHost host;
    host.underbar = options & 0x01;
    host.oneMark = options & 0x02;
    host.verticalBar = options & 0x04;
    host.threshold = threshold;

    CardProcClass proc(host);
    proc.defaultCardDefinitions();
    const int slot = (options >> 3) % 4;   // 0..2 a built-in, 3 the own definition
    if (slot == kOwnSlot) {
        proc.cda(kOwnSlot).str(0) = QStringLiteral("fuzz");
        proc.cda(kOwnSlot).str(1) = definition;
        proc.cda(kOwnSlot).str(4) = markOrderFor(options >> 5);
    }
    host.popupSelected = slot;
    proc.resetCardDefinition();

    proc.buffStr.setText(cardData);
    const QString line = proc.getCertainString();

    reference::Options plain;
    plain.threshold = reference::thresholdOf(threshold);
    plain.underbar = host.underbar;
    plain.oneMark = host.oneMark;
    plain.markOrder = proc.cda(slot).str(4);
    const reference::Card expected = reference::decode(cardData, proc.columnPlan(), plain);
    FUZZ_CHECK(line == expected.line);
    FUZZ_CHECK(host.multiMarkCount == expected.multiMarks);
    FUZZ_CHECK(host.multiMarkCards == (expected.multiMarks > 0 ? 1 : 0));

    // The card is used up: a second call gives nothing and counts nothing.
    FUZZ_CHECK(proc.getCertainString().isEmpty());
    FUZZ_CHECK(host.multiMarkCount == expected.multiMarks);
    return 0;
}
