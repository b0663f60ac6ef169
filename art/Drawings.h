#pragma once

// The program's own pictures, drawn from shapes: the owl of the main window and the
// application icon.

#include "art/Sketch.h"

#include <array>

// The owl's head (ear tufts, head, eyes, beak) around centre, at scale times its size in the
// window picture, where the head is 40 pixels wide, with a dark outline rim pixels wide; with
// paleFace, the eyes sit in discs of paler plumage.
void DrawOwlHead(TSketch& sketch, TPointF centre, double scale, double rim, bool paleFace);

// 67 by 78 times scale: the whole owl, standing, a wing on its hip and the other giving a
// thumbs-up on the viewer's right; transparent around it, its edges blended for a white
// background. Scales 2 to 4 are the pictures for windows on dense screens.
TPixelBuffer DrawOwl(int scale = 1);

// The whole factors above 1 that the owl and the window icon are also drawn at.
inline constexpr std::array<int, 3> DenseScales{2, 3, 4};

// The sizes of the desktop's icon theme the application icon is drawn at.
inline constexpr std::array<int, 8> IconSizes{16, 22, 24, 32, 48, 64, 128, 256};
// The size of the icon embedded in the program for its window, MAINICON.
inline constexpr int WindowIconSize = 48;

// The owl's head alone, size by size pixels, laid out for that size; size is one of IconSizes,
// anything else raises std::invalid_argument.
TPixelBuffer DrawIcon(int size);

// The window icon, MAINICON, at scale times WindowIconSize: DrawIcon(WindowIconSize) at scale 1,
// and its drawing at that many times the size above. A scale that is neither 1 nor one of
// DenseScales raises std::invalid_argument.
TPixelBuffer DrawWindowIcon(int scale);
