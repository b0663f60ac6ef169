// The outlined figures of the drill's window, drawn by hand into the floor's frame: a 1-pixel
// outline around an optional fill, with the corners rounded for the number cells, and the light
// frame of the group box and the buttons with its softened corners.
#pragma once

#include "bench/floor/FloorFrame.h"

#include <cstdint>
#include <optional>

struct TFloorBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Contains(int x, int y) const {
        return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
    }
};

// corner is the size of the ellipse whose quarters round the corners; 0 gives a rectangle.
void DrawOutlinedFigure(const TFloorFrame& frame, const TFloorBox& box, int corner,
                        std::uint32_t outline, std::optional<std::uint32_t> fill);

// A 1-pixel frame whose four corner pixels are only partly covered.
void DrawSoftFrame(const TFloorFrame& frame, const TFloorBox& box, std::uint32_t colour);
