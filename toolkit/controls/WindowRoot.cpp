// TWindowRoot: construction, the input events in, the repaints and the look, the pixels out.
// The mouse is in WindowRootMouse.cpp; the keys, the focus and the input that follows state in
// WindowRootFocus.cpp.

#include "toolkit/controls/WindowRoot.h"

#include "toolkit/graphics/PropertyChange.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TWindowRoot::TWindowRoot(TComponent* owner) : TWinControl(owner) {}

TWindowRoot::~TWindowRoot() {
    DestroyChildControls();
}

void TWindowRoot::HandleInput(const TInputEvent& event) {
    TPoint point{event.X, event.Y};
    switch (event.Kind) {
    case TInputEvent::MouseDown:
        DeliverMouseDown(point, event.Button, event.Shift, event.Time);
        break;
    case TInputEvent::MouseUp:
        DeliverMouseUp(point, event.Button, event.Shift);
        break;
    case TInputEvent::MouseMove:
        DeliverMouseMove(point, event.Shift);
        break;
    case TInputEvent::MouseLeave:
        DeliverMouseLeave();
        break;
    case TInputEvent::KeyDown:
        DeliverKeyDown(event.Key, event.Shift);
        break;
    case TInputEvent::KeyUp:
        DeliverKeyUp(event.Key, event.Shift);
        break;
    case TInputEvent::FocusIn:
        Activate();
        break;
    case TInputEvent::FocusOut:
        Deactivate();
        break;
    case TInputEvent::Wheel:
    case TInputEvent::CloseRequest:
        // Nothing here scrolls, and closing is the form's business.
        break;
    }
}

void TWindowRoot::SetLook(TLook look) {
    if (ChangeProperty(FLook, look)) {
        InvalidateClientRect(ClientRect());
    }
}

void TWindowRoot::SetTextSettings(const TTextSettings& settings) {
    if (ChangeProperty(FTextSettings, settings)) {
        InvalidateClientRect(ClientRect());
    }
}

void TWindowRoot::ChangeScale(int factor) {
    if (factor < 1 || FScaleFactor * factor > MaxScaleFactor) {
        throw std::invalid_argument("a window drawn at " + std::to_string(FScaleFactor) +
                                    " times cannot be scaled by " + std::to_string(factor) +
                                    ": the factor must be at least 1 and the result at most " +
                                    std::to_string(MaxScaleFactor));
    }
    // First, so that each control finds the window's new factor as it scales.
    FScaleFactor *= factor;
    TWinControl::ChangeScale(factor);
    InvalidateClientRect(ClientRect());
}

void TWindowRoot::InvalidateClientRect(const TRect& rect) {
    TRect area = rect.Intersect(ClientRect());
    if (area.IsEmpty()) {
        return;
    }
    for (const TRect& pending : FInvalid) {
        if (pending.Contains(area)) {
            return;
        }
    }
    std::erase_if(FInvalid, [&](const TRect& pending) { return area.Contains(pending); });
    FInvalid.push_back(area);
}

TPixelBuffer& TWindowRoot::PaintTarget() {
    TPixelBuffer* target = WindowImage();
    if (target == nullptr || target->Width() != Width() || target->Height() != Height()) {
        target = &FImage;
        if (FImage.Width() != Width() || FImage.Height() != Height()) {
            FImage.Resize(Width(), Height());
        }
    } else if (FImage.Width() != 0) {
        // The window's image took over: one image a window.
        FImage = TPixelBuffer();
    }
    // A resize invalidates the whole root already; a change of image needs it too.
    if (target != FPaintedInto) {
        FPaintedInto = target;
        FInvalid.clear();
        InvalidateClientRect(ClientRect());
    }
    return *target;
}

void TWindowRoot::PaintPending() {
    TPixelBuffer& target = PaintTarget();
    if (FInvalid.empty()) {
        return;
    }
    // The handlers may have moved something under a pointer that stood still; a control that
    // is hovered shows it, so the hover is settled before the paint.
    RefreshUnderPointer();
    if (&target != &FImage) {
        BeforePaintingWindowImage();
    }
    TCanvas canvas(target);
    canvas.TextSettings = FTextSettings;
    for (const TRect& rect : FInvalid) {
        TCanvas::TStateSaver saved(canvas);
        canvas.SetClipRect(rect);
        PaintControls(canvas, rect);
    }
    PresentImage(FInvalid);
    FInvalid.clear();
}

TPixelBuffer TWindowRoot::PaintFromScratch() {
    TPixelBuffer image(Width(), Height());
    TCanvas canvas(image);
    canvas.TextSettings = FTextSettings;
    PaintControls(canvas, ClientRect());
    return image;
}
