/*
 * Puts resource text into a database, reads the text settings out of it and compares the result
 * with an expected value. A fresh database is built for each table row, so no line carries over
 * into the next row. Whole settings are compared, not single fields, so a row also fails if its
 * text changes a setting it does not name. Rows that expect `none` pin down that a value which is
 * not understood leaves the setting as unset as no line at all.
 */
#include "toolkit/backend/x11/X11TextSettings.h"

#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The settings that resource text gives, looked up as the display does: Xft.<resource> of
// class Xft.<Resource>.
TTextSettings SettingsOf(const std::string& text) {
    TX11ResourceDatabase database;
    database.Add(text);
    // The lookup holds a reference to the local database, so it can be used only during this call.
    return ReadTextSettings([&](const std::string& resource) {
        std::string resourceClass = resource;
        // Turns `antialias` into `Antialias`. The arithmetic holds only for names that begin with
        // a lowercase ASCII letter, and the name must not be empty.
        resourceClass[0] = static_cast<char>(resourceClass[0] - 'a' + 'A');
        return database.Find("Xft", "Xft", resource, resourceClass);
    });
}

// Numbers count only when whole and in range: hintstyle 3 is Full, but 4 and -1 set nothing, and
// rgba `1x` is not read as 1. A name counts only under its own resource, so `hintfull` does
// nothing for rgba. When two lines name the same resource, the later one wins.
TEST(X11TextSettings, ReadsTheXftResourcesAsXftDoes) {
    const TTextSettings none;
    auto antialias = [](bool on) { return TTextSettings{.Antialias = on}; };
    auto hintStyle = [](THintStyle style) { return TTextSettings{.HintStyle = style}; };
    auto order = [](TSubpixelOrder order) { return TTextSettings{.SubpixelOrder = order}; };
    struct TCase {
        const char* Text;
        TTextSettings Settings;
    } const cases[] = {
        {"", none},
        // Booleans, as every resource of the program reads them.
        {"Xft.antialias: 0\n", antialias(false)},
        {"Xft.antialias: 1\n", antialias(true)},
        {"Xft.antialias: true\n", antialias(true)},
        {"Xft.antialias: False\n", antialias(false)},
        {"Xft.antialias: yes\n", antialias(true)},
        {"Xft.antialias: no\n", antialias(false)},
        {"Xft.antialias: ON\n", antialias(true)},
        {"Xft.antialias: off\n", antialias(false)},
        {"Xft.antialias: purple\n", none},
        {"Xft.antialias: o\n", none},
        {"Xft.antialias:\n", none},
        {"Xft.hinting: false\n", TTextSettings{.Hinting = false}},
        // Styles, orders and filters by fontconfig's names in any case, or by its numbers.
        {"Xft.hintstyle: hintnone\n", hintStyle(THintStyle::None)},
        {"Xft.hintstyle: hintslight\n", hintStyle(THintStyle::Slight)},
        {"Xft.hintstyle: HintMedium\n", hintStyle(THintStyle::Medium)},
        {"Xft.hintstyle: 3\n", hintStyle(THintStyle::Full)},
        {"Xft.hintstyle: slight\n", none},
        {"Xft.hintstyle: 4\n", none},
        {"Xft.hintstyle: -1\n", none},
        {"Xft.hintstyle: hintslight \t\n", hintStyle(THintStyle::Slight)},
        {"Xft.rgba: rgb\n", order(TSubpixelOrder::Rgb)},
        {"Xft.rgba: BGR\n", order(TSubpixelOrder::Bgr)},
        {"Xft.rgba: vrgb\n", order(TSubpixelOrder::Vrgb)},
        {"Xft.rgba: vbgr\n", order(TSubpixelOrder::Vbgr)},
        {"Xft.rgba: none\n", order(TSubpixelOrder::None)},
        {"Xft.rgba: 2\n", order(TSubpixelOrder::Bgr)},
        {"Xft.rgba: purple\n", none},
        {"Xft.rgba: 6\n", none},
        {"Xft.rgba: 1x\n", none},
        {"Xft.rgba: hintfull\n", none},
        {"Xft.lcdfilter: lcdlight\n", TTextSettings{.LcdFilter = TLcdFilter::Light}},
        {"Xft.lcdfilter: lcdnone\n", TTextSettings{.LcdFilter = TLcdFilter::None}},
        {"Xft.lcdfilter: light\n", none},
        // Where the lines stand: any program's, Xft's, but not another program's name.
        {"*antialias: 0\n", antialias(false)},
        {"Xft*rgba: rgb\n", order(TSubpixelOrder::Rgb)},
        {"evens.antialias: 0\n", none},
        {"Xft.antialias: 0\nXft.antialias: 1\n", antialias(true)},
        {"Xft.antialias: yes\nXft.hinting: on\nXft.hintstyle: hintfull\nXft.rgba: vbgr\n"
         "Xft.lcdfilter: lcdlegacy\n",
         TTextSettings{true, true, THintStyle::Full, TSubpixelOrder::Vbgr, TLcdFilter::Legacy}},
    };
    for (const TCase& c : cases) {
        // The resource text is printed on failure, since the comparison itself does not tell which
        // field differs.
        EXPECT_TRUE(SettingsOf(c.Text) == c.Settings) << c.Text;
    }
}

} // namespace
