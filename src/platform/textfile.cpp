#include "platform/textfile.h"

#include "platform/ioerror.h"

#include <QFileInfo>
#include <QSaveFile>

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
    if (file.write(bytes) != bytes.size()) {
        const int savedErrno = errno;
        file.cancelWriting();
        fail(file, path, savedErrno);
    }
    errno = 0;
    if (!file.commit())
        fail(file, path, errno);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        fail(file, path, errno);
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(file, path, errno);
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    // Files written by other programs may start with a byte-order mark; it is
    // not part of the text.
    static constexpr char bom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromUtf8(bytes);
}

} // namespace

namespace TextFile {

void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += lineEnding;
    }
    writeAtomically(path, bytes);
}

void writeWhole(const QString &path, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes += lineEnding;
    writeAtomically(path, bytes);
}

QString readWhole(const QString &path)
{
    return decode(readBytes(path));
}

} // namespace TextFile

TextFileReader::TextFileReader(const QString &path)
{
    const QString text = decode(readBytes(path));
    if (text.isEmpty())
        return;
    m_lines = text.split(QLatin1Char(lineEnding));
    // The ending of the last line leaves an empty piece behind it; a last line
    // without an ending is still a line.
    const bool lastEnded = m_lines.last().isEmpty();
    if (lastEnded)
        m_lines.removeLast();
    // A CR belongs to the ending only right before LF; elsewhere, as in the
    // CR-separated read data, it is part of the text.
    const qsizetype ended = lastEnded ? m_lines.size() : m_lines.size() - 1;
    for (qsizetype i = 0; i < ended; ++i) {
        if (m_lines[i].endsWith(QLatin1Char('\r')))
            m_lines[i].chop(1);
    }
}

QString TextFileReader::readLine()
{
    if (atEnd())
        return {};
    return m_lines[m_next++];
}

} // namespace platform
