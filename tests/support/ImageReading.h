#pragma once

// Reading a PNG file into a pixel buffer, for checking screenshots of the real program. Every
// pixel comes as 0xAARRGGBB, whatever the file's colour type.
//
// Error policy: a file that cannot be opened or read raises std::runtime_error naming the path
// and what libpng found wrong.

#include "toolkit/graphics/PixelBuffer.h"

#include <string>

TPixelBuffer LoadPNG(const std::string& path);
