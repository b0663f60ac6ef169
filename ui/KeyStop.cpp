/*
 * Passes keys and focus changes on to the callbacks, and drops them while a callback is unset.
 */
#include "ui/KeyStop.h"

TKeyStop::TKeyStop(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 0, 0);
    SetTabStop(true);
}

void TKeyStop::KeyDown(TKeyCode key, TShiftState shift) {
    if (OnKeyDown) {
        OnKeyDown(key, shift);
    }
}

void TKeyStop::FocusChanged(bool focused) {
    if (OnFocusChange) {
        OnFocusChange(focused);
    }
}
