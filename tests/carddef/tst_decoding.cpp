/*
 * Checks decoding of read card data: the conversion of single characters to intensities, rows and
 * mark characters, the cursor that splits data into columns at each CR, detection of the mark in
 * one column, and decoding of a whole card against a compiled ColumnPlan. Card data holds one
 * CR-ended line per column. Each line is a run of pairs, whose first character names a row and
 * whose second gives its intensity. Every check builds its DecodeSettings through settingsOf, and
 * the whole-card checks compile the plan first, since decodeCardText takes both.
 */
#include "tst_carddef.h"

#include "carddef/bufftextstreem.h"
#include "carddef/columnplan.h"
#include "carddef/markdecoding.h"

#include <QTest>

using carddef::DecodeSettings;

namespace {

// Sets only the four settings these rows vary, and every other field of DecodeSettings keeps its
// default.
DecodeSettings settingsOf(qint64 threshold, bool underbar, bool oneMark, const QString &order)
{
    DecodeSettings s;
    s.threshold = threshold;
    s.spaceToUnderbar = underbar;
    s.onlyOneMark = oneMark;
    s.markOrder = order;
    return s;
}

// The two mark orders posiChar knows: kFromZero writes row 0 as "0", while kFromOne writes row 0
// as "1" and row 9 as "0".
const QString kFromZero = QStringLiteral("0123456789");
const QString kFromOne = QStringLiteral("1234567890");

// The worked card: seven columns under "1 XM03 2- + Z".
const QString kWorkedCard = QStringLiteral("3852\r1927\r \r41\r0:6;\r9@\rX9\r");
const QString kWorkedPlan = QStringLiteral("1 XM03 2- + Z");

} // namespace

// Characters from "0" to "@" give 0 to 16 in code order, so ":" is 10. Anything else, a blank or
// no character at all gives 0, the same as "0".
void CardDefTest::charToIndensity_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<int>("intensity");

    QTest::newRow("0") << "0" << 0;
    QTest::newRow("9") << "9" << 9;
    QTest::newRow(":") << ":" << 10;
    QTest::newRow(";") << ";" << 11;
    QTest::newRow("<") << "<" << 12;
    QTest::newRow("?") << "?" << 15;
    QTest::newRow("@") << "@" << 16;
    QTest::newRow("below 0") << "/" << 0;
    QTest::newRow("above @") << "A" << 0;
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("missing") << "" << 0;
}

void CardDefTest::charToIndensity()
{
    QFETCH(QString, c);
    QFETCH(int, intensity);
    QCOMPARE(carddef::charToIndensity(c), intensity);
}

// Digits give their own row, X or ":" give row 10, and Y or ";" give row 11. The match is
// case-sensitive and every other character gives -1.
void CardDefTest::charToRowPositionNum_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<int>("row");

    QTest::newRow("0") << "0" << 0;
    QTest::newRow("9") << "9" << 9;
    QTest::newRow("X") << "X" << 10;
    QTest::newRow(":") << ":" << 10;
    QTest::newRow("Y") << "Y" << 11;
    QTest::newRow(";") << ";" << 11;
    QTest::newRow("lower x is no row") << "x" << -1;
    QTest::newRow("line feed") << "\n" << -1;
    QTest::newRow("letter") << "A" << -1;
    QTest::newRow("missing") << "" << -1;
}

void CardDefTest::charToRowPositionNum()
{
    QFETCH(QString, c);
    QFETCH(int, row);
    QCOMPARE(carddef::charToRowPositionNum(c), row);
}

// Only the two known orders map a row to a mark. Any other order, even one differing by a trailing
// blank, gives an empty string, and so does a negative row.
void CardDefTest::posiChar_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("mark");

    QTest::newRow("from zero, row 0") << kFromZero << 0 << "0";
    QTest::newRow("from zero, row 9") << kFromZero << 9 << "9";
    QTest::newRow("from one, row 0") << kFromOne << 0 << "1";
    QTest::newRow("from one, row 9") << kFromOne << 9 << "0";
    QTest::newRow("unknown order") << "9876543210" << 3 << "";
    QTest::newRow("order with blank") << "0123456789 " << 3 << "";
    QTest::newRow("negative row") << kFromZero << -1 << "";
}

void CardDefTest::posiChar()
{
    QFETCH(QString, order);
    QFETCH(int, row);
    QFETCH(QString, mark);
    QCOMPARE(carddef::posiChar(order, row), mark);
}

