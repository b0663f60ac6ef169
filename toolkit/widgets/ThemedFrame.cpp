/*
 * Builds a thick frame from nested one-pixel rings whose corners are blended into what the canvas
 * already holds.
 */
#include "toolkit/widgets/ThemedFrame.h"

#include <cstdint>

namespace {
// How much of a corner pixel the frame covers.
constexpr std::uint8_t CornerCoverage = 96;

void DrawThinFrame(TCanvas& canvas, const TRect& rect, TColor color) {
    // Opposite sides would coincide here and corners be blended twice, so the sliver is filled
    // solid.
    if (rect.Width() < 2 || rect.Height() < 2) {
        canvas.FillRect(rect, color);
        return;
    }
    canvas.HorizontalLine(rect.Left + 1, rect.Right - 1, rect.Top, color);
    canvas.HorizontalLine(rect.Left + 1, rect.Right - 1, rect.Bottom - 1, color);
    canvas.VerticalLine(rect.Left, rect.Top + 1, rect.Bottom - 1, color);
    canvas.VerticalLine(rect.Right - 1, rect.Top + 1, rect.Bottom - 1, color);
    canvas.BlendPixel(rect.Left, rect.Top, color, CornerCoverage);
    canvas.BlendPixel(rect.Right - 1, rect.Top, color, CornerCoverage);
    canvas.BlendPixel(rect.Left, rect.Bottom - 1, color, CornerCoverage);
    canvas.BlendPixel(rect.Right - 1, rect.Bottom - 1, color, CornerCoverage);
}
} // namespace

void DrawThemedFrame(TCanvas& canvas, const TRect& rect, TColor color, int lineWidth) {
    // Stops once the rings meet: a 4 by 4 box with lineWidth 3 gets two rings, as the third would
    // be empty.
    for (int inset = 0; inset < lineWidth && !rect.Inflate(-inset, -inset).IsEmpty(); ++inset) {
        DrawThinFrame(canvas, rect.Inflate(-inset, -inset), color);
    }
}
