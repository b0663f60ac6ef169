#pragma once

// Reading a PNG file from memory with libpng, to check what the writer stored: every pixel as
// 0xAARRGGBB, the alpha not premultiplied. Throws std::runtime_error with libpng's message on a
// file it cannot read.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstddef>
#include <vector>

TPixelBuffer DecodePNG(const std::vector<std::byte>& file);
