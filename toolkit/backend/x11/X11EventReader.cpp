/*
 * Turns the raw events of the X connection into the toolkit's input events. Next takes them from
 * the queue one by one and hands each to Translate until one means something to the toolkit.
 * Translate tries shared-memory completions first, then the settings watch, then the event's type;
 * what concerns only a window's own state goes to that window and ends there. Input for a window
 * not in the table is dropped. The keyboard mapping is asked for ahead of time, and its answer is
 * read only when a key event needs it.
 */
#include "toolkit/backend/x11/X11EventReader.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11ImageWriter.h"
#include "toolkit/backend/x11/X11ReplyData.h"
#include "toolkit/backend/x11/X11SettingsWatch.h"
#include "toolkit/backend/x11/X11Translate.h"
#include "toolkit/backend/x11/X11Window.h"

#include <string>
#include <utility>
#include <xcb/shm.h>

namespace {

// The X protocol sets this bit in the type of an event that another client sent with SendEvent.
constexpr std::uint8_t SentEventFlag = 0x80;
constexpr xcb_keysym_t KsNumLock = 0xFF7F;

// Keysyms of the keypad; with Num Lock on, a keypad key means its second keysym (KP_4, not
// KP_Left).
bool IsKeypad(xcb_keysym_t keysym) {
    // Both ends count. KP_Left (0xFF96) and KP_4 (0xFFB4) both lie inside, so the test tells
    // keypad from other keys, not digits from arrows.
    return keysym >= 0xFF80 && keysym <= 0xFFBD;
}

std::uint8_t TypeOf(const xcb_generic_event_t& raw) {
    // A client message sent by the window manager arrives as 33 + 128 = 161 and is compared as 33.
    // An error's type, 0, stays 0.
    return std::uint8_t(raw.response_type & ~SentEventFlag);
}

} // namespace

TX11EventReader::TX11EventReader(TX11Connection& connection, TX11EventQueue& events,
                                 const std::unordered_map<xcb_window_t, TX11Window*>& windows,
                                 TX11SettingsWatch& settings)
    : FConnection(connection), FEvents(events), FWindows(windows), FSettings(settings),
      FShmCompletion(ShmCompletionType(connection)) {
    // Takes over the question the connection asked at its start, or asks now if there is none to
    // take. Either way nothing waits here for the answer.
    FKeyboardAsked = connection.TakeStartKeyboard();
    if (!FKeyboardAsked) {
        FKeyboardAsked = connection.AskKeyboard();
    }
}

// Reads the answer to the pending question, waiting for it if need be, and rebuilds the keymap.
// With no question pending it returns at once, so each key event can call it.
void TX11EventReader::TakeKeyboard() {
    if (!FKeyboardAsked) {
        return;
    }
    xcb_connection_t* c = FConnection.Get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Both keycodes are included: 8 to 255 makes 248.
    const int keycodeCount = int(setup->max_keycode) - int(setup->min_keycode) + 1;
    // The pending question is cleared before its replies are read, since a cookie can be redeemed
    // only once, even when an error is raised below.
    const TX11Connection::TKeyboardCookies asked = *std::exchange(FKeyboardAsked, std::nullopt);
    TX11Reply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(c, asked.Keyboard, nullptr));
    // Read before the first reply is tested, so that a failure of one does not leave the other
    // lying unread in the connection.
    TX11Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(c, asked.Modifiers, nullptr));
    if (!keyboard || !modifiers) {
        // A broken connection raises here with its own reason; the error below is for a request
        // that failed on a connection still working.
        FConnection.Check();
        throw EDisplayError("cannot read the keyboard mapping of the X display '" +
                            FConnection.Name() + "'");
    }
    const auto keysyms = KeyboardMapKeysyms(*keyboard, keycodeCount);
    const auto modifierMap = ModifierMapKeycodes(*modifiers);
    if (!keysyms || !modifierMap) {
        throw EDisplayError("the X display '" + FConnection.Name() + "' sent a " +
                            (keysyms ? "modifier" : "keyboard") +
                            " mapping shorter than its own counts say; the program cannot read "
                            "keys from a server that breaks the X protocol");
    }
    FKeymap = TX11Keymap(setup->min_keycode, keyboard->keysyms_per_keycode, *keysyms);
    // Needs the new keymap of the line above. Which modifier Num Lock sits on differs between
    // servers, so it is looked up; 0 means none, and TranslateKey then leaves Num Lock out of
    // account.
    FNumLockMask = FKeymap.ModifierMask(KsNumLock, *modifierMap);
}

