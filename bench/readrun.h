#pragma once

// A run of 200 cards against a fake reader that answers every command at
// once, end to end: the real window, the real serial port on a pseudo-terminal,
// decoding, the view and the buffer file. Shared by the offscreen benchmark
// and the one in a visible window; a header because every .cpp file in this
// folder becomes a program of its own.
//
// The protocol's own waits set a floor of 114 ms a card: the status and the
// count are each found at the second 1 ms poll, the data at the first 10 ms
// poll, then the 100 ms settle. Counters: s_per_card; ratio, the time per card
// over that floor; waits_s, the same card's waits timed bare in the same
// process, half before and half after the run; overhead, the time per card
// over those bare waits, minus one: the program's own share. The same three
// from the median card (median_card_s, median_waits_s, median_overhead) leave
// out the waits that the machine now and then lets run late. cpu_s_per_card:
// the processor time the whole process (fake reader included) spent a card
// during the run; a wait that spins shows here, not in the wall time.

#include "mainwindow/mainwindow.h"
#include "platform/serialportlist.h"
#include "platform/yieldevents.h"
#include "processcpu.h"
#include "reader/readercommands.h"
#include "support/beepcounter.h"
#include "support/fakereader.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "support/windowfiles.h"

#include <QElapsedTimer>
#include <QSerialPortInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace readrun {

constexpr double kFloorSecondsPerCard = 0.114;
constexpr int kCards = readercommands::cardsPerRun;
constexpr int kBareCards = 50;

// 58 columns, one firm mark each, every eleventh blank.
inline QByteArray cardData()
{
    QStringList lines;
    for (int column = 0; column < 58; ++column)
        lines << (column % 11 == 5 ? QStringLiteral(" ") : QStringLiteral("%1@").arg(column % 10));
    return FakeReader::cardData(lines);
}

inline QString viewOf(int lines)
{
    QString text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9\r");
    return text;
}

// The length of each card, from the yields that the program makes: a card
// begins with the first short poll after a settle. On a shared machine a
// wait now and then comes back tens of milliseconds late (the process was
// not run); the median card is what the program itself costs.
class CardClock
{
public:
    CardClock()
    {
        m_clock.start();
        platform::setYieldObserver([this](int ms) {
            if (ms == readercommands::replyPollMs && m_lastMs == readercommands::dataSettleMs) {
                const qint64 now = m_clock.nsecsElapsed();
                if (m_cardStart >= 0 && m_recording)
                    m_cards.push_back(double(now - m_cardStart) / 1e9);
                m_cardStart = now;
            }
            m_lastMs = ms;
        });
    }
    ~CardClock() { platform::setYieldObserver({}); }
    CardClock(const CardClock &) = delete;
    CardClock &operator=(const CardClock &) = delete;

    // Cards timed from here on go to a new list; a card that began before is
    // not counted.
    void start()
    {
        m_cards.clear();
        m_cardStart = -1;
        m_recording = true;
    }
    double median()
    {
        m_recording = false;
        if (m_cards.empty())
            return 0;
        auto middle = m_cards.begin() + qsizetype(m_cards.size() / 2);
        std::nth_element(m_cards.begin(), middle, m_cards.end());
        return *middle;
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_cards;
    qint64 m_cardStart = -1;
    int m_lastMs = 0;
    bool m_recording = false;
};

// One card's waits with nothing between them, timed over `cards` cards.
inline double bareWaitsPerCard(int cards)
{
    using namespace readercommands;
    QElapsedTimer clock;
    clock.start();
    for (int card = 0; card < cards; ++card) {
        for (int i = 0; i < 4; ++i)
            platform::yieldEvents(replyPollMs);
        platform::yieldEvents(dataPollMs);
        platform::yieldEvents(dataSettleMs);
    }
    return double(clock.nsecsElapsed()) / 1e9 / cards;
}

enum class Window { Offscreen, Visible };

// The view starts with state.range(0) lines. In the visible window the port
// list is the system's, with the fake reader added at its end, so that the
// port list timer scans the machine's ports as in the real program.
inline void runOf200Cards(benchmark::State &state, Window kind)
{
    TempFolders folders;
    ScriptedDialogs dialogs;
    BeepCounter silence;   // a run's alerts are counted, not sounded
    FakeReader reader;
    if (kind == Window::Visible) {
        const platform::SerialPortEntry fake{QStringLiteral("fakeReader"), reader.portPath()};
        platform::SerialPortList::setProvider([fake] {
            QList<platform::SerialPortEntry> ports;
            for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
                ports.append({info.portName(), info.systemLocation()});
            ports.append(fake);
            return ports;
        });
    } else {
        reader.useAsOnlyPort();
    }
    auto window = windowWithFilesIn(folders.documents());
    mainWindow &w = *window;
    readyToRead(w);
    if (kind == Window::Visible) {
        w.resize(900, 540);
        w.show();
        w.raise();
        w.activateWindow();
    }
    const QString startView = viewOf(int(state.range(0)));
    const QList<FakeCard> deck(kCards, FakeReader::card(cardData()));

    double seconds = 0;
    double cpuSeconds = 0;
    double waits = 0;
    CardClock cardClock;
    double runMedian = 0;    // of the last iteration; the benchmarks run one
    double waitMedian = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Half of the bare waits before the run and half after it, so that
        // a change in the machine's load meets both alike.
        cardClock.start();
        waits += bareWaitsPerCard(kBareCards / 2) / 2;
        w.setDataViewText(startView);
        reader.setDeck(deck);
        platform::yieldEvents(200);   // the view lays itself out and paints first
        const double waitMedianBefore = cardClock.median();
        cardClock.start();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processCpuSeconds();
        w.goManyCards();
        cpuSeconds += processCpuSeconds() - cpuStart;
        seconds += double(clock.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        runMedian = cardClock.median();
        cardClock.start();
        waits += bareWaitsPerCard(kBareCards / 2) / 2;
        waitMedian = (waitMedianBefore + cardClock.median()) / 2;
        state.ResumeTiming();

        if (w.cardsInRecent != kCards || !dialogs.messages().isEmpty()) {
            state.SkipWithError("the run did not read every card");
            break;
        }
    }
    const double perCard = seconds / (double(state.iterations()) * kCards);
    const double waitsPerCard = waits / double(state.iterations());
    state.counters["s_per_card"] = perCard;
    state.counters["cpu_s_per_card"] = cpuSeconds / (double(state.iterations()) * kCards);
    state.counters["ratio"] = perCard / kFloorSecondsPerCard;
    state.counters["waits_s"] = waitsPerCard;
    state.counters["overhead"] = perCard / waitsPerCard - 1;
    state.counters["median_card_s"] = runMedian;
    state.counters["median_waits_s"] = waitMedian;
    state.counters["median_overhead"] = waitMedian > 0 ? runMedian / waitMedian - 1 : 0;
}

} // namespace readrun
