#pragma once

// A window for widget tests: a bare window root of the size and colour given, active (it has
// the keyboard), with nothing pending to repaint, and a helper that puts a control on it.

#include "tests/support/MemoryRoot.h"

class TWidgetHost : public TMemoryRoot {
public:
    TWidgetHost(int width, int height, TColor background) {
        SetBounds(0, 0, width, height);
        SetColor(background);
        Activate();
        PaintPending();
    }

    // A new control of class C owned by the host, with the box given, on parent (the host by
    // default); the repaints of putting it there are done.
    template <class C>
    C* Add(const TRect& box, TWinControl* parent = nullptr) {
        auto* control = new C(this);
        control->SetBounds(box.Left, box.Top, box.Width(), box.Height());
        control->SetParent(parent != nullptr ? parent : this);
        PaintPending();
        return control;
    }
};
