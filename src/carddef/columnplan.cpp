#include "carddef/columnplan.h"

#include <algorithm>

namespace carddef {

namespace {

constexpr qsizetype kRepeatFormLength = 4; // "X", the letter, two count characters
constexpr int kRepeatLimit = 100;           // a digit group repeats to fewer columns than this

bool inPlan(qsizetype i)
{
    return i >= 0 && i < kPlanSize;
}

// The repeat count: "1" + c1 + c2 read as a number, minus 100. Two digits give
// 0 to 99; anything else is negative and so repeats nothing.
int repeatCount(QChar c1, QChar c2)
{
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (isDigit(c1) && isDigit(c2))
        return (c1.unicode() - u'0') * 10 + (c2.unicode() - u'0');
    return -1;
}

// Plan entries that a character of the expanded text makes in the column pass.
int entriesMadeBy(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return c.unicode() - u'0';
    return c == u'M' || c == u'0' || c == u'-' ? 1 : 0;
}

} // namespace

QString ColumnPlan::typeAt(qsizetype i) const
{
    return inPlan(i) ? clmType[static_cast<std::size_t>(i)] : QString();
}

QString ColumnPlan::postCharAt(qsizetype i) const
{
    return inPlan(i) ? clmPostChar[static_cast<std::size_t>(i)] : QString();
}

QString onlyValidCharactors(const QString &s, const QString &valid)
{
    QString kept;
    kept.reserve(s.size());
    for (const QChar c : s) {
        if (valid.contains(c))
            kept.append(c);
    }
    return kept;
}

QString validDefinitionText(const QString &definitionString)
{
    QString folded = definitionString;
    for (QChar &c : folded) {
        if (c == u'm' || c == u'x' || c == u'z')
            c = c.toUpper();
    }
    return onlyValidCharactors(folded, kDefinitionCharacters.toString());
}

QString expandRepeatForms(const QString &validText)
{
    // The column pass stops at the first "Z", and once it has made one entry
    // past the plan nothing after can reach the plan: a "-" or "+" only changes
    // the entry before it. Expanding further would only cost memory and time
    // (a long enough string of repeat forms takes gigabytes).
    constexpr qsizetype enough = kPlanSize + 1;
    const QString &t = validText;
    QString expanded;
    qsizetype entries = 0;
    qsizetype i = 0;
    auto append = [&](QChar c, qsizetype copies) {
        const int each = entriesMadeBy(c);
        if (each > 0)
            copies = std::min(copies, (enough - entries + each - 1) / each);
        expanded.append(QString(copies, c));
        entries += each * copies;
    };
    while (i < t.size() && entries < enough) {
        if (t.at(i) != u'X') {
            append(t.at(i), 1);
            if (t.at(i) == u'Z')
                break;
            ++i;
            continue;
        }
        // A repeat form cut short by the end of the text adds nothing.
        if (i + kRepeatFormLength > t.size())
            break;
        const QChar letter = t.at(i + 1);
        const int count = repeatCount(t.at(i + 2), t.at(i + 3));
        if (letter == u'M') {
            if (count > 0)
                append(u'M', count);
        } else if (letter >= u'1' && letter <= u'9') {
            const int digit = letter.unicode() - u'0';
            if (digit * count >= kRepeatLimit) {
                // Too many columns for one form: drop the "X" alone and read the
                // rest as ordinary characters.
                ++i;
                continue;
            }
            if (count > 0)
                append(letter, count);
        } else if (count > 0) {
            append(u'0', count);
        }
        i += kRepeatFormLength;
    }
    return expanded;
}

ColumnPlan compileColumnPlan(const QString &definitionString, bool verticalBar)
{
    const QString separator = verticalBar ? QStringLiteral("|") : QStringLiteral(".");
    const QString expanded = expandRepeatForms(validDefinitionText(definitionString));

    ColumnPlan plan;
    // Entries past the plan's end are dropped, and "-" or "+" before the first
    // column have no column to attach to.
    auto setEntry = [&plan](qsizetype j, QStringView type, const QString &post) {
        if (!inPlan(j))
            return false;
        plan.clmType[static_cast<std::size_t>(j)] = type.toString();
        plan.clmPostChar[static_cast<std::size_t>(j)] = post;
        return true;
    };
    auto postChar = [&plan](qsizetype j) -> QString * {
        return inPlan(j) ? &plan.clmPostChar[static_cast<std::size_t>(j)] : nullptr;
    };

    qsizetype j = 0;
    for (const QChar c : expanded) {
        if (c == u'Z')
            break;
        if (c == u'M') {
            if (setEntry(j, kMultiMark, separator))
                plan.cardMultiMark = true;
            ++j;
        } else if (c == u'-') {
            if (QString *before = postChar(j - 1))
                *before = QStringLiteral("-");
            setEntry(j, kSingleMark, separator);
            ++j;
        } else if (c == u'+') {
            if (QString *before = postChar(j - 1))
                *before += QStringLiteral("_") + separator;
        } else if (c == u'0') {
            setEntry(j, kUnread, QString());
            ++j;
        } else if (c >= u'1' && c <= u'9') {
            const int groupSize = c.unicode() - u'0';
            for (int g = 0; g < groupSize; ++g)
                setEntry(j + g, kSingleMark, g == groupSize - 1 ? separator : QString());
            j += groupSize;
        }
    }
    return plan;
}

} // namespace carddef
