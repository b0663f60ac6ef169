/*
 * Builds the tree of accessible nodes for a form and answers for its controls. ExposeForm makes
 * the frame's node, then ExposeChildren and Expose call each other down through the containers,
 * with the hook able to hide or replace a control on the way. The shape and order of the tree are
 * settled when it is built, while names, states and boxes are read from the controls at each call.
 * The nodes refer to the controls, which must outlive them.
 */
#include "toolkit/access/ControlNodes.h"

#include "toolkit/controls/WinControl.h"
#include "toolkit/controls/WindowRoot.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/SpeedButton.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The casts also match derived classes, so a descendant of TButton is a push button too. With no
// role, Expose leaves out the control and everything on it, unless the hook replaces it.
std::optional<TAccessibleRole> RoleOfControl(const TControl& control) {
    if (dynamic_cast<const TForm*>(&control) != nullptr) {
        return TAccessibleRole::Frame;
    }
    if (dynamic_cast<const TButton*>(&control) != nullptr ||
        dynamic_cast<const TSpeedButton*>(&control) != nullptr) {
        return TAccessibleRole::PushButton;
    }
    if (dynamic_cast<const TLabel*>(&control) != nullptr) {
        return TAccessibleRole::Label;
    }
    if (dynamic_cast<const TGroupBox*>(&control) != nullptr) {
        return TAccessibleRole::Panel;
    }
    return std::nullopt;
}

TAccessibleStates StatesOfControl(const TControl& control) {
    bool showing = true;
    bool enabled = true;
    // Starts at the control itself and goes up through its parents. A visible button on a hidden
    // group box is Visible but not Showing, and one on a disabled group box is not Enabled.
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        showing = showing && c->Visible();
        enabled = enabled && c->Enabled();
    }
    // A control without a window root, or whose root is not a form, is never Showing.
    const auto* form = dynamic_cast<const TForm*>(control.WindowRoot());
    showing = showing && form != nullptr && form->Showing();
    TAccessibleStates states;
    states.Set(TAccessibleState::Visible, control.Visible())
        .Set(TAccessibleState::Showing, showing)
        .Set(TAccessibleState::Enabled, enabled)
        .Set(TAccessibleState::Sensitive, enabled);
    // Controls that do not accept the focus keep both focus states unset.
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control);
        windowed != nullptr && windowed->AcceptsFocus()) {
        states.Set(TAccessibleState::Focusable, windowed->CanFocus());
        const TWindowRoot* root = control.WindowRoot();
        // Requires the window to be active as well, so Focused goes away when the window loses the
        // focus, though its active control stays the same.
        states.Set(TAccessibleState::Focused,
                   root != nullptr && root->Active() && root->ActiveControl() == windowed);
    }
    return states;
}

TRect WindowBoxOf(const TControl& control) {
    const TPoint origin = control.WindowOrigin();
    return Bounds(origin.X, origin.Y, control.Width(), control.Height());
}

std::string TControlNode::Name() const {
    return FControl.Caption();
}

// Null when the control is in no form; TAtspiServer::Extents then returns the box unshifted.
TForm* TControlNode::Form() const {
    return dynamic_cast<TForm*>(FControl.WindowRoot());
}

// A list that is not empty is also what gives the object its Action interface.
std::vector<std::string> TControlNode::Actions() const {
    if (FRole == TAccessibleRole::PushButton) {
        return {"click"};
    }
    return {};
}

bool TControlNode::DoAction(int index) {
    // Input is checked when the action runs, not when it was asked for: the server defers the
    // action to the loop, and the control may have been disabled since.
    if (FRole != TAccessibleRole::PushButton || index != 0 || !FControl.ReceivesInput()) {
        return false;
    }
    FControl.Click();
    return true;
}

std::string TApplicationNode::Name() const {
    return FApplication.Title();
}

namespace {

// The frame: the form's caption, active while the window has the focus.
class TFrameNode final : public TControlNode {
public:
    explicit TFrameNode(TForm& form) : TControlNode(form, TAccessibleRole::Frame), FForm(form) {}
    TAccessibleStates States() const override {
        TAccessibleStates states = StatesOfControl(FForm);
        states.Set(TAccessibleState::Active, FForm.Active());
        return states;
    }
    // The client area is the origin of window coordinates, so the frame starts at (0, 0) whatever
    // the form's place on the screen.
    TRect Box() const override { return {0, 0, FForm.ClientWidth(), FForm.ClientHeight()}; }

private:
    TForm& FForm;
};

// The node of one control and of what lies on it, or null when it is left out.
std::unique_ptr<TAccessibleNode> Expose(TControl& control, const TExposureHook& hook);

void ExposeChildren(TAccessibleNode& node, const TWinControl& container,
                    const TExposureHook& hook) {
    std::vector<TControl*> children;
    children.reserve(std::size_t(container.ControlCount()));
    for (int i = 0; i < container.ControlCount(); ++i) {
        children.push_back(container.Controls(i));
    }
    // Orders by Top, then Left: controls at (Top 10, Left 80), (40, 0) and (10, 5) come out as
    // (10, 5), (10, 80), (40, 0). A single pixel in Top outweighs any difference in Left. Controls
    // at the same place keep the container's order.
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        return std::pair(a->Top(), a->Left()) < std::pair(b->Top(), b->Left());
    });
    for (TControl* child : children) {
        if (std::unique_ptr<TAccessibleNode> exposed = Expose(*child, hook)) {
            node.Adopt(std::move(exposed));
        }
    }
}

std::unique_ptr<TAccessibleNode> Expose(TControl& control, const TExposureHook& hook) {
    // An empty hook must not be called, so the default exposure stands in for its answer.
    TExposure exposure = hook ? hook(control) : TExposure{};
    if (exposure.Kind == TExposure::Hidden) {
        return nullptr;
    }
    if (exposure.Kind == TExposure::Replaced) {
        // The replacement is taken as it is: the control's children are not visited, so the node
        // has to bring its own. A null one leaves the control out.
        return std::move(exposure.Node);
    }
    const std::optional<TAccessibleRole> role = RoleOfControl(control);
    if (!role) {
        return nullptr;
    }
    auto node = std::make_unique<TControlNode>(control, *role);
    if (const auto* container = dynamic_cast<const TWinControl*>(&control)) {
        ExposeChildren(*node, *container, hook);
    }
    return node;
}

} // namespace

// The hook is not asked about the form itself, only about what lies on it, so the caller always
// gets a frame.
std::unique_ptr<TAccessibleNode> ExposeForm(TForm& form, const TExposureHook& hook) {
    auto frame = std::make_unique<TFrameNode>(form);
    ExposeChildren(*frame, form, hook);
    return frame;
}
