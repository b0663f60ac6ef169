#include "toolkit/graphics/PixelBuffer.h"

#include <cassert>

TPixelBuffer::TPixelBuffer(int width, int height, std::uint32_t fill) {
    Resize(width, height, fill);
}

void TPixelBuffer::Resize(int width, int height, std::uint32_t fill) {
    assert(width >= 0 && height >= 0);
    FWidth = width;
    FHeight = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

std::uint32_t TPixelBuffer::At(int x, int y) const {
    assert(BoundsRect().Contains(TPoint{x, y}));
    return Row(y)[x];
}

void TPixelBuffer::Set(int x, int y, std::uint32_t argb) {
    assert(BoundsRect().Contains(TPoint{x, y}));
    Row(y)[x] = argb;
}
