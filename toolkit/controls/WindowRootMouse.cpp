// TWindowRoot's mouse: where a press goes, the capture, the hover and the pointer shape.

#include "toolkit/controls/WindowRoot.h"

namespace {

// The point in the control's coordinates, for a control that took the press elsewhere.
TPoint ToLocal(const TControl& control, TPoint point) {
    TPoint origin = control.WindowOrigin();
    return {point.X - origin.X, point.Y - origin.Y};
}

TPointerShape PointerOf(const TControl* control) {
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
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

// The hit test skips what does not receive input; only the root itself may be found so.
TControl* Receiving(TControl* control) {
    return control != nullptr && control->ReceivesInput() ? control : nullptr;
}

} // namespace

void TWindowRoot::DeliverMouseDown(TPoint point, TMouseButton button, TShiftState shift,
                                   std::uint32_t time) {
    FPointerAt = point;
    FPointerInside = true;
    bool isDouble = FDoublePress.Press(button, point, time, FDoubleClickTime);
    THit hit = HitTest(point);
    FUnderPointer = hit.Control;
    // While another button is held, the press belongs to the control that took the first one.
    TControl* target = FCapture != nullptr ? FCapture : Receiving(hit.Control);
    TPoint local = target == hit.Control || target == nullptr ? hit.Local : ToLocal(*target, point);
    FButtonsHeld |= ButtonFlag(button);
    FCapture = target;
    FollowPointer();
    if (target == nullptr) {
        return;
    }
    if (target->IsWindowed()) {
        // A press on a control that can take the focus gives it the focus.
        static_cast<TWinControl*>(target)->SetFocus();
    }
    // Taking the focus may have run code that took the control's input away.
    if (FCapture == target) {
        TShiftState state = shift | ButtonFlag(button);
        if (isDouble) {
            state |= ssDouble;
        }
        target->MouseDown(button, state, local.X, local.Y);
    }
}

void TWindowRoot::DeliverMouseUp(TPoint point, TMouseButton button, TShiftState shift) {
    FPointerAt = point;
    // A release is reported wherever the pointer went while the button was held.
    FPointerInside = ClientRect().Contains(point);
    THit hit = FPointerInside ? HitTest(point) : THit{};
    FUnderPointer = hit.Control;
    // Null when no press is under way here, or when its control no longer receives input.
    TControl* target = FCapture;
    FButtonsHeld = FButtonsHeld.Without(ButtonFlag(button));
    if (!PressUnderWay()) {
        FCapture = nullptr;
    }
    if (target != nullptr) {
        TPoint local = target == hit.Control ? hit.Local : ToLocal(*target, point);
        target->MouseUp(button, shift.Without(ButtonFlag(button)), local.X, local.Y);
    }
    // The release may have removed what was under the pointer; ControlRemoving forgot it then.
    FollowPointer();
}

void TWindowRoot::DeliverMouseMove(TPoint point, TShiftState shift) {
    FPointerAt = point;
    FPointerInside = true;
    THit hit = HitTest(point);
    FUnderPointer = hit.Control;
    FollowPointer();
    TControl* target = PressUnderWay() ? FCapture : Receiving(hit.Control);
    if (target != nullptr) {
        TPoint local = target == hit.Control ? hit.Local : ToLocal(*target, point);
        target->MouseMove(shift, local.X, local.Y);
    }
}

void TWindowRoot::DeliverMouseLeave() {
    FPointerInside = false;
    FUnderPointer = nullptr;
    FollowPointer();
}

void TWindowRoot::FollowPointer() {
    // While a press is under way only its control is hovered, and only over its box.
    TControl* hover = FUnderPointer;
    if (PressUnderWay() && hover != FCapture) {
        hover = nullptr;
    }
    SetHover(hover);
    TPointerShape pointer = PointerOf(FUnderPointer);
    if (pointer != FPointer) {
        FPointer = pointer;
        PointerShapeChanged(pointer);
    }
}

void TWindowRoot::RefreshUnderPointer() {
    FUnderPointer = FPointerInside ? HitTest(FPointerAt).Control : nullptr;
    FollowPointer();
}

void TWindowRoot::SetHover(TControl* hover) {
    if (hover == FHover) {
        return;
    }
    TControl* previous = FHover;
    FHover = hover;
    if (previous != nullptr) {
        previous->MouseLeave();
    }
    if (FHover != nullptr) {
        FHover->MouseEnter();
    }
}

void TWindowRoot::EndCapture() {
    TControl* capture = FCapture;
    FCapture = nullptr;
    if (capture != nullptr) {
        capture->InputCancelled();
    }
}

void TWindowRoot::CancelInput() {
    FDoublePress.Forget();
    FButtonsHeld = TShiftState();
    TControl* capture = FCapture;
    EndCapture();
    if (FActiveControl != nullptr && FActiveControl != capture) {
        FActiveControl->InputCancelled();
    }
    // Where the pointer is now is the other window's business; the next move tells.
    FPointerInside = false;
    FUnderPointer = nullptr;
    FollowPointer();
}
