#pragma once

// Where a top-level window's outer frame goes. The toolkit asks for a place; on a screen too
// small for the window there, the window would stand partly off the screen, its close box
// perhaps out of reach. Pure, so that it is tested without a server.

#include "toolkit/graphics/Types.h"

// How far a window manager's frame reaches beyond the client area on each side; all 0 without
// a window manager, where the frame is the client area.
struct TFrameExtents {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    constexpr bool operator==(const TFrameExtents&) const = default;
};

// The place for the frame's top-left corner: wanted itself when the whole frame (the client
// area of clientSize with extents around it) lies inside area, the part of the screen that
// windows may take; otherwise the place nearest to wanted where it does, each coordinate moved
// the least. A frame wider or taller than area keeps its top-left corner in view: it stands at
// the area's left or top edge.
TPoint PlaceFrame(TPoint wanted, TSize clientSize, const TFrameExtents& extents, const TRect& area);
