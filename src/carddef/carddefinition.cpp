/*
 * Builds the mask that picks fields, the three built-in definitions, and the masked copy and erase
 * of a definition's fields. fieldMask turns a digit string into ten flags that copyValues and
 * eraseValues both follow. builtInCardDefinitions builds its array once, on first call, from
 * makeDefinition.
 */
#include "carddef/carddefinition.h"

namespace carddef {

std::array<bool, cardDefinitionClass::kFieldCount> fieldMask(const QString &mask)
{
    // For example, mask "101" pads to "1010000000", so only fields 0 and 2 are selected; a mask
    // longer than ten characters is cut.
    const QString padded = (mask + QStringLiteral("0000000000")).left(cardDefinitionClass::kFieldCount);
    std::array<bool, cardDefinitionClass::kFieldCount> selected{};
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        selected[k] = padded.at(k) == u'1';
    return selected;
}

namespace {

cardDefinitionClass makeDefinition(const QString &name, const QString &definition, const QString &memo,
                                   const QString &markOrder)
{
    // Fields 8 to 10 stay empty; field 5 marks the definition as built-in.
    cardDefinitionClass d;
    d.str(0) = name;
    d.str(1) = definition;
    d.str(2) = memo;
    d.str(3) = QStringLiteral("12");
    d.str(4) = markOrder;
    d.str(5) = kPreparedFlag.toString();
    d.str(6) = QStringLiteral("no name");
    d.str(7) = QStringLiteral("no org");
    return d;
}

} // namespace

const std::array<cardDefinitionClass, kBuiltInCount> &builtInCardDefinitions()
{
    // A function-local static: built on the first call, then the same array is returned each time.
    static const std::array<cardDefinitionClass, kBuiltInCount> builtIns{
        makeDefinition(QStringLiteral("学校用062"), QStringLiteral("01230 X150 Z"),
                       QStringLiteral("初期組込済みカード、012...9の順、「年組番」右の「A」「B」の列は読み込まない。"),
                       QStringLiteral("0123456789")),
        makeDefinition(QStringLiteral("総合カード050"), QStringLiteral("01234 X150 111 Z"),
                       QStringLiteral("初期組込済みカード、12...90の順"), QStringLiteral("1234567890")),
        makeDefinition(QStringLiteral("総合カード052"), QStringLiteral("0112 X150 111 Z"),
                       QStringLiteral("初期組込済みカード、12...90の順"), QStringLiteral("1234567890")),
    };
    return builtIns;
}

} // namespace carddef

void cardDefinitionClass::copyValues(const cardDefinitionClass &source, const QString &mask)
{
    const auto selected = carddef::fieldMask(mask);
    for (int k = 0; k < kFieldCount; ++k) {
        if (selected[k])
            str(k) = source.str(k).trimmed();
    }
}

void cardDefinitionClass::eraseValues(const QString &mask)
{
    const auto selected = carddef::fieldMask(mask);
    for (int k = 0; k < kFieldCount; ++k) {
        // Fields not selected, and entry 10, keep their text.
        if (selected[k])
            str(k).clear();
    }
}
