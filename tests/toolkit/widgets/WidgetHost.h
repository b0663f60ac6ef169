#pragma once

// A bare top-level parent for widget tests: it records every rectangle its children ask to
// repaint, gives the focus to whoever asks for it, and paints itself and its children into a
// pixel buffer of its size.

#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/PixelBuffer.h"

#include <vector>

class TWidgetHost : public TWinControl {
public:
    TWidgetHost(int width, int height, TColor background);

    // The repaint requests since the last ClearInvalidated, in the host's coordinates.
    const std::vector<TRect>& Invalidated() const { return FInvalidated; }
    void ClearInvalidated() { FInvalidated.clear(); }
    void InvalidateClientRect(const TRect& rect) override;

    void RequestFocus(TWinControl* control) override;
    TWinControl* FocusedControl() const { return FFocused; }

    // A new control of class C owned by the host, with the box given, on parent (the host by
    // default); the repaints of putting it there are forgotten.
    template <class C>
    C* Add(const TRect& box, TWinControl* parent = nullptr) {
        auto* control = new C(this);
        control->SetBounds(box.Left, box.Top, box.Width(), box.Height());
        control->SetParent(parent != nullptr ? parent : this);
        ClearInvalidated();
        return control;
    }

    // The whole client area painted from scratch.
    TPixelBuffer Render();
    // Repaints only the recorded rectangles over image, as the window's paint does, and clears
    // the record.
    void RepaintInvalidated(TPixelBuffer& image);

protected:
    void ControlRemoving(TControl* control) override;

private:
    std::vector<TRect> FInvalidated;
    TWinControl* FFocused = nullptr;
};
