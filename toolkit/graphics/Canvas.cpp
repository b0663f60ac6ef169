#include "toolkit/graphics/Canvas.h"

#include <algorithm>
#include <array>

TCanvas::TCanvas(TPixelBuffer& target) : FTarget(&target), FClip(target.BoundsRect()) {}

void TCanvas::SetClipRect(const TRect& bufferRect) {
    FClip = bufferRect.Intersect(FTarget->BoundsRect());
}

void TCanvas::IntersectClipRect(const TRect& localRect) {
    FClip = FClip.Intersect(localRect.Offset(FOrigin.X, FOrigin.Y));
}

void TCanvas::FillRect(const TRect& rect, TColor color) {
    TRect area = rect.Offset(FOrigin.X, FOrigin.Y).Intersect(FClip);
    std::uint32_t pixel = 0xFF000000U | color.Packed();
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::uint32_t* row = FTarget->Row(y);
        std::fill(row + area.Left, row + area.Right, pixel);
    }
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    TPoint p{x + FOrigin.X, y + FOrigin.Y};
    if (FClip.Contains(p)) {
        FTarget->Row(p.Y)[p.X] = 0xFF000000U | color.Packed();
    }
}

void TCanvas::BlendPixel(int x, int y, TColor color, std::uint8_t coverage) {
    BlendSubpixels(x, y, color, coverage, coverage, coverage);
}

void TCanvas::BlendSubpixels(int x, int y, TColor color, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue) {
    TPoint p{x + FOrigin.X, y + FOrigin.Y};
    if ((red | green | blue) == 0 || !FClip.Contains(p)) {
        return;
    }
    std::uint32_t& pixel = FTarget->Row(p.Y)[p.X];
    TColor under = TColor::FromPacked(pixel);
    auto mix = [](int over, int below, int coverage) {
        return static_cast<std::uint8_t>((over * coverage + below * (255 - coverage) + 127) / 255);
    };
    pixel = 0xFF000000U | TColor{mix(color.R, under.R, red), mix(color.G, under.G, green),
                                 mix(color.B, under.B, blue)}
                              .Packed();
}

void TCanvas::HorizontalLine(int x1, int x2, int y, TColor color) {
    FillRect({x1, y, x2, y + 1}, color);
}

void TCanvas::VerticalLine(int x, int y1, int y2, TColor color) {
    FillRect({x, y1, x + 1, y2}, color);
}

void TCanvas::FrameRect(const TRect& rect, TColor color) {
    if (rect.IsEmpty()) {
        return;
    }
    HorizontalLine(rect.Left, rect.Right, rect.Top, color);
    HorizontalLine(rect.Left, rect.Right, rect.Bottom - 1, color);
    VerticalLine(rect.Left, rect.Top, rect.Bottom, color);
    VerticalLine(rect.Right - 1, rect.Top, rect.Bottom, color);
}

void TCanvas::Draw(int x, int y, const TPixelBuffer& image, bool transparent) {
    TRect target = Bounds(x + FOrigin.X, y + FOrigin.Y, image.Width(), image.Height());
    TRect area = target.Intersect(FClip);
    for (int row = area.Top; row < area.Bottom; ++row) {
        const std::uint32_t* source = image.Row(row - target.Top);
        std::uint32_t* dest = FTarget->Row(row);
        for (int col = area.Left; col < area.Right; ++col) {
            std::uint32_t pixel = source[col - target.Left];
            if (!transparent || (pixel >> 24U) != 0) {
                dest[col] = pixel | 0xFF000000U;
            }
        }
    }
}

// Rectangle and RoundRect share one painter: a figure is a set of horizontal spans, one per row,
// symmetric left to right. The outline is the figure's pixels that lie within the pen width of
// its outside (measured along rows and columns together), so that a 1-pixel pen gives a thin,
// 8-connected curve and the brush fills exactly what the outline encloses. Pixels outside the
// figure, such as the corners cut off by a rounded outline, are never touched.

namespace {

// How far in from the left (and, mirrored, from the right) each row of a figure starts. Each
// corner holds one quadrant of an ellipse cornerWidth by cornerHeight whose bounding box sits in
// that corner; a pixel belongs to the figure when its centre lies inside the ellipse. The test is
// done in integers, and only the top-left quadrant is computed: the others are its mirror
// images, so all four corners agree to the pixel. A corner of zero size gives a plain rectangle.
class TRowInsets {
public:
    TRowInsets(int width, int height, int cornerWidth, int cornerHeight)
        : FHeight(height), FCornerWidth(std::min(cornerWidth, width)),
          FCornerHeight(std::min(cornerHeight, height)) {
        if (FCornerWidth <= 0 || FCornerHeight <= 0) {
            return;
        }
        // Rows whose centre lies above the ellipse's centre are the ones the corner bends.
        FBentRows = FCornerHeight / 2;
        for (int row = 0; row < std::min(FBentRows, KeptRows); ++row) {
            FKept[static_cast<size_t>(row)] = Compute(row);
        }
    }

