/*
 * Checks the byte strings that readercommands builds for the reader and the texts it gives the
 * window. Fixed commands are compared whole, while the DL and DD commands are table-driven: each
 * expected string is a prefix, two digits and a trailing CR. Status codes are looked up by exact
 * text. runReaderCommandsTests runs the suite through QTest::qExec so that a shared runner can
 * call it.
 */
#include "suites.h"

#include "reader/readercommands.h"

#include <QTest>

using namespace readercommands;

class TestReaderCommands : public QObject
{
    Q_OBJECT
private slots:
    void fixedCommands();
    void dlCommand_data();
    void dlCommand();
    void ddCommand_data();
    void ddCommand();
    void edCommandEchoesCount();
    void statusMessage_data();
    void statusMessage();
    void captionsAndTexts();
};

void TestReaderCommands::fixedCommands()
{
    QCOMPARE(cancelCommand(), QByteArray("\x18\x0d"));
    QCOMPARE(init1Command(), QByteArray("\x13" "12\x0d"));
    QCOMPARE(init2Command(), QByteArray("\x10" "T\x0d"));
    QCOMPARE(init3Command(), QByteArray("\x02" "2\x0d"));
    QCOMPARE(sendCardCommand(), QByteArray("?\x0d"));
    QCOMPARE(countCommand(), QByteArray("\x05" "T\x0d"));
}

void TestReaderCommands::dlCommand_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("3") << "3" << QByteArray("03");
    QTest::newRow("1") << "1" << QByteArray("01");
    QTest::newRow("16") << "16" << QByteArray("16");
    // Text with no leading integer, and empty text, both give 00.
    QTest::newRow("no number") << "abc" << QByteArray("00");
    QTest::newRow("empty") << "" << QByteArray("00");
    // Only the integer part counts, so 7.9 reads as 7.
    QTest::newRow("fraction truncated") << "7.9" << QByteArray("07");
    // Only the last two digits are sent. 250 gives 50, and a negative value gives its remainder
    // modulo 100 as a non-negative number, so -90 gives 10 and -101 gives 99.
    QTest::newRow("three digits") << "250" << QByteArray("50");
    QTest::newRow("-90 as the rule gives") << "-90" << QByteArray("10");
    QTest::newRow("-95 keeps two digits") << "-95" << QByteArray("05");
    QTest::newRow("-100") << "-100" << QByteArray("00");
    QTest::newRow("-101") << "-101" << QByteArray("99");
    // Text out of range first saturates to the 64-bit limits: 9223372036854775807 ends in 07, and
    // -9223372036854775808 taken modulo 100 is 92.
    QTest::newRow("saturated") << "99999999999999999999999" << QByteArray("07");
    QTest::newRow("lowest") << "-99999999999999999999999" << QByteArray("92");
}

void TestReaderCommands::dlCommand()
{
    QFETCH(QString, threshold);
    QFETCH(QByteArray, digits);
    // Every DL command is the same prefix, then the two digits, then CR.
    QCOMPARE(readercommands::dlCommand(threshold), QByteArray("\x10" "DL") + digits + "\x0d");
}

void TestReaderCommands::ddCommand_data()
{
    QTest::addColumn<bool>("onlyOneMark");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("bytes");
    // With only one mark the value is ignored and 01 is sent.
    QTest::newRow("only one mark") << true << qint64(5) << QByteArray("\x13" "DD01\x0d");
    QTest::newRow("value 5") << false << qint64(5) << QByteArray("\x13" "DD05\x0d");
    QTest::newRow("value 0") << false << qint64(0) << QByteArray("\x13" "DD00\x0d");
    QTest::newRow("value 16") << false << qint64(16) << QByteArray("\x13" "DD16\x0d");
    // Values follow the same two-digit rule as DL: -3 gives 97 and 123 gives 23.
    QTest::newRow("value -3") << false << qint64(-3) << QByteArray("\x13" "DD97\x0d");
    QTest::newRow("value 123") << false << qint64(123) << QByteArray("\x13" "DD23\x0d");
}

void TestReaderCommands::ddCommand()
{
    QFETCH(bool, onlyOneMark);
    QFETCH(qint64, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(readercommands::ddCommand(onlyOneMark, value), bytes);
}

void TestReaderCommands::edCommandEchoesCount()
{
    // The count text is placed after ED001 exactly as given, with no parsing or padding.
    QCOMPARE(edCommand("048"), QByteArray("\x10" "ED001048\x0d"));
    // Whatever followed the digits goes back to the reader unchanged.
    QCOMPARE(edCommand("04x\x0d"), QByteArray("\x10" "ED00104x\x0d\x0d"));
}

void TestReaderCommands::statusMessage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    const QString hardware = QStringLiteral("Hardware error . Reboot the device.");
    // An empty code and the code 0 both map to no message.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("1") << "1" << "Internal jam error";
    QTest::newRow("2") << "2" << "Cards remain inside";
    QTest::newRow("3") << "3" << "Card feed error";
    QTest::newRow("4") << "4" << "Not used";
    QTest::newRow("5") << "5" << "Not used";
    QTest::newRow("6") << "6" << "Double feeding has occurred";
    QTest::newRow("@") << "@" << "Timing mark error";
    QTest::newRow("A") << "A" << "Not used";
    QTest::newRow("B") << "B" << "Card empty";
    QTest::newRow("C") << "C" << "Not used";
    QTest::newRow("D") << "D" << "Cover open";
    QTest::newRow("P") << "P" << "Invalid command or parameter has been input";
    QTest::newRow("Q") << "Q" << "Communication error";
    // Six lowercase codes share the one hardware text.
    for (const char *code : {"p", "q", "s", "t", "u", "v"})
        QTest::newRow(code) << code << hardware;
    // Lookup is exact and case-sensitive. Any other text, including a known code with bytes after
    // it, comes back unchanged.
    QTest::newRow("lower b is no row") << "b" << "b";
    QTest::newRow("r is no row") << "r" << "r";
    QTest::newRow("X unknown") << "X" << "X";
    QTest::newRow("0 and more") << "0\x0d" << "0\x0d";
    QTest::newRow("B with blank") << "B " << "B ";
    QTest::newRow("no reply") << "No reply after 'Send Card" << "No reply after 'Send Card";
}

void TestReaderCommands::statusMessage()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QCOMPARE(readercommands::statusMessage(code), message);
}

void TestReaderCommands::captionsAndTexts()
{
    QCOMPARE(runCaption(), QString(QChar(0x505C)) + QChar(0x3000) + QChar(0x6B62));
    QCOMPARE(idleCaption(), QStringLiteral("読取実行"));
    // The lost-card line puts the count in brackets at its end.
    QCOMPARE(lostCardsLine(3), QStringLiteral("Time out in 1st reading card (3)"));
}

// Returns QTest's exit code, which is 0 only when every slot passed.
int runReaderCommandsTests(int argc, char **argv)
{
    TestReaderCommands tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_readercommands.moc"
