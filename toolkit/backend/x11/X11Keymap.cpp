/*
 * Keeps the keysym table as one flat array, a row of FPerKeycode entries for each keycode, and
 * answers lookups from it. Both HasKeysym and, through it, ModifierMask rely on the bounds checks
 * in Keysym.
 */
#include "toolkit/backend/x11/X11Keymap.h"

TX11Keymap::TX11Keymap(xcb_keycode_t minKeycode, int perKeycode,
                       std::span<const xcb_keysym_t> keysyms)
    : FMinKeycode(minKeycode), FPerKeycode(perKeycode > 0 ? perKeycode : 0) {
    // Only whole rows are kept: 7 keysyms at 3 per keycode give 2 rows, so 6 are copied.
    const std::size_t rows = FPerKeycode > 0 ? keysyms.size() / std::size_t(FPerKeycode) : 0;
    FKeysyms.assign(keysyms.begin(),
                    keysyms.begin() + std::ptrdiff_t(rows * std::size_t(FPerKeycode)));
}

xcb_keysym_t TX11Keymap::Keysym(xcb_keycode_t keycode, int column) const {
    const int row = int(keycode) - FMinKeycode;
    // An empty map has FPerKeycode 0, so the column test already fails and the division is not
    // reached.
    if (row < 0 || column < 0 || column >= FPerKeycode ||
        std::size_t(row) >= FKeysyms.size() / std::size_t(FPerKeycode)) {
        return 0;
    }
    return FKeysyms[std::size_t(row) * std::size_t(FPerKeycode) + std::size_t(column)];
}

bool TX11Keymap::HasKeysym(xcb_keycode_t keycode, xcb_keysym_t keysym) const {
    for (int column = 0; column < FPerKeycode; ++column) {
        if (Keysym(keycode, column) == keysym) {
            return true;
        }
    }
    return false;
}

std::uint16_t TX11Keymap::ModifierMask(xcb_keysym_t keysym,
                                       std::span<const xcb_keycode_t> modifierMap) const {
    std::uint16_t mask = 0;
    // NoSymbol fills unused columns, so searching for it would match unrelated keys.
    if (keysym == 0) {
        return mask;
    }
    const std::size_t perModifier = modifierMap.size() / 8U;
    for (std::size_t modifier = 0; modifier < 8; ++modifier) {
        for (const xcb_keycode_t keycode :
             modifierMap.subspan(modifier * perModifier, perModifier)) {
            if (keycode != 0 && HasKeysym(keycode, keysym)) {
                // A key in row 4 sets 1 << 4 = 16, which is Mod2.
                mask = std::uint16_t(mask | (1U << modifier));
            }
        }
    }
    return mask;
}
