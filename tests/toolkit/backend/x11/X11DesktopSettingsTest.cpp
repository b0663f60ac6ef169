// The desktop's settings from X resources and a settings manager's values: what each source
// gives alone, which wins where both name a value, and what is left out with a problem told.

#include "toolkit/backend/x11/X11DesktopSettings.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each call fills a database of its own, so no resource carries over from one reading to the next.
// The names are fixed to "evens" and "Evens", so entries written for either of them or with a
// leading * apply. A null manager stands for a desktop where no settings manager runs. The
// environment is not isolated: XCURSOR_THEME reaches every reading made here.
TX11SettingsReading Read(const std::string& resources, const TXSettings* manager = nullptr) {
    TX11ResourceDatabase database;
    database.Add(resources);
    return ReadDesktopSettings(database, "evens", "Evens", manager);
}

// A name absent from the map is a setting the manager says nothing about, which is not the same as
// a name present with a default such as -1. Callers spell out std::int32_t or std::string because
// the reader checks which type a value holds.
TXSettings Manager(std::map<std::string, TXSettingValue, std::less<>> values) {
    TXSettings settings;
    settings.Values = std::move(values);
    return settings;
}

// No manager and a manager without values must read alike: both give the defaults and neither
// counts as a problem.
TEST(X11DesktopSettings, WithNothingSetEverythingIsTheDefault) {
    const TXSettings empty;
    // The cast gives both elements of the braced list one type; with a bare nullptr beside &empty
    // the range's type could not be deduced.
    for (const TXSettings* manager : {static_cast<const TXSettings*>(nullptr), &empty}) {
        const TX11SettingsReading reading = Read("", manager);
        EXPECT_EQ(reading.Settings, TDesktopSettings{});
        EXPECT_TRUE(reading.Problems.empty());
    }
}

// The entries mix the three ways a resource can reach the application: the loose *, the instance
// name evens and the class name Evens.
TEST(X11DesktopSettings, ReadsTheResourcesWhereNoManagerRuns) {
    const TX11SettingsReading reading = Read("*doubleClickTime: 300\n"
                                             "evens.look: classic\n"
                                             "Evens.accessible: yes\n"
                                             "Xft.dpi: 192\n"
                                             "Xft.antialias: 0\n"
                                             "Xft.hintstyle: hintslight\n"
                                             "Xft.lcdfilter: lcdlight\n"
                                             "Xcursor.theme: Adwaita\n"
                                             "Xcursor.size: 48\n");
    const TDesktopSettings& s = reading.Settings;
    EXPECT_EQ(s.DoubleClickTime, 300U);
    EXPECT_TRUE(s.ClassicLook);
    EXPECT_TRUE(s.AccessibleMode);
    EXPECT_EQ(s.Density, 192);
    // Hinting and SubpixelOrder are not named in the resources, so the initialiser leaves them at
    // their defaults and the comparison also shows that reading their neighbours did not set them.
    EXPECT_EQ(s.Text, (TTextSettings{.Antialias = false,
                                     .HintStyle = THintStyle::Slight,
                                     .LcdFilter = TLcdFilter::Light}));
    EXPECT_EQ(s.CursorTheme, "Adwaita");
    EXPECT_EQ(s.CursorSize, 48);
    EXPECT_TRUE(reading.Problems.empty());
}

