#pragma once

#include <QString>

namespace platform {

// The leading decimal number of a text, truncated toward zero: "7.9" gives 7,
// "-3.7" gives -3, "" and "abc" give 0. Leading blanks are skipped; a value
// beyond the 64-bit range saturates at its limit. Every conversion of text to
// number in the program goes through here.
qint64 leadingNumber(const QString &text);

} // namespace platform
