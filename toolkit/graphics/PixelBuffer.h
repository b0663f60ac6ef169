#pragma once

#include "toolkit/graphics/Types.h"

#include <cstdint>
#include <span>
#include <vector>

// A rectangle of 32-bit pixels, 0xAARRGGBB, rows top to bottom. The form's back buffer uses it
// with alpha ignored; pictures use alpha 0 for transparent pixels.
//
// A buffer either owns its pixels or views memory that something else owns (a window's image in
// memory it shares with the display server), so that the canvas paints straight into it. A copy
// always owns its pixels.
class TPixelBuffer {
public:
    TPixelBuffer() = default;
    TPixelBuffer(int width, int height, std::uint32_t fill = 0xFF000000U);
    // A buffer over width * height pixels at pixels, which must stay valid as long as it is used;
    // the pixels keep what they hold.
    static TPixelBuffer View(std::uint32_t* pixels, int width, int height);
    TPixelBuffer(const TPixelBuffer& other);
    TPixelBuffer(TPixelBuffer&& other) noexcept;
    TPixelBuffer& operator=(const TPixelBuffer& other);
    TPixelBuffer& operator=(TPixelBuffer&& other) noexcept;
    ~TPixelBuffer() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    // Gives the buffer pixels of its own, all fill; a view stops viewing.
    void Resize(int width, int height, std::uint32_t fill = 0xFF000000U);

    std::uint32_t* Row(int y) { return FPixels + static_cast<size_t>(y) * FWidth; }
    const std::uint32_t* Row(int y) const { return FPixels + static_cast<size_t>(y) * FWidth; }
    std::span<const std::uint32_t> Data() const {
        return {FPixels, static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight)};
    }

    // Checked access for tests and tools; the drawing code writes rows directly.
    std::uint32_t At(int x, int y) const;
    TColor ColorAt(int x, int y) const { return TColor::FromPacked(At(x, y)); }
    void Set(int x, int y, std::uint32_t argb);

    // The same size and the same pixels, owned or viewed.
    bool operator==(const TPixelBuffer& other) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    // Empty for a view.
    std::vector<std::uint32_t> FOwned;
    // FOwned's pixels, or the memory viewed.
    std::uint32_t* FPixels = nullptr;
};
