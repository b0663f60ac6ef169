// The desktop's text settings combined with fontconfig's for a face, and what each way of
// drawing does to the glyphs, on the fonts the project installs and Debian's fontconfig
// configuration.

#include "tests/support/PixelAssertions.h"
#include "toolkit/text/FontFace.h"
#include "toolkit/text/FontLookup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TFaceRendering RenderingOf(const TTextSettings& settings,
                           const std::string& family = "Arial Unicode MS", int pixelHeight = 24) {
    return FindFontFile(family, pixelHeight, settings).Rendering;
}

TEST(FaceRenderingTest, TheDesktopsSettingsComeFirstAndFontconfigFillsIn) {
    // Grey levels, full hinting by the face's instructions: the drawing of no settings, though
    // Debian appends hintslight to every pattern.
    const TFaceRendering plain;
    auto with = [&](auto change) {
        TFaceRendering rendering = plain;
        change(rendering);
        return rendering;
    };
    struct TCase {
        const char* Name;
        TTextSettings Settings;
        TFaceRendering Rendering;
    } const cases[] = {
        {"none", {}, plain},
        {"no antialiasing", {.Antialias = false}, with([](auto& r) { r.Antialias = false; })},
        {"antialiasing", {.Antialias = true}, plain},
        {"no hinting", {.Hinting = false}, with([](auto& r) { r.Hinting = false; })},
        {"hintnone", {.HintStyle = THintStyle::None}, with([](auto& r) {
             r.HintStyle = THintStyle::None;
         })},
        {"hintslight", {.HintStyle = THintStyle::Slight}, with([](auto& r) {
             r.HintStyle = THintStyle::Slight;
         })},
        {"hintmedium", {.HintStyle = THintStyle::Medium}, with([](auto& r) {
             r.HintStyle = THintStyle::Medium;
         })},
        {"rgb", {.SubpixelOrder = TSubpixelOrder::Rgb}, with([](auto& r) {
             r.SubpixelOrder = TSubpixelOrder::Rgb;
         })},
        {"vbgr with the light filter",
         {.SubpixelOrder = TSubpixelOrder::Vbgr, .LcdFilter = TLcdFilter::Light},
         with([](auto& r) {
             r.SubpixelOrder = TSubpixelOrder::Vbgr;
             r.LcdFilter = TLcdFilter::Light;
         })},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(RenderingOf(c.Settings) == c.Rendering) << c.Name;
    }
}

// Debian's configuration unhints DejaVu Sans below 7.5 pixels for that face alone; the face's
// configuration outranks the desktop's wish.
TEST(FaceRenderingTest, FontconfigsRuleForTheFaceOutranksTheDesktop) {
    EXPECT_FALSE(RenderingOf({}, "DejaVu Sans", 7).Hinting);
    EXPECT_FALSE(RenderingOf({.Hinting = true}, "DejaVu Sans", 7).Hinting);
    EXPECT_TRUE(RenderingOf({}, "DejaVu Sans", 8).Hinting);
}

const char* const Sample = "Выбираем 2";

TPixelBuffer Draw(const TTextSettings& settings) {
    TPixelBuffer image(150, 30, 0xFFFFFFFFU);
    TCanvas canvas(image);
    TFontFace::Find("Arial Unicode MS", 24, settings).DrawLine(canvas, 2, 1, Sample, clBlack);
    return image;
}

