#pragma once

// A picture format: something that reads itself from bytes and draws itself on a canvas.
//
// Error policy: bytes that do not hold a valid picture raise EInvalidGraphic with a message that
// says what is wrong; a failed load leaves the graphic as it was.

#include "toolkit/graphics/Canvas.h"

#include <cstddef>
#include <span>
#include <stdexcept>

class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual void LoadFromBytes(std::span<const std::byte> bytes) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws the picture at its own size with its top-left corner at local (x, y); transparent
    // pixels leave the canvas as it is.
    virtual void Draw(TCanvas& canvas, int x, int y) const = 0;
};
