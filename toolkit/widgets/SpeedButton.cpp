#include "toolkit/widgets/SpeedButton.h"

#include "toolkit/graphics/PropertyChange.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 23, 22);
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
