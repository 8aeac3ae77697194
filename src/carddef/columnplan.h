#pragma once

#include <QString>

#include <array>

namespace carddef {

// The plan has one entry per card column, 0 to 100.
inline constexpr int kPlanSize = 101;

// Column kinds.
inline constexpr QStringView kSingleMark = u"S";
inline constexpr QStringView kMultiMark = u"M";
inline constexpr QStringView kUnread = u"n";

// The characters a definition string may hold; everything else is dropped.
inline constexpr QStringView kDefinitionCharacters = u"1234567890MXZ+-";

// How one card's columns are read and joined into the read-data line.
struct ColumnPlan
{
    // "S", "M", "n" or "" (no column) for each entry.
    std::array<QString, kPlanSize> clmType;
    // What follows the column's characters in the line.
    std::array<QString, kPlanSize> clmPostChar;
    // True when some entry is a multiple-mark column.
    bool cardMultiMark = false;

    // Entry i, or "" for a column beyond the plan (or a negative index).
    QString typeAt(qsizetype i) const;
    QString postCharAt(qsizetype i) const;
};

// The characters of `s` that occur in `valid`, in their order.
QString onlyValidCharactors(const QString &s, const QString &valid);

// A definition string with lower-case "m", "x" and "z" taken for their capitals
// and every character outside kDefinitionCharacters dropped.
QString validDefinitionText(const QString &definitionString);

// The text after expanding the repeat forms ("X" + letter + two digits) of a
// text that holds only valid characters, cut where the column pass can use no
// more of it: after the first "Z", or once it makes one entry past the plan.
QString expandRepeatForms(const QString &validText);

// The whole compilation of a definition string; `verticalBar` chooses "|"
// instead of "." as the group separator.
ColumnPlan compileColumnPlan(const QString &definitionString, bool verticalBar);

} // namespace carddef
