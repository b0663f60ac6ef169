/*
 * Mouse events become new values for the three flags, and Change stores them together, comparing
 * the look before and after to decide on a repaint.
 */
#include "toolkit/widgets/ButtonTracker.h"

void TButtonTracker::Change(bool hot, bool held, bool inside) {
    bool hotBefore = FHot;
    bool pressedBefore = Pressed();
    FHot = hot;
    FHeld = held;
    FInside = inside;
    if (hotBefore != FHot || pressedBefore != Pressed()) {
        Button.Invalidate();
    }
}

void TButtonTracker::MouseEnter() {
    Change(true, FHeld, FInside);
}

void TButtonTracker::MouseLeave() {
    Change(false, FHeld, FInside);
}

void TButtonTracker::MouseDown(TMouseButton button, int x, int y) {
    if (button == mbLeft) {
        Change(FHot, true, Over(x, y));
    }
}

void TButtonTracker::MouseMove(int x, int y) {
    Change(FHot, FHeld, Over(x, y));
}

void TButtonTracker::MouseUp(TMouseButton button, int x, int y) {
    // A release after Cancel finds nothing held and ends here, without a click.
    if (button != mbLeft || !FHeld) {
        return;
    }
    // The release point itself decides, not FInside from the last move.
    bool clicked = Over(x, y);
    Change(FHot, false, clicked);
    // The look is settled before the handler runs, which may well close the window.
    if (clicked) {
        Button.Click();
    }
}

void TButtonTracker::Cancel() {
    Change(FHot, false, false);
}
