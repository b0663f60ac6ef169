#pragma once

// What the window manager says about where windows may go: the frame it puts around a window
// and the part of the screen it leaves to windows. Read back with every reply checked.

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Placement.h"

#include <xcb/xcb.h>

// _NET_FRAME_EXTENTS of the window; all 0 while the window manager has set none, or where none
// runs.
TFrameExtents ReadFrameExtents(TX11Connection& connection, xcb_window_t window);

// The window manager's _NET_WORKAREA of the current desktop, within the screen (panels and
// docks left out); the whole screen where it publishes none. The answers the start-up asked
// for are taken the first time.
TRect ReadWorkArea(TX11Connection& connection);
// Asks for both properties of the work area at once, for a reading later by WorkAreaOf.
TX11Connection::TWorkAreaCookies AskWorkArea(TX11Connection& connection);
TRect WorkAreaOf(TX11Connection& connection, TX11Connection::TWorkAreaCookies cookies);