// Pieces end at CR only. A final CR adds no empty piece, but each LF stays at the front of the
// next piece, so CR-LF text yields an extra "\n" piece at the end.
void CardDefTest::bufferCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("empty text") << "" << QStringList();
    QTest::newRow("CR-terminated") << "12\r34\r" << QStringList{"12", "34"};
    QTest::newRow("last piece without CR") << "12\r34" << QStringList{"12", "34"};
    QTest::newRow("empty lines") << "\r\r" << QStringList{"", ""};
    QTest::newRow("blank code") << " \r" << QStringList{" "};
    QTest::newRow("CR-LF keeps the LF") << "12\r\n34\r\n" << QStringList{"12", "\n34", "\n"};
}

void CardDefTest::bufferCursor()
{
    QFETCH(QString, text);
    QFETCH(QStringList, columns);

    buffTextStreemClass cursor;
    cursor.setText(text);
    // After setText the cursor position starts at 1, not 0, and the length is that of the whole
    // text.
    QCOMPARE(cursor.ptr, 1);
    QCOMPARE(cursor.buffLength, text.size());
    QStringList got;
    while (!cursor.endOfBuff())
        got << cursor.getOneColumn();
    QCOMPARE(got, columns);
    // Once the end is reached, further reads give an empty string.
    QCOMPARE(cursor.getOneColumn(), QString());
}

// For kind S a mark needs an intensity above the threshold, while for M one equal to it is enough;
// otherwise the column is blank, or "_" with underbar on. A later pair for the same row replaces
// the earlier one, so "5552" leaves row 5 at intensity 2.
void CardDefTest::detectOneClm_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<bool>("underbar");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("result");

    QTest::newRow("single, one clear mark") << "3852" << "S" << qint64(3) << false << kFromZero << "3";
    // With S, a second row one below the strongest intensity is kept beside it, but one two below
    // is not: 9 and 8 give "34", while 9 and 7 give "3".
    QTest::newRow("single, 9 and 8 both count") << "3948" << "S" << qint64(3) << false << kFromZero << "34";
    QTest::newRow("single, 9 and 7") << "3947" << "S" << qint64(3) << false << kFromZero << "3";
    QTest::newRow("single at the threshold") << "33" << "S" << qint64(3) << false << kFromZero << " ";
    QTest::newRow("multiple at the threshold") << "33" << "M" << qint64(3) << false << kFromZero << "3";
    QTest::newRow("multiple, two rows") << "1927" << "M" << qint64(3) << false << kFromZero << "12";
    QTest::newRow("multiple, order from one") << "1927" << "M" << qint64(3) << false << kFromOne << "23";
    QTest::newRow("row given twice, single") << "5552" << "S" << qint64(3) << false << kFromZero << " ";
    QTest::newRow("row given twice, multiple") << "5552" << "M" << qint64(3) << false << kFromZero << " ";
    // A row with no intensity character counts as intensity 0. So "394" gives row 4 nothing, and
    // in "393" the empty second pair replaces row 3's 9.
    QTest::newRow("missing intensity is 0") << "394" << "M" << qint64(3) << false << kFromZero << "3";
    QTest::newRow("missing intensity replaces") << "393" << "M" << qint64(3) << false << kFromZero << " ";
    // Rows 10 and 11 never become marks, though ":" and ";" still serve as intensities 10 and 11
    // in the second place of a pair, as the last row shows.
    QTest::newRow("timing rows skipped") << "X9;9" << "S" << qint64(3) << false << kFromZero << " ";
    // Pairs whose first character names no row are skipped, here "A9" and "\n9", leaving row 3 at
    // 8.
    QTest::newRow("no-row pair skipped") << "A9\n938" << "S" << qint64(3) << false << kFromZero << "3";
    QTest::newRow("line feed alone") << "\n" << "S" << qint64(3) << true << kFromZero << "_";
    QTest::newRow("blank code") << " " << "S" << qint64(3) << false << kFromZero << " ";
    QTest::newRow("blank code, underbar") << " " << "M" << qint64(3) << true << kFromZero << "_";
    QTest::newRow("empty line") << "" << "S" << qint64(3) << true << kFromZero << "_";
    QTest::newRow("below threshold") << "41" << "M" << qint64(3) << true << kFromZero << "_";
    QTest::newRow("unknown order blanks, underbar") << "3852" << "S" << qint64(3) << true << "abc" << "_";
    // An unread kind n and a column with no kind give a blank, or "_" with underbar, whatever the
    // data.
    QTest::newRow("unread kind") << "3852" << "n" << qint64(3) << false << kFromZero << " ";
    QTest::newRow("no kind") << "3852" << "" << qint64(3) << true << kFromZero << "_";
    // Intensity 16, the highest, still fails for S when it only equals a threshold of 16.
    QTest::newRow("intensity 16") << "9@" << "S" << qint64(16) << false << kFromZero << " ";
    // A threshold below 1 (an empty or non-numeric settings line) counts as 1.
    QTest::newRow("threshold 0, multiple, no mark") << "" << "M" << qint64(0) << false << kFromZero << " ";
    // With the threshold taken as 1, M keeps row 2 at intensity 1 and row 3 at 2 but not row 1 at
    // 0, giving "23".
    QTest::newRow("threshold 0, multiple, faint rows") << "102132" << "M" << qint64(0) << false << kFromZero
                                                        << "23";
    // For S at an effective threshold of 1, intensity 1 is not enough and "30" at -5 has no mark
    // at all, while intensity 2 in "3250" is enough.
    QTest::newRow("threshold 0, single, intensity 1") << "31" << "S" << qint64(0) << false << kFromZero << " ";
    QTest::newRow("threshold -5, single, no mark") << "30" << "S" << qint64(-5) << false << kFromZero << " ";
    QTest::newRow("threshold 1, single, intensity 2") << "3250" << "S" << qint64(1) << false << kFromZero << "3";
    QTest::newRow("rows 10 and 11 intensities") << "0:6;" << "S" << qint64(3) << false << kFromZero << "06";
}

