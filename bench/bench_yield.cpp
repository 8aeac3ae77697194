// The reader's two poll lengths timed bare: how late a wait ends and how much
// processor time it burns. A reply wait is hundreds of 1 ms polls and a card
// wait up to a hundred 10 ms ones, so a little lateness or spinning per wait
// adds up over a run. Counters: median_overshoot_us and p90_overshoot_us, how
// long after its length a wait returned; cpu_us_per_wait, the process's
// processor time a wait; cpu_share, that time over the wall time (1 is one
// core kept busy).

#include "benchmain.h"
#include "platform/yieldevents.h"
#include "processcpu.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    auto at = values.begin() + qsizetype(double(values.size() - 1) * share);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void BM_yieldEvents(benchmark::State &state)
{
    const int ms = int(state.range(0));
    // About two seconds of waiting whatever the length.
    const int waits = 2000 / ms;
    std::vector<double> overshoots;
    overshoots.reserve(size_t(waits) * 3);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = processCpuSeconds();
        QElapsedTimer total;
        total.start();
        for (int i = 0; i < waits; ++i) {
            QElapsedTimer clock;
            clock.start();
            platform::yieldEvents(ms);
            overshoots.push_back(double(clock.nsecsElapsed()) / 1e3 - ms * 1e3);
        }
        wall += double(total.nsecsElapsed()) / 1e9;
        cpu += processCpuSeconds() - cpuStart;
    }
    state.counters["median_overshoot_us"] = percentile(overshoots, 0.5);
    state.counters["p90_overshoot_us"] = percentile(overshoots, 0.9);
    state.counters["cpu_us_per_wait"] = cpu * 1e6 / double(overshoots.size());
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_yieldEvents)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

PELKORA_BENCHMARK_MAIN()
