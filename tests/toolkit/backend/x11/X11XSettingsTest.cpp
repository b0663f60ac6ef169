// Reading a settings manager's XSETTINGS value from made-up bytes: both byte orders, the three
// types, and every way the bytes can lie about their lengths.

#include "toolkit/backend/x11/X11XSettings.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Three settings, least significant byte first, written out byte by byte.
const TBytes LsbSample = {
    0x00, 0,    0,    0,    // byte order, unused
    0x07, 0,    0,    0,    // serial 7
    0x03, 0,    0,    0,    // 3 settings
    0x00, 0,    0x07, 0x00, // integer, name of 7 bytes
    'X',  'f',  't',  '/',  //
    'D',  'P',  'I',  0,    // padded to 8
    0x02, 0,    0,    0,    // last changed at serial 2
    0x00, 0x80, 0x01, 0x00, // 98304
    0x01, 0,    0x0D, 0x00, // string, name of 13 bytes
    'N',  'e',  't',  '/',  //
    'T',  'h',  'e',  'm',  //
    'e',  'N',  'a',  'm',  //
    'e',  0,    0,    0,    // padded to 16
    0x05, 0,    0,    0,    // serial 5
    0x07, 0,    0,    0,    // 7 bytes of value
    'A',  'd',  'w',  'a',  //
    'i',  't',  'a',  0,    // padded to 8
    0x02, 0,    0x04, 0x00, // colour, name of 4 bytes
    'G',  't',  'k',  'C',  // no padding
    0x00, 0,    0,    0,    // serial 0
    0x01, 0x00, 0x02, 0x00, // red 1, green 2
    0x03, 0x00, 0xFF, 0xFF, // blue 3, alpha 65535
};

// The same settings, most significant byte first.
const TBytes MsbSample = {
    0x01, 0,    0,    0,    //
    0,    0,    0,    0x07, //
    0,    0,    0,    0x03, //
    0x00, 0,    0x00, 0x07, //
    'X',  'f',  't',  '/',  //
    'D',  'P',  'I',  0,    //
    0,    0,    0,    0x02, //
    0x00, 0x01, 0x80, 0x00, //
    0x01, 0,    0x00, 0x0D, //
    'N',  'e',  't',  '/',  //
    'T',  'h',  'e',  'm',  //
    'e',  'N',  'a',  'm',  //
    'e',  0,    0,    0,    //
    0,    0,    0,    0x05, //
    0,    0,    0,    0x07, //
    'A',  'd',  'w',  'a',  //
    'i',  't',  'a',  0,    //
    0x02, 0,    0x00, 0x04, //
    'G',  't',  'k',  'C',  //
    0,    0,    0,    0x00, //
    0x00, 0x01, 0x00, 0x02, //
    0x00, 0x03, 0xFF, 0xFF, //
};

// The one expected result for both samples. Its numbers tell the byte orders apart: 98304 is
// 0x00018000, stored as 00 80 01 00 or 00 01 80 00, and a serial of 7 read the wrong way round
// would be 0x07000000.
TXSettings SampleSettings() {
    TXSettings settings;
    settings.Serial = 7;
    settings.Values = {
        {"Xft/DPI", std::int32_t(98304)},
        {"Net/ThemeName", std::string("Adwaita")},
        {"GtkC", TXSettingColor{1, 2, 3, 0xFFFF}},
    };
    return settings;
}

// The header of a value in least significant byte order with count settings.
TBytes Header(std::uint8_t count) {
    // Twelve bytes: the byte order and three unused, then serial 1, then the count. The first
    // setting therefore starts at byte 12, which the positions in the refusals below build on.
    return {0, 0, 0, 0, 1, 0, 0, 0, count, 0, 0, 0};
}

