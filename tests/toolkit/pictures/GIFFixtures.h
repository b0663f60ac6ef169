#pragma once

// Small GIF pictures for the picture tests, made in memory with the GIF writer.

#include "art/GIFWriter.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr TColor FixtureRed = RGB(200, 0, 0);
inline constexpr TColor FixtureGreen = RGB(0, 180, 0);
inline constexpr TColor FixtureBlue = RGB(0, 0, 220);
inline constexpr TColor FixtureWhite = RGB(255, 255, 255);

// 4 by 3, one full frame through a global palette {red, green, blue, white}, entry 3 marked
// transparent in a graphic control block. Indices, row by row: 0 1 2 3 / 3 2 1 0 / 0 0 3 3.
TIndexedPicture SmallPicture();

// The ARGB of a palette colour as TGIFImage gives it.
constexpr std::uint32_t Opaque(TColor color) {
    return 0xFF000000U | color.Packed();
}

// The same GIF with its global palette cut out and the header saying there is none.
std::vector<std::byte> WithoutGlobalPalette(std::vector<std::byte> gif);

// Bytes written out literally, for pictures the writer would not make.
std::vector<std::byte> Bytes(std::initializer_list<int> values);
