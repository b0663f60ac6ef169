#pragma once

// The toolkit's one door to the screen. Everything above it is the same code whether the
// pixels go to an X server or stay in memory for tests.
//
// Error policy: a display that cannot be opened, or a connection that breaks, raises
// EDisplayError with a message that says which display and what happened.

#include "toolkit/backend/Input.h"
#include "toolkit/graphics/PixelBuffer.h"
#include "toolkit/graphics/TextSettings.h"

#include <cstdint>
#include <memory>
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

// The longest gap between the two presses of a double click, in milliseconds, where the desktop
// names none.
inline constexpr std::uint32_t DefaultDoubleClickTime = 500;

// The density of an ordinary screen, in dots per inch, where the desktop names none.
inline constexpr double DefaultScreenDensity = 96;

class TNativeWindow;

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
    // Icons of the application, largest last; empty for none.
    std::vector<TPixelBuffer> Icons;
    // A message box names the window it belongs to; null for the main window.
    TNativeWindow* Owner = nullptr;
    // The whole factor the window's contents are drawn at, for what the display draws itself:
    // the pointer shapes over the window are shown at the same factor.
    int ScaleFactor = 1;
};

// A window shows what was presented last wherever it comes into view again (an exposure), by
// itself: the toolkit paints only what it changed.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The image the window is shown from, client-sized, for the toolkit to paint into directly
    // and then present parts of; null when the window keeps no such image and the toolkit paints
    // an image of its own. Its pixels are those last presented, until the toolkit paints.
    virtual TPixelBuffer* Image() { return nullptr; }
    // Call before painting into Image(): waits until the display has finished reading what was
    // presented before, so that no frame reaches the screen half painted.
    virtual void BeforePainting() {}
    // Shows exactly these rectangles of image (client coordinates) in the window, in one step;
    // image may be the window's own Image().
    virtual void Present(const TPixelBuffer& image, std::span<const TRect> rects) = 0;
    virtual void SetPointer(TPointerShape shape) = 0;
    // Moves the outer frame's top-left corner.
    virtual void MoveFrameTo(int left, int top) = 0;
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
    // Milliseconds from an arbitrary start, for telling double presses.
    std::uint32_t Time = 0;
};

class TDisplay {
public:
    virtual ~TDisplay() = default;
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) = 0;
    // Takes the next event, waiting as long as it takes. Returns false when no event can ever
    // come again (a test's script ran out); a broken connection raises EDisplayError.
    virtual bool WaitEvent(TInputEvent& event) = 0;
    // Takes the next event only if one is already there.
    virtual bool PollEvent(TInputEvent& event) = 0;
    // The longest gap between the presses of a double click, in milliseconds.
    virtual std::uint32_t DoubleClickTime() const { return DefaultDoubleClickTime; }
    // Whether the desktop asks for the classic look instead of its visual style.
    virtual bool ClassicLookRequested() const { return false; }
    // Whether the desktop asks programs for their accessible mode, where they have one.
    virtual bool AccessibleModeRequested() const { return false; }
    // How the desktop asks text to be drawn; none set by default.
    virtual TTextSettings TextSettings() const { return {}; }
    // The density the desktop asks windows to be drawn for, in dots per inch; always positive.
    virtual double ScreenDensity() const { return DefaultScreenDensity; }
};
