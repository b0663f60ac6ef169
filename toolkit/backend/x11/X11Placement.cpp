#include "toolkit/backend/x11/X11Placement.h"

#include <algorithm>

namespace {

// The start of a span of length size nearest to wanted that lies within [low, high); low when
// the span is longer than that. In 64 bits, as coordinates come from outside.
int Fit(int wanted, long long size, int low, int high) {
    const long long start = std::min<long long>(wanted, high - size);
    return int(std::max<long long>(start, low));
}

} // namespace

TPoint PlaceFrame(TPoint wanted, TSize clientSize, const TFrameExtents& extents,
                  const TRect& area) {
    const long long width = 0LL + extents.Left + clientSize.Width + extents.Right;
    const long long height = 0LL + extents.Top + clientSize.Height + extents.Bottom;
    return {Fit(wanted.X, width, area.Left, area.Right),
            Fit(wanted.Y, height, area.Top, area.Bottom)};
}
