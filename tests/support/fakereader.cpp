/*
 * Plays a card reader on a pseudo-terminal: the program opens the slave path as its serial port,
 * while a worker thread owns the master. The worker splits what it reads at CR, records each
 * command, and answers through a queue ordered by due time, with per-card status, count and data,
 * a cancel reply, or a hang-up. The test thread's setters and record queries share the deck, queue
 * and records with the worker under one mutex. send, hangUp and the destructor write to a
 * self-pipe, so the worker sees new items or a stop without waiting out its poll timeout.
 */
#include "support/fakereader.h"

#include "platform/serialportlist.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Ends every command the program sends and every line of card data sent back.
constexpr char CR = 0x0D;
// Upper bound on one poll, so queued items are never checked later than this.
constexpr int idlePollMs = 50;
// Time between the last piece of a reply and closing the line.
constexpr int hangUpGraceMs = 30;

void makeRaw(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return;
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
}

} // namespace

FakeReader::FakeReader()
{
    // Non-blocking, so neither writes nor reads on the master ever stall the worker. On any
    // failure the constructor returns early without setting m_valid or starting the worker.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return;
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
        || ::ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Without a slave open the master reports a hang-up on every poll; and the
    // slave's settings must be raw before the first byte, or it echoes.
    m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Both pipe ends are non-blocking, so the worker's drain loop stops once the pipe is empty and
    // wake() never blocks.
    if (m_slaveKeep < 0 || ::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        closeLine();
        return;
    }
    makeRaw(m_slaveKeep);
    makeRaw(m_master);
    m_valid = true;
    // Started last, once every descriptor it uses is open and set up.
    m_worker = std::thread([this] { run(); });
}

FakeReader::~FakeReader()
{
    // The flag is set before the wake-up so the worker, once poll returns, sees the stop; joining
    // before closing keeps it from touching closed descriptors.
    m_stop = true;
    wake();
    if (m_worker.joinable())
        m_worker.join();
    closeLine();
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Removes the port provider that useAsOnlyPort may have installed.
    platform::SerialPortList::setProvider({});
}

void FakeReader::useAsOnlyPort(const QString &displayName)
{
    const platform::SerialPortEntry entry{displayName, m_slavePath};
    platform::SerialPortList::setProvider([entry] { return QList<platform::SerialPortEntry>{entry}; });
}

void FakeReader::setCancelReply(const QByteArray &reply, const FakeReplyShape &shape)
{
    std::lock_guard lock(m_mutex);
    m_cancelReply = reply;
    m_cancelShape = shape;
}

void FakeReader::setDeck(const QList<FakeCard> &cards)
{
    std::lock_guard lock(m_mutex);
    m_deck = cards;
    // With -1, the first SendCard moves to card 0; until then Count and Data get no answer.
    m_current = -1;
    m_cardsFed = 0;
}

void FakeReader::setStatusAfterDeck(const QByteArray &status)
{
    std::lock_guard lock(m_mutex);
    m_statusAfterDeck = status;
}

void FakeReader::send(const QByteArray &bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // Due at once; the wake-up makes the worker pick it up without waiting out its timeout.
        enqueue({Clock::now(), bytes, false});
    }
    wake();
}

