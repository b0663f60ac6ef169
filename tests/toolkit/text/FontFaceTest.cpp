// Finding faces, their metrics and their glyphs, on the fonts the project installs.

#include "toolkit/text/FontFace.h"

#include "tests/support/PixelAssertions.h"
#include "toolkit/text/FontLookup.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The family the lookup ends in where none of those tried before is installed: the one face
// every supported Linux has, and on Windows the one the program ships beside it.
#ifdef _WIN32
const char* const FallbackFamily = "Liberation Sans";
#else
const char* const FallbackFamily = "DejaVu Sans";
#endif

TEST(SubstituteFamilyTest, ReplacesTheWindowsFacesAndPassesOthersOn) {
    EXPECT_EQ(SubstituteFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(SubstituteFamily("Arial Unicode MS"), "Liberation Sans");
    EXPECT_EQ(SubstituteFamily("DejaVu Sans"), "DejaVu Sans");
    // The whole name has to match: one that merely begins like a replaced face passes through
    // unchanged.
    EXPECT_EQ(SubstituteFamily("ms sans serif x"), "ms sans serif x");
}

TEST(FontFaceTest, LoadsTheSubstituteForTheWindowsFaces) {
    EXPECT_EQ(TFontFace::Find("MS Sans Serif", 32).LoadedFamily(), "Liberation Sans");
    EXPECT_EQ(TFontFace::Find("Arial Unicode MS", 24).LoadedFamily(), "Liberation Sans");
}

TEST(FontFaceTest, FallsBackWhenTheSystemOffersAnotherFamily) {
    EXPECT_EQ(TFontFace::Find("No Such Family Anywhere", 12).LoadedFamily(), FallbackFamily);
}

TEST(FontFaceTest, RejectsACharacterHeightBelowOnePixel) {
    // Zero is the largest height that must be refused.
    EXPECT_THROW(TFontFace::Find("Liberation Sans", 0), std::runtime_error);
}

TEST(FontFaceTest, FindsTheSameFaceAgainFromTheCache) {
    // Compares addresses, since Find returns a reference to a cached face. The height is part of
    // what tells faces apart, so 11 and 12 pixels give two.
    EXPECT_EQ(&TFontFace::Find("MS Sans Serif", 11), &TFontFace::Find("MS Sans Serif", 11));
    EXPECT_NE(&TFontFace::Find("MS Sans Serif", 11), &TFontFace::Find("MS Sans Serif", 12));
}

// The window's default font, 11 pixels, must give the 13-pixel line its layout was designed
// with; DejaVu Sans, the fallback on Linux, is a pixel taller.
TEST(FontFaceTest, LineHeightsAtElevenPixels) {
    const TFontFace& liberation = TFontFace::Find("Liberation Sans", 11);
    EXPECT_EQ(liberation.Ascent(), 10);
    EXPECT_EQ(liberation.Descent(), 3);
    EXPECT_EQ(liberation.LineHeight(), 13);
#ifndef _WIN32
    EXPECT_EQ(TFontFace::Find("DejaVu Sans", 11).LineHeight(), 14);
#endif
}

TEST(FontFaceTest, LineHeightGrowsWithTheCharacterHeight) {
    const TFontFace& heading = TFontFace::Find("Arial Unicode MS", 24);
    const TFontFace& number = TFontFace::Find("MS Sans Serif", 32);
    EXPECT_GE(heading.LineHeight(), 24);
    EXPECT_GT(number.LineHeight(), heading.LineHeight());
}

TEST(FontFaceTest, WidthsAddUpAndIgnoreControlCharacters) {
    const TFontFace& face = TFontFace::Find("Liberation Sans", 24);
    EXPECT_EQ(face.TextWidth(""), 0);
    EXPECT_GT(face.TextWidth("0"), 0);
    // Holds exactly only if every advance counts the same wherever it stands; a width rounded once
    // for the whole text could differ by a pixel.
    EXPECT_EQ(face.TextWidth("000"), 3 * face.TextWidth("0"));
    // The tab adds nothing, not even the width of a space.
    EXPECT_EQ(face.TextWidth("1\t2"), face.TextWidth("12"));
    EXPECT_EQ(face.TextWidth(" "), face.SpaceWidth());
    EXPECT_GT(face.AverageCharWidth(), 0);
    EXPECT_LT(face.AverageCharWidth(), 24);
}

TEST(FontFaceTest, BrokenUtf8MeasuresAsTheReplacementCharacter) {
    const TFontFace& face = TFontFace::Find("Liberation Sans", 24);
    // These three bytes are the valid UTF-8 form of U+FFFD, which gives the width that broken
    // input is measured against.
    int replacement = face.TextWidth("\xEF\xBF\xBD");
    EXPECT_GT(replacement, 0);
    EXPECT_EQ(face.TextWidth("\xFF"), replacement);
    // The last byte opens a two-byte sequence that the text cuts short. The letter before it must
    // still count, and the broken rest counts as one replacement character.
    EXPECT_EQ(face.TextWidth("a\xD0"), face.TextWidth("a") + replacement);
}

TEST(FontFaceTest, DrawsAntialiasedGlyphsInsideTheLine) {
    TPixelBuffer image(40, 40, 0xFFFFFFFFU);
    TCanvas canvas(image);
    const TFontFace& face = TFontFace::Find("MS Sans Serif", 32);
    face.DrawLine(canvas, 5, 2, "0", clBlack);
    std::set<std::uint8_t> levels;
    for (std::uint32_t pixel : image.Data()) {
        // Black on white gives only greys, so one channel stands for all three.
        levels.insert(TColor::FromPacked(pixel).G);
    }
    // Level 0 is a fully inked pixel and 255 the untouched background. More than four levels in
    // all means at least three shades lie between them.
    EXPECT_TRUE(levels.count(0) == 1 && levels.count(255) == 1);
    EXPECT_GT(levels.size(), 4U) << "the edges of the glyph should blend into the background";
    TRect inked = BoundsOfPixelsUnlike(image, clWhite);
    // The box starts at the position given to DrawLine and is one line high, so that position is
    // the top left corner of the line and not a point on the baseline.
    EXPECT_TRUE(Bounds(5, 2, face.TextWidth("0"), face.LineHeight()).Contains(inked));
}

TEST(FontFaceTest, CharactersTheFaceLacksStillDrawSomething) {
    TPixelBuffer image(60, 40, 0xFFFFFFFFU);
    TCanvas canvas(image);
    // A private-use code point no installed face covers: the missing-glyph box shows.
    TFontFace::Find("Liberation Sans", 24).DrawLine(canvas, 2, 2, "\xEE\x80\x80", clBlack);
    EXPECT_FALSE(BoundsOfPixelsUnlike(image, clWhite).IsEmpty());
}

// Definitions may name any family at any height; names that resolve to the same font file must
// share one face, so that memory stays bounded by the fonts installed, not by the names asked for.
TEST(FontFaceTest, ManyUnknownFamiliesShareTheFallbackFace) {
    auto draw = [](const TFontFace& face) {
        TPixelBuffer image(60, 20, 0xFFFFFFFFU);
        TCanvas canvas(image);
        face.DrawLine(canvas, 1, 1, "2468", clBlack);
        return image;
    };
    const TFontFace& fallback = TFontFace::Find(FallbackFamily, 13);
    const TPixelBuffer before = draw(fallback);
    const size_t facesBefore = TFontFace::CachedFaceCount();
    for (int n = 0; n < 2000; ++n) {
        const TFontFace& face = TFontFace::Find("Made Up Family " + std::to_string(n), 13);
        ASSERT_EQ(&face, &fallback) << "family " << n;
    }
    EXPECT_EQ(TFontFace::CachedFaceCount(), facesBefore);
    EXPECT_TRUE(ImageMatches(draw(TFontFace::Find("Made Up Family 0", 13)), before,
                             "many-families-fallback"));
}

} // namespace
