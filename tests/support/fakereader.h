#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// How one reply of the fake reader reaches the line.
struct FakeReplyShape
{
    int delayMs = 0;           // pause between the command and the first byte
    QList<int> splitAt;        // byte offsets at which the reply is cut into pieces
    int gapMs = 5;             // pause between two pieces
    bool silent = false;       // the command gets no reply at all
    QByteArray trailing;       // bytes sent after the reply: late bytes, garbage
    int trailingDelayMs = 0;   // pause between the reply's last piece and them
    int hangUpAtByte = -1;     // >= 0: the line goes dead shortly after this many bytes
};

// One card in the fake reader's hopper.
struct FakeCard
{
    QByteArray status = "0";   // the reply to the send-card command
    QByteArray count;          // the reply to the count command; empty: three
                               // digits of the number of lines in `data`
    QByteArray data;           // the card data text, lines ending in CR
    FakeReplyShape statusShape;
    FakeReplyShape countShape;
    FakeReplyShape dataShape;
};

// A card reader on a pseudo-terminal. A worker thread serves the master end:
// it records every byte it receives, splits them into commands at CR and
// answers the cancel, send-card, count and data commands from a script. The
// program under test opens the slave end with a real QSerialPort.
class FakeReader
{
public:
    enum class Command { Cancel, Init1, Init2, Init3, DL, DD, SendCard, Count, Data, Other };

    FakeReader();
    ~FakeReader();
    FakeReader(const FakeReader &) = delete;
    FakeReader &operator=(const FakeReader &) = delete;

    bool isValid() const { return m_valid; }
    QString portPath() const { return m_slavePath; }
    // Makes the platform's port list hold this reader alone.
    void useAsOnlyPort(const QString &displayName = QStringLiteral("fakeReader"));

    // The reply to the cancel command (default: one byte "0").
    void setCancelReply(const QByteArray &reply, const FakeReplyShape &shape = {});
    // The cards fed one per send-card command; after the last one the hopper
    // is empty and the status is `statusAfterDeck` (default "B").
    void setDeck(const QList<FakeCard> &cards);
    void setStatusAfterDeck(const QByteArray &status);
    // Bytes sent at once, unasked.
    void send(const QByteArray &bytes);
    // Bytes that have reached the program's end of the line and wait there
    // unread. Sending only queues them for the worker, which a loaded machine
    // may not run for a while.
    int waitingAtPort() const;
    // The line goes dead: the master end is closed.
    void hangUp();

    // Everything received so far, and the commands in it (without their CR).
    QByteArray received() const;
    QList<QByteArray> commands() const;
    QList<QByteArray> commands(Command kind) const;
    int commandCount(Command kind) const;
    // Send-card commands answered from the deck so far.
    int cardsFed() const { return m_cardsFed.load(); }
    void clearRecord();

    static Command classify(const QByteArray &command);
    // A card data text: every line followed by CR.
    static QByteArray cardData(const QStringList &lines);
    // A card with status "0" and the given data.
    static FakeCard card(const QByteArray &data);

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing
    {
        Clock::time_point due;
        QByteArray bytes;
        bool hangUpAfter = false;
    };

    void run();
    void handleCommand(const QByteArray &command);  // with m_mutex held
    void schedule(const QByteArray &reply, const FakeReplyShape &shape);  // with m_mutex held
    void enqueue(Outgoing item);  // with m_mutex held
    void wake();
    void closeLine();

    bool m_valid = false;
    int m_master = -1;
    int m_slaveKeep = -1;   // keeps the pty alive between the program's opens
    int m_wake[2] = {-1, -1};
    QString m_slavePath;

    mutable std::mutex m_mutex;
    QByteArray m_received;
    QByteArray m_pending;   // bytes of a command whose CR has not come yet
    QList<QByteArray> m_commands;
    QByteArray m_cancelReply = "0";
    FakeReplyShape m_cancelShape;
    QList<FakeCard> m_deck;
    QByteArray m_statusAfterDeck = "B";
    int m_current = -1;     // the card last fed, -1 before the first
    std::vector<Outgoing> m_queue;
    std::atomic<int> m_cardsFed{0};
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
