// Label text in a box: measuring, wrapping, aligning, tabs and clipping.

#include "toolkit/text/TextLayout.h"

#include "tests/support/PixelAssertions.h"
#include "toolkit/text/FontFace.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Nearly every character is a Cyrillic letter of two bytes in UTF-8, so a width taken per byte
// would come out wrong. At height 24 the text is too wide for 352 pixels and fits on two lines,
// which the heading tests count on.
constexpr const char* Heading = "Выбираем щелчком все числа, которые делятся нацело на 2";

// Sets only name and height; whatever else a font holds, such as its colour, stays at the TFont
// default.
TFont MakeFont(const std::string& name, int height) {
    TFont font;
    font.SetName(name);
    font.SetHeight(height);
    return font;
}

// The face is found by name and height alone. Expected sizes are worked out from its metrics, so
// they hold for whichever font file is substituted. Callers keep the reference while they go on
// measuring and drawing, so the face has to outlive the call.
const TFontFace& FaceOf(const TFont& font) {
    return TFontFace::Find(font.Name(), font.Height());
}

// Differs from a default TTextFormat in word wrap only, so a test that uses both compares wrapping
// and nothing else.
TTextFormat Wrapped() {
    TTextFormat format;
    format.WordWrap = true;
    return format;
}

// The measured width is that of the widest line, not of the box. It may not pass 352, and it must
// pass 176, since a first line filled with as many words as fit is more than half full.
TEST(MeasureTextTest, HeadingTakesTwoLinesInItsBox) {
    TFont font = MakeFont("Arial Unicode MS", 24);
    TSize size = MeasureText(font, Heading, Wrapped(), 352);
    EXPECT_EQ(size.Height, 2 * FaceOf(font).LineHeight());
    EXPECT_LE(size.Width, 352);
    EXPECT_GT(size.Width, 352 / 2);
    // The exact width depends on the font file in use, so it is put on record with the test result
    // and printed rather than asserted.
    RecordProperty("HeadingSize", std::to_string(size.Width) + "x" + std::to_string(size.Height));
    std::cout << "heading measures " << size.Width << " x " << size.Height << "\n";
}

// Without word wrap the 352 is no limit: the width is that of the whole text, though it goes
// beyond the box.
TEST(MeasureTextTest, WithoutWrapTheHeadingIsOneLine) {
    TFont font = MakeFont("Arial Unicode MS", 24);
    TSize size = MeasureText(font, Heading, TTextFormat{}, 352);
    EXPECT_EQ(size.Height, FaceOf(font).LineHeight());
    EXPECT_EQ(size.Width, FaceOf(font).TextWidth(Heading));
}

// An empty text has no width but keeps the height of one line, 13 pixels for this font at height
// 11, with and without wrapping.
TEST(MeasureTextTest, EmptyTextIsOneEmptyLine) {
    TFont font = MakeFont("MS Sans Serif", 11);
    EXPECT_EQ(MeasureText(font, "", TTextFormat{}, 100), (TSize{0, 13}));
    EXPECT_EQ(MeasureText(font, "", Wrapped(), 100), (TSize{0, 13}));
}

