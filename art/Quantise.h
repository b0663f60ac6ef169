#pragma once

// Reducing a drawn picture to the palette of a GIF: 255 colours found by median cut, and one
// entry, the last, for the transparent pixels.

#include "art/GIFWriter.h"
#include "toolkit/graphics/PixelBuffer.h"

// The whole picture as one frame on a screen of its size, with a full 256-entry palette whose
// entry 255 is transparent (marked in the graphic control block).
TIndexedPicture Quantise(const TPixelBuffer& image);
