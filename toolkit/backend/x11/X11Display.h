#pragma once

// The X11 implementation of the toolkit's display, talking to the server through XCB.
//
// Error policy: as for every display (toolkit/backend/Display.h): a display that cannot be
// opened, or a connection that breaks or answers a request with an error, raises EDisplayError.
// Windows created by the display must be destroyed before the display itself.

#include "toolkit/backend/Display.h"

#include <cstdint>
#include <memory>
#include <string>

// Connects to the X server that $DISPLAY names. startupId is the startup-notification id the
// program was launched with (the entry point reads it from DESKTOP_STARTUP_ID), empty for none:
// the first window shown carries it and tells the launcher once it is mapped.
std::unique_ptr<TDisplay> OpenX11Display(std::string startupId = {});

// The bytes the program has sent to the server of display so far, all it asked to send included:
// what crosses the link, for tests and measurements. EDisplayError when display is no X11
// display.
std::uint64_t X11BytesSent(TDisplay& display);
