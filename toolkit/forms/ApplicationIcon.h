#pragma once

// The application icon, from the executable's resource "MAINICON" (a GIF picture).

#include "toolkit/graphics/PixelBuffer.h"

#include <vector>

// The icon at 16 and 32 pixels, scaled down from the picture, and the picture itself (48
// pixels), largest last; empty when the executable carries none. A picture that cannot be
// decoded raises EInvalidGraphic.
std::vector<TPixelBuffer> LoadApplicationIcons();
