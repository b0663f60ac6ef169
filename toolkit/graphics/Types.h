#pragma once

// Value types of the toolkit's geometry and colour.

#include <algorithm>
#include <cstdint>
#include <limits>

struct TColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    constexpr bool operator==(const TColor&) const = default;
    // 0x00RRGGBB, the pixel format of TPixelBuffer.
    constexpr std::uint32_t Packed() const {
        return (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) | std::uint32_t(B);
    }
    static constexpr TColor FromPacked(std::uint32_t p) {
        return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
    }
};

constexpr TColor RGB(int r, int g, int b) {
    return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clMoneyGreen = RGB(192, 220, 192);
// System colours, fixed to the desktop's stock scheme.
inline constexpr TColor clWindowText = RGB(0, 0, 0);
inline constexpr TColor clBtnFace = RGB(240, 240, 240);
inline constexpr TColor clBtnShadow = RGB(160, 160, 160);
inline constexpr TColor clBtnHighlight = RGB(255, 255, 255);
inline constexpr TColor cl3DDkShadow = RGB(105, 105, 105);
inline constexpr TColor cl3DLight = RGB(227, 227, 227);
inline constexpr TColor clGrayText = RGB(109, 109, 109);
inline constexpr TColor clHighlight = RGB(0, 120, 215);

struct TPoint {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    constexpr bool operator==(const TSize&) const = default;
};

// a + b held to the range of int. Boxes come from outside (a definition, a picture, a measured
// text) and their readers bound them far inside int; a box that still runs past the end (a
// caption millions of characters wide) then stops at the end instead of wrapping round to the
// other side. Within range the sum is exact.
constexpr int ClampedSum(long long a, long long b) {
    return static_cast<int>(std::clamp(a + b,
                                       static_cast<long long>(std::numeric_limits<int>::min()),
                                       static_cast<long long>(std::numeric_limits<int>::max())));
}

// A rectangle of pixels from Left to Right - 1 and from Top to Bottom - 1: Right and Bottom lie
// just outside, so a box of width W starting at L has Right = L + W.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return ClampedSum(Right, -1LL * Left); }
    constexpr int Height() const { return ClampedSum(Bottom, -1LL * Top); }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr bool Contains(const TRect& r) const {
        return r.IsEmpty() ||
               (r.Left >= Left && r.Right <= Right && r.Top >= Top && r.Bottom <= Bottom);
    }
    // The common part, or an empty rectangle.
    constexpr TRect Intersect(const TRect& r) const {
        TRect i{std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right),
                std::min(Bottom, r.Bottom)};
        return i.IsEmpty() ? TRect{} : i;
    }
    // The smallest rectangle holding both; an empty side does not count.
    constexpr TRect Union(const TRect& r) const {
        if (IsEmpty()) {
            return r;
        }
        if (r.IsEmpty()) {
            return *this;
        }
        return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right),
                std::max(Bottom, r.Bottom)};
    }
    constexpr TRect Offset(int dx, int dy) const {
        return {ClampedSum(Left, dx), ClampedSum(Top, dy), ClampedSum(Right, dx),
                ClampedSum(Bottom, dy)};
    }
    constexpr TRect Inflate(int dx, int dy) const {
        return {ClampedSum(Left, -1LL * dx), ClampedSum(Top, -1LL * dy), ClampedSum(Right, dx),
                ClampedSum(Bottom, dy)};
    }
    constexpr long long Area() const { return IsEmpty() ? 0 : 1LL * Width() * Height(); }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, ClampedSum(left, width), ClampedSum(top, height)};
}
