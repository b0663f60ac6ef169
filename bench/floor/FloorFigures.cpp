#include "bench/floor/FloorFigures.h"

#include <algorithm>

namespace {

// How far in from each side row `row` of the figure starts: a pixel belongs to the figure when
// its centre lies inside the corner's ellipse, tested in integers.
int RowInset(const TFloorBox& box, int corner, int row) {
    const int fromEdge = std::min(row, box.Height - 1 - row);
    if (corner <= 0 || fromEdge >= corner / 2) {
        return 0;
    }
    const long long dy = 2LL * fromEdge + 1 - corner;
    int inset = 0;
    for (long long dx = 1 - corner; dx * dx + dy * dy > 1LL * corner * corner; dx += 2) {
        ++inset;
    }
    return inset;
}

// How much of a corner pixel of the soft frame is covered.
constexpr unsigned SoftCornerCoverage = 96;

} // namespace

void DrawOutlinedFigure(const TFloorFrame& frame, const TFloorBox& box, int corner,
                        std::uint32_t outline, std::optional<std::uint32_t> fill) {
    corner = std::min({corner, box.Width, box.Height});
    for (int row = 0; row < box.Height; ++row) {
        const int inset = RowInset(box, corner, row);
        // The outline takes every pixel of the row next to the outside, above or below included.
        int inner = box.Width - inset;
        if (row > 0 && row < box.Height - 1) {
            inner = std::max(
                {inset + 1, RowInset(box, corner, row - 1), RowInset(box, corner, row + 1)});
        }
        const int y = box.Top + row;
        const int left = box.Left;
        if (inner >= box.Width - inner) {
            frame.Fill(left + inset, y, left + box.Width - inset, y + 1, outline);
            continue;
        }
        frame.Fill(left + inset, y, left + inner, y + 1, outline);
        frame.Fill(left + box.Width - inner, y, left + box.Width - inset, y + 1, outline);
        if (fill) {
            frame.Fill(left + inner, y, left + box.Width - inner, y + 1, *fill);
        }
    }
}

void DrawSoftFrame(const TFloorFrame& frame, const TFloorBox& box, std::uint32_t colour) {
    const int right = box.Left + box.Width;
    const int bottom = box.Top + box.Height;
    frame.Fill(box.Left + 1, box.Top, right - 1, box.Top + 1, colour);
    frame.Fill(box.Left + 1, bottom - 1, right - 1, bottom, colour);
    frame.Fill(box.Left, box.Top + 1, box.Left + 1, bottom - 1, colour);
    frame.Fill(right - 1, box.Top + 1, right, bottom - 1, colour);
    for (int x : {box.Left, right - 1}) {
        for (int y : {box.Top, bottom - 1}) {
            frame.Blend(x, y, colour, SoftCornerCoverage);
        }
    }
}
