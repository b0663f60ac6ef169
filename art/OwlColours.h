#pragma once

// The owl's colours, shared by every drawing of it so that the window's owl and the icon at
// each size are the same bird.

#include "toolkit/graphics/Types.h"

inline constexpr TColor owlRim = RGB(62, 36, 18);
inline constexpr TColor owlPlumage = RGB(150, 92, 45);
inline constexpr TColor owlWing = RGB(116, 68, 30);
inline constexpr TColor owlBelly = RGB(238, 208, 160);
inline constexpr TColor owlBellyMark = RGB(196, 150, 96);
inline constexpr TColor owlFace = RGB(214, 170, 110);
inline constexpr TColor owlEyeYellow = RGB(255, 212, 0);
inline constexpr TColor owlPupil = RGB(28, 18, 10);
inline constexpr TColor owlGleam = RGB(255, 255, 255);
inline constexpr TColor owlBeak = RGB(244, 156, 28);
inline constexpr TColor owlFeet = RGB(246, 138, 26);
