#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace platform {

// Whole-file writes: the text goes to a temporary file beside the target that
// replaces it only once everything is written, so a failed write leaves the
// previous file byte for byte. UTF-8 without byte-order mark, "\n" after each
// line. Failures throw IoError naming the file.
namespace TextFile {

// Every line followed by a line ending.
void writeLines(const QString &path, const QStringList &lines);

// The text as one piece followed by one line ending.
void writeWhole(const QString &path, const QString &text);

// The whole file as text (UTF-8). A missing or unreadable file throws IoError.
QString readWhole(const QString &path);

} // namespace TextFile

// Reads a text file line by line. Lines end at "\n"; a "\r" right before it is
// part of the line ending too. Reading past the end gives the empty text. A file
// that exists but cannot be opened or read throws IoError.
class TextFileReader
{
public:
    explicit TextFileReader(const QString &path);

    QString readLine();
    bool atEnd() const { return m_next >= m_lines.size(); }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace platform
