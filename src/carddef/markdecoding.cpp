#include "carddef/markdecoding.h"

#include <algorithm>
#include <array>

namespace carddef {

namespace {

constexpr int kDecodedRows = 10; // rows 10 and 11 ("X", "Y") have no mark character
// The lowest threshold the arrows allow. An empty or non-numeric threshold line
// in the settings file reads as 0, and at 0 or below a row without any mark
// would pass it: every multiple-mark column would read "0123456789".
constexpr qint64 kLowestThreshold = 1;
constexpr QChar kBlankCode = u' ';
constexpr QChar kUnderbar = u'_';

// The row-th character of these gives the mark character of a row.
constexpr QStringView kOrderFromZero = u"0123456789";
constexpr QStringView kOrderFromOne = u"1234567890";
constexpr QStringView kCharsFromZero = u"0123456789XYABC";
constexpr QStringView kCharsFromOne = u"1234567890XYABC";

void writeLog(const LogSink &log, const QString &entry)
{
    if (log)
        log(entry);
}

bool endsWithSeparator(const QString &line)
{
    return line.endsWith(u'.') || line.endsWith(u'|');
}

} // namespace

int charToIndensity(QChar c)
{
    if (c >= u'0' && c <= u'@')
        return c.unicode() - u'0';
    return 0;
}

int charToIndensity(const QString &c)
{
    return c.size() == 1 ? charToIndensity(c.at(0)) : 0;
}

int charToRowPositionNum(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c == u'X' || c == u':')
        return 10;
    if (c == u'Y' || c == u';')
        return 11;
    return -1;
}

int charToRowPositionNum(const QString &c)
{
    return c.size() == 1 ? charToRowPositionNum(c.at(0)) : -1;
}

QString posiChar(const QString &markOrder, qsizetype row)
{
    QStringView chars;
    if (markOrder == kOrderFromZero)
        chars = kCharsFromZero;
    else if (markOrder == kOrderFromOne)
        chars = kCharsFromOne;
    if (row < 0 || row >= chars.size())
        return QString();
    return chars.mid(row, 1).toString();
}

QString detectOneClm(const QString &columnText, QStringView columnType, const DecodeSettings &settings,
                     const LogSink &log)
{
    writeLog(log, QStringLiteral("    detectOneClm"));
    std::array<qint64, kDecodedRows> intensity{};
    qint64 max = 0;
    int maxRow = 0;
    QString result;

    if (columnText.size() == 1 && columnText.at(0) == kBlankCode) {
        writeLog(log, QStringLiteral("     space code in read."));
        result = kBlankCode;
    } else {
        writeLog(log, QStringLiteral("    read a position and intensity"));
        for (qsizetype i = 0; i < columnText.size(); i += 2) {
            const QChar position = columnText.at(i);
            const bool hasDensity = i + 1 < columnText.size();
            const QChar density = hasDensity ? columnText.at(i + 1) : QChar();
            if (log) {
                log(QStringLiteral("    rawPos:") + position + u' ');
                log(hasDensity ? QStringLiteral("    rawDen:") + density : QStringLiteral("    rawDen:"));
            }
            const int row = charToRowPositionNum(position);
            // Rows 10 and 11, and characters that are no row at all (such as a
            // line feed of CR-LF data), have no place in the table.
            if (row < 0 || row >= kDecodedRows)
                continue;
            intensity[row] = hasDensity ? charToIndensity(density) : 0;
            if (intensity[row] > max) {
                max = intensity[row];
                maxRow = row;
            }
        }

        const qint64 threshold = std::max(settings.threshold, kLowestThreshold);
        if (max >= threshold) {
            if (columnType == kSingleMark) {
                // Marks close to the darkest one count too, so a smudge next to a
                // firm mark shows as a multiple mark rather than being lost.
                for (int row = 0; row < kDecodedRows; ++row) {
                    if (intensity[row] > max - 2 && intensity[row] > threshold)
                        result += posiChar(settings.markOrder, row);
                }
            } else if (columnType == kMultiMark) {
                for (int row = 0; row < kDecodedRows; ++row) {
                    if (intensity[row] >= threshold)
                        result += posiChar(settings.markOrder, row);
                }
            }
        }
        if (result.isEmpty())
            result = kBlankCode;
    }

    if (settings.spaceToUnderbar && result.size() == 1 && result.at(0) == kBlankCode)
        result = kUnderbar;

    if (log) {
        log(QStringLiteral("    position: ") + QString::number(maxRow) + QStringLiteral("   maxDen: ")
            + QString::number(max) + QStringLiteral("   detCode: ") + result);
        log(QStringLiteral("---"));
    }
    return result;
}

DecodedCard decodeCard(buffTextStreemClass &cursor, const ColumnPlan &plan, const DecodeSettings &settings,
                       const LogSink &log)
{
    writeLog(log, QStringLiteral("getCertainString"));
    // A reader that ends its lines with CR LF puts a line feed in front of
    // every column but the first, where it would be taken for a mark position
    // and shift every pair after it; dropped, the data reads as CR-ended data.
    if (cursor.buff.indexOf(u'\n', cursor.ptr - 1) >= 0) {
        QString rest = cursor.buff.mid(cursor.ptr - 1);
        rest.remove(u'\n');
        cursor.setText(rest);
    }
    DecodedCard card;
    qsizetype column = 0;
    while (!cursor.endOfBuff()) {
        const QString text = cursor.getOneColumn();
        if (log)
            log(QStringLiteral("column numb is ") + QString::number(column));
        // Columns past the plan are still decoded, so the log shows them, but
        // they add nothing to the line.
        const QString type = plan.typeAt(column);
        const QString value = detectOneClm(text, type, settings, log);
        if (type == kMultiMark) {
            card.line += value;
            card.line += plan.postCharAt(column);
        } else if (type == kSingleMark) {
            if (settings.onlyOneMark && value.size() != 1) {
                card.line += u'#';
                ++card.multiMarks;
            }
            card.line += value;
            card.line += plan.postCharAt(column);
        }
        ++column;
    }
    if (endsWithSeparator(card.line))
        card.line.chop(1);
    if (log)
        log(QStringLiteral(" getCertainString got ") + card.line);
    return card;
}

DecodedCard decodeCardText(const QString &cardData, const ColumnPlan &plan, const DecodeSettings &settings,
                           const LogSink &log)
{
    buffTextStreemClass cursor;
    cursor.setText(cardData);
    return decodeCard(cursor, plan, settings, log);
}

} // namespace carddef
