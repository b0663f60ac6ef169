/*
 * Keeps a control's box, parent and state, and turns changes to them into repaint requests and,
 * where input is affected, a notice to the window root. Repaints pass through InvalidateRect,
 * which works in the box and parent of that moment, so changes of place or parent invalidate both
 * before and after. What belongs to the whole window, such as look and scale factor, is found by
 * climbing the parent links, with a default for a control on no window.
 */
#include "toolkit/controls/Control.h"

#include "toolkit/controls/WinControl.h"
#include "toolkit/controls/WindowRoot.h"
#include "toolkit/graphics/PropertyChange.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {
    Font.OnChange = [this] { Invalidate(); };
}

TControl::~TControl() {
    // The base destructor only leaves the owner's list, so the parent's pointer to this control
    // has to go here.
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) {
        return;
    }
    if (FParent != nullptr) {
        // Has to come before FParent changes: the repaint of the vacated place is sent through the
        // old parent.
        Invalidate();
        FParent->RemoveControl(this);
    }
    FParent = parent;
    if (FParent != nullptr) {
        FParent->InsertControl(this);
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
        return;
    }
    // Marks the old box; the call at the end marks the new one.
    Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width < 0 ? 0 : width;
    FHeight = height < 0 ? 0 : height;
    Invalidate();
}

TPoint TControl::WindowOrigin() const {
    TPoint origin;
    // Stops at the control without a parent, whose own Left and Top do not count: a button at (5,
    // 7) on a panel at (10, 20) in the window gives (15, 27).
    for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
        origin.X += c->FLeft;
        origin.Y += c->FTop;
    }
    return origin;
}

TWindowRoot* TControl::WindowRoot() {
    TControl* top = this;
    while (top->FParent != nullptr) {
        top = top->FParent;
    }
    // Null when the topmost control is not a window root, as for a panel not yet placed on a
    // window.
    return dynamic_cast<TWindowRoot*>(top);
}

const TWindowRoot* TControl::WindowRoot() const {
    return const_cast<TControl*>(this)->WindowRoot();
}

int TControl::ScaleFactor() const {
    const TWindowRoot* root = WindowRoot();
    return root != nullptr ? root->FScaleFactor : 1;
}

void TControl::ChangeScale(int m, int d) {
    // Multiplies before dividing: a width of 30 going from factor 2 to 3 becomes 90 / 2 = 45,
    // whereas m / d alone would be cut to 1.
    SetBounds(FLeft * m / d, FTop * m / d, FWidth * m / d, FHeight * m / d);
    Font.SetHeight(Font.Height() * m / d);
}

TLook TControl::Look() const {
    const TWindowRoot* root = WindowRoot();
    return root != nullptr ? root->FLook : TLook::Classic;
}

bool TControl::ReceivesInput() const {
    for (const TControl* c = this; c != nullptr; c = c->FParent) {
        if (!c->FVisible || !c->FEnabled) {
            return false;
        }
    }
    return true;
}

void TControl::SetVisible(bool visible) {
    if (visible != FVisible) {
        // Invalidate while visible so that both the appearing and the vanishing box repaint.
        FVisible = true;
        Invalidate();
        FVisible = visible;
        // Told only once FVisible holds its final value, not the temporary true from above.
        InputStateChanged();
    }
}

void TControl::SetEnabled(bool enabled) {
    if (ChangeProperty(FEnabled, enabled)) {
        Invalidate();
        InputStateChanged();
    }
}

void TControl::InputStateChanged() {
    if (TWindowRoot* root = WindowRoot()) {
        root->ControlInputChanged();
    }
}

void TControl::SetCaption(const std::string& caption) {
    if (ChangeProperty(FCaption, caption)) {
        TextChanged();
    }
}

void TControl::SetColor(TColor color) {
    if (ChangeProperty(FColor, color)) {
        Invalidate();
    }
}

void TControl::BringToFront() {
    if (FParent != nullptr && FParent->MoveControl(this, true)) {
        Invalidate();
    }
}

void TControl::SendToBack() {
    if (FParent != nullptr && FParent->MoveControl(this, false)) {
        Invalidate();
    }
}

void TControl::Invalidate() {
    InvalidateRect(ClientRect());
}

void TControl::InvalidateRect(const TRect& rect) {
    // The cast relies on IsWindowed being true for TWinControl descendants only.
    if (FParent == nullptr && IsWindowed()) {
        // A top-level window records its own repaints.
        static_cast<TWinControl*>(this)->InvalidateClientRect(rect);
        return;
    }
    if (FParent == nullptr || !FVisible) {
        return;
    }
    // Clips in own coordinates, then shifts: in a 50 wide box at Left 10, a part from x 40 to 80
    // is cut to 40 to 50 and reaches the parent as 50 to 60.
    TRect inParent = rect.Intersect(ClientRect()).Offset(FLeft, FTop);
    if (!inParent.IsEmpty()) {
        FParent->InvalidateClientRect(inParent);
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Calling an empty std::function throws, so an event without a handler is skipped.
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) {
        OnMouseUp(this, button, shift, x, y);
    }
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    (void)shift;
    (void)x;
    (void)y;
}

void TControl::Click() {
    if (OnClick) {
        OnClick(this);
    }
}
