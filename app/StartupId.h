#pragma once

// The startup-notification id: a launcher that shows a launch in progress (a busy pointer, a
// taskbar entry) hands it over in DESKTOP_STARTUP_ID, and the program's first window ends the
// launch with it.

#include <string>

// The id from DESKTOP_STARTUP_ID, empty when the variable is unset or empty. The variable is
// removed from the environment, so that no program started from this one would take the
// launch for its own. Call it once, before anything else reads the environment.
std::string TakeStartupId();
