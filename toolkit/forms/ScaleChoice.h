#pragma once

// The whole factor a window of the application is drawn at, from the density the desktop names
// for its screen (TDesktopSettings::Density, or the window's own screen's).

// The density divided by the ordinary 96 dots per inch, rounded to the nearest whole number
// with halves going up, and kept from 1 to MaxScaleFactor: below 144 it is 1, 144 to 239 give
// 2, 240 to 335 give 3, 336 and more give 4.
int ScaleFactorForDensity(double dotsPerInch);
