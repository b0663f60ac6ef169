#pragma once

// Takes events from the X server and turns them into the toolkit's input events. Events the
// toolkit need not see (window manager pings, exposures, the completion of an image put,
// keyboard mapping changes, a window being mapped or getting its frame) are answered here, and
// a window destroyed by another program ends the display; runs of pointer motion shrink to
// their last position, and the release that the server puts between two auto-repeated presses
// of a key is dropped. The events of the desktop's settings go to the settings watch, and a
// change of the settings comes out as one SettingsChanged for every window.

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Keymap.h"

#include <optional>
#include <unordered_map>
#include <xcb/xcb.h>

class TX11EventQueue;
class TX11SettingsWatch;
class TX11Window;

class TX11EventReader {
public:
    TX11EventReader(TX11Connection& connection, TX11EventQueue& events,
                    const std::unordered_map<xcb_window_t, TX11Window*>& windows,
                    TX11SettingsWatch& settings);
    TX11EventReader(const TX11EventReader&) = delete;
    TX11EventReader& operator=(const TX11EventReader&) = delete;

    // The next input event; with wait false, false when none has arrived yet.
    bool Next(TInputEvent& event, bool wait);
    // Whether a window has been exposed: its first frame has been asked for by the server.
    bool ExposureSeen() const { return FExposureSeen; }

private:
    bool Translate(const xcb_generic_event_t& raw, TInputEvent& event);
    bool TranslateButton(const xcb_button_press_event_t& raw, bool press, TInputEvent& event);
    bool TranslateKey(const xcb_key_press_event_t& raw, bool press, TInputEvent& event);
    bool TranslateFocus(const xcb_focus_in_event_t& raw, bool in, TInputEvent& event);
    bool TranslateClientMessage(const xcb_client_message_event_t& raw, TInputEvent& event);
    TX11Window* WindowOf(xcb_window_t id) const;
    // Reads the keyboard and modifier mappings asked for (at start-up, with the connection's
    // first questions, or after a change of them), when the first key needs them: so that no
    // wait for them holds up the start.
    void TakeKeyboard();

    TX11Connection& FConnection;
    TX11EventQueue& FEvents;
    const std::unordered_map<xcb_window_t, TX11Window*>& FWindows;
    TX11SettingsWatch& FSettings;
    std::optional<TX11Connection::TKeyboardCookies> FKeyboardAsked;
    bool FExposureSeen = false;
    TX11Keymap FKeymap;
    std::uint16_t FNumLockMask = 0;
    std::uint8_t FShmCompletion;
};
