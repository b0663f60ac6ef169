/*
 * Keeps a list of invalidated rectangles and one focused control, and paints either the whole
 * client area into a new image or just the listed rectangles into a given one, emptying the list
 * afterwards.
 */
#include "tests/toolkit/widgets/WidgetHost.h"

#include "toolkit/graphics/Canvas.h"

TWidgetHost::TWidgetHost(int width, int height, TColor background) : TWinControl(nullptr) {
    SetBounds(0, 0, width, height);
    SetColor(background);
    // Drops whatever the size and colour set above have recorded, so a test starts with an empty
    // list.
    FInvalidated.clear();
}

void TWidgetHost::InvalidateClientRect(const TRect& rect) {
    FInvalidated.push_back(rect);
}

void TWidgetHost::RequestFocus(TWinControl* control) {
    if (FFocused == control) {
        return;
    }
    // The old control loses its mark before the new one gets it, so at most one shows focus. The
    // new control must not be null.
    if (FFocused != nullptr) {
        FFocused->SetFocusedMark(false);
    }
    FFocused = control;
    control->SetFocusedMark(true);
}

void TWidgetHost::ControlRemoving(TControl* control) {
    // Forgets a control that is leaving, so a later focus request does not touch it.
    if (FFocused == control) {
        FFocused = nullptr;
    }
}

TPixelBuffer TWidgetHost::Render() {
    TPixelBuffer image(Width(), Height());
    TCanvas canvas(image);
    PaintControls(canvas, ClientRect());
    return image;
}

void TWidgetHost::RepaintInvalidated(TPixelBuffer& image) {
    TCanvas canvas(image);
    for (const TRect& rect : FInvalidated) {
        PaintControls(canvas, rect);
    }
    FInvalidated.clear();
}
