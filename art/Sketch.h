#pragma once

// A drawing surface for the program's pictures: flat-coloured shapes painted one over another
// on a grid of several samples per pixel, then averaged down, which gives smooth edges without
// any antialiasing in the shapes themselves. Coordinates are in pixels of the final picture at
// scale 1, x to the right and y downward; a sketch at a whole scale above 1 is the same drawing
// on a picture that many times wider and higher, every figure drawn anew at that size (a
// window on a dense screen shows it), not the small picture enlarged.

#include "toolkit/graphics/PixelBuffer.h"

#include <functional>
#include <optional>
#include <vector>

struct TPointF {
    double X = 0;
    double Y = 0;
};

class TSketch {
public:
    // A picture of width * scale by height * scale pixels.
    TSketch(int width, int height, int samplesPerPixel = 4, int scale = 1);

    // An ellipse around centre, turned by angle degrees (clockwise on screen).
    void Ellipse(TPointF centre, double rx, double ry, TColor color, double angle = 0);
    // A polygon filled by the even-odd rule.
    void Polygon(const std::vector<TPointF>& points, TColor color);
    // A thick line with round ends: every point within radius of the segment.
    void Stroke(TPointF from, TPointF to, double radius, TColor color);
    // A thick line through all points in turn.
    void Polyline(const std::vector<TPointF>& points, double radius, TColor color);

    // The same figures with a dark rim of width `rim` around them, as a cartoon has.
    void OutlinedEllipse(TPointF centre, double rx, double ry, TColor color, TColor rim,
                         double width, double angle = 0);
    void OutlinedPolygon(const std::vector<TPointF>& points, TColor color, TColor rim,
                         double width);

    // The picture: a pixel at least half covered is opaque with the average colour of what
    // covers it; the rest are transparent (0). With a matte, edge pixels covered from a quarter
    // on are opaque and blended over the matte, for a picture that will always stand on it.
    TPixelBuffer Resolve(std::optional<TColor> matte = std::nullopt) const;
    // The picture with a real alpha channel: each pixel has the average colour of what covers
    // it and an alpha in proportion to how much is covered (not premultiplied).
    TPixelBuffer ResolveTranslucent() const;

private:
    // What the samples of one pixel hold: how many are painted, and their colours summed.
    struct TCoverage {
        int Covered = 0;
        int R = 0;
        int G = 0;
        int B = 0;
    };
    TCoverage CoverageAt(int x, int y) const;

    void Fill(double left, double top, double right, double bottom,
              const std::function<bool(double, double)>& inside, TColor color);

    // In pixels of the picture, scale included.
    int FWidth;
    int FHeight;
    int FSamples;
    int FScale;
    // One 0xAARRGGBB per sample; alpha 0 where nothing was painted.
    std::vector<std::uint32_t> FGrid;
};
