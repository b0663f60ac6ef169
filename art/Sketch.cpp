/*
 * Paints shapes as hard-edged sets of samples and averages those samples into pixels only when a
 * picture is asked for. Each shape method works out a bounding box and an inside test and hands
 * both to Fill, the one place that writes the shared grid. Resolve and ResolveTranslucent read the
 * grid through CoverageAt and leave it unchanged, so drawing may go on after either. The order of
 * the drawing calls matters, as a later shape replaces the samples of an earlier one.
 */
#include "art/Sketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The grid's size is computed from FWidth and FHeight, so those must stay declared before FGrid. A
// 10 by 5 sketch at scale 2 with 4 samples per pixel has 80 by 40 samples.
TSketch::TSketch(int width, int height, int samplesPerPixel, int scale)
    : FWidth(width * scale), FHeight(height * scale), FSamples(samplesPerPixel), FScale(scale),
      FGrid(static_cast<std::size_t>(FWidth * samplesPerPixel) *
                static_cast<std::size_t>(FHeight * samplesPerPixel),
            0) {}

void TSketch::Fill(double left, double top, double right, double bottom,
                   const std::function<bool(double, double)>& inside, TColor color) {
    const int columns = FWidth * FSamples;
    const int rows = FHeight * FSamples;
    // Samples per unit of the drawing's coordinates; at scale 1 the same arithmetic as
    // samples per pixel, so that the pictures at scale 1 keep every bit.
    const int perUnit = FSamples * FScale;
    // The box only limits which samples are tested; `inside` decides. Clamping it to the grid
    // clips shapes that stick out, and one wholly outside leaves the loops empty. With perUnit 4,
    // a span from 1.2 to 2.1 tests samples 4 to 9, as x1 is exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(left * perUnit)));
    const int x1 = std::min(columns, static_cast<int>(std::ceil(right * perUnit)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top * perUnit)));
    const int y1 = std::min(rows, static_cast<int>(std::ceil(bottom * perUnit)) + 1);
    // The full alpha marks a sample as painted, which keeps black paint apart from the 0 of an
    // empty sample.
    const std::uint32_t pixel = 0xFF000000U | color.Packed();
    for (int sy = y0; sy < y1; ++sy) {
        // Samples are tested at their centres, hence the half.
        const double y = (sy + 0.5) / perUnit;
        for (int sx = x0; sx < x1; ++sx) {
            if (inside((sx + 0.5) / perUnit, y)) {
                FGrid[static_cast<std::size_t>(sy) * columns + sx] = pixel;
            }
        }
    }
}

void TSketch::Ellipse(TPointF centre, double rx, double ry, TColor color, double angle) {
    const double radians = angle * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The larger radius bounds the ellipse at any angle, so the box needs no trigonometry.
    const double reach = std::max(rx, ry);
    Fill(
        centre.X - reach, centre.Y - reach, centre.X + reach, centre.Y + reach,
        [=](double x, double y) {
            const double dx = x - centre.X;
            const double dy = y - centre.Y;
            // Turns the point back by the angle into the ellipse's own axes, where each is scaled
            // to a unit circle. At 90 degrees u becomes dy / rx, so rx then runs down the screen.
            const double u = (dx * c + dy * s) / rx;
            const double v = (-dx * s + dy * c) / ry;
            return u * u + v * v <= 1;
        },
        color);
}

void TSketch::Polygon(const std::vector<TPointF>& points, TColor color) {
    // Also keeps points[0] and size() - 1 below from meeting an empty list.
    if (points.size() < 3) {
        return;
    }
    double left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
    for (const TPointF& p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    Fill(
        left, top, right, bottom,
        [&points](double x, double y) {
            bool in = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const TPointF& a = points[i];
                const TPointF& b = points[j];
                // Counts the edges crossed to the right of the point; an odd count means inside.
                // Treating an end exactly at y as not above it counts a shared corner
                // consistently, and horizontal edges fail the first test, so the division never
                // sees equal Y values.
                if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) {
                    in = !in;
                }
            }
            return in;
        },
        color);
}

