// A burst of Enter presses on "повторить", every one queued before the loop takes the first, as a
// flooding client or a process that was stopped and resumed leaves them: the time to handle them
// all, how many frames reach the screen meanwhile, and the longest the screen stays unchanged
// while the presses are being handled.

#include "bench/HeadlessForm1.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_EnterBurst(benchmark::State& state) {
    THeadlessForm1 form;
    const auto presses = static_cast<std::size_t>(state.range(0));
    long long presents = 0;
    std::chrono::duration<double, std::milli> longest{};
    for (auto _ : state) {
        state.PauseTiming();
        form.Display->Reserve(2 * presses);
        for (std::size_t i = 0; i < presses; ++i) {
            form.Display->Key(vkReturn);
        }
        const long long before = form.Window->Presents();
        form.Window->WatchPresents();
        state.ResumeTiming();
        form.App.ProcessMessages();
        presents += form.Window->Presents() - before;
        longest = std::max<std::chrono::duration<double, std::milli>>(
            longest, form.Window->LongestWithoutPresent());
    }
    state.counters["presents"] =
        benchmark::Counter(static_cast<double>(presents), benchmark::Counter::kAvgIterations);
    state.counters["longest_unchanged_ms"] = longest.count();
    // Seconds a press, shown with its SI prefix.
    state.counters["per_press"] = benchmark::Counter(static_cast<double>(presses),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnterBurst)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
