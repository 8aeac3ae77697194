#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Whole-file writes: the text goes to a temporary file beside the target that
// replaces it only once everything is written, so a failed write leaves the
// previous file byte for byte. UTF-8 without byte-order mark, "\n" after each
// line. Failures throw IoError naming the file.
//
// Reads take regular files only: a pipe, a device or a folder is an IoError
// naming the file and is never opened, so a stray FIFO cannot hang the program
// and a link to an endless device cannot eat its memory. Every read is bounded.
namespace TextFile {

// What the line files (settings, status, card definitions, export) are read up to.
inline constexpr qint64 kLineFileMaxBytes = qint64(1) << 20;

// Every line followed by a line ending. More than kLineFileMaxBytes in all is
// refused (IoError, the old file kept): no reader would take it back whole.
void writeLines(const QString &path, const QStringList &lines);

// The text as one piece followed by one line ending. With `maxBytes` (the
// limit its reader reads up to), more than that is refused like writeLines.
void writeWhole(const QString &path, const QString &text, qint64 maxBytes = -1);

// The whole file as text (UTF-8), line endings untouched. A missing or
// unreadable file, or one larger than `maxBytes`, throws IoError.
QString readWhole(const QString &path, qint64 maxBytes);

// True when writeLines takes these lines: their bytes as it writes them, line
// endings included, stay within kLineFileMaxBytes. For a change that must not
// be made when its file could not be written.
bool linesFit(const QStringList &lines);

// The first `count` lines of a line file as they stand, bytes undecoded, each
// without its ending (LF, CR LF or a lone CR); fewer when the file ends first.
// The file is read piece by piece and only as far as those lines go: what
// follows them is never read, however large the file. Lines that do not end
// within the first `maxBytes` bytes (nor with the file) throw IoError, as do
// a missing or unreadable file and anything but a regular file. Byte-order
// marks at the head of the file are not part of the first line.
QList<QByteArray> readLeadingLines(const QString &path, int count, qint64 maxBytes);

} // namespace TextFile

// `bytes` as UTF-8 text, or nothing when they are not: a byte that is no
// UTF-8, and also bytes that stop part-way through a character, which a
// decoder that waits for more would hold back without a word. A byte-order
// mark at the start is kept as the character it is.
std::optional<QString> strictUtf8(QByteArrayView bytes);

// Reads a line file line by line. A line ends at LF, CR LF or a lone CR alike,
// so a file saved by any editor reads the same. Reading past the end gives the
// empty text. A file that exists but cannot be opened or read throws IoError.
//
// At most `maxBytes` are read. With `Overflow::Cut` the lines beyond are simply
// absent (fine for a file whose first lines alone are used); with
// `Overflow::Fail` asking for a line that reaches past the limit throws, for a
// file whose every line matters. `Utf8::Strict` makes invalid UTF-8 an error
// instead of replacement characters, for a file that is written back.
class TextFileReader
{
public:
    enum class Overflow { Cut, Fail };
    enum class Utf8 { Lenient, Strict };

    explicit TextFileReader(const QString &path, qint64 maxBytes = TextFile::kLineFileMaxBytes,
                            Overflow overflow = Overflow::Cut, Utf8 utf8 = Utf8::Lenient);

    QString readLine();
    bool atEnd() const { return m_next >= m_lines.size(); }

private:
    QString m_path;
    QStringList m_lines;
    qsizetype m_next = 0;
    // Index of a last line that the byte limit cut short, -1 when none was.
    qsizetype m_cutLine = -1;
    qint64 m_maxBytes;
};

} // namespace platform
