#pragma once

// What every fuzz target shares: a scratch folder for the file readers, raw
// file bytes, a cursor that cuts the fuzzer's bytes into the parts a target
// needs, and a check that stops the run where an invariant breaks.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// A path in a temporary folder that lives as long as the process.
QString scratchPath(const QString &name);

// The bytes, written and read without the program's own text file code.
void writeBytes(const QString &path, QByteArrayView bytes);
QByteArray readBytes(const QString &path);

// Reports a broken invariant and aborts, which libFuzzer records as a crash
// and saves the input for.
[[noreturn]] void fail(const char *condition, const char *file, int line);

// Takes the fuzzer's bytes apart from the front.
class InputCursor
{
public:
    InputCursor(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
    }
    // The next byte, 0 when none is left.
    uint8_t takeByte();
    // The bytes up to the next line feed (which is passed over), or the rest.
    QByteArray takeLine();
    // Everything not taken yet.
    QByteArray rest();

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace fuzzsupport

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzsupport::fail(#condition, __FILE__, __LINE__);                                     \
    } while (0)
