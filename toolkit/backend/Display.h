#pragma once

// The toolkit's one door to the screen. Everything above it is the same code whether the
// pixels go to an X server or stay in memory for tests.
//
// Error policy: a display that cannot be opened, or a connection that breaks, raises
// EDisplayError with a message that says which display and what happened.

#include "toolkit/backend/DesktopSettings.h"
#include "toolkit/backend/Input.h"
#include "toolkit/graphics/PixelBuffer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class EDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TFrameKind {
    // A thin title bar with a small caption and a close button only; not sizeable.
    ToolWindow,
    // A dialog frame: title bar with a close button; not sizeable (message boxes).
    Dialog,
};

enum class TPointerShape { Arrow, Hand };

// What a display can honour of the requests a window makes. A request the display cannot honour
// is a wish the platform refuses: the window still opens, at the client size asked for, and the
// toolkit goes on as if the request had been made (a program still asks for its place, and is
// placed where the platform can place it).
struct TDisplayCapabilities {
    // Puts a frame's top-left corner where TWindowParams::Left and Top, or MoveFrameTo, say.
    bool PlaceFrame = true;
    // Centres a window on the screen (TWindowParams::CenterOnScreen).
    bool CenterOnScreen = true;
    // Keeps a window above the others (TWindowParams::StayOnTop).
    bool StayOnTop = true;
    auto operator<=>(const TDisplayCapabilities&) const = default;
};

// The room a window has on the screen: the work area's size (the screen without the desktop's
// panels) and how much a window manager's frame adds around a client area, as far as the
// display knows it (nothing before a window has been framed, or where nothing frames windows).
struct TScreenRoom {
    TSize WorkArea;
    TSize Frame;
    constexpr bool operator==(const TScreenRoom&) const = default;
};

// The wait for input can end at a deadline, on the steady clock.
using TDeadline = std::chrono::steady_clock::time_point;

class TNativeWindow;

// What a window asks of the display. Placing its frame, centring it and keeping it above others
// are wishes that a display may refuse (TDisplayCapabilities); the client size is always
// honoured.
struct TWindowParams {
    std::string Caption; // UTF-8
    int ClientWidth = 0;
    int ClientHeight = 0;
    // Where the top-left corner of the outer frame goes on the screen; with CenterOnScreen the
    // display chooses a centred place instead.
    int Left = 0;
    int Top = 0;
    bool CenterOnScreen = false;
    TFrameKind Frame = TFrameKind::ToolWindow;
    bool StayOnTop = false;
    // The application title: names the program to the desktop (class name, taskbar entry).
    std::string ApplicationTitle;
    // The id of the program's desktop entry, where the platform groups windows with their
    // menu entry by it (Wayland's app_id); empty for none.
    std::string DesktopEntryId;
    // Icons of the application, largest last; empty for none.
    std::vector<TPixelBuffer> Icons;
    // A message box names the window it belongs to; null for the main window.
    TNativeWindow* Owner = nullptr;
    // The whole factor the window's contents are drawn at, for what the display draws itself:
    // the pointer shapes over the window are shown at the same factor.
    int ScaleFactor = 1;
};

// A window shows what was presented last wherever it comes into view again (an exposure), by
// itself: the toolkit paints only what it changed. Every display paints the same way: the
// toolkit paints into the window's own image and presents the rectangles it changed; how they
// reach the screen (shared memory, requests over a link, a copy in memory) is the display's.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The image the window is shown from, client-sized: the toolkit paints into it and then
    // presents parts of it. Its pixels are those last presented, until the toolkit paints.
    virtual TPixelBuffer& Image() = 0;
    // Call before painting into Image(): waits until the display has finished reading what was
    // presented before, so that no frame reaches the screen half painted.
    virtual void BeforePainting() = 0;
    // Shows exactly these rectangles of Image() (client coordinates) in the window, in one
    // step; parts outside the image are left out.
    virtual void Present(std::span<const TRect> rects) = 0;
    virtual void SetPointer(TPointerShape shape) = 0;
    // Moves the outer frame's top-left corner, where the display can place frames.
    virtual void MoveFrameTo(int left, int top) = 0;
    // Where the client area's top-left corner is on the screen, in the screen's pixels; none
    // where the display cannot tell.
    virtual std::optional<TPoint> ClientOrigin() { return std::nullopt; }
    // The window's contents are now drawn at params.ScaleFactor, at params' client size, with
    // params' icons; the frame stays where it is. Image() is then of the new size, its pixels
    // unset until the toolkit paints them all.
    virtual void Rescale(const TWindowParams& params) = 0;
};

