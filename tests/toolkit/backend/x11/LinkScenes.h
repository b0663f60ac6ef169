#pragma once

// Pictures and rectangles that a window presents, for the tests of the encoding for a link: the
// drill's own window (its first view, a cell marked, a new task, its text on white) and pictures
// made to be hard (one colour, noise, a checkerboard, runs of 7 and 8, rectangles at the image's
// edges and of one pixel).

#include "toolkit/graphics/PixelBuffer.h"

#include <string>
#include <vector>

struct TLinkScene {
    std::string Name;
    TPixelBuffer Image;
    // Presented in this order; each may reach past the image.
    std::vector<TRect> Rects;
};

// A picture where no two neighbours are alike, from a small generator of its own.
TPixelBuffer Noise(int width, int height);
TPixelBuffer Checkerboard(int width, int height);
// The scenes, the drill's first; every image is of the drill's window size or smaller.
std::vector<TLinkScene> LinkScenes();
