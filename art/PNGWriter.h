#pragma once

// Writing pictures as PNG files into memory with libpng: 8-bit RGBA, the alpha channel kept as
// it is (not premultiplied), as the desktop's icon themes want their icons.
//
// Error policy: an empty picture, or one libpng refuses, raises std::runtime_error saying what.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstddef>
#include <vector>

std::vector<std::byte> EncodePNG(const TPixelBuffer& image);
