// The same-frame floor's picture: 32-bit pixels 0x00RRGGBB in the layout of a 24-bit TrueColor X
// server, so that the frame is drawn straight into the shared segment the server reads (or sent
// as it is inside the requests) and no conversion stands between drawing and presenting.
#pragma once

#include <algorithm>
#include <cstdint>

struct TFloorFrame {
    std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;

    void Fill(int left, int top, int right, int bottom, std::uint32_t colour) const {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, Width);
        bottom = std::min(bottom, Height);
        for (int y = top; y < bottom; ++y) {
            std::fill(Pixels + y * Width + left, Pixels + y * Width + right, colour);
        }
    }

    // Lays colour over the pixel by coverage out of 255, rounding each channel to the nearest.
    void Blend(int x, int y, std::uint32_t colour, unsigned coverage) const {
        if (coverage == 0 || x < 0 || y < 0 || x >= Width || y >= Height) {
            return;
        }
        std::uint32_t& pixel = Pixels[y * Width + x];
        std::uint32_t mixed = 0;
        for (unsigned shift = 0; shift < 24; shift += 8) {
            unsigned over = (colour >> shift) & 0xFFU;
            unsigned under = (pixel >> shift) & 0xFFU;
            mixed |= ((over * coverage + under * (255 - coverage) + 127) / 255) << shift;
        }
        pixel = mixed;
    }
};

constexpr std::uint32_t FloorRgb(unsigned r, unsigned g, unsigned b) {
    return (r << 16U) | (g << 8U) | b;
}
