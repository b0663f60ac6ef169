#pragma once

// The mouse handling common to the push button (windowed) and the speed button (lightweight):
// every mouse event goes to the button's tracker (ButtonTracker.h) and then on to the control's
// own events. A template over the base class, since the two buttons share the behaviour but
// not the base.

#include "toolkit/widgets/ButtonTracker.h"

template <class TBase>
class TButtonControl : public TBase {
public:
    using TBase::TBase;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        FTracker.MouseDown(button, x, y);
        TBase::MouseDown(button, shift, x, y);
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        // The event first: the click may close the window and take the button with it.
        TBase::MouseUp(button, shift, x, y);
        FTracker.MouseUp(button, x, y);
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        FTracker.MouseMove(x, y);
        TBase::MouseMove(shift, x, y);
    }
    void MouseEnter() override { FTracker.MouseEnter(); }
    void MouseLeave() override { FTracker.MouseLeave(); }
    void InputCancelled() override { FTracker.Cancel(); }

protected:
    const TButtonTracker& Tracker() const { return FTracker; }

private:
    TButtonTracker FTracker{*this};
};
