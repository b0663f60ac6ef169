#pragma once

// The properties through which a top-level window tells the window manager what it is: name,
// icon name, class, size and position hints, frame, type, icon and the protocols it answers.

#include "toolkit/backend/Display.h"

#include <xcb/xcb.h>

class TX11Connection;

// Everything that is written once, before the window is first mapped. The position is where
// the outer frame's top-left corner goes.
void WriteWindowProperties(TX11Connection& connection, xcb_window_t window,
                           const TWindowParams& params, TPoint position, xcb_window_t owner);

// The size and position hints alone, again when the window is moved while unmapped.
void WriteNormalHints(TX11Connection& connection, xcb_window_t window, TPoint position,
                      TSize clientSize);

// _NET_WM_ICON, again when the window is drawn at another factor; nothing for no icons.
void WriteIcons(TX11Connection& connection, xcb_window_t window,
                const std::vector<TPixelBuffer>& icons);

// _NET_WM_STATE: the window manager drops it when a window is withdrawn, so it is written
// before every mapping.
void WriteInitialState(TX11Connection& connection, xcb_window_t window, bool stayOnTop, bool modal);
