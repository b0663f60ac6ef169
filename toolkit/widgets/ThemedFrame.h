#pragma once

// The visual style's frame, drawn around its push buttons and group boxes alike.

#include "toolkit/graphics/Canvas.h"

// A 1-pixel frame whose four corner pixels are only partly covered, so that the frame reads as
// slightly rounded.
void DrawThemedFrame(TCanvas& canvas, const TRect& rect, TColor color);