// Wherever both sources name a setting their values differ, so each expectation shows which source
// was used.
TEST(X11DesktopSettings, TheManagersValuesWinAndTheResourcesFillIn) {
    // The manager gives Xft/DPI in 1024ths of a dot per inch: 144 * 1024 = 147456 must come out as
    // a density of 144, while the resource Xft.dpi is in whole dots per inch and would give 96.
    const TXSettings manager = Manager({
        {"Xft/DPI", std::int32_t(144 * 1024)},
        {"Xft/Antialias", std::int32_t(1)},
        {"Xft/Hinting", std::int32_t(0)},
        {"Xft/HintStyle", std::string("hintfull")},
        {"Xft/RGBA", std::string("bgr")},
        {"Net/DoubleClickTime", std::int32_t(250)},
        {"Gtk/CursorThemeName", std::string("DMZ-White")},
        {"Gtk/CursorThemeSize", std::int32_t(32)},
    });
    const TX11SettingsReading reading = Read("*doubleClickTime: 300\n"
                                             "*look: classic\n"
                                             "Xft.dpi: 96\n"
                                             "Xft.antialias: 0\n"
                                             "Xft.hinting: 1\n"
                                             "Xft.hintstyle: hintnone\n"
                                             "Xft.rgba: rgb\n"
                                             "Xft.lcdfilter: lcddefault\n"
                                             "Xcursor.theme: Adwaita\n"
                                             "Xcursor.size: 24\n",
                                             &manager);
    const TDesktopSettings& s = reading.Settings;
    EXPECT_EQ(s.Density, 144);
    EXPECT_EQ(s.DoubleClickTime, 250U);
    // The text settings are merged field by field, not taken whole from one source: the first four
    // come from the manager, and LcdFilter from the resource lcddefault, as the manager does not
    // set it. A hint style is kept even though hinting is off.
    EXPECT_EQ(s.Text, (TTextSettings{.Antialias = true,
                                     .Hinting = false,
                                     .HintStyle = THintStyle::Full,
                                     .SubpixelOrder = TSubpixelOrder::Bgr,
                                     .LcdFilter = TLcdFilter::Default}));
    EXPECT_EQ(s.CursorTheme, "DMZ-White");
    EXPECT_EQ(s.CursorSize, 32);
    // The manager has no word for these.
    EXPECT_TRUE(s.ClassicLook);
    EXPECT_TRUE(reading.Problems.empty());
}

// The order of precedence for the cursor theme is the environment, then the manager, then the
// resources.
TEST(X11DesktopSettings, XcursorThemeInTheEnvironmentWinsOverBothSources) {
    const TXSettings manager = Manager({{"Gtk/CursorThemeName", std::string("DMZ-White")}});
    const std::string resources = "Xcursor.theme: Adwaita\n";
    struct TCase {
        const char* Environment;
        std::string Wanted;
    };
    // The variable is trimmed before use. A value that cannot be a theme's name, such as the one
    // with a line feed, counts as not set, and the choice passes to the next source, the manager,
    // rather than straight to the resource's Adwaita.
    for (const TCase& c : {TCase{"redglass", "redglass"}, TCase{" redglass ", "redglass"},
                           TCase{"", "DMZ-White"}, TCase{"two\nlines", "DMZ-White"}}) {
        ::setenv("XCURSOR_THEME", c.Environment, 1);
        // The variable is looked up anew at each reading, so it has to be set before this call.
        EXPECT_EQ(Read(resources, &manager).Settings.CursorTheme, c.Wanted) << c.Environment;
    }
    ::setenv("XCURSOR_THEME", "redglass", 1);
    EXPECT_EQ(Read(resources).Settings.CursorTheme, "redglass");
    ::unsetenv("XCURSOR_THEME");
    // With the variable gone the resource decides again. Unsetting it also matters to the other
    // tests: they may run in the same process, and those that compare whole settings would
    // otherwise find redglass as the theme.
    EXPECT_EQ(Read(resources).Settings.CursorTheme, "Adwaita");
}

// Some values in range of the type mean "no choice made": -1 for the density, antialiasing and
// double-click time, 0 for the cursor size. They are passed over without a problem, unlike a
// density of 0, which is told as wrong.
TEST(X11DesktopSettings, TheManagersDefaultLeavesTheValueToTheResources) {
    const TXSettings manager = Manager({
        {"Xft/DPI", std::int32_t(-1)},
        {"Xft/Antialias", std::int32_t(-1)},
        {"Net/DoubleClickTime", std::int32_t(-1)},
        {"Gtk/CursorThemeSize", std::int32_t(0)},
    });
    const TX11SettingsReading reading =
        Read("Xft.dpi: 192\nXft.antialias: 0\n*doubleClickTime: 300\nXcursor.size: 48\n", &manager);
    EXPECT_EQ(reading.Settings.Density, 192);
    EXPECT_EQ(reading.Settings.Text.Antialias, false);
    EXPECT_EQ(reading.Settings.DoubleClickTime, 300U);
    EXPECT_EQ(reading.Settings.CursorSize, 48);
    EXPECT_TRUE(reading.Problems.empty());
}

