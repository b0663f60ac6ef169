#pragma once

// The drawing of a button, shared by the push button and the speed button so that both look
// alike in either look: the face for the state, the caption centred both ways in the control's
// font, and the focus rectangle of a focused push button.

#include "toolkit/controls/Control.h"
#include "toolkit/controls/Look.h"

struct TButtonState {
    // The pointer is over the button.
    bool Hot = false;
    // Held down, with the mouse over the button or with the Space key.
    bool Pressed = false;
    // The button has the keyboard focus.
    bool Focused = false;
    // A flat button draws no face unless it is hot or pressed.
    bool Flat = false;
};

// Draws the whole button over the control's client rectangle in the look given.
void DrawButton(TCanvas& canvas, const TControl& button, const TButtonState& state, TLook look);

// A dotted frame, every other pixel of the outline of rect in the colour given.
void DrawFocusRect(TCanvas& canvas, const TRect& rect, TColor color);
