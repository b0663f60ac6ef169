// TWindowRoot: construction, the input events in, the repaints and the look, the pixels out.
// The mouse is in WindowRootMouse.cpp; the keys, the focus and the input that follows state in
// WindowRootFocus.cpp.

#include "toolkit/controls/WindowRoot.h"

#include "toolkit/graphics/PropertyChange.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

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
    case TInputEvent::SettingsChanged:
    case TInputEvent::DensityChanged:
        // Nothing here scrolls; closing and the desktop's settings are the form's business.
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

void TWindowRoot::SetScaleFactor(int factor) {
    if (factor < 1 || factor > MaxScaleFactor) {
        throw std::invalid_argument("a window cannot be drawn at " + std::to_string(factor) +
                                    " times: the factor must be 1 to " +
                                    std::to_string(MaxScaleFactor));
    }
    if (factor == FScaleFactor) {
        return;
    }
    // First, so that each control finds the window's new factor as it scales.
    const int from = std::exchange(FScaleFactor, factor);
    ChangeScale(factor, from);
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

TPixelBuffer* TWindowRoot::PaintTarget() {
    TPixelBuffer* target = WindowImage();
    if (target == nullptr) {
        return nullptr;
    }
    const TSize size{target->Width(), target->Height()};
    // A resize invalidates the whole root already; a new image needs it too.
    if (target != FPaintedInto || size != FPaintedSize) {
        FPaintedInto = target;
        FPaintedSize = size;
        FInvalid.clear();
        InvalidateClientRect(ClientRect());
    }
    return target;
}

const TPixelBuffer& TWindowRoot::Image() const {
    static const TPixelBuffer None;
    return FPaintedInto != nullptr ? *FPaintedInto : None;
}

void TWindowRoot::PaintPending() {
    TPixelBuffer* target = PaintTarget();
    if (target == nullptr || FInvalid.empty()) {
        return;
    }
    // The handlers may have moved something under a pointer that stood still; a control that
    // is hovered shows it, so the hover is settled before the paint.
    RefreshUnderPointer();
    BeforePaintingWindowImage();
    TCanvas canvas(*target);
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
