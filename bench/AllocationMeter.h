#pragma once

// Counts the allocations of the timed part of a benchmark's loop and reports them per iteration
// as the counter "allocs".

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

class TAllocationMeter {
public:
    void Start() { FStart = AllocationCount(); }
    void Stop() { FCounted += AllocationCount() - FStart; }
    void Report(benchmark::State& state) const {
        state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(FCounted), benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t FStart = 0;
    std::uint64_t FCounted = 0;
};
