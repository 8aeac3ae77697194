// A run of 200 cards against a fake reader that answers every command at
// once, end to end: the real window, the real serial port on a pseudo-terminal,
// decoding, the view and the buffer file. The protocol's own waits set a floor
// of about 112 ms a card (114 ms as polled here: each short reply is found at
// the second 1 ms poll); what the program adds on top is its overhead.
// Counters: s_per_card; ratio, the time per card over the 112 ms floor;
// waits_s, the same card's waits timed bare on this machine (the event loop's
// timers overshoot a little, more so under load); overhead, the time per card
// over those bare waits, minus one: the program's own share.

#include "benchmain.h"
#include "mainwindow/mainwindow.h"
#include "platform/yieldevents.h"
#include "reader/readercommands.h"
#include "support/beepcounter.h"
#include "support/fakereader.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "support/windowfiles.h"

#include <QElapsedTimer>

#include <memory>

namespace {

constexpr double kFloorSecondsPerCard = 0.112;
constexpr int kCards = readercommands::cardsPerRun;

// 58 columns, one firm mark each, every eleventh blank.
QByteArray cardData()
{
    QStringList lines;
    for (int column = 0; column < 58; ++column)
        lines << (column % 11 == 5 ? QStringLiteral(" ") : QStringLiteral("%1@").arg(column % 10));
    return FakeReader::cardData(lines);
}

QString viewOf(int lines)
{
    QString text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9\r");
    return text;
}

// One card's waits with nothing between them, timed over `cards` cards.
double bareWaitsPerCard(int cards)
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
    return clock.nsecsElapsed() / 1e9 / cards;
}

void BM_readRun(benchmark::State &state)
{
    TempFolders folders;
    ScriptedDialogs dialogs;
    BeepCounter silence;   // a run's alerts are counted, not sounded
    FakeReader reader;
    reader.useAsOnlyPort();
    auto window = windowWithFilesIn(folders.documents());
    mainWindow &w = *window;
    readyToRead(w);
    const QString startView = viewOf(int(state.range(0)));
    const QList<FakeCard> deck(kCards, FakeReader::card(cardData()));

    double seconds = 0;
    double waits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waits += bareWaitsPerCard(20);
        state.ResumeTiming();

        state.PauseTiming();
        w.setDataViewText(startView);
        reader.setDeck(deck);
        platform::yieldEvents(50);   // the view lays itself out first
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        w.goManyCards();
        seconds += clock.nsecsElapsed() / 1e9;

        if (w.cardsInRecent != kCards || !dialogs.messages().isEmpty()) {
            state.SkipWithError("the run did not read every card");
            break;
        }
    }
    const double perCard = seconds / (double(state.iterations()) * kCards);
    state.counters["s_per_card"] = perCard;
    state.counters["ratio"] = perCard / kFloorSecondsPerCard;
    const double waitsPerCard = waits / double(state.iterations());
    state.counters["waits_s"] = waitsPerCard;
    state.counters["overhead"] = perCard / waitsPerCard - 1;
}
BENCHMARK(BM_readRun)->Arg(0)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

PELKORA_BENCHMARK_MAIN()
