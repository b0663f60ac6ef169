#pragma once

// Startup notification, the launchee's side: a launcher (a desktop's menu, a file manager)
// that starts the program with a startup id shows that the launch is under way until the
// program's first window is up. That window carries the id, so that the window manager can
// tie it to the launch, and once it is mapped the program tells every listener on the root
// window that the launch is complete.

#include <string>
#include <string_view>
#include <xcb/xcb.h>

class TX11Connection;

// The launcher's startup id as the display takes it: the id, or empty when it is not one to
// send (StartupIdRefusal), which is told in one line on standard error. The program goes on
// either way; only the launcher's feedback is at stake.
std::string UsableStartupId(std::string startupId);

// _NET_STARTUP_ID: written before the window is first mapped.
void WriteStartupId(TX11Connection& connection, xcb_window_t window, std::string_view startupId);

// Broadcasts "remove" for the launch: ends the busy feedback of the launcher.
void EndStartupSequence(TX11Connection& connection, std::string_view startupId);
