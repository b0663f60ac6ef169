#pragma once

// The application icon, from the executable's resource "MAINICON" (a GIF picture), and the
// pictures drawn for windows scaled by a whole factor, "MAINICON2x" to "MAINICON4x".

#include "toolkit/graphics/PixelBuffer.h"

#include <string>
#include <vector>

// The resource that holds the icon drawn for a window scaled by factor: "MAINICON" for 1,
// "MAINICON2x" for 2, and so on.
std::string ApplicationIconName(int factor);

// The icon at 16 and 32 pixels, scaled down from the picture, and the picture itself (48
// pixels); for a factor above 1, then also the picture drawn for it (48 times factor pixels)
// where the executable carries one. Largest last; empty when the executable carries no icon.
// A picture that cannot be decoded raises EInvalidGraphic.
std::vector<TPixelBuffer> LoadApplicationIcons(int factor);
