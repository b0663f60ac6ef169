// The X resource reader on databases of growing size where every line is one that a look-up
// must weigh (another program's resource, two levels deep), the drill's two among them: the
// most that reading keeps and that a look-up runs over. Reading and the two look-ups the
// display makes are timed apart; the counter "per_line" (seconds) stays flat when the cost is
// linear in the number of lines.

#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string Database(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        text += "program" + n + ".resource" + n + ": value " + n + "\n";
        if (i == lines / 2) {
            text += "*look: classic\n*doubleClickTime: 400\n";
        }
    }
    return text;
}

void PerLine(benchmark::State& state) {
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ReadResources(benchmark::State& state) {
    const std::string text = Database(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TX11ResourceDatabase database;
        database.Add(text);
        benchmark::DoNotOptimize(database);
    }
    PerLine(state);
}

void BM_FindResources(benchmark::State& state) {
    TX11ResourceDatabase database;
    database.Add(Database(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.Find("evens", "evens", "look", "Look"));
        benchmark::DoNotOptimize(
            database.Find("evens", "evens", "doubleClickTime", "DoubleClickTime"));
    }
    PerLine(state);
}

BENCHMARK(BM_ReadResources)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindResources)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
