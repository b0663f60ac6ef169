#pragma once

// A 64-bit FNV-1a hash over a picture's pixels, byte by byte from the low end of each, so that a
// test can recognise one exact picture without holding a copy of it.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstdint>

inline std::uint64_t Fingerprint(const TPixelBuffer& image) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::uint32_t p : image.Data()) {
        for (unsigned shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((p >> shift) & 0xFFU)) * 1099511628211ULL;
        }
    }
    return hash;
}
