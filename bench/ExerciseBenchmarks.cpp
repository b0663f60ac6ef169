// The drill's rules on their own: setting a task and judging a number.

#include "bench/AllocationMeter.h"
#include "exercise/ExerciseTask.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string_view>

namespace {

void BM_NewTask(benchmark::State& state) {
    TAllocationMeter meter;
    meter.Start();
    for (auto _ : state) {
        NewTask();
        benchmark::DoNotOptimize(TaskNumber(1).data());
    }
    meter.Stop();
    meter.Report(state);
}
BENCHMARK(BM_NewTask)->Unit(benchmark::kMicrosecond);

void BM_JudgeNumber(benchmark::State& state) {
    // Short and long, even and odd, and the widest text a signed 32-bit number can have.
    constexpr std::array<std::string_view, 6> texts = {"2",   "7",           "451",
                                                       "900", "-2147483648", "2147483647"};
    std::size_t next = 0;
    TAllocationMeter meter;
    meter.Start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(JudgeNumber(texts[next]));
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
    meter.Stop();
    meter.Report(state);
}
BENCHMARK(BM_JudgeNumber);

} // namespace

BENCHMARK_MAIN();
