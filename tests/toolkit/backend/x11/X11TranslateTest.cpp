/*
 * Checks with fixed tables how toolkit pixels become the bytes of a server's visual, and how X
 * button, modifier and key codes and the instance name are translated. A pixel format is built
 * from channel masks, depth and byte order; rows then pass through it, either converted or, where
 * the layouts agree, unchanged. The input translations are plain functions of their argument. None
 * of the tests opens a display.
 */
#include "toolkit/backend/x11/X11Translate.h"

#include "toolkit/backend/x11/X11PixelFormat.h"

#include <array>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The masks say which bits of the 32-bit pixel hold each channel, and MsbFirst says which end of
// it comes first in memory. Bytes is in memory order.
struct TPixelCase {
    const char* Name;
    std::uint32_t Red, Green, Blue;
    int Depth;
    bool MsbFirst;
    std::array<std::uint8_t, 4> Bytes; // of the pixel 0x00123456
};

// In the last case red 0x12 goes to bits 24 to 31, green 0x34 to 16 to 23 and blue 0x56 to 8 to
// 15. The low byte belongs to no channel and is filled with ones at depth 32, giving 0x123456FF,
// which is stored low byte first as FF 56 34 12.
TEST(X11PixelFormat, LaysOutPixelsAsTheServerWants) {
    const TPixelCase cases[] = {
        {"common little-endian", 0xFF0000, 0xFF00, 0xFF, 24, false, {0x56, 0x34, 0x12, 0x00}},
        {"big-endian server", 0xFF0000, 0xFF00, 0xFF, 24, true, {0x00, 0x12, 0x34, 0x56}},
        {"blue-green-red masks", 0xFF, 0xFF00, 0xFF0000, 24, false, {0x12, 0x34, 0x56, 0x00}},
        {"depth 32 sets alpha", 0xFF0000, 0xFF00, 0xFF, 32, false, {0x56, 0x34, 0x12, 0xFF}},
        {"channels in the top bytes",
         0xFF000000,
         0xFF0000,
         0xFF00,
         32,
         false,
         {0xFF, 0x56, 0x34, 0x12}},
    };
    for (const TPixelCase& c : cases) {
        const TX11PixelFormat format(c.Red, c.Green, c.Blue, c.Depth, c.MsbFirst);
        // The alpha of the toolkit's pixel never reaches the server.
        const std::uint32_t row[2] = {0x00123456U, 0xAB123456U};
        std::array<std::uint8_t, 8> out{};
        format.ConvertRow(row, 2, out.data());
        // Both pixels have the colour 0x123456, so `i % 4` holds the second one to the same four
        // bytes as the first.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(out[i], c.Bytes[i % 4]) << c.Name << ", byte " << i;
        }
    }
}

TEST(X11PixelFormat, OnlyTheToolkitsOwnLayoutGoesToTheServerUnconverted) {
    // Whether a layout is native depends on the machine running the test, so the table gives byte
    // orders relative to the host's.
    const bool hostMsbFirst = std::endian::native == std::endian::big;
    struct TNativeCase {
        const char* Name;
        std::uint32_t Red, Green, Blue;
        int Depth;
        bool MsbFirst;
        bool Native;
    };
    const TNativeCase cases[] = {
        {"the host's byte order, depth 24", 0xFF0000, 0xFF00, 0xFF, 24, hostMsbFirst, true},
        {"the other byte order", 0xFF0000, 0xFF00, 0xFF, 24, !hostMsbFirst, false},
        {"blue-green-red masks", 0xFF, 0xFF00, 0xFF0000, 24, hostMsbFirst, false},
        {"depth 32, whose alpha must be set", 0xFF0000, 0xFF00, 0xFF, 32, hostMsbFirst, false},
        {"a 6-bit green", 0xFF0000, 0x3F00, 0xFF, 24, hostMsbFirst, false},
    };
    // The differing alpha bytes tell a plain copy from a conversion, which at depth 24 writes zero
    // there.
    const std::uint32_t row[3] = {0x00123456U, 0xAB123456U, 0xFFFEDCBAU};
    for (const TNativeCase& c : cases) {
        const TX11PixelFormat format(c.Red, c.Green, c.Blue, c.Depth, c.MsbFirst);
        EXPECT_EQ(format.Native(), c.Native) << c.Name;
        std::array<std::uint8_t, sizeof row> written{};
        std::array<std::uint8_t, sizeof row> converted{};
        format.WriteRow(row, 3, written.data());
        format.ConvertRow(row, 3, converted.data());
        if (c.Native) {
            // As the toolkit painted it, the alpha byte too: padding to the server.
            EXPECT_EQ(std::memcmp(written.data(), row, sizeof row), 0) << c.Name;
        } else {
            EXPECT_EQ(written, converted) << c.Name;
        }
    }
}

TEST(X11PixelFormat, ScalesNarrowAndWideChannelsToFullRange) {
    // 10-bit channels (depth 32 with 2 bits spare) and a 6-bit green.
    const TX11PixelFormat wide(0x3FF00000, 0xFFC00, 0x3FF, 32, false);
    // The three masks cover bits 0 to 29. At depth 32 the two spare bits are set as well, so black
    // comes out as 0xC0000000.
    EXPECT_EQ(wide.Pixel(0xFFFFFF), 0xFFFFFFFFU);
    EXPECT_EQ(wide.Pixel(0x000000), 0xC0000000U);
    // 0x80 widened to ten bits is 128 * 1023 / 255 = 513.5, expected as 514 (0x202); a bare shift
    // by two would give 0x200.
    EXPECT_EQ(wide.Pixel(0x800000) & 0x3FF00000U, 0x202U << 20U);
    const TX11PixelFormat narrow(0xFF0000, 0x3F00, 0xFF, 24, false);
    EXPECT_EQ(narrow.Pixel(0x00FF00), 0x3F00U);
    // Narrowing drops the low bits: 3 >> 2 is 0, while rounding 3 * 63 / 255 = 0.74 would give 1.
    EXPECT_EQ(narrow.Pixel(0x000300), 0x0000U);
}

