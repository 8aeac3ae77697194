/*
 * Gives every fuzz target a scratch folder, whole-file writes and reads that bypass the program's
 * own file code, an invariant reporter that aborts, and the input cursor. The cursor walks its
 * view from the front with one index: takeByte, takeLine and rest each advance it, so a target's
 * call order decides which bytes fill each input part.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

QString scratchPath(const QString &name)
{
    // Made on the first call and removed at process exit, so every later call returns paths in the
    // same folder and one name always maps to one file.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    return QDir(folder.path()).filePath(name);
}

void writeBytes(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), bytes.size()) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as these marker bytes instead of stopping the run.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

uint8_t InputCursor::takeByte()
{
    // Past the end, 0 comes back and the index stays put, so a short input still yields a full set
    // of options.
    if (m_at >= m_bytes.size())
        return 0;
    return uint8_t(m_bytes.at(m_at++));
}

QByteArray InputCursor::takeLine()
{
    const QByteArrayView left = m_bytes.sliced(m_at);
    // With "ab\ncd" left, end is 2, the index moves 3 ahead past the line feed and "ab" comes
    // back; the next call finds no line feed and returns "cd", leaving nothing.
    const qsizetype end = left.indexOf('\n');
    if (end < 0) {
        m_at = m_bytes.size();
        return left.toByteArray();
    }
    m_at += end + 1;
    return left.first(end).toByteArray();
}

QByteArray InputCursor::rest()
{
    const QByteArrayView left = m_bytes.sliced(m_at);
    m_at = m_bytes.size();
    return left.toByteArray();
}

} // namespace fuzzsupport
