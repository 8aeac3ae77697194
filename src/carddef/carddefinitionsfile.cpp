#include "carddef/carddefinitionsfile.h"

#include "platform/textfile.h"

namespace carddef {

int definitionsInUse(const DefinitionSlots &definitions)
{
    int count = 0;
    while (count < kSlotCount && !definitions[static_cast<std::size_t>(count)].str(0).isEmpty())
        ++count;
    return count;
}

QStringList cardDefinitionsFileLines(qint64 currentIndex, const DefinitionSlots &definitions)
{
    QStringList lines;
    lines << kCardDefinitionsHeader.toString() << QString::number(currentIndex);
    while (lines.size() < kCardDefinitionsHeaderLines)
        lines << QString();

    // The built-ins are laid down afresh at every start, so only the definitions after
    // them are stored. Their flag is not consulted: an imported definition may
    // carry "prepared" and must still survive a restart.
    const int last = std::min(definitionsInUse(definitions) - 1, kLastStoredSlot);
    for (int i = kFirstUserSlot; i <= last; ++i) {
        for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
            lines << definitions[static_cast<std::size_t>(i)].str(k);
    }
    return lines;
}

bool cardDefinitionsFileFits(qint64 currentIndex, const DefinitionSlots &definitions)
{
    // Line 2 changes with every choice in the card pop-up, a write that the
    // operator cannot put off. It is counted at its widest, the two digits
    // of any row, so that no later choice makes a stored file too large.
    QStringList lines = cardDefinitionsFileLines(currentIndex, definitions);
    static const qsizetype widestRow = QString::number(kLastStoredSlot).size();
    lines[1] = lines[1].rightJustified(widestRow, u'0');
    return platform::TextFile::linesFit(lines);
}

QString cardDefinitionsFileFullReason()
{
    return QStringLiteral("カード設計ファイル（%1）が読み込める大きさ（%2 MiB）を超えてしまいます。")
            .arg(kCardDefinitionsFileName.toString())
            .arg(platform::TextFile::kLineFileMaxBytes >> 20);
}

} // namespace carddef
