/*
 * Drives readerreplies over a ScriptedLine, whose arrive(bytes, n) makes bytes readable after n
 * yields and whose trace() records the yields as runs written count*length. waitForReply is
 * checked for how many checks it spends and what it leaves unread. collectCardData is checked for
 * the CR-ended fields, the settle wait and the poll budget left over. CardDataReply is checked for
 * its field tracking under every split of its input, and the helpers for how bytes become text and
 * numbers. Each data row fixes all arrivals before the call runs to completion against them.
 */
#include "suites.h"

#include "reader/readercommands.h"
#include "reader/readerreplies.h"
#include "scriptedline.h"

#include <QTest>

using namespace readerreplies;

namespace {
// Arrivals for a scripted line: the bytes, and after how many yields.
using Arrivals = QList<std::pair<QByteArray, int>>;

// Field two is a single blank, because fields are counted by CRs and not by content.
const QByteArray kData = "1@\r \r2931\r0@5@\r";   // four fields
const QByteArray kDataCrLf = "1@\r\n \r\n2931\r\n0@5@\r\n";   // the same, lines ended in CR LF

// Queues every piece before the call under test starts; timing comes only from each piece's yield
// count.
void arriveAll(ScriptedLine &line, const Arrivals &arrivals)
{
    for (const auto &[bytes, afterYields] : arrivals)
        line.arrive(bytes, afterYields);
}
} // namespace

// The replies as bytes and the two waits, poll by poll, over a scripted line.
class TestReaderReplies : public QObject
{
    Q_OBJECT
private slots:
    void waitForReply_data();
    void waitForReply();
    void collectCardData_data();
    void collectCardData();
    void allButLastEnded_data();
    void allButLastEnded();
    void cardDataSplitAnywhere_data();
    void cardDataSplitAnywhere();
    void noFields();
    void bytesAsText();
};

// Registers the list type so that QTest columns can hold it.
Q_DECLARE_METATYPE(Arrivals)

void TestReaderReplies::waitForReply_data()
{
    QTest::addColumn<int>("minBytes");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<Arrivals>("arrivals");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("trace");
    QTest::newRow("status waiting at once") << 1 << 500 << Arrivals{{"0", 0}} << true << QByteArray("0") << "1*1";
    QTest::newRow("status at the second check") << 1 << 500 << Arrivals{{"0", 1}} << true << QByteArray("0") << "2*1";
    // Each check follows a 1-length yield, and there are cycles + 1 checks. A reply arriving after
    // k yields is seen at yield k + 1, so 500 is the last one caught when cycles is 500.
    QTest::newRow("status at the last check") << 1 << 500 << Arrivals{{"B", 500}} << true << QByteArray("B") << "501*1";
    // One yield later is missed: all 501 checks are spent and the byte is left waiting.
    QTest::newRow("status a poll too late") << 1 << 500 << Arrivals{{"B", 501}} << false << QByteArray() << "501*1";
    QTest::newRow("no status") << 1 << 500 << Arrivals{} << false << QByteArray() << "501*1";
    QTest::newRow("no answer to the cancel") << 1 << 1000 << Arrivals{} << false << QByteArray() << "1001*1";
    // With minBytes 3 the reply waits for three bytes: 00 is there at once, and 4 comes after
    // three yields and is taken at the fourth check.
    QTest::newRow("count in two pieces") << 3 << 1000 << Arrivals{{"00", 0}, {"4", 3}} << true << QByteArray("004") << "4*1";
    // Everything waiting is returned, not just minBytes.
    QTest::newRow("count and more in one take") << 3 << 1000 << Arrivals{{"0045", 0}} << true << QByteArray("0045") << "1*1";
    // Two of three bytes is no reply, and both bytes stay unread.
    QTest::newRow("count two bytes short") << 3 << 1000 << Arrivals{{"00", 0}} << false << QByteArray() << "1001*1";
}

void TestReaderReplies::waitForReply()
{
    QFETCH(int, minBytes);
    QFETCH(int, cycles);
    QFETCH(Arrivals, arrivals);
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(QString, trace);
    ScriptedLine line;
    arriveAll(line, arrivals);

    const std::optional<QByteArray> got = readerreplies::waitForReply(line, minBytes, cycles);

    QCOMPARE(got.has_value(), answered);
    QCOMPARE(got.value_or(QByteArray()), reply);
    QCOMPARE(line.trace(), trace);
    // What did not make a reply stays for whoever takes next.
    if (!answered)
        QCOMPARE(line.bytesWaiting(), qint64(arrivals.isEmpty() ? 0 : arrivals.first().first.size()));
}

