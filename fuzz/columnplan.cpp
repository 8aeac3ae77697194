// The definition string compiler: any text a user may type into the editor.
// The plan is compared, entry by entry, with a plain expansion written here
// from the definition string rules: every repeat form expanded in full, with
// no cap, and the columns laid out over the plan's 101 entries.
#include "fuzzsupport.h"

#include "carddef/columnplan.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace carddef;

namespace {

// The definition string rules, written out the long way.
namespace reference {

struct Plan
{
    std::array<QString, kPlanSize> type;
    std::array<QString, kPlanSize> post;
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The valid characters in their order. The program takes lower-case "m", "x"
// and "z" for their capitals.
QString validCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const QChar upper = c == u'm' || c == u'x' || c == u'z' ? c.toUpper() : c;
        if (QStringView(u"1234567890MXZ+-").contains(upper))
            kept += upper;
    }
    return kept;
}

QString expanded(const QString &t)
{
    QString out;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != u'X') {
            out += t[i++];
            continue;
        }
        if (i + 3 >= t.size())
            break;   // an "X" with fewer than three characters after it ends the text
        const QChar letter = t[i + 1];
        // "1" c1 c2 as a number, minus 100: only two digits make it 0 or more.
        const int count = isDigit(t[i + 2]) && isDigit(t[i + 3])
                              ? 10 * (t[i + 2].unicode() - '0') + (t[i + 3].unicode() - '0')
                              : -1;
        if (letter == u'M') {
            out += QString(std::max(count, 0), u'M');
        } else if (letter >= u'1' && letter <= u'9') {
            if ((letter.unicode() - '0') * count >= 100) {
                ++i;   // only the "X" goes; the rest reads as ordinary characters
                continue;
            }
            out += QString(std::max(count, 0), letter);
        } else {
            out += QString(std::max(count, 0), u'0');
        }
        i += 4;
    }
    return out;
}

Plan plan(const QString &definition, const QString &separator)
{
    Plan p;
    // Entries past 100 are not kept, and a "-" or "+" before the first column
    // touches nothing: both as the program decided.
    auto set = [&p](qsizetype j, const QString &type, const QString &post) {
        if (j < kPlanSize) {
            p.type[std::size_t(j)] = type;
            p.post[std::size_t(j)] = post;
        }
    };
    auto before = [&p](qsizetype j) -> QString * {
        return j >= 1 && j - 1 < kPlanSize ? &p.post[std::size_t(j - 1)] : nullptr;
    };
    qsizetype j = 0;
    for (const QChar c : expanded(validCharacters(definition))) {
        if (c == u'Z')
            break;
        if (c == u'0') {
            set(j++, QStringLiteral("n"), QString());
        } else if (c == u'M') {
            set(j++, QStringLiteral("M"), separator);
        } else if (c == u'-') {
            if (QString *post = before(j))
                *post = QStringLiteral("-");
            set(j++, QStringLiteral("S"), separator);
        } else if (c == u'+') {
            if (QString *post = before(j))
                *post += QStringLiteral("_") + separator;
        } else {
            const int group = c.unicode() - '0';
            for (int g = 1; g <= group; ++g)
                set(j++, QStringLiteral("S"), g == group ? separator : QString());
        }
    }
    return p;
}

} // namespace reference

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString definition = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ColumnPlan period = compileColumnPlan(definition, false);
    const ColumnPlan bar = compileColumnPlan(definition, true);

    const QString valid = validDefinitionText(definition);
    FUZZ_CHECK(validDefinitionText(valid) == valid);

    const std::pair<const ColumnPlan *, QString> plans[] = {{&period, QStringLiteral(".")},
                                                            {&bar, QStringLiteral("|")}};
    for (const auto &[compiled, separator] : plans) {
        const reference::Plan expected = reference::plan(definition, separator);
        bool multiMark = false;
        for (std::size_t i = 0; i < std::size_t(kPlanSize); ++i) {
            FUZZ_CHECK(compiled->clmType[i] == expected.type[i]);
            FUZZ_CHECK(compiled->clmPostChar[i] == expected.post[i]);
            multiMark = multiMark || expected.type[i] == QLatin1String("M");
        }
        FUZZ_CHECK(compiled->cardMultiMark == multiMark);
    }
    FUZZ_CHECK(period.typeAt(-1).isEmpty() && period.typeAt(kPlanSize).isEmpty());
    return 0;
}
