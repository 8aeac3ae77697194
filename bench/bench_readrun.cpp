// A run of 200 cards against a fake reader that answers every command at
// once, end to end: the real window, the real serial port on a pseudo-terminal,
// decoding, the view and the buffer file. The protocol's own waits set a floor
// of about 112 ms a card (114 ms as polled here: each short reply is found at
// the second 1 ms poll); what the program adds on top is its overhead.
// Counters: s_per_card; ratio, the time per card over the 112 ms floor;
// waits_s, the same card's waits timed bare on this machine (the event loop's
// timers overshoot a little, more so under load); overhead, the time per card
// over those bare waits, minus one: the program's own share.

#include "mainwindow/mainwindow.h"
#include "platform/beep.h"
#include "platform/ioerror.h"
#include "platform/yieldevents.h"
#include "reader/readercommands.h"
#include "support/fakereader.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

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
    platform::setBeepHandler([] {});
    FakeReader reader;
    reader.useAsOnlyPort();
    auto window = std::make_unique<mainWindow>();
    mainWindow &w = *window;
    const QDir folder(folders.documents());
    w.buffFIle = folder.filePath(QStringLiteral("buffFile.txt"));
    w.userStatusFile = folder.filePath(QStringLiteral("userStatusFile.txt"));
    w.userSettingFile = folder.filePath(QStringLiteral("userSettingFile.txt"));
    platform::runGuarded([&w] { w.myCardProc.initCardDefinition(); });
    w.myCardProc.resetCardDefinition();
    w.DeviceListUpdator_Action();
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
    platform::setBeepHandler({});
}
BENCHMARK(BM_readRun)->Arg(0)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
