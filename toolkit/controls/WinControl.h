#pragma once

// TWinControl: a control that holds children. Its lightweight children lie in one list, bottom
// to top, and are painted in that order on its surface; its windowed children lie above all of
// them. It can take the keyboard focus when it is a tab stop.

#include "toolkit/controls/Control.h"

#include <vector>

// What lies under a point: the control that takes input there, and the point in its own
// coordinates.
struct THit {
    TControl* Control = nullptr;
    TPoint Local;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    // Leaves the parent, then destroys the child controls, last first.
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    // Scales the children too.
    void ChangeScale(int m, int d) override;

    // Lightweight children bottom to top, then windowed children in creation order.
    int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    TControl* Controls(int index) const;
    const std::vector<TControl*>& LightweightControls() const { return FControls; }

    // The topmost visible, enabled descendant whose whole box holds the point (own client
    // coordinates), or this control when none does, with the point in that control's
    // coordinates. Windowed children are searched first as they lie above; each list from the
    // top down.
    THit HitTest(TPoint point);
    TControl* ControlAtPos(TPoint point) { return HitTest(point).Control; }

    // Paints the part dirty (own coordinates) of this control and its children: background,
    // lightweight children bottom up, windowed children last, each clipped to its box.
    void PaintControls(TCanvas& canvas, const TRect& dirty);

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int tabOrder) { FTabOrder = tabOrder; }
    // Whether the control accepts the focus at all (a group box never does).
    virtual bool AcceptsFocus() const { return false; }
    // Accepting the focus, and receiving input (visible and enabled along the whole chain of
    // parents).
    bool CanFocus() const { return AcceptsFocus() && ReceivesInput(); }
    bool Focused() const { return FFocused; }
    // The windowed descendants that are tab stops, in tab order, whether or not they can take
    // the focus just now (the window skips those that cannot).
    void CollectTabStops(std::vector<TWinControl*>& stops) const;

    // Whether the arrow keys reach this control while it has the focus, as a control that moves
    // a selection of its own with them wants; otherwise they walk the tab stops as Tab does.
    virtual bool WantsArrowKeys() const { return false; }
    // Keys reach the focused control; the default does nothing.
    virtual void KeyDown(TKeyCode key, TShiftState shift) {
        (void)key;
        (void)shift;
    }
    virtual void KeyUp(TKeyCode key, TShiftState shift) {
        (void)key;
        (void)shift;
    }
    // Focus arriving and leaving; the default repaints.
    virtual void FocusChanged(bool focused);

    // Asks the top-level window to give this control the keyboard focus; nothing happens while
    // it cannot take it.
    void SetFocus();
    // The top-level window moves the focus; the default hands the request up.
    virtual void RequestFocus(TWinControl* control);

    // Records a part of the client area (own coordinates) for repainting. A child hands it to
    // its parent; the top-level window keeps it until the next paint.
    virtual void InvalidateClientRect(const TRect& rect);

protected:
    // Fills the background; the default paints the control's colour over the whole dirty part.
    virtual void PaintBackground(TCanvas& canvas, const TRect& dirty);
    // A child leaves this control (or one below it); the top-level window forgets any reference.
    virtual void ControlRemoving(TControl* control);
    void DestroyChildControls();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Moves a lightweight child to the top or the bottom; false when it already stood there.
    bool MoveControl(TControl* control, bool toFront);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FWinControls;
    bool FTabStop = false;
    int FTabOrder = 0;
    bool FFocused = false;

public:
    // The top-level window moves the focus mark; nothing else sets it.
    void SetFocusedMark(bool focused);
};
