#pragma once

#include <QtGlobal>

#include <limits>

namespace platform {

// A 64-bit count that stops at the largest (or smallest) value instead of
// wrapping round to the other end: a counter shown to the operator and kept in
// a file must never turn negative however long the program is used, and a
// stored value near the limit (the status file is plain text) must not make the
// next card wrap it. It reads and assigns like the qint64 it holds.
class SaturatingCounter
{
public:
    constexpr SaturatingCounter(qint64 value = 0) noexcept : m_value(value) {}

    constexpr operator qint64() const noexcept { return m_value; }

    constexpr SaturatingCounter &operator+=(qint64 amount) noexcept
    {
        if (amount > 0 && m_value > std::numeric_limits<qint64>::max() - amount)
            m_value = std::numeric_limits<qint64>::max();
        else if (amount < 0 && m_value < std::numeric_limits<qint64>::min() - amount)
            m_value = std::numeric_limits<qint64>::min();
        else
            m_value += amount;
        return *this;
    }

    constexpr SaturatingCounter &operator++() noexcept { return *this += 1; }

    constexpr SaturatingCounter operator++(int) noexcept
    {
        const SaturatingCounter before = *this;
        *this += 1;
        return before;
    }

private:
    qint64 m_value;
};

} // namespace platform