// Each value the manager gets wrong is told and left to the resources ("Xft.dpi: 120" and the
// others below).
TEST(X11DesktopSettings, AManagersValueOfTheWrongTypeOrRangeIsToldAndLeftOut) {
    // Only some of the settings tried below have a resource to fall back on. For the others, such
    // as Xft/RGBA and Gtk/CursorThemeSize, leaving the value out means the default.
    const std::string resources = "Xft.dpi: 120\n*doubleClickTime: 300\nXft.hintstyle: hintslight\n"
                                  "Xcursor.theme: Adwaita\n";
    // The reading without a manager is the yardstick: a rejected value must leave exactly these
    // settings, in the field it names and in all others.
    const TDesktopSettings fromResources = Read(resources).Settings;
    const struct {
        const char* Name;
        TXSettingValue Value;
        // A part of the expected message, not the whole. Integers are shown bare and strings in
        // quotes, and a value of the wrong type is described by its type alone.
        const char* Problem;
    } cases[] = {
        {"Xft/DPI", std::string("192"), "sets Xft/DPI, which is a string, not an integer"},
        {"Xft/DPI", std::int32_t(0), "sets Xft/DPI, which is 0, not a positive number"},
        {"Xft/DPI", TXSettingColor{}, "sets Xft/DPI, which is a colour, not an integer"},
        {"Net/DoubleClickTime", std::int32_t(5001), "which is 5001, not 1 to 5000 milliseconds"},
        {"Xft/Antialias", std::int32_t(2), "sets Xft/Antialias, which is 2, not 0 or 1"},
        {"Xft/HintStyle", std::string("slight"),
         "which is \"slight\", not hintnone, hintslight, hintmedium or hintfull"},
        {"Xft/HintStyle", std::int32_t(1), "sets Xft/HintStyle, which is an integer, not a string"},
        {"Xft/RGBA", std::string("purple"),
         "which is \"purple\", not none, rgb, bgr, vrgb or vbgr"},
        {"Gtk/CursorThemeName", std::string(""), "which is \"\", not the name of a theme"},
        {"Gtk/CursorThemeName", std::string("two\nlines"), "not the name of a theme"},
        {"Gtk/CursorThemeName", std::string(256, 'a'), "not the name of a theme"},
        {"Gtk/CursorThemeSize", std::int32_t(513), "which is 513, not a size of 1 to 512 pixels"},
    };
    // Each case has a manager with that one entry, so the single problem expected can only be
    // about it.
    for (const auto& c : cases) {
        const TXSettings manager = Manager({{c.Name, c.Value}});
        const TX11SettingsReading reading = Read(resources, &manager);
        EXPECT_EQ(reading.Settings, fromResources) << c.Name;
        // This must be an ASSERT: the lines after it index Problems[0], which is undefined on an
        // empty list.
        ASSERT_EQ(reading.Problems.size(), 1U) << c.Name;
        EXPECT_NE(reading.Problems[0].find(c.Problem), std::string::npos)
            << c.Name << ": " << reading.Problems[0];
        EXPECT_NE(reading.Problems[0].find("; it is left out"), std::string::npos);
    }
}

TEST(X11DesktopSettings, AnXftDpiResourceThatIsNoDensityIsToldUnlessTheManagerNamesOne) {
    // Digits followed by a unit are refused whole; the leading 192 is not salvaged, and the
    // density stays the default.
    const TX11SettingsReading alone = Read("Xft.dpi: 192dpi\n");
    EXPECT_EQ(alone.Settings.Density, DefaultScreenDensity);
    ASSERT_EQ(alone.Problems.size(), 1U);
    EXPECT_EQ(alone.Problems[0], "the X resource Xft.dpi \"192dpi\" is not a positive number of "
                                 "dots per inch; the windows are drawn for the ordinary 96");

    // 192 * 1024 = 196608 in the manager's unit gives 192. The same faulty resource now goes
    // unmentioned, because it no longer decides the density.
    const TXSettings manager = Manager({{"Xft/DPI", std::int32_t(192 * 1024)}});
    const TX11SettingsReading overridden = Read("Xft.dpi: 192dpi\n", &manager);
    EXPECT_EQ(overridden.Settings.Density, 192);
    EXPECT_TRUE(overridden.Problems.empty());
}

