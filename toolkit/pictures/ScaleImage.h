#pragma once

// Resampling a picture to another size, as for the window icon, which the desktop wants at
// several sizes while the program carries one.
//
// Error policy: a negative size, or scaling an empty image to a non-empty size, raises
// std::invalid_argument.

#include "toolkit/graphics/PixelBuffer.h"

// Each target pixel is the area-weighted average of the source pixels it covers. The colours
// are averaged premultiplied by alpha, so transparent pixels (whatever colour they hold) do not
// darken or tint the edges of the figure. A size of 0 gives an empty image.
TPixelBuffer ScaleImage(const TPixelBuffer& source, int width, int height);
