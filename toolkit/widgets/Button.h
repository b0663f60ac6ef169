#pragma once

// TButton: a push button, a windowed control that takes the keyboard focus and stops on Tab.
// The mouse clicks it as ButtonTracker.h tells. From the keyboard, while it has the focus, Enter
// without Shift, Ctrl or Alt clicks it, and Space presses it on the way down and clicks it on
// the way up; any other key does nothing.

#include "toolkit/controls/WinControl.h"
#include "toolkit/widgets/ButtonControl.h"
#include "toolkit/widgets/ButtonFace.h"

class TButton : public TButtonControl<TWinControl> {
public:
    explicit TButton(TComponent* owner);

    bool AcceptsFocus() const override { return true; }

    void KeyDown(TKeyCode key, TShiftState shift) override;
    void KeyUp(TKeyCode key, TShiftState shift) override;
    void FocusChanged(bool focused) override;
    // Lets go of a held Space as well as of a held mouse button.
    void InputCancelled() override;

    void Paint(TCanvas& canvas) override;

    TButtonState State() const;

protected:
    // A button has no children: its background is the whole button.
    void PaintBackground(TCanvas& canvas, const TRect& dirty) override;

private:
    // Space held down; released without the focus moving in between, it clicks.
    void SetSpaceHeld(bool held);

    bool FSpaceHeld = false;
};