// The message must stay short and on one line whatever bytes the resource holds. Beyond 40 nines
// the quote stops and the full length follows: 4000000 nines and the x make 4000001 bytes. Control
// bytes and bytes that are not UTF-8 are written as \x and two upper-case hex digits, with
// printable characters between them left as they are.
TEST(X11DesktopSettings, TheWarningQuotesAShortPrefixOfAHostileValueOnOneLine) {
    const std::string told = " is not a positive number of dots per inch; the windows are drawn "
                             "for the ordinary 96";
    // Value is resource text, so the database's own escapes apply: the case "1\\n92" holds a
    // backslash and an n, which the database turns into a line feed, and the quote then shows that
    // byte as \x0A.
    const struct {
        const char* Name;
        std::string Value;
        std::string Quoted;
    } cases[] = {
        {"four million nines", std::string(4000000, '9') + "x",
         "\"" + std::string(40, '9') + "\"... (4000001 bytes)"},
        {"an escape sequence and a bell", "\x1B]0;owned\x07\x1B[2J",
         "\"\\x1B]0;owned\\x07\\x1B[2J\""},
        {"a line feed written as an escape", "1\\n92", "\"1\\x0A92\""},
        {"bytes that are no UTF-8", "\xFF\xFE", "\"\\xFF\\xFE\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TX11SettingsReading reading = Read("Xft.dpi: " + c.Value + "\n");
        ASSERT_EQ(reading.Problems.size(), 1U);
        EXPECT_EQ(reading.Problems[0], "the X resource Xft.dpi " + c.Quoted + told);
    }
}

// Unlike a bad Xft.dpi or a bad value from the manager, these mistakes produce no problem. Words
// must match whole: classical is not classic, and o is neither on nor off.
TEST(X11DesktopSettings, ResourceTypingErrorsLeaveTheirValuesUnsetQuietly) {
    const TX11SettingsReading reading =
        Read("*doubleClickTime: 0\n*look: classical\n*accessible: maybe\nXft.antialias: o\n"
             "Xcursor.size: big\n");
    EXPECT_EQ(reading.Settings, TDesktopSettings{});
    EXPECT_TRUE(reading.Problems.empty());
    // The resource has the same upper limit as the manager's value, 5000 milliseconds. One above
    // it falls back to the default instead of being clamped to 5000.
    EXPECT_EQ(Read("*doubleClickTime: 5001\n").Settings.DoubleClickTime, DefaultDoubleClickTime);
    EXPECT_EQ(Read("*doubleClickTime: 5000\n").Settings.DoubleClickTime, 5000U);
    // 513 is one above the largest size, 512; it too is dropped rather than clamped, and leaves 0,
    // the size when none is set.
    EXPECT_EQ(Read("Xcursor.size: 513\n").Settings.CursorSize, 0);
}

// The default settings with one change.
TDesktopSettings With(const std::function<void(TDesktopSettings&)>& change) {
    TDesktopSettings settings;
    change(settings);
    return settings;
}

// Every resource the display reads, each with its value trimmed, in another case, cut by a
// NUL, and invalid: one reading for all of them, whatever source gives the text.
TEST(X11DesktopSettings, EveryResourceIsReadTrimmedInAnyCaseAndToItsFirstNul) {
    // The expected result of each invalid row. As every other expectation is this one with a
    // single field changed, comparing whole settings also catches a resource that alters a field
    // not its own.
    const TDesktopSettings none;
    const auto classic = With([](TDesktopSettings& s) { s.ClassicLook = true; });
    const auto click400 = With([](TDesktopSettings& s) { s.DoubleClickTime = 400; });
    const auto accessible = With([](TDesktopSettings& s) { s.AccessibleMode = true; });
    const auto dpi192 = With([](TDesktopSettings& s) { s.Density = 192; });
    const auto antialias = [](bool on) {
        return With([on](TDesktopSettings& s) { s.Text.Antialias = on; });
    };
    const auto hinting = [](bool on) {
        return With([on](TDesktopSettings& s) { s.Text.Hinting = on; });
    };
    const auto slight = With([](TDesktopSettings& s) { s.Text.HintStyle = THintStyle::Slight; });
    const auto bgr = With([](TDesktopSettings& s) { s.Text.SubpixelOrder = TSubpixelOrder::Bgr; });
    const auto light = With([](TDesktopSettings& s) { s.Text.LcdFilter = TLcdFilter::Light; });
    const auto theme = [](const char* name) {
        return With([name](TDesktopSettings& s) { s.CursorTheme = name; });
    };
    const auto size48 = With([](TDesktopSettings& s) { s.CursorSize = 48; });
    // The NUL has to be a std::string of length 1. Appending the literal "\0" would add nothing,
    // since a C string ends at its first NUL.
    const std::string nul(1, '\0');
    // The rows with a NUL are chosen so that reading past it would show: 400, NUL, 0 must give 400
    // and not 4000, and classic, NUL, al is accepted while classical is refused. Other rows guard
    // the number format: 4OO has letters for zeros, and 0x30 would be 48 if hexadecimal were
    // taken. The escape \001 puts a control byte in a theme's name, which rules the name out.
    const struct {
        std::string Text;
        TDesktopSettings Settings;
    } cases[] = {
        {"*look: classic \n", classic},
        {"*look: \tClassic\n", classic},
        {"evens.look: CLASSIC\t\n", classic},
        {"*look: classic" + nul + "al\n", classic},
        {"*look: classical\n", none},
        {"*look: themed\n", none},
        {"*doubleClickTime: 400 \n", click400},
        {"*doubleClickTime:\t400\t\n", click400},
        {"Evens.DoubleClickTime: 400" + nul + "0\n", click400},
        {"*doubleClickTime: 4OO\n", none},
        {"*doubleClickTime: 400 ms\n", none},
        {"*accessible: true \n", accessible},
        {"*accessible: YES\n", accessible},
        {"*Accessible: On" + nul + "ly not\n", accessible},
        {"*accessible: maybe\n", none},
        {"Xft.dpi: 192 \n", dpi192},
        {"Xft.dpi:\t192" + nul + "garbage\n", dpi192},
        {"Xft.Dpi: 192\n", dpi192},
        {"Xft.antialias: False \n", antialias(false)},
        {"Xft.antialias: ON\n", antialias(true)},
        {"Xft.antialias: 0" + nul + "1\n", antialias(false)},
        {"Xft.antialias: o\n", none},
        {"Xft.hinting: \tTrue\n", hinting(true)},
        {"Xft.hinting: no" + nul + "t\n", hinting(false)},
        {"Xft.hinting: nope\n", none},
        {"Xft.hintstyle: HintSlight \n", slight},
        {"Xft.hintstyle: hintslight" + nul + "x\n", slight},
        {"Xft.hintstyle: slight\n", none},
        {"Xft.rgba: BGR \n", bgr},
        {"Xft.rgba: bgr" + nul + "x\n", bgr},
        {"Xft.rgba: bgrx\n", none},
        {"Xft.lcdfilter: LcdLight\t\n", light},
        {"Xft.lcdfilter: lcdlight" + nul + "x\n", light},
        {"Xft.lcdfilter: light\n", none},
        // A theme is a folder's name, whose case counts.
        {"Xcursor.theme: Adwaita \n", theme("Adwaita")},
        {"Xcursor.theme: DMZ-White" + nul + "x\n", theme("DMZ-White")},
        {"Xcursor.theme: \t \n", none},
        {"Xcursor.theme: bad\\001name\n", none},
        {"Xcursor.size: 48 \n", size48},
        {"Xcursor.Size: 48" + nul + "0\n", size48},
        {"Xcursor.size: 0x30\n", none},
    };
    // The text streamed after an expectation is evaluated only when it fails, so Problems.front()
    // is reached only when the list holds at least one problem.
    for (const auto& c : cases) {
        const TX11SettingsReading reading = Read(c.Text);
        EXPECT_EQ(reading.Settings, c.Settings) << c.Text;
        // An invalid value here is a typing error left unset quietly; Xft.dpi is always valid.
        EXPECT_TRUE(reading.Problems.empty()) << c.Text << ": " << reading.Problems.front();
    }
}

TEST(X11DesktopSettings, TheApplicationsResourcesGoByItsNames) {
    // This test calls ReadDesktopSettings directly because Read fixes the application's names, and
    // here two applications share one database.
    TX11ResourceDatabase database;
    database.Add("drill.look: classic\nEvens.doubleClickTime: 300\n");
    // An entry for drill must not reach evens, though both are in the database; the next line
    // shows that the entry itself is good when asked for under its own name.
    EXPECT_FALSE(ReadDesktopSettings(database, "evens", "Evens", nullptr).Settings.ClassicLook);
    EXPECT_TRUE(ReadDesktopSettings(database, "drill", "Drill", nullptr).Settings.ClassicLook);
    // The entry is written with the class name Evens, so it applies although the instance is
    // called evens.
    EXPECT_EQ(ReadDesktopSettings(database, "evens", "Evens", nullptr).Settings.DoubleClickTime,
              300U);
}

} // namespace
