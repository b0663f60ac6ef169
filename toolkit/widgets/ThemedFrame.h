#pragma once

// The visual style's frame, drawn around its push buttons and group boxes alike.

#include "toolkit/graphics/Canvas.h"

// A frame lineWidth pixels wide (1 at the ordinary scale), drawn as that many 1-pixel frames one
// inside the other, each with its four corner pixels only partly covered, so that the frame
// reads as slightly rounded.
void DrawThemedFrame(TCanvas& canvas, const TRect& rect, TColor color, int lineWidth = 1);
