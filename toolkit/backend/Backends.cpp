/*
 * Turns what the environment says into one open display. TakeDisplayChoice copies the forced
 * backend's name and the start-up tokens into a TDisplayChoice, and OpenDisplay then works from
 * that copy alone, without reading the environment itself. Both walk a span of backends, by
 * default the table below, and pair tokens with backends by name, so the same span should go to
 * both calls.
 */
#include "toolkit/backend/Backends.h"

#include "general/ThisProgram.h"

#include <cstdlib>

#ifdef DRILL_BACKEND_WAYLAND
#include "toolkit/backend/wayland/WaylandDisplay.h"
#endif
#ifdef DRILL_BACKEND_WIN32
#include "toolkit/backend/win32/Win32Display.h"
#endif
#ifdef DRILL_BACKEND_X11
#include "toolkit/backend/x11/X11Display.h"
#endif

namespace {

// The table, as the platform orders it; a backend not built is left out of it. The build makes
// sure that there is at least one.
constexpr TBackend Backends[] = {
#ifdef DRILL_BACKEND_WIN32
    // Windows hands programs no start-up token: the table's token is left unread.
    TBackend{"win32", nullptr, [] { return static_cast<const char*>(nullptr); },
             // NOLINTNEXTLINE(performance-unnecessary-value-param)
             [](std::string /*token*/) { return OpenWin32Display(); }},
#endif
#ifdef DRILL_BACKEND_WAYLAND
    TBackend{"wayland", "XDG_ACTIVATION_TOKEN", WaylandDisplayUnavailable,
             [](std::string token) { return OpenWaylandDisplay(std::move(token)); }},
#endif
#ifdef DRILL_BACKEND_X11
    TBackend{"x11", "DESKTOP_STARTUP_ID",
             // Without DISPLAY the X11 backend says so itself, in the words users know.
             [] { return static_cast<const char*>(nullptr); },
             [](std::string token) { return OpenX11Display(std::move(token)); }},
#endif
};

std::string Names(std::span<const TBackend> backends) {
    std::string names;
    for (const TBackend& backend : backends) {
        names += (names.empty() ? "" : ", ") + std::string(backend.Name);
    }
    return names.empty() ? "none" : names;
}

} // namespace

// The span views an array of static storage, so it stays valid for the program's life.
std::span<const TBackend> BuiltInBackends() {
    return Backends;
}

// The result refers into this choice, or to the static empty string when no entry has the name, so
// it must not outlive the choice.
const std::string& TDisplayChoice::StartupTokenOf(const std::string& backend) const {
    static const std::string None;
    for (const auto& [name, token] : StartupTokens) {
        if (name == backend) {
            return token;
        }
    }
    return None;
}

TDisplayChoice TakeDisplayChoice(std::span<const TBackend> backends) {
    TDisplayChoice choice;
    // A variable set to nothing leaves Forced empty, which OpenDisplay treats like an unset one.
    if (const char* forced = std::getenv(BackendVariable)) {
        choice.Forced = forced;
    }
    for (const TBackend& backend : backends) {
        const char* token = backend.StartupTokenVariable != nullptr
                                ? std::getenv(backend.StartupTokenVariable)
                                : nullptr;
        // The token is copied before its variable is removed, since the pointer from getenv need
        // not outlast the removal.
        choice.StartupTokens.emplace_back(backend.Name, token != nullptr ? token : "");
        if (backend.StartupTokenVariable != nullptr) {
            RemoveEnvironmentVariable(backend.StartupTokenVariable);
        }
    }
    return choice;
}

std::unique_ptr<TDisplay> OpenDisplay(const TDisplayChoice& choice,
                                      std::span<const TBackend> backends) {
    // A forced backend gets no fallback: Unavailable is not asked, and an error from Open goes
    // straight to the caller.
    if (!choice.Forced.empty()) {
        for (const TBackend& backend : backends) {
            if (choice.Forced == backend.Name) {
                return backend.Open(choice.StartupTokenOf(backend.Name));
            }
        }
        throw EDisplayError(std::string(BackendVariable) + " names the backend \"" + choice.Forced +
                            "\", which this program does not have; it has: " + Names(backends));
    }
    std::string tried;
    for (const TBackend& backend : backends) {
        std::string why;
        if (const char* unavailable = backend.Unavailable()) {
            why = unavailable;
        } else {
            // Only EDisplayError moves on to the next backend; any other exception ends the search
            // and reaches the caller.
            try {
                return backend.Open(choice.StartupTokenOf(backend.Name));
            } catch (const EDisplayError& error) {
                why = error.what();
            }
        }
        // Two failures read "wayland: reason; x11: reason" in the final message.
        tried += (tried.empty() ? "" : "; ") + std::string(backend.Name) + ": " + why;
    }
    throw EDisplayError("no display could be opened (" + tried + ")");
}
