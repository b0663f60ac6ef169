#include "toolkit/widgets/SpeedButton.h"

#include "toolkit/graphics/PropertyChange.h"

namespace {
// The size of a new speed button, until its definition or its program gives it one.
constexpr TSize DefaultSize{23, 22};
} // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
}

void TSpeedButton::SetFlat(bool flat) {
    if (ChangeProperty(FFlat, flat)) {
        Invalidate();
    }
}

TButtonState TSpeedButton::State() const {
    return {
        .Hot = Tracker().Hot(), .Pressed = Tracker().Pressed(), .Focused = false, .Flat = FFlat};
}

void TSpeedButton::Paint(TCanvas& canvas) {
    DrawButton(canvas, *this, State(), Look());
}
