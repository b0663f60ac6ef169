// The X resource reader on databases of growing size where every line is one that a look-up
// must weigh (another program's resource, two levels deep), the drill's two among them: the
// most that reading keeps and that a look-up runs over. Reading and the two look-ups the
// display makes are timed apart; the counter "per_line" (seconds) stays flat when the cost is
// linear in the number of lines. Then databases as large as the display reads (4 MB): of such
// lines, and of the shortest line a look-up must weigh ("a.b:"), the most lines 4 MB can hold.
// What they cost a whole start-up, time and memory, scripts/run-benchmarks.sh measures.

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

// 4 MB of lines: 0 of another program's resources, 1 of "a.b:".
std::string LargestDatabase(int kind) {
    std::string text;
    for (int i = 0; text.size() < MaxResourceBytes - 64; ++i) {
        if (kind == 0) {
            const std::string n = std::to_string(i);
            text += "program" + n + ".resource" + n + ": value " + n + "\n";
        } else {
            text += "a.b:\n";
        }
    }
    return text + "*look: classic\n";
}

void BM_ReadLargestResources(benchmark::State& state) {
    const std::string text = LargestDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TX11ResourceDatabase database;
        database.Add(text);
        benchmark::DoNotOptimize(database);
    }
}

void BM_FindInLargestResources(benchmark::State& state) {
    TX11ResourceDatabase database;
    database.Add(LargestDatabase(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.Find("evens", "Evens", "look", "Look"));
    }
}

BENCHMARK(BM_ReadLargestResources)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInLargestResources)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadResources)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindResources)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