void TestReaderReplies::collectCardData_data()
{
    QTest::addColumn<qint64>("fields");
    QTest::addColumn<Arrivals>("arrivals");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("remaining");
    const QByteArray allButLast = "1@\r \r2931\r";
    // The remaining column shows a budget of 101 data polls, shared by the polls before and after
    // a settle. One poll here leaves 100, and a time-out leaves -1.
    QTest::newRow("whole at the first poll") << qint64(4) << Arrivals{{kData, 1}} << kData << "1*10 1*100" << 100;
    // All but the last field end at poll 3 and the last arrives during the settle, so no more
    // polls are spent: 101 - 3 = 98.
    QTest::newRow("last field in the settle")
            << qint64(4) << Arrivals{{allButLast, 3}, {"0@5@\r", 4}} << kData << "3*10 1*100" << 98;
    // Once the last field has begun, the settle alone is enough, and the missing final CR is added
    // to the text.
    QTest::newRow("last field begun, no CR")
            << qint64(4) << Arrivals{{allButLast + "0", 1}, {"@5@", 2}} << kData << "1*10 1*100" << 100;
    // The last field arrives after the settle, so polling resumes for 4 more polls and a second
    // settle: 101 - 1 - 4 = 96.
    QTest::newRow("last field after the settle")
            << qint64(4) << Arrivals{{allButLast, 1}, {"0@5@\r", 6}} << kData << "1*10 1*100 4*10 1*100" << 96;
    // Arriving after 102 yields, it is caught by the final poll of the budget, leaving 0.
    QTest::newRow("last field at the last poll")
            << qint64(4) << Arrivals{{allButLast, 1}, {"0@5@\r", 102}} << kData << "1*10 1*100 100*10 1*100" << 0;
    // Never arriving gives an empty text, which the test pairs with timedOut, and remaining -1.
    QTest::newRow("last field never") << qint64(4) << Arrivals{{allButLast, 1}} << QByteArray()
                                      << "1*10 1*100 100*10" << -1;
    // Until all but the last field have ended there is no settle: 101 polls, then time-out.
    QTest::newRow("stops halfway") << qint64(4) << Arrivals{{"1@\r \r", 1}} << QByteArray() << "101*10" << -1;
    QTest::newRow("nothing") << qint64(4) << Arrivals{} << QByteArray() << "101*10" << -1;
    // With one field, its first byte begins the last field; its CR is added.
    QTest::newRow("one field: the first byte") << qint64(1) << Arrivals{{"7", 2}} << QByteArray("7\r") << "2*10 1*100" << 99;
    // A count of 0 behaves like one field: the first byte is taken and ended with a CR.
    QTest::newRow("no digits in the count") << qint64(0) << Arrivals{{"x", 1}} << QByteArray("x\r") << "1*10 1*100" << 100;
    // Lines beyond the count are kept in the text.
    QTest::newRow("more lines than fields") << qint64(2) << Arrivals{{kData, 1}} << kData << "1*10 1*100" << 100;
    // An LF begins no field: a CR LF reader that pauses before its last line
    // is waited for, and its final CR LF gets no CR after it.
    const QByteArray allButLastCrLf = "1@\r\n \r\n2931\r\n";
    QTest::newRow("CR LF, whole") << qint64(4) << Arrivals{{kDataCrLf, 1}} << kDataCrLf << "1*10 1*100" << 100;
    QTest::newRow("CR LF, last line after the settle")
            << qint64(4) << Arrivals{{allButLastCrLf, 1}, {"0@5@\r\n", 6}} << kDataCrLf << "1*10 1*100 4*10 1*100" << 96;
    QTest::newRow("CR LF, LF of the last line late")
            << qint64(4) << Arrivals{{"1@\r\n \r\n2931\r", 1}, {"\n", 2}, {"0@5@\r\n", 6}} << kDataCrLf
            << "1*10 1*100 4*10 1*100" << 96;
    QTest::newRow("CR LF, last line never")
            << qint64(4) << Arrivals{{allButLastCrLf, 1}} << QByteArray() << "1*10 1*100 100*10" << -1;
    QTest::newRow("CR LF, last line unended")
            << qint64(4) << Arrivals{{allButLastCrLf + "0@5@", 1}} << allButLastCrLf + "0@5@\r" << "1*10 1*100" << 100;
    // The lone LF brings a settle but does not begin the field, so polling resumes and 7 comes at
    // the next poll: 101 - 2 = 99.
    QTest::newRow("one field: an LF is no start") << qint64(1) << Arrivals{{"\n", 1}, {"7\r\n", 3}}
            << QByteArray("\n7\r\n") << "1*10 1*100 1*10 1*100" << 99;
}

void TestReaderReplies::collectCardData()
{
    QFETCH(qint64, fields);
    QFETCH(Arrivals, arrivals);
    QFETCH(QByteArray, text);
    QFETCH(QString, trace);
    QFETCH(int, remaining);
    ScriptedLine line;
    arriveAll(line, arrivals);

    // The poll budget behind the remaining column follows from dataTimeoutMs.
    const CardDataResult result = readerreplies::collectCardData(line, fields, readercommands::dataTimeoutMs);

    QCOMPARE(result.text, text);
    // An empty text and a time-out go together in every row.
    QCOMPARE(result.timedOut, text.isEmpty());
    QCOMPARE(line.trace(), trace);
    QCOMPARE(result.remainingPolls, remaining);
}

