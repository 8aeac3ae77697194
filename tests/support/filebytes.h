#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files as the tests see them: raw bytes, written and read without the
// program's own text file code, so that a fault there cannot hide itself.

// The whole file, or "<missing>" where it cannot be read, so that a missing
// file never compares equal to an empty one.
QByteArray readFileBytes(const QString &path);

// Makes the file hold exactly `bytes`; fails the calling test where it cannot.
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Each line in UTF-8 followed by "\n", the way the program's files end theirs.
void writeFileLines(const QString &path, const QStringList &lines);
