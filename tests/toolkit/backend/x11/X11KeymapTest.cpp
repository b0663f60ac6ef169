#include "toolkit/backend/x11/X11Keymap.h"

#include <array>
#include <gtest/gtest.h>

namespace {

constexpr xcb_keysym_t KsShiftL = 0xFFE1;
constexpr xcb_keysym_t KsNumLock = 0xFF7F;
constexpr xcb_keysym_t KsKpLeft = 0xFF96;
constexpr xcb_keysym_t KsKp4 = 0xFFB4;
constexpr xcb_keysym_t KsReturn = 0xFF0D;

// Keycodes 8 to 11, two columns each: Return, Shift_L, the keypad's 4 and Num Lock.
constexpr std::array<xcb_keysym_t, 8> Keysyms = {
    KsReturn, 0, KsShiftL, 0, KsKpLeft, KsKp4, KsNumLock, 0,
};

TEST(X11Keymap, GivesTheKeysymOfEachKeyAndColumn) {
    const TX11Keymap keymap(8, 2, Keysyms);
    struct TCase {
        xcb_keycode_t Keycode;
        int Column;
        xcb_keysym_t Keysym;
    } const cases[] = {
        {8, 0, KsReturn}, {8, 1, 0},  {10, 0, KsKpLeft}, {10, 1, KsKp4}, {11, 0, KsNumLock},
        {7, 0, 0},        {12, 0, 0}, {255, 1, 0},       {10, 2, 0},     {10, -1, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(keymap.Keysym(c.Keycode, c.Column), c.Keysym)
            << "keycode " << int(c.Keycode) << ", column " << c.Column;
    }
}

TEST(X11Keymap, LeavesOutAPartialLastRow) {
    const TX11Keymap keymap(8, 2, std::span(Keysyms).first(7));
    EXPECT_EQ(keymap.Keysym(10, 1), KsKp4);
    EXPECT_EQ(keymap.Keysym(11, 0), 0U);
}

TEST(X11Keymap, ModifierMaskNamesTheModifiersAKeySets) {
    const TX11Keymap keymap(8, 2, Keysyms);
    // Two keycodes a modifier: Shift holds Shift_L, Mod2 (the bit of 16) Num Lock and, as a second
    // key, Return; Mod4 holds a keycode the mapping lacks.
    std::array<xcb_keycode_t, 16> modifiers{};
    modifiers[0] = 9;
    modifiers[2 * 4] = 11;
    modifiers[2 * 4 + 1] = 8;
    modifiers[2 * 6] = 200;
    EXPECT_EQ(keymap.ModifierMask(KsNumLock, modifiers), 1U << 4U);
    EXPECT_EQ(keymap.ModifierMask(KsShiftL, modifiers), 1U);
    EXPECT_EQ(keymap.ModifierMask(KsReturn, modifiers), 1U << 4U);
    EXPECT_EQ(keymap.ModifierMask(KsKp4, modifiers), 0U);
    // NoSymbol names no key, though empty columns hold it.
    EXPECT_EQ(keymap.ModifierMask(0, modifiers), 0U);
    EXPECT_EQ(keymap.ModifierMask(KsNumLock, {}), 0U);
}

} // namespace
