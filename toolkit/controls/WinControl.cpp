/*
 * Walks a control's two child lists for hit testing, painting, scaling, tab order and destruction.
 * Painting runs from the start of each list and hit testing from the end, so what is painted last
 * is hit first. Coordinates shift by a child's Left and Top on the way down, and back again as
 * InvalidateClientRect climbs. Focus requests, repaint requests and notices of leaving controls
 * pass from parent to parent until an override such as TWindowRoot's handles them.
 */
#include "toolkit/controls/WinControl.h"

#include <algorithm>
#include <iterator>

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Leave the parent first, while still a windowed control: the window may look through the
    // tab stops for where the focus goes next.
    SetParent(nullptr);
    DestroyChildControls();
}

// TWindowRoot's destructor calls this too, while its ControlRemoving override still runs; the
// later call from ~TWinControl then finds both lists empty.
void TWinControl::DestroyChildControls() {
    // Each destructor takes the child out of its list (and out of its owner's).
    while (!FWinControls.empty()) {
        delete FWinControls.back();
    }
    while (!FControls.empty()) {
        delete FControls.back();
    }
}

TControl* TWinControl::Controls(int index) const {
    auto lightweight = static_cast<int>(FControls.size());
    // With 3 lightweight and 2 windowed children, index 3 gives the first windowed one; index 5 or
    // a negative index makes at() throw std::out_of_range.
    return index < lightweight ? FControls.at(index) : FWinControls.at(index - lightweight);
}

namespace {
bool TakesInputAt(const TControl* control, TPoint point) {
    return control->Visible() && control->Enabled() && control->BoundsRect().Contains(point);
}
} // namespace

THit TWinControl::HitTest(TPoint point) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it) {
        if (TakesInputAt(*it, point)) {
            return (*it)->HitTest({point.X - (*it)->Left(), point.Y - (*it)->Top()});
        }
    }
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        if (TakesInputAt(*it, point)) {
            return {*it, {point.X - (*it)->Left(), point.Y - (*it)->Top()}};
        }
    }
    // This control's own visibility and enablement are not tested, so a caller starting at the
    // root must check the result itself.
    return {this, point};
}

void TWinControl::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->ChangeScale(m, d);
    }
}

void TWinControl::PaintControls(TCanvas& canvas, const TRect& dirty) {
    TRect area = dirty.Intersect(ClientRect());
    if (area.IsEmpty()) {
        return;
    }
    {
        TCanvas::TStateSaver saved(canvas);
        canvas.IntersectClipRect(area);
        PaintBackground(canvas, area);
    }
    auto paintChild = [&](TControl* child, auto&& paint) {
        TRect box = child->BoundsRect();
        TRect childDirty = area.Intersect(box);
        if (!child->Visible() || childDirty.IsEmpty()) {
            return;
        }
        TCanvas::TStateSaver saved(canvas);
        // childDirty is in this control's coordinates, so the clip is narrowed before the origin
        // moves to the child.
        canvas.IntersectClipRect(childDirty);
        TPoint origin = canvas.Origin();
        canvas.SetOrigin({origin.X + box.Left, origin.Y + box.Top});
        paint(childDirty.Offset(-box.Left, -box.Top));
    };
    for (TControl* child : FControls) {
        paintChild(child, [&](const TRect&) { child->Paint(canvas); });
    }
    for (TWinControl* child : FWinControls) {
        paintChild(child, [&](const TRect& local) { child->PaintControls(canvas, local); });
    }
}

void TWinControl::PaintBackground(TCanvas& canvas, const TRect& dirty) {
    canvas.FillRect(dirty, Color());
}

void TWinControl::CollectTabStops(std::vector<TWinControl*>& stops) const {
    // Sorting a copy keeps FWinControls in its stacking order; the stable sort leaves children of
    // equal TabOrder in that order.
    std::vector<TWinControl*> ordered = FWinControls;
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : ordered) {
        if (child->TabStop()) {
            stops.push_back(child);
        }
        // A child's descendants come before its next sibling, so TabOrder ranks siblings only.
        child->CollectTabStops(stops);
    }
}

void TWinControl::FocusChanged(bool focused) {
    (void)focused;
    Invalidate();
}

void TWinControl::SetFocusedMark(bool focused) {
    if (FFocused != focused) {
        FFocused = focused;
        FocusChanged(focused);
    }
}

void TWinControl::SetFocus() {
    // TWindowRoot throws for a control that cannot take the focus, so the test comes before the
    // request.
    if (CanFocus()) {
        RequestFocus(this);
    }
}

void TWinControl::RequestFocus(TWinControl* control) {
    if (Parent() != nullptr) {
        Parent()->RequestFocus(control);
    }
}

void TWinControl::InvalidateClientRect(const TRect& rect) {
    TRect own = rect.Intersect(ClientRect());
    // A hidden control anywhere on the way up drops the request.
    if (Parent() != nullptr && Visible() && !own.IsEmpty()) {
        Parent()->InvalidateClientRect(own.Offset(Left(), Top()));
    }
}

void TWinControl::ControlRemoving(TControl* control) {
    if (Parent() != nullptr) {
        Parent()->ControlRemoving(control);
    }
}

void TWinControl::InsertControl(TControl* control) {
    if (control->IsWindowed()) {
        FWinControls.push_back(static_cast<TWinControl*>(control));
    } else {
        FControls.push_back(control);
    }
}

namespace {
// Children leave last first when their parent goes, so the search starts at the end: a parent of
// many children is destroyed in time linear in their number.
template <class C>
bool EraseFromBack(std::vector<C*>& list, const TControl* control) {
    auto found = std::find(list.rbegin(), list.rend(), control);
    if (found == list.rend()) {
        return false;
    }
    // A reverse iterator's base() lies one element further on: with b found in {a, b, c},
    // found.base() is c and std::next(found).base() is b.
    list.erase(std::next(found).base());
    return true;
}
} // namespace

void TWinControl::RemoveControl(TControl* control) {
    ControlRemoving(control);
    // The windowed list first: by the time a parent's lightweight children leave, it is empty.
    if (!EraseFromBack(FWinControls, control)) {
        EraseFromBack(FControls, control);
    }
}

bool TWinControl::MoveControl(TControl* control, bool toFront) {
    auto found = std::find(FControls.begin(), FControls.end(), control);
    if (found == FControls.end()) {
        return false; // windowed children keep their place above the lightweight ones
    }
    if (toFront) {
        if (found + 1 == FControls.end()) {
            return false;
        }
        // Moving b to the top turns {a, b, c, d} into {a, c, d, b}; the others keep their order.
        std::rotate(found, found + 1, FControls.end());
    } else {
        if (found == FControls.begin()) {
            return false;
        }
        std::rotate(FControls.begin(), found, found + 1);
    }
    return true;
}
