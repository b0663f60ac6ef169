#pragma once

// Writing pixel buffers to image files, for screenshots of test scenes and for the evidence a
// failed pixel assertion leaves behind. Alpha is dropped: the files show the RGB the screen would.
//
// Error policy: a file that cannot be written raises std::runtime_error naming the path.

#include "toolkit/graphics/PixelBuffer.h"

#include <string>

// Binary PPM (P6), the simplest format every image tool reads.
void SavePPM(const TPixelBuffer& image, const std::string& path);
// PNG, truecolour, written with uncompressed deflate blocks so that no image library is needed.
void SavePNG(const TPixelBuffer& image, const std::string& path);

// The image enlarged by a whole factor, each pixel becoming a factor-by-factor square, so that
// single pixels can be told apart by eye.
TPixelBuffer Enlarge(const TPixelBuffer& image, int factor);