void CardDefTest::detectOneClm()
{
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(qint64, threshold);
    QFETCH(bool, underbar);
    QFETCH(QString, order);
    QFETCH(QString, result);
    QCOMPARE(carddef::detectOneClm(column, type, settingsOf(threshold, underbar, false, order)), result);
}

// The log callback receives each line as detectOneClm writes it, trailing blanks included. It gets
// two lines per pair, then the position, intensity and result, then "---". A pair cut short logs
// an empty intensity and ends as "_".
void CardDefTest::detectOneClmLog_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("pairs") << "3852"
        << QStringList{"    detectOneClm", "    read a position and intensity", "    rawPos:3 ", "    rawDen:8",
                       "    rawPos:5 ", "    rawDen:2", "    position: 3   maxDen: 8   detCode: 3", "---"};
    QTest::newRow("one pair") << "94"
        << QStringList{"    detectOneClm", "    read a position and intensity", "    rawPos:9 ", "    rawDen:4",
                       "    position: 9   maxDen: 4   detCode: 9", "---"};
    QTest::newRow("last pair cut") << "3"
        << QStringList{"    detectOneClm", "    read a position and intensity", "    rawPos:3 ", "    rawDen:",
                       "    position: 0   maxDen: 0   detCode: _", "---"};
    QTest::newRow("blank code") << " "
        << QStringList{"    detectOneClm", "     space code in read.", "    position: 0   maxDen: 0   detCode: _",
                       "---"};
}

void CardDefTest::detectOneClmLog()
{
    QFETCH(QString, column);
    QFETCH(QStringList, entries);
    QStringList log;
    // Kind S with underbar on and the order from zero, so a failed column logs "_".
    carddef::detectOneClm(column, u"S", settingsOf(3, true, false, kFromZero),
                          [&log](const QString &entry) { log << entry; });
    QCOMPARE(log, entries);
}

