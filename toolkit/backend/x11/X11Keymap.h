#pragma once

// The server's keyboard mapping as GetKeyboardMapping gives it: for every keycode from the
// lowest on, the same number of keysyms, column 0 the key's plain meaning and column 1 its
// meaning with Shift (or, on the keypad, with Num Lock). Pure, so that it is tested without a
// server; the event reader fills it from checked replies (X11ReplyData.h).

#include <cstdint>
#include <span>
#include <vector>
#include <xcb/xcb.h>

class TX11Keymap {
public:
    TX11Keymap() = default;
    // keysyms holds perKeycode entries for each keycode from minKeycode on; a last, partial
    // row is left out.
    TX11Keymap(xcb_keycode_t minKeycode, int perKeycode, std::span<const xcb_keysym_t> keysyms);

    // The keysym in that column of the key; 0 (NoSymbol) for a keycode outside the mapping or
    // a column it does not have.
    xcb_keysym_t Keysym(xcb_keycode_t keycode, int column) const;

    // The modifier bits (Shift 1, Lock 2, Control 4, Mod1 8 ... Mod5 128) that a key with this
    // keysym in any column sets, by the modifier map: 8 rows of keycodes, Shift first, 0 for
    // an unused place.
    std::uint16_t ModifierMask(xcb_keysym_t keysym,
                               std::span<const xcb_keycode_t> modifierMap) const;

private:
    bool HasKeysym(xcb_keycode_t keycode, xcb_keysym_t keysym) const;

    int FMinKeycode = 0;
    int FPerKeycode = 0;
    std::vector<xcb_keysym_t> FKeysyms;
};
