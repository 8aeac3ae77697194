#include "platform/textfile.h"

#include "platform/ioerror.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

#include <cerrno>

namespace platform {

namespace {

constexpr char lineEnding = '\n';

// errno is what the system said; Qt's own code stands in when it said nothing.
int errorNumber(const QFileDevice &file, int savedErrno)
{
    return savedErrno != 0 ? savedErrno : static_cast<int>(file.error());
}

[[noreturn]] void fail(const QFileDevice &file, const QString &path, int savedErrno)
{
    throw IoError(errorNumber(file, savedErrno), QFileInfo(path).absoluteFilePath(),
                  file.errorString());
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(file, path, errno);
    errno = 0;
    // A short file only reaches the buffer here, and commit() does not report a
    // failure to flush that buffer: it would put a cut file in place of the old
    // one. The flush is therefore checked on its own.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int savedErrno = errno;
        file.cancelWriting();
        fail(file, path, savedErrno);
    }
    errno = 0;
    if (!file.commit())
        fail(file, path, errno);
}

QString sizeText(qint64 bytes)
{
    return bytes % (qint64(1) << 20) == 0 ? QStringLiteral("%1 MiB").arg(bytes >> 20)
                                           : QStringLiteral("%1 bytes").arg(bytes);
}

[[noreturn]] void tooLarge(const QString &path, qint64 maxBytes)
{
    throw IoError(EFBIG, QFileInfo(path).absoluteFilePath(),
                  QStringLiteral("File too large: this program reads at most %1 of it").arg(sizeText(maxBytes)));
}

// Opens a regular file for reading. Anything else that goes by the name is
// refused before it is opened: opening a FIFO waits for a writer that may never
// come, and a device may never end.
void openRegular(QFile &file, const QString &path, QIODevice::OpenMode extraMode = {})
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        const bool folder = info.isDir();
        throw IoError(folder ? EISDIR : EINVAL, info.absoluteFilePath(),
                      folder ? QStringLiteral("Is a directory")
                             : QStringLiteral("Not a regular file (a pipe, a socket or a device)"));
    }
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | extraMode))
        fail(file, path, errno);
}

