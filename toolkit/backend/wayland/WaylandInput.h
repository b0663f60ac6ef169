#pragma once

// The seat's pointer and keyboard, turned into the toolkit's input: pointer enter, motion,
// leave and the three buttons with the window and client point; keys decoded through
// xkbcommon with the keymap the compositor sends (a new one replaces it whenever it comes);
// keyboard enter and leave go to the window, which tells the toolkit of its focus. A key held
// down repeats at the rate the compositor names (repeat_info), by the display's own clock: the
// display's wait ends at the next repeat. Alt+F4 (Alt the only modifier held) is the window's
// close request, as the compositor's close would be: on X the window manager closes a window
// on it, while no Wayland compositor is bound to. The pointer and
// the keyboard come and go with the seat's capabilities. The pointer's shape is the one of the
// window it is over, set on entering it and whenever that window asks for another. Over the
// title bar a window draws itself the pointer is the arrow, and its presses go to the bar
// rather than the toolkit.
//
// Error policy: a keymap that cannot be read or compiled raises EDisplayError naming the
// compositor, as a keyboard that cannot be decoded leaves the program without keys.

#include "toolkit/backend/Display.h"
#include "toolkit/backend/wayland/WaylandCursors.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class TWaylandEventQueue;
class TWaylandTitleBar;
class TWaylandWindow;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class TWaylandInput {
public:
    TWaylandInput(wl_seat* seat, TWaylandCursors& cursors, TWaylandEventQueue& events,
                  std::string compositor);
    ~TWaylandInput();
    TWaylandInput(const TWaylandInput&) = delete;
    TWaylandInput& operator=(const TWaylandInput&) = delete;

    // The window is going: no event names it any more.
    void Forget(const TWaylandWindow* window);
    void Forget(const TWaylandTitleBar* bar);
    // window asks for another pointer shape.
    void PointerShapeChanged(const TWaylandWindow& window);

    // The seat's and its devices' events.
    void Capabilities(std::uint32_t capabilities);
    // The pointer entered a window's surface, a window's title bar, or neither (both null).
    void PointerEntered(std::uint32_t serial, TWaylandWindow* window, TWaylandTitleBar* bar,
                        double x, double y);
    void PointerLeft();
    void PointerMoved(std::uint32_t time, double x, double y);
    void PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t code, bool pressed);
    void KeymapArrived(std::uint32_t format, int fd, std::uint32_t size);
    void KeyboardEntered(TWaylandWindow* window);
    void KeyboardLeft();
    void Key(std::uint32_t time, std::uint32_t key, bool pressed);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
    // Keys repeat rate times a second once held for delay milliseconds; a rate of 0 never.
    void RepeatInfo(std::int32_t rate, std::int32_t delay);

    // When the key held down repeats next, if one is.
    std::optional<TDeadline> NextRepeat() const { return FNextRepeat; }
    // Queues the key held down again when its repeat is due by now.
    void RepeatDue(TDeadline now);

private:
    TInputEvent MouseEvent(TInputEvent::TKind kind) const;
    TShiftState Shift() const;
    // Whether the key pressed, with the modifiers held now, is Alt+F4.
    bool ClosesWindow(std::uint32_t key) const;

    wl_seat* FSeat;
    TWaylandCursors& FCursors;
    TWaylandEventQueue& FEvents;
    std::string FCompositor;
    wl_pointer* FPointer = nullptr;
    wl_keyboard* FKeyboard = nullptr;
    xkb_context* FXkb = nullptr;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FState = nullptr;
    // The window under the pointer, the serial it entered with and where it is.
    TWaylandWindow* FPointerWindow = nullptr;
    TWaylandTitleBar* FPointerBar = nullptr;
    std::uint32_t FEnterSerial = 0;
    int FX = 0;
    int FY = 0;
    std::uint32_t FTime = 0;
    // The buttons held, as shift state flags.
    TShiftState FButtons;
    TWaylandWindow* FKeyboardWindow = nullptr;
    // Until the compositor says otherwise, as most desktops repeat keys.
    int FRepeatRate = 25;
    std::chrono::milliseconds FRepeatDelay{600};
    std::uint32_t FRepeatKey = 0;
    TInputEvent FRepeat;
    std::optional<TDeadline> FNextRepeat;
};