void TSketch::Stroke(TPointF from, TPointF to, double radius, TColor color) {
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    const double length2 = dx * dx + dy * dy;
    Fill(
        std::min(from.X, to.X) - radius, std::min(from.Y, to.Y) - radius,
        std::max(from.X, to.X) + radius, std::max(from.Y, to.Y) + radius,
        [=](double x, double y) {
            // Position of the nearest point along the line, 0 at `from` and 1 at `to`; clamping it
            // gives the round ends. A segment of no length stays at 0 and becomes a disc.
            double t = length2 > 0 ? ((x - from.X) * dx + (y - from.Y) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (from.X + t * dx);
            const double ey = y - (from.Y + t * dy);
            return ex * ex + ey * ey <= radius * radius;
        },
        color);
}

void TSketch::Polyline(const std::vector<TPointF>& points, double radius, TColor color) {
    // Neighbouring strokes share a point, so their round ends fill the joint. A single point draws
    // nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        Stroke(points[i - 1], points[i], radius, color);
    }
}

void TSketch::OutlinedEllipse(TPointF centre, double rx, double ry, TColor color, TColor rim,
                              double width, double angle) {
    // The larger rim goes first, and the ellipse then covers all but its outer band.
    Ellipse(centre, rx + width, ry + width, rim, angle);
    Ellipse(centre, rx, ry, color, angle);
}

void TSketch::OutlinedPolygon(const std::vector<TPointF>& points, TColor color, TColor rim,
                              double width) {
    std::vector<TPointF> closed = points;
    // Polyline does not join the last point to the first, so the first is repeated to close the
    // rim.
    closed.push_back(points.front());
    Polyline(closed, width, rim);
    // The rim's stroke reaches `width` to both sides of the edge; painting the polygon afterwards
    // hides the inner half.
    Polygon(points, color);
}

TSketch::TCoverage TSketch::CoverageAt(int x, int y) const {
    const int columns = FWidth * FSamples;
    TCoverage coverage;
    for (int sy = y * FSamples; sy < (y + 1) * FSamples; ++sy) {
        for (int sx = x * FSamples; sx < (x + 1) * FSamples; ++sx) {
            // The index is not checked: x and y must lie within the picture, as the loops of both
            // callers ensure.
            const std::uint32_t s = FGrid[static_cast<std::size_t>(sy) * columns + sx];
            if ((s >> 24U) != 0) {
                ++coverage.Covered;
                coverage.R += static_cast<int>((s >> 16U) & 0xFFU);
                coverage.G += static_cast<int>((s >> 8U) & 0xFFU);
                coverage.B += static_cast<int>(s & 0xFFU);
            }
        }
    }
    return coverage;
}

TPixelBuffer TSketch::Resolve(std::optional<TColor> matte) const {
    TPixelBuffer image(FWidth, FHeight, 0);
    const int total = FSamples * FSamples;
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const TCoverage c = CoverageAt(x, y);
            const int needed = matte ? total / 4 : total / 2;
            // With one sample per pixel `needed` is 0, so the test for no coverage is what keeps
            // empty pixels transparent and the division below from a count of 0.
            if (c.Covered == 0 || c.Covered < needed) {
                continue;
            }
            // Samples left uncovered count as the matte, or are simply left out.
            const int rest = matte ? total - c.Covered : 0;
            const int count = c.Covered + rest;
            const TColor back = matte.value_or(clBlack);
            // Adding half the count rounds to nearest. With 4 of 16 samples black on a white
            // matte, each channel is (0 + 12 * 255 + 8) / 16 = 191.
            const TColor average = RGB((c.R + rest * back.R + count / 2) / count,
                                       (c.G + rest * back.G + count / 2) / count,
                                       (c.B + rest * back.B + count / 2) / count);
            image.Set(x, y, 0xFF000000U | average.Packed());
        }
    }
    return image;
}

TPixelBuffer TSketch::ResolveTranslucent() const {
    TPixelBuffer image(FWidth, FHeight, 0);
    const int total = FSamples * FSamples;
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const TCoverage c = CoverageAt(x, y);
            if (c.Covered == 0) {
                continue;
            }
            const int n = c.Covered;
            // Divides by the covered samples alone, so edges keep their full colour and only alpha
            // carries the coverage: 8 of 16 samples give (2040 + 8) / 16 = 128.
            const TColor average = RGB((c.R + n / 2) / n, (c.G + n / 2) / n, (c.B + n / 2) / n);
            const auto alpha = static_cast<std::uint32_t>((255 * n + total / 2) / total);
            image.Set(x, y, (alpha << 24U) | average.Packed());
        }
    }
    return image;
}
