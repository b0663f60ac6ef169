#include "toolkit/widgets/Button.h"

namespace {
// The size of a new push button, until its definition or its program gives it one.
constexpr TSize DefaultSize{75, 25};
} // namespace

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
    SetTabStop(true);
}

TButtonState TButton::State() const {
    return {.Hot = Tracker().Hot(),
            .Pressed = Tracker().Pressed() || FSpaceHeld,
            .Focused = Focused(),
            .Flat = false};
}

void TButton::SetSpaceHeld(bool held) {
    bool pressedBefore = State().Pressed;
    FSpaceHeld = held;
    if (State().Pressed != pressedBefore) {
        Invalidate();
    }
}

void TButton::KeyDown(TKeyCode key, TShiftState shift) {
    if (key == vkReturn && !shift.HasModifier()) {
        Click();
    } else if (key == vkSpace && !shift.Contains(ssAlt)) {
        // Alt+Space belongs to the window's system menu, not to the button.
        SetSpaceHeld(true);
    }
}

void TButton::KeyUp(TKeyCode key, TShiftState shift) {
    (void)shift;
    if (key == vkSpace && FSpaceHeld) {
        SetSpaceHeld(false);
        Click();
    }
}

void TButton::FocusChanged(bool focused) {
    if (!focused) {
        // Space released elsewhere must not click a button that lost the focus meanwhile.
        FSpaceHeld = false;
    }
    TButtonControl::FocusChanged(focused);
}

void TButton::InputCancelled() {
    SetSpaceHeld(false);
    TButtonControl::InputCancelled();
}

void TButton::Paint(TCanvas& canvas) {
    DrawButton(canvas, *this, State(), Look());
}

void TButton::PaintBackground(TCanvas& canvas, const TRect& dirty) {
    (void)dirty;
    Paint(canvas);
}
