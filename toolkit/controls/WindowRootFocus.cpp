// TWindowRoot's keys and focus, and the input that follows state: whatever stops receiving
// input loses the focus, the capture and the hover.

#include "toolkit/controls/WindowRoot.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Whether control is container or lies inside it.
bool IsWithin(const TControl* control, const TControl* container) {
    // With null, as ControlInputChanged passes it, nothing counts as leaving, and only the
    // control's own state decides.
    if (container == nullptr) {
        return false;
    }
    // The walk starts at the control itself, so a control is within itself.
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == container) {
            return true;
        }
    }
    return false;
}

bool IsArrow(TKeyCode key) {
    return key == vkLeft || key == vkRight || key == vkUp || key == vkDown;
}

} // namespace

void TWindowRoot::DeliverKeyDown(TKeyCode key, TShiftState shift) {
    if (!FActive) {
        Activate();
    }
    // Asked only after Activate, which may just have given the focus to a control whose wish
    // counts here.
    const bool arrowWanted =
        IsArrow(key) && FActiveControl != nullptr && FActiveControl->WantsArrowKeys();
    if (key == vkTab || (IsArrow(key) && !arrowWanted)) {
        // Tab and the arrows walk the tab stops; backwards with Shift+Tab, Left and Up.
        WalkTabStops((key == vkTab && shift.Contains(ssShift)) || key == vkLeft || key == vkUp);
        // The focused control gets no KeyDown for a walking key, but DeliverKeyUp does not filter,
        // so the release goes to whichever control has the focus by then.
        return;
    }
    if (FActiveControl != nullptr) {
        FActiveControl->KeyDown(key, shift);
    }
}

void TWindowRoot::DeliverKeyUp(TKeyCode key, TShiftState shift) {
    if (!FActive) {
        Activate();
    }
    if (FActiveControl != nullptr) {
        FActiveControl->KeyUp(key, shift);
    }
}

void TWindowRoot::WalkTabStops(bool backwards) {
    std::vector<TWinControl*> stops = UsableTabStops();
    // Without a stop there is no index 0 to fall back on below.
    if (stops.empty()) {
        return;
    }
    auto at = std::find(stops.begin(), stops.end(), FActiveControl);
    auto count = static_cast<std::ptrdiff_t>(stops.size());
    // Going back adds count - 1 instead of subtracting 1, so the sum never turns negative: with 4
    // stops, back from 0 gives (0 + 3) % 4 = 3, and forward from 3 gives 4 % 4 = 0. When the focus
    // is on none of the stops, both directions start at the first.
    std::ptrdiff_t index =
        at == stops.end() ? 0 : ((at - stops.begin()) + (backwards ? count - 1 : 1)) % count;
    Focus(stops[static_cast<std::size_t>(index)]);
}

std::vector<TWinControl*> TWindowRoot::UsableTabStops() const {
    std::vector<TWinControl*> stops;
    CollectTabStops(stops);
    std::erase_if(stops, [](const TWinControl* c) { return !c->CanFocus(); });
    return stops;
}

void TWindowRoot::Activate() {
    // Set before Focus runs, which marks the new control only in an active window.
    FActive = true;
    if (FActiveControl != nullptr) {
        FActiveControl->SetFocusedMark(true);
        return;
    }
    // First activation: the first tab stop that can take the focus.
    std::vector<TWinControl*> stops = UsableTabStops();
    if (!stops.empty()) {
        Focus(stops.front());
    }
}

void TWindowRoot::Deactivate() {
    FActive = false;
    // FActiveControl is kept, so that Activate can mark the same control again.
    if (FActiveControl != nullptr) {
        FActiveControl->SetFocusedMark(false);
    }
}

void TWindowRoot::SetActiveControl(TWinControl* control) {
    // Both checks come before any change, so a refused control leaves the focus where it was.
    if (control != nullptr && control->WindowRoot() != this) {
        throw std::invalid_argument("The control '" + control->Name() +
                                    "' cannot take the focus of a window it is not on");
    }
    if (control != nullptr && !control->CanFocus()) {
        throw std::invalid_argument(
            "The control '" + control->Name() +
            "' cannot take the focus: it never takes it, or it or a control it lies on is hidden "
            "or disabled");
    }
    Focus(control);
}

void TWindowRoot::Focus(TWinControl* control) {
    if (control == FActiveControl) {
        return;
    }
    if (FActiveControl != nullptr) {
        FActiveControl->SetFocusedMark(false);
    }
    FActiveControl = control;
    // In an inactive window the control is only remembered; Activate marks it later.
    if (FActiveControl != nullptr && FActive) {
        FActiveControl->SetFocusedMark(true);
    }
}

void TWindowRoot::ControlInputChanged() {
    DropUnreachable(nullptr);
}

void TWindowRoot::ControlRemoving(TControl* control) {
    DropUnreachable(control);
}

void TWindowRoot::DropUnreachable(const TControl* leaving) {
    // The test against leaving stands apart from ReceivesInput, so a control on its way out is
    // dropped even if it could still take input.
    auto unreachable = [leaving](const TControl* c) {
        return c != nullptr && (IsWithin(c, leaving) || !c->ReceivesInput());
    };
    if (unreachable(FUnderPointer)) {
        // The next paint finds what lies there now.
        FUnderPointer = nullptr;
    }
    if (unreachable(FHover)) {
        SetHover(nullptr);
    }
    if (unreachable(FCapture)) {
        EndCapture();
    }
    if (FActiveControl != nullptr &&
        (IsWithin(FActiveControl, leaving) || !FActiveControl->CanFocus())) {
        MoveFocusOn(FActiveControl, leaving);
    }
}

void TWindowRoot::MoveFocusOn(const TWinControl* lost, const TControl* leaving) {
    // Unfiltered, unlike UsableTabStops: the lost control may no longer pass CanFocus, yet its
    // place in the order is needed.
    std::vector<TWinControl*> stops;
    CollectTabStops(stops);
    const std::size_t count = stops.size();
    auto at = std::find(stops.begin(), stops.end(), lost);
    // The tab stops after the lost control, wrapping round; all from the first when it was none.
    std::size_t first = at == stops.end() ? 0 : static_cast<std::size_t>(at - stops.begin()) + 1;
    // With 4 stops and the lost one at 2, first is 3 and the order tried is 3, 0, 1, 2; the lost
    // control comes last and is skipped.
    for (std::size_t step = 0; step < count; ++step) {
        TWinControl* candidate = stops[(first + step) % count];
        if (candidate != lost && !IsWithin(candidate, leaving) && candidate->CanFocus()) {
            Focus(candidate);
            return;
        }
    }
    Focus(nullptr);
}
