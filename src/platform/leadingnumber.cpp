#include "platform/leadingnumber.h"

#include <limits>

namespace platform {

qint64 leadingNumber(const QString &text)
{
    static constexpr qint64 maxValue = std::numeric_limits<qint64>::max();
    static constexpr qint64 minValue = std::numeric_limits<qint64>::min();

    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && (text[at] == u' ' || text[at] == u'\t'))
        ++at;

    bool negative = false;
    if (at < size && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }

    // Accumulated on the negative side, which holds one value more than the
    // positive side, so that the lowest value itself needs no special case.
    qint64 value = 0;
    for (; at < size && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        const int digit = text[at].unicode() - u'0';
        if (value < (minValue + digit) / 10)
            return negative ? minValue : maxValue;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == minValue ? maxValue : -value;
}

} // namespace platform
