#pragma once

// GIF pictures, decoded with giflib: the first frame, through its local palette or the global
// one, with the transparent entry of its graphic control block.

#include "toolkit/pictures/Graphic.h"

#include <string>

class TGIFImage final : public TGraphic {
public:
    void LoadFromBytes(std::span<const std::byte> bytes) override;
    int Width() const override { return Image.Width(); }
    int Height() const override { return Image.Height(); }
    void Draw(TCanvas& canvas, int x, int y) const override;

    // The decoded frame over the logical screen; alpha 0 where the picture is transparent.
    const TPixelBuffer& Pixels() const { return Image; }

private:
    TPixelBuffer Image;
};

// Registers TGIFImage with TPicture for the extension "gif" and withdraws it again.
void RegisterGIFImage();
void UnregisterGIFImage();
