#pragma once

// The look a new window of the application gets: the visual style (Themed) when the executable
// carries the visual-styles manifest (the resource "MANIFEST") and the desktop does not ask for
// the classic look; the classic look otherwise.

#include "toolkit/backend/DesktopSettings.h"
#include "toolkit/controls/Look.h"

TLook ChooseLook(const TDesktopSettings& settings);
