#pragma once

// TKeyStop: a tab stop with no area of its own, standing for a part of the window that is not a
// windowed control and so cannot take the keyboard's focus itself: a cell of the grid (a shape
// and a label, both lightweight) or the speed button. It has an empty box, so no press ever
// lands on it and it paints nothing; the window's focus rules (Tab order, activation, a
// disabled or hidden parent) apply to it as to any control, and whoever places it shows the
// focus through OnFocusChange.

#include "toolkit/controls/WinControl.h"

#include <functional>

class TKeyStop : public TWinControl {
public:
    explicit TKeyStop(TComponent* owner);

    bool AcceptsFocus() const override { return true; }
    bool WantsArrowKeys() const override { return FWantsArrowKeys; }
    void SetWantsArrowKeys(bool wants) { FWantsArrowKeys = wants; }

    void KeyDown(TKeyCode key, TShiftState shift) override;
    void FocusChanged(bool focused) override;

    std::function<void(TKeyCode key, TShiftState shift)> OnKeyDown;
    std::function<void(bool focused)> OnFocusChange;

private:
    bool FWantsArrowKeys = false;
};