// At most `maxBytes + 1` bytes, so the caller can tell a file that goes on.
// Read piece by piece: QIODevice::read(n) sets aside all n bytes at once, so
// one call would take the whole limit for the smallest file.
QByteArray readBytes(const QString &path, qint64 maxBytes)
{
    constexpr qint64 pieceBytes = qint64(64) << 10;
    QFile file(path);
    openRegular(file, path);
    QByteArray bytes;
    const qint64 wanted = maxBytes + 1;
    while (bytes.size() < wanted) {
        errno = 0;
        const QByteArray piece = file.read(std::min(pieceBytes, wanted - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            fail(file, path, errno);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

// Files written by other programs may start with a byte-order mark; it is not
// part of the text. Every mark at the head goes: a text read with one left at
// its start would be written back as a file whose first mark the next read
// drops, and a load, save and load would not give the same text.
QByteArrayView withoutBom(QByteArrayView bytes)
{
    static constexpr QByteArrayView bom("\xEF\xBB\xBF");
    while (bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    return QString::fromUtf8(withoutBom(bytes));
}

// The bytes of a line file exactly as writeLines writes them.
QByteArray lineFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += lineEnding;
    }
    return bytes;
}

} // namespace

namespace TextFile {

void writeLines(const QString &path, const QStringList &lines)
{
    const QByteArray bytes = lineFileBytes(lines);
    // The line files are read back up to kLineFileMaxBytes only: one written
    // larger would lose its later lines at the next read, or be refused.
    // Text read leniently can grow on the way back (a stray byte becomes a
    // three-byte replacement character), so this is not only a matter of
    // what the user typed.
    if (bytes.size() > kLineFileMaxBytes)
        tooLarge(path, kLineFileMaxBytes);
    writeAtomically(path, bytes);
}

void writeWhole(const QString &path, const QString &text, qint64 maxBytes)
{
    QByteArray bytes = text.toUtf8();
    bytes += lineEnding;
    if (maxBytes >= 0 && bytes.size() > maxBytes)
        tooLarge(path, maxBytes);
    writeAtomically(path, bytes);
}

QString readWhole(const QString &path, qint64 maxBytes)
{
    // The size is asked first so that a huge file is refused without reading it.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > maxBytes)
        tooLarge(path, maxBytes);
    const QByteArray bytes = readBytes(path, maxBytes);
    if (bytes.size() > maxBytes)
        tooLarge(path, maxBytes);
    return decode(bytes);
}

bool linesFit(const QStringList &lines)
{
    return lineFileBytes(lines).size() <= kLineFileMaxBytes;
}

QList<QByteArray> readLeadingLines(const QString &path, int count, qint64 maxBytes)
{
    // Small pieces and no buffer of QFile's own: what is read past the last
    // line wanted stays within one piece.
    constexpr qint64 pieceBytes = qint64(4) << 10;
    QFile file(path);
    openRegular(file, path, QIODevice::Unbuffered);

    QByteArray bytes;
    bool ended = false;
    // One byte past the limit is read, so that a line running up to the limit
    // can be told from one running past it.
    auto readMore = [&] {
        const qint64 room = maxBytes + 1 - bytes.size();
        if (ended || room <= 0)
            return false;
        errno = 0;
        const QByteArray piece = file.read(std::min(pieceBytes, room));
        if (file.error() != QFileDevice::NoError)
            fail(file, path, errno);
        if (piece.isEmpty()) {
            ended = true;
            return false;
        }
        bytes += piece;
        return true;
    };

    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (lines.size() < count) {
        if (i == bytes.size()) {
            if (readMore())
                continue;
            if (bytes.size() > maxBytes)
                tooLarge(path, maxBytes);
            // A last line without an ending is still a line.
            if (start < bytes.size())
                lines.append(bytes.sliced(start));
            break;
        }
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        if (i >= maxBytes)
            tooLarge(path, maxBytes);
        lines.append(bytes.sliced(start, i - start));
        ++i;
        // A CR followed by an LF is one ending, not an empty line after it;
        // after the last line wanted, nothing more is read to find out.
        if (c == '\r' && lines.size() < count && (i < bytes.size() || readMore()) && bytes.at(i) == '\n')
            ++i;
        start = i;
    }
    if (!lines.isEmpty())
        lines.first() = withoutBom(lines.first()).toByteArray();
    return lines;
}

} // namespace TextFile

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless: the end of the bytes is the end of the text, so a character
    // cut short there is an error, not something to wait for.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

TextFileReader::TextFileReader(const QString &path, qint64 maxBytes, Overflow overflow, Utf8 utf8)
    : m_path(path), m_maxBytes(maxBytes)
{
    QByteArray bytes = readBytes(path, maxBytes);
    const bool cut = bytes.size() > maxBytes;
    if (cut)
        bytes.truncate(maxBytes);

    QString text;
    if (utf8 == Utf8::Strict) {
        // A cut may split a character; only whole lines are judged then.
        QByteArrayView judged = withoutBom(bytes);
        if (cut) {
            const qsizetype lastEnd = std::max(judged.lastIndexOf('\n'), judged.lastIndexOf('\r'));
            judged = judged.first(lastEnd + 1);
        }
        std::optional<QString> whole = strictUtf8(judged);
        if (!whole)
            throw IoError(EILSEQ, QFileInfo(path).absoluteFilePath(),
                          QStringLiteral("The file is not valid UTF-8 text"));
        text = *std::move(whole);
        if (cut)
            text += QString::fromUtf8(withoutBom(bytes).sliced(judged.size()));
    } else {
        text = decode(bytes);
    }

    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        m_lines.append(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A last line without an ending is still a line; if the limit cut the file
    // there, it is only the start of one.
    if (start < size || cut) {
        m_lines.append(text.sliced(start));
        if (cut)
            m_cutLine = m_lines.size() - 1;
    }
    if (cut && overflow == Overflow::Cut) {
        m_lines.removeLast();
        m_cutLine = -1;
    }
}

QString TextFileReader::readLine()
{
    if (atEnd())
        return {};
    if (m_next == m_cutLine)
        tooLarge(m_path, m_maxBytes);
    return m_lines[m_next++];
}

} // namespace platform
