// The read-data view at the sizes a long day of reading gives: appending one
// card's line must cost the same however many lines the view holds; saving,
// loading and converting the view may grow with it, but only linearly.
#include "benchmain.h"
#include "mainwindow/mainwindow.h"
#include "support/tempfolders.h"
#include "support/windowfiles.h"

#include <memory>

namespace {

constexpr int kAppendsPerRun = 1000;

// A line as a 40-column card with groups, blanks and a multiple mark gives it.
const QString kLine = QStringLiteral("01.3.12.0123456789.5_.2-1.3.4.A.#12.7|_");

QString viewOf(qsizetype lines)
{
    QString text;
    text.reserve(lines * (kLine.size() + 1));
    for (qsizetype i = 0; i < lines; ++i) {
        text += kLine;
        text += QChar(u'\r');
    }
    return text;
}

struct Fixture
{
    TempFolders folders;
    std::unique_ptr<mainWindow> window = windowWithFilesIn(folders.documents());

    explicit Fixture(qsizetype lines)
    {
        // Shown, so that the text box lays out what it gets as on screen.
        window->resize(900, 540);
        window->show();
        window->setDataViewText(viewOf(lines));
    }
};

// A fixed number of appends per run, so the view holds about the same number
// of lines in every run of one size.
void BM_AppendReadDataLine(benchmark::State &state)
{
    Fixture f(state.range(0));
    for (auto _ : state)
        f.window->appendReadDataLine(kLine);
    state.counters["lines_at_end"] = double(state.range(0) + state.iterations());
}

void BM_SaveBufferFile(benchmark::State &state)
{
    Fixture f(state.range(0));
    for (auto _ : state)
        f.window->saveDataViewArea();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadBufferFile(benchmark::State &state)
{
    Fixture f(state.range(0));
    f.window->saveDataViewArea();
    for (auto _ : state)
        f.window->loadDataViewArea();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ConvertToCsv(benchmark::State &state)
{
    Fixture f(state.range(0));
    f.window->PelkoraSaveAsCSVFormatFlg = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.window->changeOutString(f.window->dataViewText()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AppendReadDataLine)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(kAppendsPerRun)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveBufferFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBufferFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

PELKORA_BENCHMARK_MAIN()
