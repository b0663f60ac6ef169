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

// Draws the whole button over the control's client rectangle in the look given, its edges and
// the focus rectangle's place and dots at the control's scale factor.
void DrawButton(TCanvas& canvas, const TControl& button, const TButtonState& state, TLook look);

// A dotted frame along the inside of rect: dots of dotSize by dotSize pixels (1 at the ordinary
// scale), every other one in the colour given.
void DrawFocusRect(TCanvas& canvas, const TRect& rect, TColor color, int dotSize = 1);
