// The rectangle figure, and the rules that place a shape's figure in its box.

#include "tests/support/PixelAssertions.h"
#include "toolkit/graphics/Canvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Checks the two helpers that fit a shape into its box, one giving the outline's rectangle and one
// the corner size, against worked numbers. The other tests draw rectangles into a small buffer and
// compare it with a second buffer built from plain FillRect calls, so Rectangle never supplies its
// own expected picture. The expected picture takes its outline colour from the fixture's canvas,
// so a test has to set the pen before building it.
constexpr TColor Background = RGB(30, 60, 200);
constexpr TColor Fill = RGB(220, 255, 220);

struct TShapeFigureCase {
    int PenWidth;
    TRect Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(const TShapeFigureCase& c, std::ostream* out) {
    *out << "pen " << c.PenWidth;
}

class ShapeFigureRectTest : public ::testing::TestWithParam<TShapeFigureCase> {};

TEST_P(ShapeFigureRectTest, PlacesTheFigureInTheBox) {
    TRect box = Bounds(10, 20, 60, 37);
    EXPECT_EQ(ShapeFigureRect(box, GetParam().PenWidth), GetParam().Expected);
}

// Left and top move in by half the pen, rounded down, right and bottom by half of the pen less
// one: pen 4 turns the edges 10, 20, 70, 57 into 12, 22, 69, 56.
INSTANTIATE_TEST_SUITE_P(PenWidths, ShapeFigureRectTest,
                         ::testing::Values(TShapeFigureCase{0, Bounds(10, 20, 60, 37)},
                                           TShapeFigureCase{1, Bounds(10, 20, 60, 37)},
                                           TShapeFigureCase{2, Bounds(11, 21, 59, 36)},
                                           TShapeFigureCase{3, Bounds(11, 21, 58, 35)},
                                           TShapeFigureCase{4, Bounds(12, 22, 57, 34)}));

// By the insets in the table above, left would land at 4 and right at 0, so the edges cross.
TEST(ShapeFigureRectTest, APenWiderThanTheBoxLeavesAnEmptyFigure) {
    EXPECT_TRUE(ShapeFigureRect(Bounds(0, 0, 3, 3), 8).IsEmpty());
}

TEST(RoundRectCornerTest, IsAQuarterOfTheSmallerSideRoundedDown) {
    EXPECT_EQ(RoundRectCorner(Bounds(0, 0, 60, 37)), 9);
    EXPECT_EQ(RoundRectCorner(Bounds(5, 5, 37, 60)), 9);
    EXPECT_EQ(RoundRectCorner(Bounds(0, 0, 40, 40)), 10);
    EXPECT_EQ(RoundRectCorner(Bounds(0, 0, 20, 10)), 2);
    EXPECT_EQ(RoundRectCorner(Bounds(0, 0, 3, 3)), 0);
    EXPECT_EQ(RoundRectCorner(TRect{}), 0);
}

// A buffer in a colour no figure uses, so that every pixel a figure touches shows.
class RectangleTest : public ::testing::Test {
protected:
    // Declared before the canvas, because members are built in order and the canvas is constructed
    // from this buffer.
    TPixelBuffer Image{40, 30, 0xFF000000U | Background.Packed()};
    TCanvas Canvas{Image};