// Each decoded column adds its mark and then its plan entry's text. A column of kind n adds
// nothing, columns past the plan are dropped, and one final separator character is removed. With
// onlyOneMark on, a single column holding more than one mark is written with a leading "#" and
// counted in multiMarks; M columns never are.
void CardDefTest::decodeCard_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("underbar");
    QTest::addColumn<bool>("oneMark");
    QTest::addColumn<bool>("verticalBar");
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("multiMarks");

    // Traced: "3852" gives "3.", and "1927" as M gives "12.". The blank and the faint "41" give
    // "_." each. "0:6;" under S finds rows 0 and 6 and becomes "#06", "9@" gives "9-", and "X9"
    // gives "_._.", whose last "." is removed.
    QTest::newRow("worked card") << kWorkedPlan << kWorkedCard << kFromZero << true << true << false
                                 << "3.12._._.#069-_._" << qint64(1);
    QTest::newRow("worked card, order from one") << kWorkedPlan << kWorkedCard << kFromOne << true << true
                                                 << false << "4.23._._.#170-_._" << qint64(1);
    // Without underbar the failed columns show blanks, and without onlyOneMark the double mark is
    // neither flagged nor counted.
    QTest::newRow("worked card, options off") << kWorkedPlan << kWorkedCard << kFromZero << false << false
                                              << false << "3.12. . .069- ._" << qint64(0);
    // With only five columns delivered, decoding ends with the data, and the line ends in "06"
    // because that entry carries no text.
    QTest::newRow("worked card, five lines") << kWorkedPlan << kWorkedCard.section(u'\r', 0, 4) + u'\r'
                                             << kFromZero << true << true << false << "3.12._._.#06" << qint64(1);
    // A missing final CR loses nothing, since the cursor returns the last piece anyway.
    QTest::newRow("worked card, no final CR") << kWorkedPlan << kWorkedCard.chopped(1) << kFromZero << true
                                              << true << false << "3.12._._.#069-_._" << qint64(1);
    QTest::newRow("worked card, vertical bar") << kWorkedPlan << kWorkedCard << kFromZero << true << true
                                               << true << "3|12|_|_|#069-_|_" << qint64(1);
    // Empty data gives an empty line and a count of 0.
    QTest::newRow("empty card") << kWorkedPlan << "" << kFromZero << true << true << false << "" << qint64(0);
    QTest::newRow("double mark, option on") << "1 Z" << "3948\r" << kFromZero << false << true << false
                                            << "#34" << qint64(1);
    QTest::newRow("double mark, option off") << "1 Z" << "3948\r" << kFromZero << false << false << false
                                             << "34" << qint64(0);
    // A blank S column holds no mark at all, so it is not flagged.
    QTest::newRow("blank single column is no multiple mark") << "1 Z" << " \r" << kFromZero << false << true
                                                              << false << " " << qint64(0);
    QTest::newRow("two multiple marks, one card") << "2" << "3948\r1928\r" << kFromZero << false << true
                                                  << false << "#34#12" << qint64(2);
    // The "#" goes before the marks and the separator after them, so plan "11" gives "#34."
    // followed by "#12".
    QTest::newRow("separator after a multiple mark") << "11" << "3948\r1928\r" << kFromZero << false << true
                                                    << false << "#34.#12" << qint64(2);
    QTest::newRow("bar after a multiple mark") << "11" << "3948\r1928\r" << kFromZero << false << true
                                               << true << "#34|#12" << qint64(2);
    QTest::newRow("multiple-mark columns never counted") << "M" << "1927\r" << kFromZero << false << true
                                                         << false << "12" << qint64(0);
    QTest::newRow("unread and beyond the plan add nothing") << "0 1 Z" << "39\r29\r19\r" << kFromZero << false
                                                            << false << false << "2" << qint64(0);
    QTest::newRow("only one separator removed") << "1+" << "39\r" << kFromZero << false << false << false
                                                << "3._" << qint64(0);
    // CR-LF data decodes like CR data, though the cursor leaves an LF at the front of each later
    // piece.
    QTest::newRow("CR-LF data reads as CR data") << "1 1 Z" << "39\r\n29\r\n" << kFromZero << true << false
                                                 << false << "3.2" << qint64(0);
    QTest::newRow("CR-LF worked card") << kWorkedPlan << QString(kWorkedCard).replace(u'\r', QStringLiteral("\r\n"))
                                       << kFromZero << true << true << false << "3.12._._.#069-_._" << qint64(1);
}

void CardDefTest::decodeCard()
{
    QFETCH(QString, definition);
    QFETCH(QString, data);
    QFETCH(QString, order);
    QFETCH(bool, underbar);
    QFETCH(bool, oneMark);
    QFETCH(bool, verticalBar);
    QFETCH(QString, line);
    QFETCH(qint64, multiMarks);

    // verticalBar is a plan option, so it goes to compileColumnPlan, and the threshold is 3 for
    // every row here.
    const carddef::ColumnPlan plan = carddef::compileColumnPlan(definition, verticalBar);
    const carddef::DecodedCard card = carddef::decodeCardText(data, plan, settingsOf(3, underbar, oneMark, order));
    QCOMPARE(card.line, line);
    QCOMPARE(card.multiMarks, multiMarks);
}

void CardDefTest::decodeCardBeyondThePlan()
{
    // 101 planned columns, 150 delivered: the extra lines are read and dropped.
    const carddef::ColumnPlan plan = carddef::compileColumnPlan(QStringLiteral("X199X199"), false);
    QString data;
    for (int i = 0; i < 150; ++i)
        data += QStringLiteral("19\r");
    // Collects every log line that decoding writes, so the checks below can look at the first, the
    // last and one in between.
    QStringList log;
    const carddef::DecodedCard card = carddef::decodeCardText(
        data, plan, settingsOf(3, false, true, kFromZero), [&log](const QString &e) { log << e; });
    // 101 ones joined with ".": the final separator is removed, and no column past 101 adds
    // anything.
    QCOMPARE(card.line, QStringList(101, QStringLiteral("1")).join(u'.'));
    QCOMPARE(card.multiMarks, qint64(0));
    // The log names the last column index as 149, so all 150 lines are read, not only the 101 that
    // are kept.
    QVERIFY(log.contains(QStringLiteral("column numb is 149")));
    // The log opens with the function's name and closes with the finished line.
    QCOMPARE(log.first(), QStringLiteral("getCertainString"));
    QCOMPARE(log.last(), QStringLiteral(" getCertainString got ") + card.line);
}
