#pragma once

// Icons for Windows: the .ico file the resource compiler builds into the executable as its
// application icon, each size stored as a PNG picture (as Windows reads them since Vista).
//
// Error policy: no pictures, a picture that is not square or is outside 1 to 256 pixels, or
// two of the same size raise std::invalid_argument saying which.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstddef>
#include <vector>

// The sizes the application icon is drawn at for Windows: those of IconSizes that Windows
// uses, from the caption's to the largest.
inline constexpr int WindowsIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The .ico file of the pictures, each one of its sizes, with their PNG encodings.
std::vector<std::byte> EncodeIconFile(const std::vector<TPixelBuffer>& pictures,
                                      const std::vector<std::vector<std::byte>>& encoded);
