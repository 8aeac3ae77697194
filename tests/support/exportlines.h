#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Card definition export files as the tests write them, without the program's
// own formatter, so that a fault there cannot hide itself.

inline const QString kExportFileHeader = QStringLiteral("Card Definition Export File Format for Pelkora ");

// The 23 lines of an export of these ten fields.
inline QStringList exportLines(const QStringList &fields, const QString &userLine = QStringLiteral("利用者名：佐藤"),
                               const QString &organizationLine = QStringLiteral("利用組織名北高校"),
                               const QString &versionLine = QStringLiteral("version 1.14 "))
{
    return QStringList{kExportFileHeader, versionLine, userLine, organizationLine} + QStringList(6, QString())
            + fields + QStringList(3, QString());
}

// Each line in UTF-8 followed by `ending`.
inline QByteArray utf8Lines(const QStringList &lines, const char *ending = "\n")
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + ending;
    return bytes;
}
