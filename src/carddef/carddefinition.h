#pragma once

#include <QString>
#include <QStringView>

#include <array>

// One card definition: ten text fields, read and written by index.
//   0 name, 1 definition string, 2 memo, 3 card size, 4 mark order,
//   5 built-in flag, 6 creator's name, 7 creator's organisation, 8-9 reserved.
// The array has an eleventh entry, index 10, that no operation reads or writes;
// the record's index range is 0..10 all the same, so str(10) is no error.
class cardDefinitionClass
{
public:
    static constexpr int kFieldCount = 10;
    static constexpr int kEntryCount = 11;

    // Field access; an index outside 0..10 throws std::out_of_range.
    QString &str(int k) { return m_str.at(static_cast<std::size_t>(k)); }
    const QString &str(int k) const { return m_str.at(static_cast<std::size_t>(k)); }

    // Sets every field the mask selects to the same field of `source`,
    // trimmed. `source` may be this record itself.
    void copyValues(const cardDefinitionClass &source, const QString &mask);
    // Empties every field the mask selects.
    void eraseValues(const QString &mask);

    friend bool operator==(const cardDefinitionClass &, const cardDefinitionClass &) = default;

private:
    std::array<QString, kEntryCount> m_str;
};

namespace carddef {

// The mask padded with "0" and cut to ten characters; field k is selected when
// character k of that text is exactly "1".
std::array<bool, cardDefinitionClass::kFieldCount> fieldMask(const QString &mask);

// The three definitions every installation has, in slot order.
inline constexpr int kBuiltInCount = 3;
const std::array<cardDefinitionClass, kBuiltInCount> &builtInCardDefinitions();

// The built-in flag's two values.
inline constexpr QStringView kPreparedFlag = u"prepared";
inline constexpr QStringView kNonPreparedFlag = u"nonPrepared";

} // namespace carddef
