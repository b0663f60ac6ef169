#pragma once

// What assistive technology (a screen reader) sees of a window: a tree of nodes, each with a
// role, a name, a description, states, a box and actions. A node reads all of it from the
// controls it stands for whenever it is asked, and keeps none of their state, so what a reader
// is told is always what the window shows.
//
// Error policy: nothing here throws on its own; an action runs what a press would run, and an
// error escaping that goes on to the caller.

#include "toolkit/graphics/Types.h"

#include <bitset>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TForm;

enum class TAccessibleRole {
    Application,
    // A top-level window.
    Frame,
    Label,
    // A container with no input of its own: a group box, a group of controls.
    Panel,
    PushButton,
};

enum class TAccessibleState {
    // The frame of the window that has the keyboard's focus.
    Active,
    Enabled,
    Sensitive,
    Focusable,
    Focused,
    Visible,
    Showing,
    Count,
};

class TAccessibleStates {
public:
    TAccessibleStates& Set(TAccessibleState state, bool on = true) {
        FBits.set(std::size_t(state), on);
        return *this;
    }
    bool Has(TAccessibleState state) const { return FBits.test(std::size_t(state)); }
    bool operator==(const TAccessibleStates&) const = default;

private:
    std::bitset<std::size_t(TAccessibleState::Count)> FBits;
};

class TAccessibleNode {
public:
    virtual ~TAccessibleNode() = default;
    TAccessibleNode() = default;
    TAccessibleNode(const TAccessibleNode&) = delete;
    TAccessibleNode& operator=(const TAccessibleNode&) = delete;

    virtual TAccessibleRole Role() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string Description() const { return {}; }
    virtual TAccessibleStates States() const = 0;
    // The box in its window's client area, in the window's pixels (at its scale factor); the
    // frame's is the client area itself.
    virtual TRect Box() const = 0;
    // The window the node is in; null for the application.
    virtual TForm* Form() const = 0;
    // The control it stands for, if it stands for one.
    virtual const TControl* Control() const { return nullptr; }
    // The control whose node names this one (a heading over a group), if any.
    virtual const TControl* LabelledBy() const { return nullptr; }

    // The actions, by their names ("click"); DoAction runs one, false for an index out of range.
    virtual std::vector<std::string> Actions() const { return {}; }
    virtual bool DoAction(int index) {
        (void)index;
        return false;
    }

    TAccessibleNode* Parent() const { return FParent; }
    const std::vector<std::unique_ptr<TAccessibleNode>>& Children() const { return FChildren; }
    // The place among the parent's children; -1 for the root.
    int IndexInParent() const;
    TAccessibleNode& Adopt(std::unique_ptr<TAccessibleNode> child);

private:
    TAccessibleNode* FParent = nullptr;
    std::vector<std::unique_ptr<TAccessibleNode>> FChildren;
};

// Calls visit for node and every node below it, parents before their children.
template <class TVisit>
void VisitNodes(TAccessibleNode& node, TVisit&& visit) {
    visit(node);
    for (const std::unique_ptr<TAccessibleNode>& child : node.Children()) {
        VisitNodes(*child, visit);
    }
}