struct TInputEvent {
    enum TKind {
        MouseDown,
        MouseUp,
        MouseMove,
        // The pointer left the window's client area.
        MouseLeave,
        // A wheel step: never a press.
        Wheel,
        KeyDown,
        KeyUp,
        // The user asked the window to close (close box, Alt+F4, the taskbar's Close).
        CloseRequest,
        FocusIn,
        FocusOut,
        // The desktop's settings changed (TDisplay::Settings), or the room windows have
        // (TDisplay::ScreenRoom): for every window when Window is null.
        SettingsChanged,
        // The window is now on a screen of another density: Density.
        DensityChanged,
    };
    TKind Kind = MouseMove;
    TNativeWindow* Window = nullptr;
    // Pointer position in client coordinates (mouse events).
    int X = 0;
    int Y = 0;
    TMouseButton Button = mbLeft;
    // Modifiers and the buttons held before this event; the toolkit marks double presses.
    TShiftState Shift;
    TKeyCode Key = vkOther;
    // Keys, for a screen reader that listens to the keyboard: the platform's symbol for the key
    // as pressed (an X keysym), its hardware code and the platform's modifier bits; 0 where the
    // platform has none.
    std::uint32_t KeySymbol = 0;
    std::uint32_t KeyScancode = 0;
    std::uint32_t KeyModifiers = 0;
    // Milliseconds from an arbitrary start, for telling double presses.
    std::uint32_t Time = 0;
    // Dots per inch (DensityChanged).
    double Density = DefaultScreenDensity;
};

// How a wait for input ended.
enum class TWaitResult {
    Event,
    // The deadline passed with no input.
    Deadline,
    // No input can ever come again (a test's script ran out).
    NoMoreInput,
    // A watched descriptor is ready (TWatchedDescriptor::Ready says how) before any input came.
    Descriptor,
};

// A descriptor that the wait for input watches beside the display's own, so that one thread
// serves the window and another connection (a bus, say) without either waiting on the other.
struct TWatchedDescriptor {
    // Negative: left out of the wait.
    int Descriptor = -1;
    // What to wait for, in the bits of poll(2) (POLLIN, POLLOUT).
    short Events = 0;
    // What the wait found, in the same bits (with POLLHUP and POLLERR); 0 when it did not look.
    short Ready = 0;
};

class TDisplay {
public:
    virtual ~TDisplay() = default;
    // The backend's name in the backend table ("x11", "headless").
    virtual const char* Name() const = 0;
    virtual TDisplayCapabilities Capabilities() const = 0;
    // Raises EDisplayError when the display cannot make the window (a size it cannot show).
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) = 0;
    // Takes the next event, waiting until one comes, the deadline, if any, passes, or one of
    // watched is ready (its Ready set, the others' cleared); with no deadline the wait costs
    // nothing while nothing comes. Input already there is taken before the watched are looked
    // at. A broken connection raises EDisplayError.
    virtual TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                                  std::span<TWatchedDescriptor> watched) = 0;
    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline) {
        return WaitEvent(event, deadline, {});
    }
    // Takes the next event only if one is already there.
    virtual bool PollEvent(TInputEvent& event) = 0;
    // The desktop's settings as they are now; a change arrives as a SettingsChanged event.
    virtual TDesktopSettings Settings() const = 0;
    // The room windows have on the screen, where the display knows it; a change arrives as a
    // SettingsChanged event too.
    virtual std::optional<TScreenRoom> ScreenRoom() = 0;
    // The address of the desktop's accessibility bus, where the display publishes one (on X11
    // the root window's AT_SPI_BUS); none where it does not or it is not set.
    virtual std::optional<std::string> AccessibilityBusAddress() { return std::nullopt; }
    // Whether the desktop's settings service (DesktopSettings.h) speaks for this display's
    // desktop: a display that finds the settings on its own connection says no, and the service
    // is then not asked.
    virtual bool TakesServiceSettings() const { return false; }
    // What the service says now, merged into Settings() from here on; where that changes them, a
    // SettingsChanged follows.
    virtual void SetServiceSettings(const TServiceSettings& /*settings*/) {}
};
