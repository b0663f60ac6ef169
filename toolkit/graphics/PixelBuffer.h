#pragma once

#include "toolkit/graphics/Types.h"

#include <cstdint>
#include <vector>

// A rectangle of 32-bit pixels, 0xAARRGGBB, rows top to bottom. The form's back buffer uses it
// with alpha ignored; pictures use alpha 0 for transparent pixels.
class TPixelBuffer {
public:
    TPixelBuffer() = default;
    TPixelBuffer(int width, int height, std::uint32_t fill = 0xFF000000U);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    void Resize(int width, int height, std::uint32_t fill = 0xFF000000U);

    std::uint32_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * FWidth; }
    const std::uint32_t* Row(int y) const {
        return Pixels.data() + static_cast<size_t>(y) * FWidth;
    }
    const std::vector<std::uint32_t>& Data() const { return Pixels; }

    // Checked access for tests and tools; the drawing code writes rows directly.
    std::uint32_t At(int x, int y) const;
    TColor ColorAt(int x, int y) const { return TColor::FromPacked(At(x, y)); }
    void Set(int x, int y, std::uint32_t argb);

    bool operator==(const TPixelBuffer&) const = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> Pixels;
};