// Refused in turn: a depth of 16, a red mask without bits, and a red mask with a gap at bits 16 to
// 19.
TEST(X11PixelFormat, RejectsVisualsItCannotFill) {
    EXPECT_THROW(TX11PixelFormat(0xF800, 0x7E0, 0x1F, 16, false), std::invalid_argument);
    EXPECT_THROW(TX11PixelFormat(0, 0xFF00, 0xFF, 24, false), std::invalid_argument);
    EXPECT_THROW(TX11PixelFormat(0xF0F000, 0xF00, 0xFF, 24, false), std::invalid_argument);
}

TEST(X11Translate, ShiftStateTakesModifiersAndHeldButtons) {
    EXPECT_EQ(ShiftStateFromX(0), TShiftState());
    EXPECT_EQ(ShiftStateFromX(0x0001), TShiftState(ssShift));
    EXPECT_EQ(ShiftStateFromX(0x0004), TShiftState(ssCtrl));
    EXPECT_EQ(ShiftStateFromX(0x0008), TShiftState(ssAlt));
    EXPECT_EQ(ShiftStateFromX(0x0100), TShiftState(ssLeft));
    EXPECT_EQ(ShiftStateFromX(0x0200), TShiftState(ssMiddle));
    EXPECT_EQ(ShiftStateFromX(0x0400), TShiftState(ssRight));
    // Caps Lock, Num Lock (Mod2), Mod4 and the wheel buttons' masks mean nothing here.
    EXPECT_EQ(ShiftStateFromX(0x0002 | 0x0010 | 0x0040 | 0x0800 | 0x1000), TShiftState());
    // 0x0105 is the left button (0x0100), Ctrl (0x0004) and Shift (0x0001) together.
    EXPECT_EQ(ShiftStateFromX(0x0105), ssShift | ssCtrl | ssLeft);
}

TEST(X11Translate, WheelButtonsAreStepsAndOthersIgnored) {
    struct TCase {
        std::uint8_t Detail;
        TX11Button::TRole Role;
        TMouseButton Button;
    };
    const TCase cases[] = {
        {1, TX11Button::Press, mbLeft},     {2, TX11Button::Press, mbMiddle},
        {3, TX11Button::Press, mbRight},    {4, TX11Button::WheelStep, mbLeft},
        {5, TX11Button::WheelStep, mbLeft}, {6, TX11Button::WheelStep, mbLeft},
        {7, TX11Button::WheelStep, mbLeft}, {8, TX11Button::Ignored, mbLeft},
        {9, TX11Button::Ignored, mbLeft},   {0, TX11Button::Ignored, mbLeft},
    };
    for (const TCase& c : cases) {
        const TX11Button b = ButtonFromX(c.Detail);
        EXPECT_EQ(b.Role, c.Role) << "button " << int(c.Detail);
        // Only a press has a meaningful button; mbLeft in the other rows merely fills the column.
        if (c.Role == TX11Button::Press) {
            EXPECT_EQ(b.Button, c.Button) << "button " << int(c.Detail);
        }
    }
}

// Keypad keysyms share the codes of the main keys: 0xFF8D is the keypad's Enter and 0xFF96 its
// Left. 0xFE20, which Tab gives with Shift, is still Tab. The keypad's digit 4 (0xFFB4) is no
// arrow and gives vkOther.
TEST(X11Translate, KeysymsOfTheKeysTheToolkitKnows) {
    const std::pair<std::uint32_t, TKeyCode> cases[] = {
        {0xFF0D, vkReturn}, {0xFF8D, vkReturn}, {0x0020, vkSpace}, {0xFF80, vkSpace},
        {0xFF09, vkTab},    {0xFE20, vkTab},    {0xFF89, vkTab},   {0xFF1B, vkEscape},
        {0xFF51, vkLeft},   {0xFF96, vkLeft},   {0xFF52, vkUp},    {0xFF97, vkUp},
        {0xFF53, vkRight},  {0xFF98, vkRight},  {0xFF54, vkDown},  {0xFF99, vkDown},
        {0x0061, vkOther},  {0xFFB4, vkOther},  {0xFFE3, vkOther}, {0x0000, vkOther},
    };
    for (const auto& [keysym, key] : cases) {
        EXPECT_EQ(KeyCodeFromKeysym(keysym), key) << std::hex << "keysym 0x" << keysym;
    }
}

// The Cyrillic capital stays as it is because its UTF-8 bytes lie outside ASCII.
TEST(X11Translate, InstanceNameLowersOnlyAsciiLetters) {
    EXPECT_EQ(InstanceNameOf("Drill"), "drill");
    EXPECT_EQ(InstanceNameOf("DRILL-2"), "drill-2");
    EXPECT_EQ(InstanceNameOf("Проба"), "Проба");
    EXPECT_EQ(InstanceNameOf(""), "");
}

} // namespace