    // What the buffer should hold after a figure on box: the background, the outline `pen`
    // pixels thick inward in the pen colour, the rest of the box in the fill colour.
    TPixelBuffer Expected(const TRect& box, int pen, bool fill) const {
        TPixelBuffer expected(Image.Width(), Image.Height(), 0xFF000000U | Background.Packed());
        TCanvas canvas(expected);
        canvas.FillRect(box, Canvas.Pen.Color());
        if (fill) {
            canvas.FillRect(box.Inflate(-pen, -pen), Fill);
        } else {
            // The outline was laid down as a full block, so the inside has to be put back to the
            // background.
            canvas.FillRect(box.Inflate(-pen, -pen), Background);
        }
        return expected;
    }
};

TEST_F(RectangleTest, LegendSwatchIsAOnePixelOutlineAroundAnEighteenByEightFill) {
    Canvas.Brush.SetColor(Fill);
    TRect swatch = Bounds(10, 10, 20, 10);
    Canvas.Rectangle(swatch);
    EXPECT_TRUE(RegionIsColor(Image, Bounds(11, 11, 18, 8), Fill, {}, "swatch-fill"));
    EXPECT_TRUE(ImageMatches(Image, Expected(swatch, 1, true), "swatch"));
}

// Only the parameter interface is added here: TestWithParam would bring in a second
// ::testing::Test base.
class RectanglePenWidthTest : public RectangleTest, public ::testing::WithParamInterface<int> {};

TEST_P(RectanglePenWidthTest, OutlineIsThePenWidthThickInward) {
    int pen = GetParam();
    Canvas.Pen.SetWidth(pen);
    Canvas.Pen.SetColor(clGray);
    Canvas.Brush.SetColor(Fill);
    TRect box = Bounds(5, 4, 25, 17);
    Canvas.Rectangle(box);
    // Even pen 8 leaves an inside to check: the 25 by 17 box keeps a fill of 9 by 1.
    EXPECT_TRUE(ImageMatches(Image, Expected(box, std::max(pen, 1), true),
                             "rectangle-pen-" + std::to_string(pen)));
}

// Width 0 is the thinnest pen: it still draws one pixel.
INSTANTIATE_TEST_SUITE_P(Widths, RectanglePenWidthTest, ::testing::Values(0, 1, 2, 3, 8));

TEST_F(RectangleTest, ClearBrushLeavesTheInsideAsItWas) {
    Canvas.Brush.SetStyle(bsClear);
    TRect box = Bounds(3, 2, 12, 9);
    Canvas.Rectangle(box);
    EXPECT_TRUE(ImageMatches(Image, Expected(box, 1, false), "rectangle-clear-brush"));
}

TEST_F(RectangleTest, ClearPenLeavesTheWholeFigureToTheBrush) {
    Canvas.Pen.SetStyle(psClear);
    Canvas.Brush.SetColor(Fill);
    Canvas.Rectangle(Bounds(3, 2, 12, 9));
    EXPECT_TRUE(RegionIsColor(Image, Bounds(3, 2, 12, 9), Fill, {}, "rectangle-clear-pen"));
    EXPECT_EQ(BoundsOfPixelsUnlike(Image, Background), Bounds(3, 2, 12, 9));
}

TEST_F(RectangleTest, IsDrawnThroughTheOriginAndCutToTheClip) {
    Canvas.Brush.SetColor(Fill);
    Canvas.SetOrigin({10, 5});
    Canvas.IntersectClipRect(Bounds(0, 0, 8, 100));
    Canvas.Rectangle(Bounds(2, 3, 20, 10));
    // Only the part of the figure left of local x = 8 (buffer x = 18) may show.
    TPixelBuffer expected = Expected(Bounds(12, 8, 20, 10), 1, true);
    TCanvas clear(expected);
    // Expected draws without origin or clip, so its box is in buffer coordinates and the columns
    // from 18 on are wiped afterwards.
    clear.FillRect(Bounds(18, 0, 40, 30), Background);
    EXPECT_TRUE(ImageMatches(Image, expected, "rectangle-clipped"));
}

TEST_F(RectangleTest, EmptyRectangleDrawsNothing) {
    Canvas.Rectangle(Bounds(5, 5, 0, 10));
    // Here right and bottom lie before left and top, an inverted box rather than one of zero
    // width.
    Canvas.Rectangle(TRect{9, 9, 4, 4});
    EXPECT_TRUE(BoundsOfPixelsUnlike(Image, Background).IsEmpty());
}

} // namespace
