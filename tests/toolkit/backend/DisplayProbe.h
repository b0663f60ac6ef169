#pragma once

// What the display contract suite needs of one backend beyond its TDisplay: a way to open it,
// and eyes and hands outside the toolkit, as the user and the platform have them. A probe reads
// what the screen shows, not what the toolkit believes it showed, and sends input the way the
// platform delivers it, so that the suite holds every backend to the same observable behaviour.
//
// Errors: a probe that cannot observe or drive its platform (no server, an extension missing,
// the window not found in time) throws std::runtime_error saying what it could not do.

#include "toolkit/backend/Display.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class TDisplayProbe {
public:
    virtual ~TDisplayProbe() = default;

    // The display this probe opened; it lives as long as the probe, and the windows made on it
    // must go before the probe does.
    virtual TDisplay& Display() = 0;
    // Whether waits take real time: a deadline wait then returns only once the clock has passed
    // it, and what is sent to the platform shows some time later. A display in memory returns
    // at once and shows everything at once.
    virtual bool HasRealTime() const = 0;

    // Makes a window on the display, as Display().CreateNativeWindow does, and remembers what
    // the probe needs to find it on the platform. Captions are unique among a test's windows.
    virtual std::unique_ptr<TNativeWindow> CreateWindow(const TWindowParams& params) = 0;
    // Returns once window, shown, is on the screen and the display has handled all the
    // platform said on showing it (the first exposure), so that what the test presents next is
    // all that reaches the screen. Runs the display's event loop meanwhile and drops what it
    // takes.
    virtual void AwaitShown(TNativeWindow& window) = 0;

    // The pixels the screen shows in window's client area, 0xFFRRGGBB.
    virtual TPixelBuffer ScreenOf(TNativeWindow& window) = 0;
    // The client area's size as the platform has it.
    virtual TSize ClientSizeOf(TNativeWindow& window) = 0;
    // Where the outer frame's top-left corner is on the screen.
    virtual TPoint FramePositionOf(TNativeWindow& window) = 0;
    // What the pointer looks like over window's client area, as a short text: the same for the
    // same look, different where a user would see a different shape.
    virtual std::string PointerLookOver(TNativeWindow& window) = 0;

    // A press and release of the left button at a point of window's client area.
    virtual void Click(TNativeWindow& window, TPoint at) = 0;
    // The platform's request to close window, as its close box sends it.
    virtual void RequestClose(TNativeWindow& window) = 0;
    // Puts something else over area (client coordinates) of window, and returns once the screen
    // shows it there; Uncover takes it away again, so that the area is exposed.
    virtual void Cover(TNativeWindow& window, const TRect& area) = 0;
    virtual void Uncover(TNativeWindow& window) = 0;
    // Breaks the display's connection to its platform, as when the server goes away; window is
    // one of the display's windows, for platforms that cut a connection through what it owns.
    virtual void BreakConnection(TNativeWindow& window) = 0;
};

// A backend in the suite: its name in the tests' names, and how to open a probe of it, which
// opens its display. The suite opens one only when a test of that backend runs.
struct TProbeKind {
    std::string Name;
    std::function<std::unique_ptr<TDisplayProbe>()> Open;
};

inline void PrintTo(const TProbeKind& kind, std::ostream* out) {
    *out << kind.Name;
}

// The display in memory, with the capabilities given.
std::unique_ptr<TDisplayProbe> OpenHeadlessProbe(const TDisplayCapabilities& capabilities);
// The display on the X server $DISPLAY names, watched and driven through a second connection.
std::unique_ptr<TDisplayProbe> OpenX11Probe();
// The display on the Wayland compositor WAYLAND_DISPLAY names, which must be a sway the probe
// drives through swaymsg (scripts/with-wayland.sh); WAYLAND_TEST_POINTER names the helper that
// gives the seat a pointer.
std::unique_ptr<TDisplayProbe> OpenWaylandProbe();
// The display of Windows, watched through the screen's device context and driven through the
// system's input.
std::unique_ptr<TDisplayProbe> OpenWin32Probe();