void TestReaderReplies::allButLastEnded_data()
{
    QTest::addColumn<int>("crs");
    QTest::addColumn<qint64>("fields");
    QTest::addColumn<bool>("ended");
    // fields - 1 CRs end all but the last field, so 5 fields need 4.
    QTest::newRow("5 fields need 4 CRs") << 4 << qint64(5) << true;
    QTest::newRow("3 CRs are short of 5") << 3 << qint64(5) << false;
    QTest::newRow("1 field at once") << 0 << qint64(1) << true;
    // A count of one or less counts as ended with no CR at all, down to the lowest qint64.
    QTest::newRow("0 fields at once") << 0 << qint64(0) << true;
    QTest::newRow("negative") << 0 << qint64(-4) << true;
    QTest::newRow("lowest") << 0 << std::numeric_limits<qint64>::min() << true;
    // A count that no input here can reach stays unended.
    QTest::newRow("huge count") << 1000 << std::numeric_limits<qint64>::max() << false;
}

void TestReaderReplies::allButLastEnded()
{
    QFETCH(int, crs);
    QFETCH(qint64, fields);
    QFETCH(bool, ended);
    CardDataReply reply(fields);
    reply.append(QByteArray(crs, '\r'));
    QCOMPARE(reply.allButLastEnded(), ended);
}

void TestReaderReplies::cardDataSplitAnywhere_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("allButLastEnd");   // just after the CR that ends field 3
    QTest::addColumn<qsizetype>("lastStart");       // the first byte of field 4
    // For CR data both marks fall on one index: the byte after field 3's CR is field 4's first.
    QTest::newRow("CR") << kData << kData << kData.indexOf("0@") << kData.indexOf("0@");
    // With CR LF, all but the last end at the CR, one byte before the LF; the LF itself does not
    // begin field 4.
    QTest::newRow("CR LF") << kDataCrLf << kDataCrLf << kDataCrLf.indexOf("0@") - 1 << kDataCrLf.indexOf("0@");
    const QByteArray unended = kDataCrLf.chopped(2);
    // Unended CR LF data gets a CR appended to its text.
    QTest::newRow("CR LF, last line unended") << unended << unended + '\r' << unended.indexOf("0@") - 1
                                              << unended.indexOf("0@");
}

void TestReaderReplies::cardDataSplitAnywhere()
{
    // However the pieces fall, the reply knows when all but the last field
    // have ended and when the last one has begun.
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, allButLastEnd);
    QFETCH(qsizetype, lastStart);
    // Tries every pair of cut points, including empty pieces at either end.
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        for (qsizetype second = cut; second <= data.size(); ++second) {
            CardDataReply reply(4);
            reply.append(data.left(cut));
            reply.append(data.mid(cut, second - cut));
            // Both states are checked after the second piece, so they must depend only on the
            // bytes in so far, whether those came in one append or across two.
            QCOMPARE(reply.allButLastEnded(), second >= allButLastEnd);
            QCOMPARE(reply.lastBegun(), second > lastStart);
            reply.append(data.mid(second));
            QCOMPARE(reply.text(), text);
        }
    }
}

void TestReaderReplies::noFields()
{
    // A negative field count leaves nothing to wait for before the last field.
    CardDataReply none(-5);
    QVERIFY(none.allButLastEnded());
    QVERIFY(!none.lastBegun());
    none.append("\n");
    QVERIFY(!none.lastBegun());
    none.append("\r");
    // A CR begins the last field where an LF does not.
    QVERIFY(none.lastBegun());
    // No CR is added, since the text already ends in one.
    QCOMPARE(none.text(), QByteArray("\n\r"));
}

void TestReaderReplies::bytesAsText()
{
    // Each byte maps to the code point of the same value.
    QCOMPARE(replyText("0\xb1\x06"), QString(QStringLiteral("0") + QChar(0xB1) + QChar(0x06)));
    QCOMPARE(fieldCount(QStringLiteral("048\r")), 48);
    // Only leading digits count, so a non-digit first gives 0.
    QCOMPARE(fieldCount(QStringLiteral("\x06" "004")), 0);
    // Counts beyond int's range saturate to its limits.
    QCOMPARE(fieldCount(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
    QCOMPARE(fieldCount(QStringLiteral("-99999999999")), std::numeric_limits<int>::min());
    // Printable ASCII is kept. 0x7F, 0xFF and the control bytes here are shown as two uppercase
    // hex digits in angle brackets.
    QCOMPARE(visibleBytes("00\r\x18~\x7f\xff"), QStringLiteral("00<0D><18>~<7F><FF>"));
    // Ready once the bytes in reach the needed count.
    QVERIFY(shortReplyReady(3, 3));
    QVERIFY(!shortReplyReady(2, 3));
}

// Returns QTest's exit code, which is 0 only when every slot passed.
int runReaderRepliesTests(int argc, char **argv)
{
    TestReaderReplies tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_readerreplies.moc"
