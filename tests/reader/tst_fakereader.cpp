#include "suites.h"

#include "support/fakereader.h"

#include <QSerialPort>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The fake reader is the ground the read loop's tests stand on; these check
// that it answers and records as its script says.
class TestFakeReader : public QObject
{
    Q_OBJECT
private slots:
    void answersTheProtocol();
    void splitsDelaysAndTrailingBytes();
    void silentAndEmptyHopper();
    void hangUpEndsTheLine();
    void unreadReplyBlocksNothing();

private:
    static bool openPort(QSerialPort &port, const FakeReader &reader);
    static QByteArray readFor(QSerialPort &port, int ms);
    static QByteArray readUntil(QSerialPort &port, qsizetype bytes, int timeoutMs = 2000);
};

bool TestFakeReader::openPort(QSerialPort &port, const FakeReader &reader)
{
    port.setPortName(reader.portPath());
    port.setBaudRate(QSerialPort::Baud38400);
    port.setDataBits(QSerialPort::Data7);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::TwoStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

QByteArray TestFakeReader::readFor(QSerialPort &port, int ms)
{
    QTest::qWait(ms);
    return port.readAll();
}

QByteArray TestFakeReader::readUntil(QSerialPort &port, qsizetype bytes, int timeoutMs)
{
    QByteArray got;
    (void)QTest::qWaitFor([&] {
        got += port.readAll();
        return got.size() >= bytes;
    }, timeoutMs);
    return got;
}

void TestFakeReader::answersTheProtocol()
{
    FakeReader reader;
    QVERIFY(reader.isValid());
    const QByteArray data = FakeReader::cardData({"1@", " ", "2931"});
    reader.setDeck({FakeReader::card(data)});

    QSerialPort port;
    QVERIFY2(openPort(port, reader), qPrintable(port.errorString()));
    port.write("\x18\x0d");
    QCOMPARE(readUntil(port, 1), QByteArray("0"));
    port.write("\x13" "12\x0d" "\x10" "DL03\x0d" "?\x0d");
    QCOMPARE(readUntil(port, 1), QByteArray("0"));
    port.write("\x05T\x0d");
    QCOMPARE(readUntil(port, 3), QByteArray("003"));
    port.write("\x10" "ED001003\x0d");
    QCOMPARE(readUntil(port, data.size()), data);
    port.write("?\x0d");
    QCOMPARE(readUntil(port, 1), QByteArray("B"));

    QTRY_COMPARE(reader.commands().size(), 7);
    QCOMPARE(reader.commands(FakeReader::Command::DL), QList<QByteArray>{"\x10" "DL03"});
    QCOMPARE(reader.commandCount(FakeReader::Command::SendCard), 2);
    QCOMPARE(reader.received().left(4), QByteArray("\x18\x0d\x13" "1"));
    QCOMPARE(reader.cardsFed(), 1);
}

void TestFakeReader::splitsDelaysAndTrailingBytes()
{
    FakeReader reader;
    FakeCard card = FakeReader::card(FakeReader::cardData({"11", "22", "33"}));
    card.dataShape.splitAt = {2, 4};
    card.dataShape.gapMs = 150;
    card.countShape.delayMs = 150;
    card.countShape.trailing = "Z";
    card.countShape.trailingDelayMs = 150;
    reader.setDeck({card});

    QSerialPort port;
    QVERIFY(openPort(port, reader));
    port.write("?\x0d");
    QCOMPARE(readUntil(port, 1), QByteArray("0"));
    port.write("\x05T\x0d");
    QCOMPARE(readFor(port, 50), QByteArray());          // still delayed
    QCOMPARE(readUntil(port, 3), QByteArray("003"));
    QCOMPARE(readUntil(port, 1), QByteArray("Z"));      // the late byte on its own
    port.write("\x10" "ED001003\x0d");
    QCOMPARE(readUntil(port, 2), QByteArray("11"));     // first piece only
    QCOMPARE(readFor(port, 40), QByteArray());
    QCOMPARE(readUntil(port, 7), QByteArray("\x0d" "22\x0d" "33\x0d"));
}

void TestFakeReader::silentAndEmptyHopper()
{
    FakeReader reader;
    FakeReplyShape silent;
    silent.silent = true;
    reader.setCancelReply("0", silent);
    reader.setStatusAfterDeck("D");
    QSerialPort port;
    QVERIFY(openPort(port, reader));
    port.write("\x18\x0d");
    QCOMPARE(readFor(port, 100), QByteArray());
    port.write("?\x0d");
    QCOMPARE(readUntil(port, 1), QByteArray("D"));
    port.write("\x05T\x0d");      // no card fed: no count
    QCOMPARE(readFor(port, 100), QByteArray());
}

void TestFakeReader::hangUpEndsTheLine()
{
    FakeReader reader;
    FakeCard card = FakeReader::card(FakeReader::cardData({"11", "22", "33"}));
    card.dataShape.hangUpAtByte = 4;
    reader.setDeck({card});
    QSerialPort port;
    QVERIFY(openPort(port, reader));
    port.write("?\x0d" "\x05T\x0d" "\x10" "ED001003\x0d");
    QCOMPARE(readUntil(port, 8), QByteArray("0003" "11\x0d" "2"));
    // The dead line shows as a read error; a port left open keeps raising it.
    bool failed = false;
    connect(&port, &QSerialPort::errorOccurred, &port, [&](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
            failed = true;
            port.close();
        }
    });
    QTRY_VERIFY(failed);
}

namespace {
// Runs `action` on a thread of its own and tells whether it ended within
// `ms`. One that hangs is left behind rather than hanging the tests.
bool endsWithin(int ms, std::function<void()> action)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread([action = std::move(action), ended] {
        action();
        *ended = true;
    }).detach();
    return QTest::qWaitFor([&ended] { return ended->load(); }, ms);
}
} // namespace

void TestFakeReader::unreadReplyBlocksNothing()
{
    // A reply far larger than the line holds, and nobody reading it: the
    // record stays readable while the worker waits to write, and stopping
    // the reader ends its thread.
    // Deleted only by the last step: should an earlier one hang, the reader
    // is left behind with it.
    auto *reader = new FakeReader;
    QVERIFY(reader->isValid());
    reader->send(QByteArray(1 << 20, 'x'));
    QTest::qWait(100);
    QVERIFY(endsWithin(5000, [reader] { reader->clearRecord(); }));
    QVERIFY(endsWithin(5000, [reader] { (void)reader->received(); }));
    QVERIFY(endsWithin(5000, [reader] { delete reader; }));
}

int runFakeReaderTests(int argc, char **argv)
{
    TestFakeReader tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_fakereader.moc"
