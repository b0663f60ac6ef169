#pragma once

// Hands the mouse input of one top-level window to its controls: the press to the topmost
// visible, enabled control under the point, then every move and the release to that same
// control until the buttons are up (capture); enter and leave to the control under the pointer;
// the second press of a double click marked with ssDouble. It also tells which pointer shape the
// window shows.

#include "toolkit/backend/Display.h"
#include "toolkit/controls/WinControl.h"

class TInputRouter {
public:
    explicit TInputRouter(TWinControl& root) : Root(root) {}

    void SetDoubleClickTime(std::uint32_t milliseconds) { DoubleClickTime = milliseconds; }

    void MouseDown(TPoint point, TMouseButton button, TShiftState shift, std::uint32_t time);
    void MouseUp(TPoint point, TMouseButton button, TShiftState shift);
    void MouseMove(TPoint point, TShiftState shift);
    void MouseLeave();

    // The control under the last known pointer position, after whatever the handlers changed.
    TControl* ControlUnderPointer();
    // The pointer shape for the last known position: the control's own, crDefault falling back
    // to the parents' and finally to the arrow.
    TPointerShape Pointer();

    // A control is going away: drop every reference to it.
    void Forget(const TControl* control);

private:
    void UpdateHover(TControl* under);
    static TPoint ToLocal(const TControl* control, TPoint point);

    TWinControl& Root;
    TControl* Capture = nullptr;
    TControl* Hover = nullptr;
    TShiftState ButtonsHeld;
    bool PointerInside = false;
    TPoint LastPoint;

    // The previous press, for telling a double click.
    bool HavePreviousPress = false;
    TMouseButton PreviousButton = mbLeft;
    TPoint PreviousPoint;
    std::uint32_t PreviousTime = 0;
    std::uint32_t DoubleClickTime = DefaultDoubleClickTime;
};
