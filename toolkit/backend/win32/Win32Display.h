#pragma once

// The display of Windows: windows of the system's own, drawn from a DIB section that the
// toolkit paints into, with the system's input, pointers and settings.

#include "toolkit/backend/Display.h"

#include <memory>

// Registers the window classes and opens the display; raises EDisplayError with the system's
// reason when it cannot. Windows hands programs no start-up token, so it takes none.
std::unique_ptr<TDisplay> OpenWin32Display();
