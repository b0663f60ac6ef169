#pragma once

// Counts the heap allocations made through operator new in this process. The benchmark binary
// replaces the global allocation functions with counting ones, so that a benchmark can report
// how many allocations one iteration makes. Allocations that C libraries make with malloc
// (fontconfig, FreeType, giflib) are not seen.

#include <cstdint>

// Allocations through any form of operator new since the process started.
std::uint64_t AllocationCount();