// False only when the queue has no event to give. An event that means nothing to the toolkit is
// passed over and the next one taken.
bool TX11EventReader::Next(TInputEvent& event, bool wait) {
    for (;;) {
        TX11Reply<xcb_generic_event_t> raw = FEvents.Take(wait);
        if (!raw) {
            return false;
        }
        // Translate may fill in fields and still return false, as for an ignored button, so each
        // event starts from an empty one.
        event = TInputEvent{};
        if (Translate(*raw, event)) {
            return true;
        }
    }
}

TX11Window* TX11EventReader::WindowOf(xcb_window_t id) const {
    const auto it = FWindows.find(id);
    return it != FWindows.end() ? it->second : nullptr;
}

bool TX11EventReader::Translate(const xcb_generic_event_t& raw, TInputEvent& event) {
    // The server assigns this number at run time, so it cannot be a case below. The test for 0
    // matters: errors have type 0 and would otherwise be taken for completions.
    if (FShmCompletion != 0 && TypeOf(raw) == FShmCompletion) {
        const auto& e = reinterpret_cast<const xcb_shm_completion_event_t&>(raw);
        if (TX11Window* window = WindowOf(e.drawable)) {
            window->PutCompleted(e.shmseg);
        }
        return false;
    }
    // The watch sees the event before the switch, and what it claims never gets there, whatever
    // its type.
    switch (FSettings.Observe(raw)) {
    case TX11SettingsWatch::Changed:
        event.Kind = TInputEvent::SettingsChanged;
        return true;
    case TX11SettingsWatch::Unchanged:
        return false;
    case TX11SettingsWatch::NotOfSettings:
        break;
    }
    switch (TypeOf(raw)) {
    case 0:
        // There is no break because the call raises; if it returned, the error would be read as an
        // exposure.
        FConnection.RaiseRequestError(reinterpret_cast<const xcb_generic_error_t&>(raw));
    case XCB_EXPOSE: {
        // The window shows the part again from its image; the toolkit has nothing to do.
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(raw);
        // Set for a window no longer in the table too. The display waits for it before it replaces
        // the provisional pointers.
        FExposureSeen = true;
        if (TX11Window* window = WindowOf(e.window)) {
            window->Repaint(Bounds(e.x, e.y, e.width, e.height));
        }
        return false;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        return TranslateButton(reinterpret_cast<const xcb_button_press_event_t&>(raw),
                               TypeOf(raw) == XCB_BUTTON_PRESS, event);
    case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(&raw);
        TX11Reply<xcb_generic_event_t> later;
        // Moves already queued for the same window are merged into the latest: x = 10, 12, 15
        // gives one MouseMove at 15. Any other event ends the run, so a press between two moves
        // keeps its place and position.
        for (const xcb_generic_event_t* next = FEvents.Peek();
             next != nullptr && TypeOf(*next) == XCB_MOTION_NOTIFY &&
             reinterpret_cast<const xcb_motion_notify_event_t*>(next)->event == e->event;
             next = FEvents.Peek()) {
            // later owns the event that e points into, and assigning it frees the one before, so e
            // must be set again at once.
            later = FEvents.Take(false);
            e = reinterpret_cast<const xcb_motion_notify_event_t*>(later.get());
        }
        event.Window = WindowOf(e->event);
        event.Kind = TInputEvent::MouseMove;
        event.X = e->event_x;
        event.Y = e->event_y;
        event.Shift = ShiftStateFromX(e->state);
        event.Time = e->time;
        return event.Window != nullptr;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(raw);
        event.Window = WindowOf(e.event);
        event.Kind = TInputEvent::MouseLeave;
        event.X = e.event_x;
        event.Y = e.event_y;
        event.Shift = ShiftStateFromX(e.state);
        event.Time = e.time;
        // Inferior: the pointer went into a child window, still inside ours.
        return event.Window != nullptr && e.detail != XCB_NOTIFY_DETAIL_INFERIOR;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        return TranslateKey(reinterpret_cast<const xcb_key_press_event_t&>(raw),
                            TypeOf(raw) == XCB_KEY_PRESS, event);
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        return TranslateFocus(reinterpret_cast<const xcb_focus_in_event_t&>(raw),
                              TypeOf(raw) == XCB_FOCUS_IN, event);
    case XCB_CLIENT_MESSAGE:
        return TranslateClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(raw),
                                      event);
    case XCB_MAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(raw);
        if (TX11Window* window = WindowOf(e.window)) {
            window->Mapped();
        }
        return false;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(raw);
        TX11Window* window = WindowOf(e.window);
        // FrameExtentsChanged comes last in the condition, so the window is asked only when this
        // property has a new value, not when it was deleted.
        if (window != nullptr && e.atom == FConnection.Ewmh()._NET_FRAME_EXTENTS &&
            e.state == XCB_PROPERTY_NEW_VALUE && window->FrameExtentsChanged()) {
            // The room windows have on the screen now counts the frame (TDisplay::ScreenRoom):
            // the windows see whether they still fit at their factor.
            event.Kind = TInputEvent::SettingsChanged;
            return true;
        }
        return false;
    }
    case XCB_DESTROY_NOTIFY: {
        // The program's own windows leave the table before it destroys them, so one still in
        // it was destroyed by another program (xdotool windowclose, a session's clean-up). That
        // is not the user closing it, which ends the program with 0: the window was taken
        // away, the program cannot go on without it, and it ends as when its display is lost,
        // with the reason on standard error and exit code 1, so that a script or a session
        // manager learns that it did not end its own way. Nothing more is to come up on the
        // display, not even a box to tell it.
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(raw);
        if (const TX11Window* window = WindowOf(e.window)) {
            FConnection.GiveUp("the window \"" + window->Caption() + "\" on the X display '" +
                               FConnection.Name() +
                               "' was destroyed by another program; the program cannot go on "
                               "without it");
            // Raises the reason just given, so the return below is reached only for windows not in
            // the table.
            FConnection.Check();
        }
        return false;
    }
    case XCB_MAPPING_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_mapping_notify_event_t&>(raw);
        // The remaining kind of request concerns the pointer's buttons, which the keymap does not
        // hold.
        if (e.request == XCB_MAPPING_KEYBOARD || e.request == XCB_MAPPING_MODIFIER) {
            if (FKeyboardAsked) {
                // Answers about a mapping that has changed since.
                xcb_discard_reply(FConnection.Get(), FKeyboardAsked->Keyboard.sequence);
                xcb_discard_reply(FConnection.Get(), FKeyboardAsked->Modifiers.sequence);
            }
            // Only asked here; TakeKeyboard reads the answer at the next key event that is
            // translated, so several changes in a row cost no waiting.
            FKeyboardAsked = FConnection.AskKeyboard();
        }
        return false;
    }
    default:
        return false;
    }
}