struct TBreakCase {
    const char* Name;
    const char* Text;
    int Lines;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name; without it a
// failing case would show as raw bytes of the struct.
void PrintTo(const TBreakCase& c, std::ostream* out) {
    *out << c.Name;
}

class LineBreakTest : public ::testing::TestWithParam<TBreakCase> {};

// Each text is measured twice: unwrapped with width 0, which must not matter, and wrapped in 1000
// pixels, far more than these texts need. So the lines counted come from the breaks in the text
// alone.
TEST_P(LineBreakTest, CountsLines) {
    TFont font = MakeFont("MS Sans Serif", 11);
    int lines = GetParam().Lines;
    EXPECT_EQ(MeasureText(font, GetParam().Text, TTextFormat{}, 0).Height, lines * 13);
    EXPECT_EQ(MeasureText(font, GetParam().Text, Wrapped(), 1000).Height, lines * 13);
}

// CR LF is one break, while LF or CR alone is one as well. A break always opens another line, even
// an empty one: "a\n" has 2 lines, "\n\n" has 3, and the two CR LF pairs in "a\r\n\r\nb" give 3.
// GoogleTest takes only letters, digits and underscores in the names.
INSTANTIATE_TEST_SUITE_P(ExplicitBreaks, LineBreakTest,
                         ::testing::Values(TBreakCase{"lf", "a\nb", 2},
                                           TBreakCase{"crlf", "a\r\nb", 2},
                                           TBreakCase{"cr", "a\rb", 2},
                                           TBreakCase{"trailing", "a\n", 2},
                                           TBreakCase{"empty_lines", "\n\n", 3},
                                           TBreakCase{"crlf_pairs", "a\r\n\r\nb", 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The limit is inclusive: a line exactly as wide as the box stays whole, and one pixel less moves
// the second word down.
TEST(WordWrapTest, BreaksBetweenWordsAtTheWidth) {
    TFont font = MakeFont("Liberation Sans", 20);
    const TFontFace& face = FaceOf(font);
    int both = face.TextWidth("aa bb");
    EXPECT_EQ(MeasureText(font, "aa bb", Wrapped(), both), (TSize{both, face.LineHeight()}));
    TSize broken = MeasureText(font, "aa bb", Wrapped(), both - 1);
    EXPECT_EQ(broken.Height, 2 * face.LineHeight());
    EXPECT_EQ(broken.Width, std::max(face.TextWidth("aa"), face.TextWidth("bb")))
        << "the blank at the break belongs to neither line";
}

// Words are never split. No word here can share a line within 40 pixels, so three words make three
// lines, and the measured width is that of the long word even though it exceeds the width asked
// for.
TEST(WordWrapTest, AWordWiderThanTheBoxStaysWholeOnItsOwnLine) {
    TFont font = MakeFont("Liberation Sans", 20);
    const TFontFace& face = FaceOf(font);
    int longWord = face.TextWidth("Divisibility");
    TSize size = MeasureText(font, "by Divisibility two", Wrapped(), 40);
    EXPECT_EQ(size.Height, 3 * face.LineHeight());
    EXPECT_EQ(size.Width, longWord);
}

TEST(WordWrapTest, BlanksAtTheBreakDoNotStartTheNextLine) {
    TFont font = MakeFont("Liberation Sans", 20);
    const TFontFace& face = FaceOf(font);
    // The box has room for "aa" and one blank of the five. The other blanks must neither make a
    // line of their own nor indent "bb", and none of them counts in the measured width.
    TSize size = MeasureText(font, "aa     bb", Wrapped(), face.TextWidth("aa "));
    EXPECT_EQ(size, (TSize{face.TextWidth("aa"), 2 * face.LineHeight()}));
}

TEST(TabTest, TabsAdvanceToTheNextStopOfEightAverageCharacters) {
    TFont font = MakeFont("Liberation Sans", 16);
    const TFontFace& face = FaceOf(font);
    // Stops lie at multiples of this width from the start of the line. "ab" ends before the first
    // stop, so "ab\tx" is as wide as "\tx": a tab moves to a position and does not add a fixed
    // width. The second tab of "\t\tx" starts on a stop and goes on to the next.
    int stop = 8 * face.AverageCharWidth();
    int x = face.TextWidth("x");
    EXPECT_EQ(MeasureText(font, "\tx", TTextFormat{}, 0).Width, stop + x);
    EXPECT_EQ(MeasureText(font, "ab\tx", TTextFormat{}, 0).Width, stop + x);
    EXPECT_EQ(MeasureText(font, "\t\tx", TTextFormat{}, 0).Width, 2 * stop + x);
    TTextFormat unexpanded;
    unexpanded.ExpandTabs = false;
    // A tab that is not expanded takes no width at all.
    EXPECT_EQ(MeasureText(font, "\tx", unexpanded, 0).Width, x);
}

// A white window-sized buffer, as the labels of the window draw on.
class DrawTextTest : public ::testing::Test {
protected:
    // The canvas is built on this buffer, so the buffer must be declared first. Tests that need a
    // clean sheet assign a new buffer to Image and go on drawing through the same Canvas.
    TPixelBuffer Image{534, 409, 0xFFFFFFFFU};
    TCanvas Canvas{Image};
    TFont NumberFont = MakeFont("MS Sans Serif", 32);
    TTextFormat Centred = [] {
        TTextFormat format;
        format.Alignment = taCenter;
        return format;
    }();
};

TEST_F(DrawTextTest, CentredTextWiderThanItsCellIsCutOnBothSides) {
    const TRect cell = Bounds(20, 96, 60, 37);
    // The test means something only if the number really is wider than the 60 pixels of the cell.
    ASSERT_GT(FaceOf(NumberFont).TextWidth("123456789"), cell.Width());
    DrawText(Canvas, cell, "123456789", NumberFont, Centred);
    TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
    EXPECT_EQ(inked.Left, cell.Left);
    EXPECT_EQ(inked.Right, cell.Right);
    EXPECT_TRUE(cell.Contains(inked));

    // The same line centred on the same x in a wide box shows the same pixels inside the cell.
    TPixelBuffer wide(534, 409, 0xFFFFFFFFU);
    TCanvas wideCanvas(wide);
    // The cell spans x 20 to 80 and this box -50 to 150, so both have their middle at 50 and the
    // line starts at the same x in both.
    DrawText(wideCanvas, Bounds(-50, 96, 200, 37), "123456789", NumberFont, Centred);
    TPixelBuffer expected(534, 409, 0xFFFFFFFFU);
    // Only pixels within the cell are copied and the rest stays white, so the comparison also
    // fails on anything drawn outside the cell.
    for (int y = cell.Top; y < cell.Bottom; ++y) {
        for (int x = cell.Left; x < cell.Right; ++x) {
            expected.Set(x, y, wide.At(x, y));
        }
    }
    EXPECT_TRUE(ImageMatches(Image, expected, "centred-cut-number"));
}

TEST_F(DrawTextTest, ANumberIsCentredAtTheTopOfItsCell) {
    const TRect cell = Bounds(90, 96, 60, 37);
    DrawText(Canvas, cell, "48", NumberFont, Centred);
    TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
    ASSERT_FALSE(inked.IsEmpty());
    EXPECT_TRUE(cell.Contains(inked));
    // The gaps may differ by 2 pixels, because the ink of a glyph does not fill its advance width
    // evenly and halving an odd remainder rounds.
    EXPECT_LE(std::abs((inked.Left - cell.Left) - (cell.Right - inked.Right)), 2);
    // Only the horizontal alignment is centred; the line hangs from the top, which leaves less
    // room above the digits than below.
    EXPECT_LT(inked.Top - cell.Top, (cell.Bottom - inked.Bottom));
}

TEST_F(DrawTextTest, AlignmentPlacesTheLine) {
    TFont font = MakeFont("Liberation Sans", 20);
    const TRect box = Bounds(100, 100, 200, 30);
    TTextFormat format;
    for (TAlignment alignment : {taLeftJustify, taRightJustify}) {
        // Starts from white again, or the ink of the previous alignment would widen the bounds
        // measured below.
        Image = TPixelBuffer(534, 409, 0xFFFFFFFFU);
        format.Alignment = alignment;
        DrawText(Canvas, box, "HH", font, format);
        TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
        int leftGap = inked.Left - box.Left;
        int rightGap = box.Right - inked.Right;
        // The near gap is the small space a glyph keeps beside its ink, under 4 pixels; the far
        // gap is what two letters leave of a box 200 wide.
        EXPECT_LT(alignment == taLeftJustify ? leftGap : rightGap, 4) << alignment;
        EXPECT_GT(alignment == taLeftJustify ? rightGap : leftGap, 100) << alignment;
    }
}

TEST_F(DrawTextTest, WrappedHeadingStaysInItsMeasuredBox) {
    TFont font = MakeFont("Arial Unicode MS", 24);
    TSize size = MeasureText(font, Heading, Wrapped(), 352);
    const TRect box = Bounds(10, 10, 352, size.Height);
    DrawText(Canvas, box, Heading, font, Wrapped());
    TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
    EXPECT_TRUE(box.Contains(inked));
    // Ink lower than one line height from the top can only come from the second line.
    EXPECT_GT(inked.Bottom, box.Top + FaceOf(font).LineHeight()) << "the second line shows";
}

// A layout other than from the top moves the lines all together, by the room the whole block
// of them leaves in the box: they look as if hung from the top of a box that just holds them.
TEST_F(DrawTextTest, LayoutPlacesTheWholeBlockOfLines) {
    TFont font = MakeFont("Liberation Sans", 20);
    const int block = 3 * FaceOf(font).LineHeight();
    // Two words on a line do not fit, so the first paragraph wraps: three lines in all.
    const std::string text = "HH HH\nHH";
    const int width = FaceOf(font).TextWidth("HH HH") - 1;
    // The spare height of 41 is odd on purpose: centring drops the block by 41 / 2 = 20, rounded
    // down, and bottom layout by all 41.
    const TRect box = Bounds(100, 50, width, block + 41);
    const struct {
        TTextLayout Layout;
        int Drop;
    } cases[] = {{tlTop, 0}, {tlCenter, 20}, {tlBottom, 41}};
    for (const auto& c : cases) {
        TTextFormat format = Wrapped();
        TPixelBuffer expected(534, 409, 0xFFFFFFFFU);
        TCanvas expectedCanvas(expected);
        // The reference box is exactly as high as the three lines, so it leaves no room for a
        // layout to shift them; the drop is put into its top instead.
        DrawText(expectedCanvas, Bounds(box.Left, box.Top + c.Drop, width, block), text, font,
                 format);
        // Guards against comparing two images that both lack text: ink higher than two of the
        // three lines shows that the third was drawn.
        ASSERT_GT(BoundsOfPixelsUnlike(expected, clWhite).Height(), 2 * block / 3);

        Image = TPixelBuffer(534, 409, 0xFFFFFFFFU);
        format.Layout = c.Layout;
        DrawText(Canvas, box, text, font, format);
        EXPECT_TRUE(ImageMatches(Image, expected, "layout-" + std::to_string(c.Layout)));
    }
}

TEST_F(DrawTextTest, CanvasClipCutsFurtherThanTheBox) {
    const TRect cell = Bounds(20, 96, 60, 37);
    // The origin is set before the clip, so the clip is taken in shifted coordinates: 0 to 40
    // becomes x 5 to 45 on the image, and the cell's 20 to 80 becomes 25 to 85. Ink may show only
    // where they overlap, from 25 to 45.
    Canvas.SetOrigin({5, 0});
    Canvas.IntersectClipRect(Bounds(0, 0, 40, 409));
    DrawText(Canvas, cell, "888", NumberFont, Centred);
    TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
    EXPECT_FALSE(inked.IsEmpty());
    EXPECT_LE(inked.Right, 45);
    EXPECT_GE(inked.Left, 25);
    EXPECT_EQ(Canvas.ClipRect(), Bounds(5, 0, 40, 409)) << "DrawText puts the clip back";
}

TEST_F(DrawTextTest, TextBelowTheBoxIsNotDrawn) {
    // Three lines at height 32 need far more than the 37 rows of the cell, so the later ones run
    // past its bottom.
    DrawText(Canvas, Bounds(20, 96, 60, 37), "1\n2\n3", NumberFont, Centred);
    EXPECT_TRUE(Bounds(20, 96, 60, 37).Contains(BoundsOfPixelsUnlike(Image, clWhite)));
}

// Both calls draw on the same image, so a single pixel from either one fails the test.
TEST_F(DrawTextTest, EmptyTextAndEmptyBoxDrawNothing) {
    DrawText(Canvas, Bounds(20, 96, 60, 37), "", NumberFont, Centred);
    DrawText(Canvas, Bounds(20, 96, 0, 37), "123", NumberFont, Centred);
    EXPECT_TRUE(BoundsOfPixelsUnlike(Image, clWhite).IsEmpty());
}

TEST_F(DrawTextTest, BrokenUtf8DrawsReplacementsInsideTheBox) {
    const TRect box = Bounds(10, 10, 300, 40);
    // 0xFF and the second 0x80 are bad bytes, 0xD0 0x80 is a valid pair for U+0400, and 0xE2 0x82
    // is a three-byte sequence cut off by the end of the text.
    const std::string broken = "a\xFF\xD0\x80\x80 \xE2\x82";
    DrawText(Canvas, box, broken, MakeFont("Liberation Sans", 20), Wrapped());
    TRect inked = BoundsOfPixelsUnlike(Image, clWhite);
    EXPECT_FALSE(inked.IsEmpty());
    EXPECT_TRUE(box.Contains(inked));
}

TEST_F(DrawTextTest, TextTakesTheFontColour) {
    TFont font = MakeFont("MS Sans Serif", 32);
    font.SetColor(RGB(200, 0, 0));
    DrawText(Canvas, Bounds(20, 96, 60, 37), "1", font, Centred);
    bool solid = false;
    // Blending (200, 0, 0) with white raises green and blue equally and keeps red the largest, so
    // a tinted edge or swapped channels would fail here. At least one pixel must also be covered
    // fully and show the colour unblended.
    for (std::uint32_t pixel : Image.Data()) {
        TColor c = TColor::FromPacked(pixel);
        EXPECT_TRUE(c.G == c.B && c.R >= c.G) << "only blends of the colour with white";
        solid = solid || c == RGB(200, 0, 0);
    }
    EXPECT_TRUE(solid);
}

} // namespace
