#pragma once

// The nodes of the toolkit's own controls, and the tree of a form made from them. Each control
// class has its role: a push button or a speed button is a push button with the action "click",
// a label a label, a group box a panel, a form a frame; a control of any other class (a shape,
// a picture, a program's own control) is decoration and is left out, with what lies on it. A
// program names its own parts through an exposure hook, asked for each control before its class
// is: it can leave a control out or stand a node of its own in its place.

#include "toolkit/access/AccessibleNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TApplication;
class TControl;
class TForm;

// The role of a control by its class; none for a class left out.
std::optional<TAccessibleRole> RoleOfControl(const TControl& control);

// What the states of a control say: visible and showing, enabled and sensitive, focusable and
// focused (only while its window is active) for a control that can take the focus.
TAccessibleStates StatesOfControl(const TControl& control);

// A control's box in its window's client area.
TRect WindowBoxOf(const TControl& control);

// A control of the toolkit, as its class presents it.
class TControlNode : public TAccessibleNode {
public:
    TControlNode(TControl& control, TAccessibleRole role) : FControl(control), FRole(role) {}
    TAccessibleRole Role() const override { return FRole; }
    std::string Name() const override;
    TAccessibleStates States() const override { return StatesOfControl(FControl); }
    TRect Box() const override { return WindowBoxOf(FControl); }
    TForm* Form() const override;
    const TControl* Control() const override { return &FControl; }
    // A push button clicks, as a press and release on it would.
    std::vector<std::string> Actions() const override;
    bool DoAction(int index) override;

private:
    TControl& FControl;
    TAccessibleRole FRole;
};

// What the hook says of one control.
struct TExposure {
    enum TKind {
        // As its class says.
        ByClass,
        // Left out, with what lies on it.
        Hidden,
        // Node stands in its place, with the children it has; what lies on the control is not
        // looked at.
        Replaced,
    };
    TKind Kind = ByClass;
    std::unique_ptr<TAccessibleNode> Node;
};
using TExposureHook = std::function<TExposure(TControl& control)>;

// The frame of form and the nodes of its controls below it, each container's children in
// reading order (by top, then left).
std::unique_ptr<TAccessibleNode> ExposeForm(TForm& form, const TExposureHook& hook = {});

// The application: named by its title, with the frames below it.
class TApplicationNode final : public TAccessibleNode {
public:
    explicit TApplicationNode(TApplication& application) : FApplication(application) {}
    TAccessibleRole Role() const override { return TAccessibleRole::Application; }
    std::string Name() const override;
    TAccessibleStates States() const override { return {}; }
    TRect Box() const override { return {}; }
    TForm* Form() const override { return nullptr; }

private:
    TApplication& FApplication;
};
