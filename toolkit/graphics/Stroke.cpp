#include "toolkit/graphics/Stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

double DistanceToSegment(TPointF p, const TSegment& s) {
    const double dx = s.To.X - s.From.X;
    const double dy = s.To.Y - s.From.Y;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0) {
        t = std::clamp(((p.X - s.From.X) * dx + (p.Y - s.From.Y) * dy) / length2, 0.0, 1.0);
    }
    return std::hypot(p.X - (s.From.X + t * dx), p.Y - (s.From.Y + t * dy));
}

} // namespace

void StrokeSegments(TCanvas& canvas, std::span<const TSegment> segments, double width,
                    TColor color) {
    if (segments.empty() || !(width > 0)) {
        return;
    }
    const double half = width / 2;
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const TSegment& s : segments) {
        left = std::min({left, s.From.X, s.To.X});
        right = std::max({right, s.From.X, s.To.X});
        top = std::min({top, s.From.Y, s.To.Y});
        bottom = std::max({bottom, s.From.Y, s.To.Y});
    }
    // The pixels any part of the stroke can reach, cut to the clip (in local coordinates) so
    // that a huge stroke costs no more than the part that is seen.
    const TRect clip = canvas.ClipRect().Offset(-canvas.Origin().X, -canvas.Origin().Y);
    const int x1 = std::max(clip.Left, int(std::floor(left - half)));
    const int x2 = std::min(clip.Right, int(std::ceil(right + half)));
    const int y1 = std::max(clip.Top, int(std::floor(top - half)));
    const int y2 = std::min(clip.Bottom, int(std::ceil(bottom + half)));
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const TPointF centre{x + 0.5, y + 0.5};
            double nearest = std::numeric_limits<double>::max();
            for (const TSegment& s : segments) {
                nearest = std::min(nearest, DistanceToSegment(centre, s));
            }
            // A pixel is a unit square: its centre half a pixel inside the edge is covered
            // fully, half a pixel outside not at all, and linearly between (a box filter
            // across the edge).
            const double coverage = std::clamp(half + 0.5 - nearest, 0.0, 1.0);
            canvas.BlendPixel(x, y, color, static_cast<std::uint8_t>(std::lround(coverage * 255)));
        }
    }
}
