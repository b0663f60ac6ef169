#include "toolkit/forms/ScaleChoice.h"

#include "toolkit/controls/Control.h"

#include <algorithm>
#include <cmath>

// A whole factor, not the exact ratio, for the geometry and for the text alike: every text of
// a window sits in a box of fixed size that clips it (a cell's number, a button's caption, a
// heading wrapped at its box's width). Text drawn at 1.25 times in a box scaled by a whole
// factor would be cut or wrapped otherwise than at 96, and a box scaled by 1.25 would put the
// figure rules (the rounded corner, the pen's inset) on half pixels. So a screen of 120 dpi
// keeps the window as it is, and one of 144 doubles it.
int ScaleFactorForDensity(double dotsPerInch) {
    if (!(dotsPerInch > 0) || !std::isfinite(dotsPerInch)) {
        return 1;
    }
    const double nearest = std::floor(dotsPerInch / DefaultScreenDensity + 0.5);
    return static_cast<int>(std::clamp(nearest, 1.0, double(MaxScaleFactor)));
}

int FittingScaleFactor(int wanted, TSize size1x, const TScreenRoom& room) {
    int factor = std::max(wanted, 1);
    while (factor > 1 && (size1x.Width * factor + room.Frame.Width > room.WorkArea.Width ||
                          size1x.Height * factor + room.Frame.Height > room.WorkArea.Height)) {
        --factor;
    }
    return factor;
}
