/*
 * Keeps a width, a height and a pixel pointer in step, whether the pixels are owned or viewed.
 * Access goes through FPixels alone, so each operation that replaces the storage must set it
 * again. Copies allocate, while moves hand over the pointer and leave the source 0 by 0.
 */
#include "toolkit/graphics/PixelBuffer.h"

#include <algorithm>
#include <cassert>
#include <utility>

TPixelBuffer::TPixelBuffer(int width, int height, std::uint32_t fill) {
    Resize(width, height, fill);
}

// FOwned stays empty, so destroying the view leaves the viewed memory alone.
TPixelBuffer TPixelBuffer::View(std::uint32_t* pixels, int width, int height) {
    assert(width >= 0 && height >= 0 && (pixels != nullptr || width * height == 0));
    TPixelBuffer view;
    view.FWidth = width;
    view.FHeight = height;
    view.FPixels = pixels;
    return view;
}

// FOwned is declared before FPixels and so is filled first; the pointer then refers to the new
// pixels.
TPixelBuffer::TPixelBuffer(const TPixelBuffer& other)
    : FWidth(other.FWidth), FHeight(other.FHeight),
      FOwned(other.Data().begin(), other.Data().end()), FPixels(FOwned.data()) {}

// A vector that is moved keeps its storage, so FPixels stays valid for owned pixels too.
TPixelBuffer::TPixelBuffer(TPixelBuffer&& other) noexcept
    : FWidth(std::exchange(other.FWidth, 0)), FHeight(std::exchange(other.FHeight, 0)),
      FOwned(std::move(other.FOwned)), FPixels(std::exchange(other.FPixels, nullptr)) {
    other.FOwned.clear();
}

TPixelBuffer& TPixelBuffer::operator=(const TPixelBuffer& other) {
    if (this != &other) {
        // Copying first keeps this buffer intact if allocation fails, and lets it be assigned from
        // a view of its own pixels.
        TPixelBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer&& other) noexcept {
    if (this != &other) {
        FWidth = std::exchange(other.FWidth, 0);
        FHeight = std::exchange(other.FHeight, 0);
        FOwned = std::move(other.FOwned);
        FPixels = std::exchange(other.FPixels, nullptr);
        other.FOwned.clear();
    }
    return *this;
}

void TPixelBuffer::Resize(int width, int height, std::uint32_t fill) {
    assert(width >= 0 && height >= 0);
    FWidth = width;
    FHeight = height;
    // Widened before multiplying, since 65536 by 65536 would overflow int. Row pointers taken
    // earlier may dangle afterwards.
    FOwned.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    FPixels = FOwned.data();
}

std::uint32_t TPixelBuffer::At(int x, int y) const {
    assert(BoundsRect().Contains(TPoint{x, y}));
    return Row(y)[x];
}

void TPixelBuffer::Set(int x, int y, std::uint32_t argb) {
    assert(BoundsRect().Contains(TPoint{x, y}));
    Row(y)[x] = argb;
}

bool TPixelBuffer::operator==(const TPixelBuffer& other) const {
    // Sizes count too: 2 by 3 and 3 by 2 both hold six pixels.
    return FWidth == other.FWidth && FHeight == other.FHeight &&
           std::ranges::equal(Data(), other.Data());
}
