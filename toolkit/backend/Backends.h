#pragma once

// The backends built into this program, in the order the platform expects them to be tried, and
// the one way to open a display. A backend that is not built in is absent from the table.
//
// The environment variable EVENS_BACKEND names a backend to use and no other ("x11"); without
// it, each backend is tried in turn and the first that opens is used (on Linux: Wayland where
// WAYLAND_DISPLAY is set, then X11). A launcher's start-up token goes to the backend that opened:
// each platform hands it over in a variable of its own.
//
// Error policy: when no backend opens, EDisplayError names each one tried and why it failed; a
// forced backend that is not built in is named with the ones that are.

#include "toolkit/backend/Display.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* BackendVariable = "EVENS_BACKEND";

struct TBackend {
    // The name EVENS_BACKEND gives, and that TDisplay::Name reports.
    const char* Name;
    // The variable a launcher hands this platform's start-up token in; null where the
    // platform has none.
    const char* StartupTokenVariable;
    // Why the backend cannot open here, said without trying (no server named); null when it
    // may.
    const char* (*Unavailable)();
    // Opens the display; raises EDisplayError with the reason when it cannot.
    std::unique_ptr<TDisplay> (*Open)(std::string startupToken);
};

// The backends built in, in the order they are tried.
std::span<const TBackend> BuiltInBackends();

// What the environment says of the display to open.
struct TDisplayChoice {
    // The backend EVENS_BACKEND names; empty to try each.
    std::string Forced;
    // Each backend's start-up token by the backend's name; empty when the launcher gave none.
    std::vector<std::pair<std::string, std::string>> StartupTokens;
    const std::string& StartupTokenOf(const std::string& backend) const;
};

// Reads the choice from the environment and takes the start-up tokens out of it, so that no
// program started from this one would take the launch for its own. Call it once, before anything
// else reads the environment.
TDisplayChoice TakeDisplayChoice(std::span<const TBackend> backends = BuiltInBackends());

// Opens the display chosen: the forced backend, or the first of backends that opens.
std::unique_ptr<TDisplay> OpenDisplay(const TDisplayChoice& choice,
                                      std::span<const TBackend> backends = BuiltInBackends());
