// The owl of the drill's window for the same-frame floor: the very GIF bytes the drill's
// definition carries, built into the program and decoded with giflib.
#pragma once

#include "bench/floor/FloorFrame.h"

// Draws the first frame of the picture with its top left at (x, y), leaving its transparent
// pixels alone.
void DrawOwl(const TFloorFrame& frame, int x, int y);