bool Differ(const TPixelBuffer& a, const TPixelBuffer& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.ColorAt(x, y) != b.ColorAt(x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool Grey(TColor c) {
    return c.R == c.G && c.G == c.B;
}

TEST(FaceRenderingTest, EachWayOfDrawingShowsInTheGlyphs) {
    const TPixelBuffer plain = Draw({});
    const TPixelBuffer mono = Draw({.Antialias = false});
    const TPixelBuffer rgb = Draw({.SubpixelOrder = TSubpixelOrder::Rgb});
    const TPixelBuffer bgr = Draw({.SubpixelOrder = TSubpixelOrder::Bgr});
    const TPixelBuffer vrgb = Draw({.SubpixelOrder = TSubpixelOrder::Vrgb});
    int plainPartial = 0;
    int monoPartial = 0;
    int rgbColoured = 0;
    int vrgbColoured = 0;
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) {
            TColor p = plain.ColorAt(x, y);
            TColor m = mono.ColorAt(x, y);
            TColor r = rgb.ColorAt(x, y);
            TColor b = bgr.ColorAt(x, y);
            ASSERT_TRUE(Grey(p)) << x << "," << y;
            ASSERT_TRUE(m == clBlack || m == clWhite) << x << "," << y;
            plainPartial += p != clBlack && p != clWhite;
            monoPartial += m != clBlack && m != clWhite;
            rgbColoured += !Grey(r);
            vrgbColoured += !Grey(vrgb.ColorAt(x, y));
            // The same stripes, the other way round.
            ASSERT_TRUE(r.R == b.B && r.G == b.G && r.B == b.R) << x << "," << y;
        }
    }
    EXPECT_GT(plainPartial, 100);
    EXPECT_EQ(monoPartial, 0);
    EXPECT_GT(rgbColoured, 100);
    EXPECT_GT(vrgbColoured, 100);
    EXPECT_FALSE(BoundsOfPixelsUnlike(mono, clWhite).IsEmpty());
    // Hinting shows: none, light and full each draw their own glyphs; the LCD filter too.
    const TPixelBuffer none = Draw({.HintStyle = THintStyle::None});
    const TPixelBuffer slight = Draw({.HintStyle = THintStyle::Slight});
    EXPECT_TRUE(Differ(none, plain));
    EXPECT_TRUE(Differ(slight, plain));
    EXPECT_TRUE(Differ(slight, none));
    EXPECT_TRUE(Differ(Draw({.Hinting = false}), plain));
    EXPECT_TRUE(
        Differ(Draw({.SubpixelOrder = TSubpixelOrder::Rgb, .LcdFilter = TLcdFilter::None}), rgb));
    // Settings that say what is done anyway draw as none.
    EXPECT_TRUE(ImageMatches(Draw({.Antialias = true,
                                   .Hinting = true,
                                   .HintStyle = THintStyle::Full,
                                   .SubpixelOrder = TSubpixelOrder::None}),
                             plain, "explicit-defaults"));
}

// Where glyphs go stays: every way of drawing measures the same, so a window laid out before
// its display's settings were known keeps its layout.
TEST(FaceRenderingTest, AdvancesAreTheSameInEveryWayOfDrawing) {
    const std::string text = "Выбираем щелчком все числа, которые делятся нацело на 2 0123456789";
    const TTextSettings settings[] = {
        {.Antialias = false},
        {.Hinting = false},
        {.HintStyle = THintStyle::Slight},
        {.SubpixelOrder = TSubpixelOrder::Rgb},
        {.SubpixelOrder = TSubpixelOrder::Vbgr},
    };
    for (int height : {11, 24, 32}) {
        const int width = TFontFace::Find("MS Sans Serif", height).TextWidth(text);
        for (const TTextSettings& s : settings) {
            EXPECT_EQ(TFontFace::Find("MS Sans Serif", height, s).TextWidth(text), width) << height;
        }
    }
}

TEST(FaceRenderingTest, FacesAreKeptApartByTheirWayOfDrawing) {
    const TFontFace& plain = TFontFace::Find("MS Sans Serif", 24);
    EXPECT_NE(&TFontFace::Find("MS Sans Serif", 24, {.Antialias = false}), &plain);
    // Settings that resolve to the same way share the face.
    EXPECT_EQ(&TFontFace::Find("MS Sans Serif", 24, {.HintStyle = THintStyle::Full}), &plain);
}

} // namespace
