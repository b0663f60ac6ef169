#pragma once

// TGroupBox: a windowed container with a caption and an etched frame. It paints its own
// background in its own colour, not the parent's. The frame's top edge runs at half the
// caption's text height and is broken where the caption stands, 8 pixels from the left edge.
// It never takes the keyboard focus.

#include "toolkit/controls/WinControl.h"

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

    bool AcceptsFocus() const override { return false; }

protected:
    void PaintBackground(TCanvas& canvas, const TRect& dirty) override;
};
