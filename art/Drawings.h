#pragma once

// The program's own pictures, drawn from shapes: the owl of the main window and the
// application icon.

#include "art/Sketch.h"

// The owl's head (ear tufts, head, eyes, beak) around centre, at scale times its size in the
// window picture, where the head is 40 pixels wide.
void DrawOwlHead(TSketch& sketch, TPointF centre, double scale);

// 67 by 78: the whole owl, standing, a wing on its hip and the other giving a thumbs-up on the
// viewer's right; transparent around it, its edges blended for a white background.
TPixelBuffer DrawOwl();

// 48 by 48: the owl's head alone, big enough to read when scaled to 16 by 16.
TPixelBuffer DrawIcon();
