#pragma once

// The whole factor a window of the application is drawn at, from the density the desktop names
// for its screen (TDesktopSettings::Density, or the window's own screen's), and the room the
// screen has for it.

#include "toolkit/backend/Display.h"

// The density divided by the ordinary 96 dots per inch, rounded to the nearest whole number
// with halves going up, and kept from 1 to MaxScaleFactor: below 144 it is 1, 144 to 239 give
// 2, 240 to 335 give 3, 336 and more give 4.
int ScaleFactorForDensity(double dotsPerInch);

// The largest factor from 1 to wanted at which a window whose client area is size1x at 1x, with
// the frame around it, fits the work area: a window larger than the screen would leave its
// buttons and its close box out of reach, and cannot be made smaller. 1 when even that does not
// fit, as no smaller factor exists.
int FittingScaleFactor(int wanted, TSize size1x, const TScreenRoom& room);
