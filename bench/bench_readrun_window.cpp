// The run of 200 cards as the operator has it: the main window shown on an X
// display, the port list timer scanning the machine's ports, the view painted
// as lines come. Without a display (no DISPLAY) it is skipped, saying so; run
// it under xvfb-run where there is no screen.
#include "readrun.h"

#include <QApplication>

namespace {

bool g_display = false;

void BM_readRunWindow(benchmark::State &state)
{
    if (!g_display) {
        state.SkipWithError("no X display (DISPLAY is not set): run under xvfb-run");
        for (auto _ : state) {
        }
        return;
    }
    readrun::runOf200Cards(state, readrun::Window::Visible);
}
BENCHMARK(BM_readRunWindow)->Arg(0)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    g_display = !qEnvironmentVariableIsEmpty("DISPLAY");
    // The real window system when there is one; the offscreen platform only
    // lets the program start to say why it skips.
    qputenv("QT_QPA_PLATFORM", g_display ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
