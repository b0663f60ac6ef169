#pragma once

// TSpeedButton: a lightweight button drawn on its parent's surface. It never takes the keyboard
// focus, so only the mouse clicks it (ButtonTracker.h). A flat speed button shows its face only
// while the pointer is over it or while it is held.

#include "toolkit/controls/Control.h"
#include "toolkit/widgets/ButtonControl.h"
#include "toolkit/widgets/ButtonFace.h"

class TSpeedButton : public TButtonControl<TGraphicControl> {
public:
    explicit TSpeedButton(TComponent* owner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);

    void Paint(TCanvas& canvas) override;

    TButtonState State() const;

private:
    bool FFlat = false;
};
