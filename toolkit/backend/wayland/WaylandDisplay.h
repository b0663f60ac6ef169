#pragma once

// The Wayland implementation of the toolkit's display: xdg-shell toplevels painted from wl_shm
// buffers, input from the first seat, on the compositor WAYLAND_DISPLAY names.
//
// Error policy: as for every display (toolkit/backend/Display.h): a compositor that cannot be
// reached or lacks what windows need raises EDisplayError at opening; a connection that breaks,
// or a request the compositor refuses, raises EDisplayError from the next call that talks to
// it. Windows created by the display must be destroyed before the display itself.

#include "toolkit/backend/Display.h"

#include <memory>
#include <string>

// Why the backend cannot be tried here without trying (WAYLAND_DISPLAY unset); null when it
// may.
const char* WaylandDisplayUnavailable();

// Connects to the compositor. activationToken is the launcher's XDG_ACTIVATION_TOKEN, empty for
// none: the first window shown asks to be activated with it, where the compositor offers
// xdg-activation.
std::unique_ptr<TDisplay> OpenWaylandDisplay(std::string activationToken = {});