    int operator()(int row) const {
        int fromEdge = std::min(row, FHeight - 1 - row);
        if (fromEdge >= FBentRows) {
            return 0;
        }
        return fromEdge < KeptRows ? FKept[static_cast<size_t>(fromEdge)] : Compute(fromEdge);
    }

private:
    // The corners of the figures drawn in practice are a quarter of their smaller side, so
    // keeping this many rows covers them without touching the heap; the rows of a bigger
    // corner beyond these are worked out each time they are asked for.
    static constexpr int KeptRows = 64;

    bool Inside(int x, int y) const {
        long long ew2 = 1LL * FCornerWidth * FCornerWidth;
        long long eh2 = 1LL * FCornerHeight * FCornerHeight;
        long long dx = 2LL * x + 1 - FCornerWidth;
        long long dy = 2LL * y + 1 - FCornerHeight;
        return dx * dx * eh2 + dy * dy * ew2 <= ew2 * eh2;
    }

    // The first pixel of a bent row inside the ellipse; at the latest the one at its centre.
    int Compute(int row) const {
        int inset = 0;
        while (!Inside(inset, row)) {
            ++inset;
        }
        return inset;
    }

    int FHeight;
    int FCornerWidth;
    int FCornerHeight;
    int FBentRows = 0;
    std::array<int, KeptRows> FKept{};
};

} // namespace

void TCanvas::PaintFigure(const TRect& rect, int ellipseWidth, int ellipseHeight) {
    const int height = rect.Height();
    const int width = rect.Width();
    const TRowInsets spanLeft(width, height, ellipseWidth, ellipseHeight);
    const bool pen = Pen.Style() == psSolid;
    const bool brush = Brush.Style() == bsSolid;
    // A clear pen leaves the whole figure to the brush. A pen of width 0 still draws, one pixel
    // wide, as the thinnest pen the figure rule allows for.
    const int thickness = pen ? std::max(Pen.Width(), 1) : 0;
    for (int row = 0; row < height; ++row) {
        int left = spanLeft(row);
        int right = width - left;
        // The inner span: what stays inside after every pixel within `thickness` steps (rows
        // and columns counted together) of the outside is taken for the outline.
        int innerLeft = right;
        int innerRight = right;
        if (row >= thickness && row < height - thickness) {
            int l = left + thickness;
            for (int dy = 1; dy <= thickness; ++dy) {
                int reach = thickness - dy;
                l = std::max({l, spanLeft(row - dy) + reach, spanLeft(row + dy) + reach});
            }
            // The figure is symmetric, so the right edge mirrors the left.
            const int r = width - l;
            if (l < r) {
                innerLeft = l;
                innerRight = r;
            }
        }
        int y = rect.Top + row;
        if (brush && innerLeft < innerRight) {
            HorizontalLine(rect.Left + innerLeft, rect.Left + innerRight, y, Brush.Color());
        }
        if (pen) {
            HorizontalLine(rect.Left + left, rect.Left + innerLeft, y, Pen.Color());
            HorizontalLine(rect.Left + innerRight, rect.Left + right, y, Pen.Color());
        }
    }
}

void TCanvas::Rectangle(const TRect& rect) {
    if (!rect.IsEmpty()) {
        PaintFigure(rect, 0, 0);
    }
}

void TCanvas::RoundRect(const TRect& rect, int ellipseWidth, int ellipseHeight) {
    if (!rect.IsEmpty()) {
        PaintFigure(rect, ellipseWidth, ellipseHeight);
    }
}

TRect ShapeFigureRect(const TRect& box, int penWidth) {
    penWidth = std::max(penWidth, 0);
    int inset = penWidth / 2;
    int shrink = penWidth == 0 ? 0 : penWidth - 1;
    int width = std::max(box.Width() - shrink, 0);
    int height = std::max(box.Height() - shrink, 0);
    return Bounds(box.Left + inset, box.Top + inset, width, height);
}

int RoundRectCorner(const TRect& figure) {
    return std::max(std::min(figure.Width(), figure.Height()), 0) / 4;
}