bool TX11EventReader::TranslateButton(const xcb_button_press_event_t& raw, bool press,
                                      TInputEvent& event) {
    const TX11Button button = ButtonFromX(raw.detail);
    event.Window = WindowOf(raw.event);
    event.X = raw.event_x;
    event.Y = raw.event_y;
    event.Shift = ShiftStateFromX(raw.state);
    event.Time = raw.time;
    event.Button = button.Button;
    switch (button.Role) {
    case TX11Button::Press:
        event.Kind = press ? TInputEvent::MouseDown : TInputEvent::MouseUp;
        return event.Window != nullptr;
    case TX11Button::WheelStep:
        event.Kind = TInputEvent::Wheel;
        // The server reports a wheel step as a press and a release of a button. Only the press
        // counts, or each step would scroll twice.
        return press && event.Window != nullptr;
    case TX11Button::Ignored:
        return false;
    }
    return false;
}

bool TX11EventReader::TranslateKey(const xcb_key_press_event_t& raw, bool press,
                                   TInputEvent& event) {
    // A held key repeats as a release and a press with the same keycode and time. Such a release
    // is dropped, so holding a key gives KeyDown, KeyDown and at last one KeyUp. Peek leaves the
    // press queued for the next round.
    if (!press) {
        const xcb_generic_event_t* next = FEvents.Peek();
        const auto* repeat = reinterpret_cast<const xcb_key_press_event_t*>(next);
        if (next != nullptr && TypeOf(*next) == XCB_KEY_PRESS && repeat->detail == raw.detail &&
            repeat->time == raw.time) {
            return false;
        }
    }
    TakeKeyboard();
    // The keysym without Shift, so Shift+A is still the key a; Shift itself travels in the event's
    // state.
    xcb_keysym_t keysym = FKeymap.Keysym(raw.detail, 0);
    if (FNumLockMask != 0 && (raw.state & FNumLockMask) != 0) {
        const xcb_keysym_t numeric = FKeymap.Keysym(raw.detail, 1);
        // Only keypad keys change: with Num Lock on, the key with KP_Left and KP_4 becomes KP_4,
        // while the letter a keeps its first keysym.
        if (IsKeypad(numeric)) {
            keysym = numeric;
        }
    }
    event.Window = WindowOf(raw.event);
    event.Kind = press ? TInputEvent::KeyDown : TInputEvent::KeyUp;
    event.Key = KeyCodeFromKeysym(keysym);
    event.KeySymbol = keysym;
    event.KeyScancode = raw.detail;
    event.KeyModifiers = raw.state;
    event.Shift = ShiftStateFromX(raw.state);
    event.Time = raw.time;
    event.X = raw.event_x;
    event.Y = raw.event_y;
    return event.Window != nullptr;
}

