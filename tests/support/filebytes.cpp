/*
 * Reads and writes test files as raw bytes through QFile; the writers check each step with QTest
 * macros, so a failed open, short write or failed flush fails the calling test.
 */
#include "support/filebytes.h"

#include <QFile>
#include <QTest>

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path + QStringLiteral(": ") + file.errorString()));
    // On a mismatch QCOMPARE returns from this function, so the flush check is skipped and the
    // test is already marked failed.
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY2(file.flush(), qPrintable(path + QStringLiteral(": ") + file.errorString()));
}

void writeFileLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    // An empty list gives an empty file, and every line, the last one too, ends in "\n".
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    writeFileBytes(path, bytes);
}