int FakeReader::waitingAtPort() const
{
    std::lock_guard lock(m_mutex);
    int waiting = 0;
    // FIONREAD on the slave counts bytes already written toward the program and not yet read by
    // it.
    if (m_slaveKeep < 0 || ::ioctl(m_slaveKeep, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

void FakeReader::hangUp()
{
    {
        std::lock_guard lock(m_mutex);
        // A hang-up with no bytes, placed after everything already due, so earlier sends go out
        // first.
        enqueue({Clock::now(), {}, true});
    }
    wake();
}

QByteArray FakeReader::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

QList<QByteArray> FakeReader::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QList<QByteArray> FakeReader::commands(Command kind) const
{
    QList<QByteArray> matching;
    for (const QByteArray &command : commands()) {
        if (classify(command) == kind)
            matching.append(command);
    }
    return matching;
}

int FakeReader::commandCount(Command kind) const
{
    return int(commands(kind).size());
}

void FakeReader::clearRecord()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
    m_commands.clear();
}

FakeReader::Command FakeReader::classify(const QByteArray &command)
{
    if (command == "\x18")
        return Command::Cancel;
    // The literal is split in two because a hex escape would otherwise swallow the hex digits
    // after it.
    if (command == "\x13" "12")
        return Command::Init1;
    if (command == "\x10" "T")
        return Command::Init2;
    if (command == "\x02" "2")
        return Command::Init3;
    if (command.startsWith("\x10" "DL"))
        return Command::DL;
    if (command.startsWith("\x13" "DD"))
        return Command::DD;
    if (command == "?")
        return Command::SendCard;
    if (command == "\x05" "T")
        return Command::Count;
    if (command.startsWith("\x10" "ED"))
        return Command::Data;
    return Command::Other;
}

QByteArray FakeReader::cardData(const QStringList &lines)
{
    QByteArray data;
    // One Latin-1 line per card row, each ended by CR.
    for (const QString &line : lines)
        data += line.toLatin1() + CR;
    return data;
}

FakeCard FakeReader::card(const QByteArray &data)
{
    FakeCard card;
    card.data = data;
    return card;
}

void FakeReader::run()
{
    QByteArray chunk(4096, '\0');
    // Bytes that are due but that the line has not taken yet. They are
    // written without the lock held and without blocking, so that a program
    // that stops reading neither stalls the test thread's calls nor keeps
    // the worker from seeing a stop.
    QByteArray out;
    // While set, nothing more is dequeued until `out` has drained and the line has been closed.
    bool hangUpAfterOut = false;
    while (!m_stop) {
        int timeout = idlePollMs;
        int master = -1;
        {
            std::lock_guard lock(m_mutex);
            master = m_master;
            // Takes every item already due; if the line has already been closed, items are dropped
            // instead.
            while (!hangUpAfterOut && !m_queue.empty() && m_queue.front().due <= Clock::now()) {
                Outgoing item = std::move(m_queue.front());
                m_queue.erase(m_queue.begin());
                if (master < 0)
                    continue;
                out += item.bytes;
                hangUpAfterOut = item.hangUpAfter;
            }
            if (!m_queue.empty() && !hangUpAfterOut) {
                // Waits only until the next item is due, rounded up and clamped to 0..50 ms: due
                // in 12.3 ms gives 13, due in 200 ms gives 50.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_queue.front().due - Clock::now());
                timeout = int(std::clamp<qint64>(wait.count(), 0, idlePollMs));
            }
        }
        if (master >= 0 && !out.isEmpty()) {
            // The write may be partial; what is left stays in `out` for the next pass.
            const ssize_t n = ::write(master, out.constData(), size_t(out.size()));
            if (n > 0)
                out.remove(0, n);
        }
        // The hang-up goes through only after every byte before it is out: both ends are closed
        // and the rest of the queue is dropped. From then on only the wake pipe is polled.
        if (master >= 0 && hangUpAfterOut && out.isEmpty()) {
            std::lock_guard lock(m_mutex);
            closeLine();
            m_queue.clear();
            hangUpAfterOut = false;
            continue;
        }
        const short events = short(POLLIN | (out.isEmpty() ? 0 : POLLOUT));
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {master, events, 0}};
        ::poll(fds, master >= 0 ? 2 : 1, timeout);
        // Drains every wake-up byte, so the next poll blocks again.
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(m_wake[0], sink, sizeof sink) > 0) {
            }
        }
        // Hang-up and error also lead to a read, so a read failure can be told apart from incoming
        // data.
        if (master >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(master, chunk.data(), size_t(chunk.size()));
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_received.append(chunk.constData(), n);
                m_pending.append(chunk.constData(), n);
                qsizetype end;
                // A command is the bytes before each CR, without the CR; a partial command waits
                // in m_pending for the next read.
                while ((end = m_pending.indexOf(CR)) >= 0) {
                    const QByteArray command = m_pending.left(end);
                    m_pending.remove(0, end + 1);
                    m_commands.append(command);
                    // Called with the lock held, which schedule() and enqueue() rely on.
                    handleCommand(command);
                }
            } else if (!(fds[1].revents & POLLIN)) {
                // Nobody on the other end for a moment; don't spin.
                ::usleep(1000);
            }
        }
    }
}

