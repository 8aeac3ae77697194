// The run of 200 cards in a window that is never shown (offscreen platform):
// the exchange, decoding, the view's document and the buffer file, without
// painting. bench_readrun_window does the same in a visible window.
#include "benchmain.h"
#include "readrun.h"

namespace {

void BM_readRun(benchmark::State &state)
{
    readrun::runOf200Cards(state, readrun::Window::Offscreen);
}
BENCHMARK(BM_readRun)->Arg(0)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

PELKORA_BENCHMARK_MAIN()
