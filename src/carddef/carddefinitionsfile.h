#pragma once

#include "carddef/carddefinition.h"

#include <QStringList>

#include <array>

namespace carddef {

inline constexpr QStringView kCardDefinitionsFileName = u"cardDefinitions.text";
inline constexpr QStringView kCardDefinitionsHeader = u"Pelkora Card type definitions ..";
// The header, the current index and eight empty lines.
inline constexpr int kCardDefinitionsHeaderLines = 10;

// Slots 0..40: the built-ins in 0..2, user definitions after them; at most 40
// are in use, so slot 40 always keeps an empty name and ends the list.
inline constexpr int kSlotCount = 41;
inline constexpr int kFirstUserSlot = kBuiltInCount;
inline constexpr int kLastStoredSlot = 39;

using DefinitionSlots = std::array<cardDefinitionClass, kSlotCount>;

// Number of definitions in use: the definitions before the first one without a name.
int definitionsInUse(const DefinitionSlots &definitions);

// The card definitions file's lines: the header, `currentIndex`, eight empty
// lines, then ten lines for each user definition in use, whatever its flag.
QStringList cardDefinitionsFileLines(qint64 currentIndex, const DefinitionSlots &definitions);

// True when the file of these lines can be written and is read back whole:
// the reader takes at most 1 MiB, and the writer refuses more. This holds for
// every row `currentIndex` may later become, not only for the present one.
bool cardDefinitionsFileFits(qint64 currentIndex, const DefinitionSlots &definitions);

// Why a change that would take the file past that is refused, in one line.
QString cardDefinitionsFileFullReason();

} // namespace carddef
