#pragma once

// The mouse side of a button, shared by the push button and the speed button: it lights up
// while the pointer is over it, shows pressed while the left button, pressed on it, is held
// with the pointer over it, and clicks when that button is released over it. Moving off before
// the release cancels the click; other buttons never click. Every change of the look repaints
// the button, and only when the look really changes.
//
// The toolkit's input routing keeps sending moves and the release to the control that took the
// press, so the tracker sees the pointer leave and come back while the button is held.

#include "toolkit/controls/Control.h"

class TButtonTracker {
public:
    explicit TButtonTracker(TControl& button) : Button(button) {}

    bool Hot() const { return FHot; }
    bool Pressed() const { return FHeld && FInside; }

    void MouseEnter();
    void MouseLeave();
    void MouseDown(TMouseButton button, int x, int y);
    void MouseMove(int x, int y);
    // Clicks the button when the release completes a click.
    void MouseUp(TMouseButton button, int x, int y);
    // The press ends without a release (the window's input was cancelled): no click follows.
    void Cancel();

private:
    // Applies a new state, repainting when the look changed.
    void Change(bool hot, bool held, bool inside);
    bool Over(int x, int y) const { return Button.ClientRect().Contains(TPoint{x, y}); }

    TControl& Button;
    bool FHot = false;
    bool FHeld = false;
    bool FInside = false;
};
