#include "toolkit/graphics/Canvas.h"

TCanvas::TCanvas(TPixelBuffer& target)
    : FTarget(&target), FClip(target.BoundsRect()) {}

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
    TPoint p{x + FOrigin.X, y + FOrigin.Y};
    if (coverage == 0 || !FClip.Contains(p)) {
        return;
    }
    std::uint32_t& pixel = FTarget->Row(p.Y)[p.X];
    TColor under = TColor::FromPacked(pixel);
    auto mix = [coverage](int over, int below) {
        return static_cast<std::uint8_t>((over * coverage + below * (255 - coverage) + 127) / 255);
    };
    pixel = 0xFF000000U | TColor{mix(color.R, under.R), mix(color.G, under.G), mix(color.B, under.B)}.Packed();
}

void TCanvas::HorizontalLine(int x1, int x2, int y, TColor color) { FillRect({x1, y, x2, y + 1}, color); }

void TCanvas::VerticalLine(int x, int y1, int y2, TColor color) { FillRect({x, y1, x + 1, y2}, color); }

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

// Rectangle and RoundRect: the exact figures of the shapes.
void TCanvas::Rectangle(const TRect& rect) {
    // Placeholder until the exact figure code lands: fill then frame.
    if (Brush.Style() == bsSolid) {
        FillRect(rect, Brush.Color());
    }
    if (Pen.Style() == psSolid) {
        FrameRect(rect, Pen.Color());
    }
}

void TCanvas::RoundRect(const TRect& rect, int, int) { Rectangle(rect); }
