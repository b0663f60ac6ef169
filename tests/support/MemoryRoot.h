#pragma once

// A window root whose window lives in memory, for tests of controls and widgets without a
// display: the root paints into the window's image as into a real window's, and the image
// follows the root's size as a form's native window does.

#include "toolkit/controls/WindowRoot.h"

#include <span>

class TMemoryRoot : public TWindowRoot {
public:
    TMemoryRoot() : TWindowRoot(nullptr) {}

protected:
    TPixelBuffer* WindowImage() override {
        if (FWindowImage.Width() != Width() || FWindowImage.Height() != Height()) {
            FWindowImage = TPixelBuffer(Width(), Height());
        }
        return &FWindowImage;
    }
    void BeforePaintingWindowImage() override {}
    void PresentImage(std::span<const TRect> rects) override { (void)rects; }

private:
    TPixelBuffer FWindowImage;
};
