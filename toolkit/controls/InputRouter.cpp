#include "toolkit/controls/InputRouter.h"

#include <cstdlib>

namespace {
// How far apart the two presses of a double click may lie, each way.
constexpr int DoubleClickDistance = 2;

TShiftStateFlag ButtonFlag(TMouseButton button) {
    switch (button) {
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    case mbLeft:
        break;
    }
    return ssLeft;
}

// The controls of a press are enabled and visible when found; a handler may have changed that
// since, and such a control then gets nothing more.
bool Reachable(const TControl* control) {
    return control != nullptr && control->Visible() && control->Enabled();
}
} // namespace

TPoint TInputRouter::ToLocal(const TControl* control, TPoint point) {
    TPoint origin = control->WindowOrigin();
    return {point.X - origin.X, point.Y - origin.Y};
}

void TInputRouter::MouseDown(TPoint point, TMouseButton button, TShiftState shift,
                             std::uint32_t time) {
    LastPoint = point;
    PointerInside = true;
    bool isDouble = HavePreviousPress && button == PreviousButton &&
                    time - PreviousTime <= DoubleClickTime &&
                    std::abs(point.X - PreviousPoint.X) <= DoubleClickDistance &&
                    std::abs(point.Y - PreviousPoint.Y) <= DoubleClickDistance;
    // A third press starts a new pair.
    HavePreviousPress = !isDouble;
    PreviousButton = button;
    PreviousPoint = point;
    PreviousTime = time;

    TControl* target = Capture != nullptr ? Capture : Root.ControlAtPos(point);
    UpdateHover(target);
    ButtonsHeld |= ButtonFlag(button);
    Capture = target;
    TShiftState state = shift | ButtonFlag(button);
    if (isDouble) {
        state |= ssDouble;
    }
    if (target->IsWindowed()) {
        // A press on a control that can take the focus gives it the focus.
        static_cast<TWinControl*>(target)->SetFocus();
    }
    TPoint local = ToLocal(target, point);
    target->MouseDown(button, state, local.X, local.Y);
}

void TInputRouter::MouseUp(TPoint point, TMouseButton button, TShiftState shift) {
    LastPoint = point;
    // A release is reported wherever the pointer went while the button was held.
    PointerInside = Root.ClientRect().Contains(point);
    TControl* target = Capture != nullptr ? Capture : Root.ControlAtPos(point);
    ButtonsHeld = ButtonsHeld.Without(ButtonFlag(button));
    if (ButtonsHeld == TShiftState()) {
        Capture = nullptr;
    }
    if (Reachable(target)) {
        TPoint local = ToLocal(target, point);
        target->MouseUp(button, shift.Without(ButtonFlag(button)), local.X, local.Y);
    }
    if (Capture == nullptr && PointerInside) {
        UpdateHover(Root.ControlAtPos(point));
    }
}

void TInputRouter::MouseMove(TPoint point, TShiftState shift) {
    LastPoint = point;
    PointerInside = true;
    TControl* under = Root.ControlAtPos(point);
    if (Capture != nullptr) {
        // While a button is held only the capturing control is hovered, and only over its box.
        UpdateHover(under == Capture ? Capture : nullptr);
        if (Reachable(Capture)) {
            TPoint local = ToLocal(Capture, point);
            Capture->MouseMove(shift, local.X, local.Y);
        }
        return;
    }
    UpdateHover(under);
    TPoint local = ToLocal(under, point);
    under->MouseMove(shift, local.X, local.Y);
}

void TInputRouter::MouseLeave() {
    PointerInside = false;
    if (Capture == nullptr) {
        UpdateHover(nullptr);
    }
}

TControl* TInputRouter::ControlUnderPointer() {
    return PointerInside ? Root.ControlAtPos(LastPoint) : nullptr;
}

TPointerShape TInputRouter::Pointer() {
    for (const TControl* c = ControlUnderPointer(); c != nullptr; c = c->Parent()) {
        switch (c->Cursor()) {
        case crHandPoint:
            return TPointerShape::Hand;
        case crArrow:
            return TPointerShape::Arrow;
        case crDefault:
            break;
        }
    }
    return TPointerShape::Arrow;
}

void TInputRouter::Forget(const TControl* control) {
    if (Capture == control) {
        Capture = nullptr;
        ButtonsHeld = TShiftState();
    }
    if (Hover == control) {
        Hover = nullptr;
    }
}

void TInputRouter::UpdateHover(TControl* under) {
    if (under == Hover) {
        return;
    }
    TControl* previous = Hover;
    Hover = under;
    if (previous != nullptr) {
        previous->MouseLeave();
    }
    if (Hover != nullptr) {
        Hover->MouseEnter();
    }
}