void FakeReader::handleCommand(const QByteArray &command)
{
    switch (classify(command)) {
    case Command::Cancel:
        schedule(m_cancelReply, m_cancelShape);
        break;
    case Command::SendCard:
        // Each SendCard feeds the next card. Past the last card, m_current is set to the deck
        // size, so Count and Data stop answering and the status after the deck is sent.
        if (m_current + 1 < m_deck.size()) {
            ++m_current;
            ++m_cardsFed;
            schedule(m_deck[m_current].status, m_deck[m_current].statusShape);
        } else {
            m_current = int(m_deck.size());
            schedule(m_statusAfterDeck, {});
        }
        break;
    case Command::Count:
        if (m_current >= 0 && m_current < m_deck.size()) {
            const FakeCard &card = m_deck[m_current];
            // Without an explicit count, the number of CRs in the data is sent as at least three
            // digits: 4 lines give "004", while 1234 gives "1234" because rightJustified does not
            // truncate.
            const QByteArray count = card.count.isEmpty()
                ? QByteArray::number(card.data.count(CR)).rightJustified(3, '0')
                : card.count;
            schedule(count, card.countShape);
        }
        break;
    case Command::Data:
        if (m_current >= 0 && m_current < m_deck.size())
            schedule(m_deck[m_current].data, m_deck[m_current].dataShape);
        break;
    default:
        break;   // the initialisation commands get no answer
    }
}

void FakeReader::schedule(const QByteArray &reply, const FakeReplyShape &shape)
{
    if (shape.silent)
        return;
    const bool hangUp = shape.hangUpAtByte >= 0;
    // With a hang-up, only the first hangUpAtByte bytes are ever sent.
    const QByteArray bytes = hangUp ? reply.left(shape.hangUpAtByte) : reply;
    QList<int> cuts;
    // Only cuts strictly inside the reply are kept, then sorted and deduplicated, and the end is
    // added: for a size of 10 and splitAt {7, 3, 3, 0, 12}, the cuts are 3, 7, 10, giving three
    // pieces.
    for (int at : shape.splitAt) {
        if (at > 0 && at < bytes.size())
            cuts.append(at);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.append(int(bytes.size()));

    // The first piece goes out after delayMs, and each later piece gapMs after the one before.
    auto due = Clock::now() + std::chrono::milliseconds(shape.delayMs);
    int from = 0;
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        if (i > 0)
            due += std::chrono::milliseconds(shape.gapMs);
        enqueue({due, bytes.mid(from, cuts[i] - from), false});
        from = cuts[i];
    }
    if (hangUp) {
        // Closing the master flushes what the other end has not read yet, so
        // the bytes before the hang-up get a moment to arrive.
        enqueue({due + std::chrono::milliseconds(hangUpGraceMs), {}, true});
        return;
    }
    // Trailing bytes go out only when there is no hang-up, trailingDelayMs after the last piece.
    if (!shape.trailing.isEmpty())
        enqueue({due + std::chrono::milliseconds(shape.trailingDelayMs), shape.trailing, false});
}

void FakeReader::enqueue(Outgoing item)
{
    // After everything due at the same moment, so pieces keep their order.
    const auto at = std::upper_bound(m_queue.begin(), m_queue.end(), item.due,
                                     [](Clock::time_point due, const Outgoing &o) { return due < o.due; });
    m_queue.insert(at, std::move(item));
}

void FakeReader::wake()
{
    // A failed write is ignored; it can only fail on a full pipe, which already wakes the worker.
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
}

void FakeReader::closeLine()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    // Both are reset to -1, so later calls and the destructor close nothing twice.
    m_master = -1;
    m_slaveKeep = -1;
}
