#pragma once

// Antialiased strokes of straight segments on a canvas, for the small drawn signs (a tick, a
// cross) whose slanted lines the figure rules, being whole rows, cannot draw.
//
// A stroke is everything within width / 2 of one of its segments: round at the ends and at the
// joints. Each pixel is blended once, by how much of the pixel its distance from the nearest
// segment lets the stroke cover, so that segments that meet or cross are not covered twice
// (their joint would come out darker than the lines). Coordinates are local to the canvas, in
// pixels, with the centre of pixel (x, y) at (x + 0.5, y + 0.5).
//
// Error policy: nothing here throws; what lies outside the canvas's clip is not drawn.

#include "toolkit/graphics/Canvas.h"

#include <span>

struct TPointF {
    double X = 0;
    double Y = 0;
};

struct TSegment {
    TPointF From;
    TPointF To;
};

// Paints the segments in color as one stroke width pixels wide; nothing for a width of 0 or
// less.
void StrokeSegments(TCanvas& canvas, std::span<const TSegment> segments, double width,
                    TColor color);
