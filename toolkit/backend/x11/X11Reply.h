#pragma once

// XCB hands replies and events over in malloc'ed memory that the caller frees.

#include <cstdlib>
#include <memory>

struct TX11FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using TX11Reply = std::unique_ptr<T, TX11FreeDeleter>;