bool TX11EventReader::TranslateFocus(const xcb_focus_in_event_t& raw, bool in, TInputEvent& event) {
    // Focus that follows the pointer, or that a grab (a window manager's key binding) moves
    // for a moment, does not change which window the keys go to.
    if (raw.mode == XCB_NOTIFY_MODE_GRAB || raw.mode == XCB_NOTIFY_MODE_UNGRAB ||
        raw.detail == XCB_NOTIFY_DETAIL_POINTER || raw.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        raw.detail == XCB_NOTIFY_DETAIL_NONE) {
        return false;
    }
    auto* window = WindowOf(raw.event);
    // Reached only past the filter above, so a grab does not touch the window's own record of its
    // focus either.
    if (window == nullptr || !window->SetFocused(in)) {
        return false;
    }
    event.Window = window;
    event.Kind = in ? TInputEvent::FocusIn : TInputEvent::FocusOut;
    return true;
}

bool TX11EventReader::TranslateClientMessage(const xcb_client_message_event_t& raw,
                                             TInputEvent& event) {
    xcb_ewmh_connection_t& ewmh = FConnection.Ewmh();
    // The data is read as 32-bit items below, which holds only for format 32.
    if (raw.type != ewmh.WM_PROTOCOLS || raw.format != 32) {
        return false;
    }
    const xcb_atom_t protocol = raw.data.data32[0];
    if (protocol == ewmh._NET_WM_PING) {
        // The window manager asks whether we still respond; the answer goes back to the root.
        xcb_client_message_event_t pong = raw;
        const xcb_window_t root = FConnection.Screen()->root;
        // The copy keeps the ping's data, by which the window manager recognizes the answer; only
        // the type, without the sent-event bit, and the window change. The answer leaves with the
        // buffered requests when the queue next reads.
        pong.response_type = XCB_CLIENT_MESSAGE;
        pong.window = root;
        xcb_send_event(FConnection.Get(), 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&pong));
        return false;
    }
    event.Window = WindowOf(raw.window);
    event.Kind = TInputEvent::CloseRequest;
    event.Time = protocol == FConnection.WmDeleteWindow() ? raw.data.data32[1] : 0;
    // Nothing is closed here: the toolkit gets a request and decides. Any other protocol is
    // dropped, although the event has been filled in.
    return protocol == FConnection.WmDeleteWindow() && event.Window != nullptr;
}
