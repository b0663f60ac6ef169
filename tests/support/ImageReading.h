#pragma once

// Reading PNG files into pixel buffers: screenshots of the real program, and the icons the art
// tool writes. Every pixel comes as 0xAARRGGBB with the alpha not premultiplied, whatever the
// file's colour type.
//
// Error policy: a file that cannot be opened or read raises std::runtime_error naming the file
// and what libpng found wrong.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstddef>
#include <string>
#include <vector>

TPixelBuffer LoadPNG(const std::string& path);

// The same from a file already in memory.
TPixelBuffer DecodePNG(const std::vector<std::byte>& file);