// The first argument is taken by value and grown as a copy, so a shared constant such as LsbSample
// stays as it is for the other tests.
TBytes Joined(TBytes bytes, const TBytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

TEST(X11XSettings, ReadsBothByteOrders) {
    EXPECT_EQ(ParseXSettings(LsbSample), SampleSettings());
    EXPECT_EQ(ParseXSettings(MsbSample), SampleSettings());
}

TEST(X11XSettings, ReadsNegativeIntegersAndEmptyValues) {
    // The one-letter names are padded to 4 bytes. The empty string ends right after its length of
    // 0, with neither text nor padding, which is also where the whole value ends.
    const TBytes bytes = Joined(Header(2), {
                                               0x00, 0,    0x01, 0,    'A', 0, 0, 0, // integer "A"
                                               0,    0,    0,    0,                  // serial
                                               0xFF, 0xFF, 0xFF, 0xFF,               // -1
                                               0x01, 0,    0x01, 0,    'B', 0, 0, 0, // string "B"
                                               0,    0,    0,    0,                  // serial
                                               0,    0,    0,    0,                  // empty
                                           });
    const TXSettings settings = ParseXSettings(bytes);
    EXPECT_EQ(settings.Serial, 1U);
    // Ends the test on a wrong count, before the lookups by name that rely on both entries.
    ASSERT_EQ(settings.Values.size(), 2U);
    EXPECT_EQ(settings.Values.at("A"), TXSettingValue(std::int32_t(-1)));
    EXPECT_EQ(settings.Values.at("B"), TXSettingValue(std::string()));
}

TEST(X11XSettings, TakesNoSettingsAndLeavesBytesAfterTheLast) {
    EXPECT_TRUE(ParseXSettings(Header(0)).Values.empty());
    // The count of 3 in the header decides where reading stops, so the three stray bytes are
    // neither read as a fourth setting nor refused.
    EXPECT_EQ(ParseXSettings(Joined(LsbSample, {1, 2, 3})), SampleSettings());
}

TEST(X11XSettings, RefusesEveryValueCutShort) {
    // Tries each length from 0 to 87 of the 88 bytes, so the cut falls in the header and in the
    // names, paddings, serials and values of all three types. The full length is left out because
    // it is valid.
    for (std::size_t size = 0; size < LsbSample.size(); ++size) {
        const TBytes cut(LsbSample.begin(), LsbSample.begin() + std::ptrdiff_t(size));
        EXPECT_THROW(ParseXSettings(cut), EXSettingsFormat) << size << " bytes";
    }
}

TEST(X11XSettings, RefusesValuesThatLieAboutThemselves) {
    const struct {
        const char* What;
        TBytes Bytes;
        // A part of the expected message. Byte positions count from 0 over the whole value: a
        // first name starts at 12 + 4 = 16, and a string after a one-letter name at 16 + 4 + 4 + 4
        // = 28. With one byte of text its padding is due at 29 and needs 3. The length FF FF FF FF
        // must be reported as it stands, since rounding it up to a multiple of 4 in 32 bits would
        // wrap to 0.
        const char* Reason;
    } cases[] = {
        {"no byte order", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "names no byte order"},
        {"the byte order as a letter", {'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "no byte order"},
        {"more settings than bytes",
         {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         "inside a setting's type at byte 12"},
        {"a name longer than the value",
         Joined(Header(1), {0, 0, 0xFF, 0xFF, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "inside a name at byte 16 that needs 65535"},
        {"a string longer than the value",
         Joined(Header(1), {1, 0, 1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         "inside a string at byte 28 that needs 4294967295"},
        {"a string without its padding",
         Joined(Header(1), {1, 0, 1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'}),
         "inside a string at byte 29 that needs 3"},
        {"a type that does not exist",
         Joined(Header(1), {3, 0, 1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "\"A\" is of type 3"},
        {"a name twice", Joined(Header(2), {0, 0, 1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                            0, 0, 1, 0, 'A', 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}),
         "names the setting \"A\" twice"},
    };
    for (const auto& c : cases) {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be searched
        // too: a value refused for some other reason must fail the case.
        try {
            ParseXSettings(c.Bytes);
            // Reached only when the parser returns normally; the loop then goes on with the next
            // case.
            ADD_FAILURE() << c.What << ": taken";
        } catch (const EXSettingsFormat& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos)
                << c.What << ": " << e.what();
        }
    }
}

TEST(X11XSettings, QuotesNamesAndValuesOnOneShortLine) {
    // "ж" is two bytes: one starting at byte 63 would be cut in two at 64.
    const std::string cyrillic = std::string(63, 'a') + "ж";
    // Text is cut at 64 bytes, counted before escaping: 64 letters stay whole, and 65 lose one and
    // gain dots. The dots stand outside the closing quote, which keeps them apart from dots in the
    // text itself. The Cyrillic case has 63 + 2 + 1 = 66 bytes and keeps 63, since the two-byte
    // letter is dropped whole.
    const struct {
        std::string Text;
        std::string Quoted;
    } cases[] = {
        {"Adwaita", "\"Adwaita\""},
        {"", "\"\""},
        {"two\nlines\x7F", "\"two\\x0Alines\\x7F\""},
        {std::string(64, 'a'), "\"" + std::string(64, 'a') + "\""},
        {std::string(65, 'a'), "\"" + std::string(64, 'a') + "\"..."},
        {cyrillic + "b", "\"" + std::string(63, 'a') + "\"..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedXSetting(c.Text), c.Quoted) << c.Text;
    }
}

} // namespace
