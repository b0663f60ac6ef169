#pragma once

// The colours and sizes of the drill's accessible mode (ui/AccessibleDrill.h). Ratios are WCAG
// 2 contrast ratios, (L1 + 0.05) / (L2 + 0.05) of the relative luminances L.
//
// The ordinary fills, RGB(220, 255, 220) and RGB(255, 220, 220), stand 1.08:1 and 1.27:1 from
// the white of an open cell and 1.17:1 from each other: in grey they are all but white, and
// for a reader without red-green vision both are the same pale cream. The mode's fills are
// deeper and of different lightness, so that open, right and wrong are three steps of grey
// even without hue, and each marked cell also shows a sign that says right or wrong by its
// shape alone.

#include "toolkit/graphics/Types.h"

// Right: L 0.457. Against white 2.07:1; the black digits on it 10.15:1.
inline constexpr TColor clAccessibleCorrectFill = RGB(110, 200, 110);
// Wrong: L 0.209. Against white 4.06:1, against the right fill 1.96:1; the black digits on it
// 5.17:1.
inline constexpr TColor clAccessibleWrongFill = RGB(210, 85, 85);
// The tick on the right fill: 6.17:1.
inline constexpr TColor clAccessibleTick = RGB(0, 60, 0);
// The cross on the wrong fill: 5.17:1; black, as the darker fill leaves no hue room to spare.
inline constexpr TColor clAccessibleCross = RGB(0, 0, 0);
// The keyboard's focus mark, drawn on the white around a cell or a button: 16.01:1. Blue stays
// apart from the red and green of the fills for every kind of colour vision.
inline constexpr TColor clAccessibleFocusMark = RGB(0, 0, 128);

// Sizes at a scale factor of 1; every one is multiplied by the window's factor.
//
// The sign sits in the cell's bottom right corner, where the digits never reach: drawn in the
// cell's 32-pixel face, every number from 1 to 900 keeps its ink within x 3..55 and y 7..28 of
// the 60-by-37 box, so the sign's box from (45, 30), 12 by 6, keeps a row clear below the
// digits and stays inside the rounded outline.
inline constexpr TPoint CueOffset{45, 30};
inline constexpr TSize CueSize{12, 6};
// The focus mark: a frame this thick, this far outside the box it marks, on the white of the
// gaps between cells (10 pixels across, 19 down) and around the buttons.
inline constexpr int FocusMarkWidth = 2;
inline constexpr int FocusMarkGap = 1;
