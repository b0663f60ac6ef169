/*
 * Decodes the seat's events for the toolkit. The listeners are tables of handlers that find the
 * TWaylandInput in their data argument and call its methods during dispatch. Capabilities creates
 * and releases the pointer and the keyboard; pointer events then go to the title bar under the
 * pointer or, through MouseEvent, to FEvents, and keys pass through the xkbcommon state that
 * KeymapArrived builds and Modifiers keeps current. Key also arms the repeat that the display's
 * loop collects with RepeatDue. Window and bar pointers are borrowed, so Forget has to be called
 * before one of them is destroyed.
 */
#include "toolkit/backend/wayland/WaylandInput.h"

#include "toolkit/backend/Keysyms.h"
#include "toolkit/backend/wayland/WaylandEventQueue.h"
#include "toolkit/backend/wayland/WaylandTitleBar.h"
#include "toolkit/backend/wayland/WaylandWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace {

TWaylandInput& InputOf(void* data) {
    return *static_cast<TWaylandInput*>(data);
}

// libwayland keeps the address of a listener table rather than a copy, so the tables have static
// lifetime. It also aborts on an event whose handler is null, which is why events of no interest
// still get an empty one.
constexpr wl_seat_listener SeatListener = {
    .capabilities = [](void* data, wl_seat* /*seat*/,
                       std::uint32_t capabilities) { InputOf(data).Capabilities(capabilities); },
    .name = [](void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {},
};

// The wheel is no press, as on X11; the frames only group what each event already says.
constexpr wl_pointer_listener PointerListener = {
    .enter =
        [](void* data, wl_pointer* /*pointer*/, std::uint32_t serial, wl_surface* surface,
           wl_fixed_t x, wl_fixed_t y) {
            // The coordinates are 24.8 fixed point: a raw 2688 is 2688 / 256 = 10.5 surface units.
            // They stay fractional until the buffer scale has been applied.
            InputOf(data).PointerEntered(serial, TWaylandWindow::OfSurface(surface),
                                         TWaylandTitleBar::OfSurface(surface),
                                         wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .leave = [](void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                wl_surface* /*surface*/) { InputOf(data).PointerLeft(); },
    .motion =
        [](void* data, wl_pointer* /*pointer*/, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
            InputOf(data).PointerMoved(time, wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer* /*pointer*/, std::uint32_t serial, std::uint32_t time,
           std::uint32_t button, std::uint32_t state) {
            InputOf(data).PointerButton(serial, time, button,
                                        state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
               std::uint32_t /*axis*/, wl_fixed_t /*value*/) {},
    .frame = [](void* /*data*/, wl_pointer* /*pointer*/) {},
    .axis_source = [](void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {},
    .axis_stop = [](void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                    std::uint32_t /*axis*/) {},
    .axis_discrete = [](void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                        std::int32_t /*discrete*/) {},
    .axis_value120 = [](void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                        std::int32_t /*value120*/) {},
};

// The keys already held when the keyboard enters are ignored, so they queue no KeyDown; the
// modifiers among them arrive through the modifiers event.
constexpr wl_keyboard_listener KeyboardListener = {
    .keymap = [](void* data, wl_keyboard* /*keyboard*/, std::uint32_t format, std::int32_t fd,
                 std::uint32_t size) { InputOf(data).KeymapArrived(format, fd, size); },
    .enter =
        [](void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/, wl_surface* surface,
           wl_array* /*keys*/) {
            InputOf(data).KeyboardEntered(TWaylandWindow::OfSurface(surface));
        },
    .leave = [](void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                wl_surface* /*surface*/) { InputOf(data).KeyboardLeft(); },
    .key =
        [](void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/, std::uint32_t time,
           std::uint32_t key, std::uint32_t state) {
            InputOf(data).Key(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
        },
    .modifiers =
        [](void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/, std::uint32_t depressed,
           std::uint32_t latched, std::uint32_t locked,
           std::uint32_t group) { InputOf(data).Modifiers(depressed, latched, locked, group); },
    .repeat_info = [](void* data, wl_keyboard* /*keyboard*/, std::int32_t rate,
                      std::int32_t delay) { InputOf(data).RepeatInfo(rate, delay); },
};

// Evdev key codes are XKB's less 8, as the keymap format says.
constexpr std::uint32_t EvdevToXkb = 8;

} // namespace

// The seat may be null: no listener is added then, so no device is created and no input arrives.
// The listener holds this as its data, so the object must stay at one address for as long as the
// seat can send events.
TWaylandInput::TWaylandInput(wl_seat* seat, TWaylandCursors& cursors, TWaylandEventQueue& events,
                             std::string compositor)
    : FSeat(seat), FCursors(cursors), FEvents(events), FCompositor(std::move(compositor)),
      FXkb(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    if (FXkb == nullptr) {
        throw EDisplayError("the keyboard of the Wayland compositor '" + FCompositor +
                            "' cannot be read: xkbcommon could not start");
    }
    if (FSeat != nullptr) {
        wl_seat_add_listener(FSeat, &SeatListener, this);
    }
}

TWaylandInput::~TWaylandInput() {
    // Reporting no capabilities releases both devices along the usual path. It works without a
    // seat too, since FSeat is used just when a device is added. The seat itself is not destroyed
    // here.
    Capabilities(0);
    if (FState != nullptr) {
        xkb_state_unref(FState);
    }
    if (FKeymap != nullptr) {
        xkb_keymap_unref(FKeymap);
    }
    xkb_context_unref(FXkb);
}

// Each report gives the full set of devices, not a change, so it is compared with what exists: a
// repeated report does nothing, and a device is created or released only when its bit differs from
// the pointer held here.
void TWaylandInput::Capabilities(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (pointer && FPointer == nullptr) {
        FPointer = wl_seat_get_pointer(FSeat);
        wl_pointer_add_listener(FPointer, &PointerListener, this);
    } else if (!pointer && FPointer != nullptr) {
        wl_pointer_release(FPointer);
        FPointer = nullptr;
        FPointerWindow = nullptr;
        FPointerBar = nullptr;
        // No release will come for buttons held on a pointer that is gone; left set, they would
        // show in the shift state of later events.
        FButtons = {};
    }
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && FKeyboard == nullptr) {
        FKeyboard = wl_seat_get_keyboard(FSeat);
        wl_keyboard_add_listener(FKeyboard, &KeyboardListener, this);
    } else if (!keyboard && FKeyboard != nullptr) {
        wl_keyboard_release(FKeyboard);
        FKeyboard = nullptr;
        FNextRepeat.reset();
        if (FKeyboardWindow != nullptr) {
            FKeyboardWindow->KeyboardFocus(false);
            FKeyboardWindow = nullptr;
        }
    }
}

void TWaylandInput::Forget(const TWaylandWindow* window) {
    if (FPointerWindow == window) {
        FPointerWindow = nullptr;
    }
    if (FKeyboardWindow == window) {
        FKeyboardWindow = nullptr;
        // The stored repeat names the window, so it must not fire after the window is gone.
        FNextRepeat.reset();
    }
}

void TWaylandInput::Forget(const TWaylandTitleBar* bar) {
    if (FPointerBar == bar) {
        FPointerBar = nullptr;
    }
}

// The compositor honours a cursor request only with the serial of the latest enter, hence the
// stored FEnterSerial. A window that is not under the pointer needs nothing here: PointerEntered
// asks for its shape when the pointer gets there. Over the window's own bar the arrow is set
// again, at the scale the window has now.
void TWaylandInput::PointerShapeChanged(const TWaylandWindow& window) {
    if (FPointer != nullptr && FPointerWindow == &window) {
        FCursors.Show(FPointer, FEnterSerial, window.Pointer(), window.OutputScale());
    } else if (FPointer != nullptr && FPointerBar != nullptr && &FPointerBar->Window() == &window) {
        FCursors.Show(FPointer, FEnterSerial, TPointerShape::Arrow, window.OutputScale());
    }
}

TShiftState TWaylandInput::Shift() const {
    TShiftState shift = FButtons;
    if (FState != nullptr) {
        const auto active = [&](const char* name) {
            // The answer is -1 for a modifier the keymap does not have, so the test is for more
            // than 0 rather than for nonzero.
            return xkb_state_mod_name_is_active(FState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
        };
        if (active(XKB_MOD_NAME_SHIFT)) {
            shift |= ssShift;
        }
        if (active(XKB_MOD_NAME_CTRL)) {
            shift |= ssCtrl;
        }
        if (active(XKB_MOD_NAME_ALT)) {
            shift |= ssAlt;
        }
    }
    return shift;
}

// Needs FKeymap and FState, which Key checks for before calling.
bool TWaylandInput::ClosesWindow(std::uint32_t key) const {
    const xkb_mod_index_t alt = xkb_keymap_mod_get_index(FKeymap, XKB_MOD_NAME_ALT);
    if (alt == XKB_MOD_INVALID ||
        xkb_state_key_get_one_sym(FState, key + EvdevToXkb) != XKB_KEY_F4) {
        return false;
    }
    // Locks (Caps Lock, Num Lock) do not count: they are no modifier held with the key.
    const xkb_mod_mask_t held = xkb_state_serialize_mods(
        FState, xkb_state_component(XKB_STATE_MODS_DEPRESSED | XKB_STATE_MODS_LATCHED));
    // Equality, not a bit test, rules out other modifiers: with Alt at index 3 the mask is 8,
    // while Shift held as well gives 9 and the key is an ordinary one.
    return held == xkb_mod_mask_t{1} << alt;
}

TInputEvent TWaylandInput::MouseEvent(TInputEvent::TKind kind) const {
    TInputEvent event;
    event.Kind = kind;
    event.Window = FPointerWindow;
    event.X = FX;
    event.Y = FY;
    event.Shift = Shift();
    event.Time = FTime;
    return event;
}

void TWaylandInput::PointerEntered(std::uint32_t serial, TWaylandWindow* window,
                                   TWaylandTitleBar* bar, double x, double y) {
    FPointerWindow = window;
    FPointerBar = bar;
    FEnterSerial = serial;
    if (bar != nullptr) {
        FCursors.Show(FPointer, serial, TPointerShape::Arrow, bar->Window().OutputScale());
        bar->PointerMoved(x, y);
        return;
    }
    if (window == nullptr) {
        return;
    }
    // The cursor image is undefined after an enter until the client sets it, so it is set here
    // even if the shape has not changed.
    FCursors.Show(FPointer, serial, window->Pointer(), window->OutputScale());
    // Rounds down, not towards zero: at scale 2 an x of 10.75 is pixel 21, and in a drag past the
    // left edge -0.25 is pixel -1, not 0. The enter event carries no time, so the move queued
    // below has the last FTime.
    FX = int(std::floor(x * window->BufferScale()));
    FY = int(std::floor(y * window->BufferScale()));
    FEvents.Push(MouseEvent(TInputEvent::MouseMove));
}

void TWaylandInput::PointerLeft() {
    if (FPointerBar != nullptr) {
        FPointerBar->PointerLeft();
        FPointerBar = nullptr;
    }
    if (FPointerWindow != nullptr) {
        // Queued while FPointerWindow is still set, as MouseEvent reads the window from it; the
        // point is the last one known.
        FEvents.Push(MouseEvent(TInputEvent::MouseLeave));
    }
    FPointerWindow = nullptr;
}

void TWaylandInput::PointerMoved(std::uint32_t time, double x, double y) {
    FTime = time;
    if (FPointerBar != nullptr) {
        FPointerBar->PointerMoved(x, y);
    } else if (FPointerWindow != nullptr) {
        // Surface coordinates, in the image's pixels.
        FX = int(std::floor(x * FPointerWindow->BufferScale()));
        FY = int(std::floor(y * FPointerWindow->BufferScale()));
        FEvents.Push(MouseEvent(TInputEvent::MouseMove));
    }
}

void TWaylandInput::PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t code,
                                  bool pressed) {
    // The bar gets the raw button code and the serial, and FButtons stays as it was, so presses on
    // the bar do not show in the toolkit's shift state.
    if (FPointerBar != nullptr) {
        FTime = time;
        FPointerBar->PointerButton(serial, code, pressed);
        return;
    }
    TMouseButton button = mbLeft;
    TShiftStateFlag held = ssLeft;
    switch (code) {
    case BTN_LEFT:
        break;
    case BTN_RIGHT:
        button = mbRight;
        held = ssRight;
        break;
    case BTN_MIDDLE:
        button = mbMiddle;
        held = ssMiddle;
        break;
    default:
        // Back, forward and the like: the toolkit has no use for them.
        return;
    }
    FTime = time;
    if (FPointerWindow != nullptr) {
        TInputEvent event = MouseEvent(pressed ? TInputEvent::MouseDown : TInputEvent::MouseUp);
        event.Button = button;
        FEvents.Push(event);
    }
    // Changed after the event is built, so an event carries the buttons held before it: a left
    // press has no ssLeft, while the moves that follow and the release do.
    FButtons = pressed ? FButtons | held : FButtons.Without(held);
}

// Takes ownership of fd, which is closed on every path.
void TWaylandInput::KeymapArrived(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        throw EDisplayError("the Wayland compositor '" + FCompositor +
                            "' sent a keymap in a format other than XKB's, which the program "
                            "cannot read");
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor, so fd can be closed before the result is checked.
    close(fd);
    if (text == MAP_FAILED) {
        throw EDisplayError("the keymap of the Wayland compositor '" + FCompositor +
                            "' could not be mapped into memory");
    }
    // The size counts the text's terminating zero, which is no part of the keymap; strnlen leaves
    // it out and never reads past the mapping.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        FXkb, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) {
        throw EDisplayError("the keymap of the Wayland compositor '" + FCompositor +
                            "' could not be compiled");
    }
    // The old keymap and state are released only once the new keymap has compiled. The new state
    // starts with no modifiers until the next Modifiers call.
    if (FState != nullptr) {
        xkb_state_unref(FState);
    }
    if (FKeymap != nullptr) {
        xkb_keymap_unref(FKeymap);
    }
    FKeymap = keymap;
    FState = xkb_state_new(FKeymap);
}

void TWaylandInput::KeyboardEntered(TWaylandWindow* window) {
    FKeyboardWindow = window;
    if (window != nullptr) {
        window->KeyboardFocus(true);
    }
}

void TWaylandInput::KeyboardLeft() {
    // The release of a held key goes elsewhere once focus is lost, so nothing else would end the
    // repeat.
    FNextRepeat.reset();
    if (FKeyboardWindow != nullptr) {
        FKeyboardWindow->KeyboardFocus(false);
    }
    FKeyboardWindow = nullptr;
}

void TWaylandInput::Key(std::uint32_t time, std::uint32_t key, bool pressed) {
    // Without a keymap a key cannot be decoded, and without a window it has no addressee.
    if (FState == nullptr || FKeyboardWindow == nullptr) {
        return;
    }
    if (pressed && ClosesWindow(key)) {
        FKeyboardWindow->CloseRequested();
        return;
    }
    TInputEvent event;
    event.Kind = pressed ? TInputEvent::KeyDown : TInputEvent::KeyUp;
    event.Window = FKeyboardWindow;
    event.Key = KeyCodeFromKeysym(xkb_state_key_get_one_sym(FState, key + EvdevToXkb));
    event.Shift = Shift();
    event.Time = time;
    event.X = FX;
    event.Y = FY;
    FEvents.Push(event);
    // A modifier such as Shift does not repeat by the keymap, so pressing it leaves the repeat of
    // a held letter running. Another repeating key takes the repeat over.
    if (pressed && FRepeatRate > 0 && xkb_keymap_key_repeats(FKeymap, key + EvdevToXkb) != 0) {
        // The compositor sends each key once; holding it down repeats it here.
        FRepeatKey = key;
        FRepeat = event;
        FNextRepeat = std::chrono::steady_clock::now() + FRepeatDelay;
    } else if (!pressed && key == FRepeatKey) {
        // Releasing some other key does not stop the repeat.
        FNextRepeat.reset();
    }
}

void TWaylandInput::RepeatInfo(std::int32_t rate, std::int32_t delay) {
    FRepeatRate = std::max(0, int(rate));
    FRepeatDelay = std::chrono::milliseconds(std::max(0, int(delay)));
    // RepeatDue divides by the rate, so no repeat may stay armed at 0. Negative values from the
    // compositor count as 0.
    if (FRepeatRate == 0) {
        FNextRepeat.reset();
    }
}

// Queues at most one event a call. At the default rate of 25 the interval is 1000000 / 25
// microseconds, or 40 ms, so a key pressed at 0 repeats at 600, 640 and 680 ms.
void TWaylandInput::RepeatDue(TDeadline now) {
    if (!FNextRepeat || now < *FNextRepeat) {
        return;
    }
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::microseconds(1000000 / FRepeatRate));
    // A loop held up for a while repeats the key once, not for every interval it missed.
    if (now - *FNextRepeat > interval) {
        // Due at 640 but called at 1000, it is 360 ms late: one repeat is queued and the next is
        // due at 1040. A delay of up to one interval keeps the original schedule.
        FNextRepeat = now;
    }
    // Read afresh, so a Shift pressed or released during the repeat shows in the next event; the
    // key code stays that of the press.
    FRepeat.Shift = Shift();
    FRepeat.Time +=
        std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(interval).count());
    FEvents.Push(FRepeat);
    *FNextRepeat += interval;
}

void TWaylandInput::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                              std::uint32_t group) {
    if (FState != nullptr) {
        // The compositor sends one effective group, passed as the locked layout with the depressed
        // and latched layouts at 0. Before a keymap has arrived there is no state to update.
        xkb_state_update_mask(FState, depressed, latched, locked, 0, 0, group);
    }
}
