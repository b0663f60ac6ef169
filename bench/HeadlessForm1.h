#pragma once

// The drill's main window as the real program makes it, on a display in memory that keeps no
// log, so that every allocation counted belongs to the toolkit.

#include "bench/QuietDisplay.h"
#include "tests/support/ShownForm1.h"

using THeadlessForm1 = TShownForm1<TQuietDisplay>;

// Makes one and returns it; out of line so that a profiler can single out creation by name.
std::unique_ptr<THeadlessForm1> CreateShownForm1();
