/*
 * Checks what a shape draws and when it asks to be repainted. The drawing tests paint the host
 * from scratch and take the pixels unlike the backdrop as the shape's ink. The repaint tests flush
 * what is pending, make one change and compare the invalid region with the shape's box or with
 * nothing. A table of brush cases covers the link between colour and style: setting a colour makes
 * a clear brush solid, and clearing a brush turns its colour white.
 */
#include "toolkit/widgets/Shape.h"

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/widgets/WidgetHost.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Unlike every pen and fill colour used here, so a pixel that differs from it was drawn by a
// shape.
constexpr TColor Backdrop = RGB(30, 60, 200);
constexpr TColor CorrectFill = RGB(220, 255, 220);

class ShapeTest : public ::testing::Test {
protected:
    TWidgetHost Host{100, 70, Backdrop};

    TShape* AddShape(const TRect& box) { return Host.Add<TShape>(box); }

    // An open number cell: a grey rounded outline with a clear brush.
    TShape* AddCell(const TRect& box) {
        TShape* cell = AddShape(box);
        cell->SetShape(stRoundRect);
        cell->Pen.SetColor(clGray);
        cell->Brush.SetStyle(bsClear);
        Host.PaintPending();
        return cell;
    }
};

const TRect CellBox = Bounds(20, 16, 60, 37);

// Right and Bottom are exclusive, so the last column and row are one less: for the cell box,
// column 79 and row 52.
std::vector<TPoint> Corners(const TRect& r) {
    return {
        {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}};
}

TEST_F(ShapeTest, DefaultsAreASixtyFiveSquareWithBlackPenAndWhiteSolidBrush) {
    // Built with no owner and no host, so these are the values before anything is set.
    TShape shape(nullptr);
    EXPECT_EQ(shape.BoundsRect(), Bounds(0, 0, 65, 65));
    EXPECT_EQ(shape.Shape(), stRectangle);
    EXPECT_EQ(shape.Pen.Color(), clBlack);
    EXPECT_EQ(shape.Pen.Width(), 1);
    EXPECT_EQ(shape.Pen.Style(), psSolid);
    EXPECT_EQ(shape.Brush.Color(), clWhite);
    EXPECT_EQ(shape.Brush.Style(), bsSolid);
}

TEST_F(ShapeTest, OpenCellOutlineFillsItsBoxAndShowsTheBackgroundInsideAndInTheCorners) {
    AddCell(CellBox);
    TPixelBuffer image = Host.PaintFromScratch();

    // The outline reaches all four sides of the box, even though the rounding leaves the four
    // corner pixels to the backdrop.
    EXPECT_EQ(BoundsOfPixelsUnlike(image, Backdrop), CellBox);
    for (TPoint corner : Corners(CellBox)) {
        EXPECT_EQ(image.ColorAt(corner.X, corner.Y), Backdrop) << corner.X << "," << corner.Y;
    }
    EXPECT_EQ(image.ColorAt(50, 16), clGray) << "top edge";
    EXPECT_EQ(image.ColorAt(20, 34), clGray) << "left edge";
    // Three pixels in from each side keeps the region clear of the outline and its curved corners.
    EXPECT_TRUE(RegionIsColor(image, CellBox.Inflate(-3, -3), Backdrop, {}, "open-cell-inside"));
}

TEST_F(ShapeTest, MarkedCellFillsInsideTheOutlineButNotTheCorners) {
    TShape* cell = AddCell(CellBox);
    // No style is set: giving the clear brush a colour is enough to make it solid.
    cell->Brush.SetColor(CorrectFill);
    TPixelBuffer image = Host.PaintFromScratch();

    EXPECT_EQ(BoundsOfPixelsUnlike(image, Backdrop), CellBox);
    for (TPoint corner : Corners(CellBox)) {
        EXPECT_EQ(image.ColorAt(corner.X, corner.Y), Backdrop) << corner.X << "," << corner.Y;
    }
    EXPECT_EQ(image.ColorAt(50, 16), clGray);
    EXPECT_TRUE(RegionIsColor(image, CellBox.Inflate(-3, -3), CorrectFill, {}, "marked-cell"));
}

TEST_F(ShapeTest, LegendSwatchIsABlackOutlineAroundAnEighteenByEightFill) {
    TShape* swatch = AddShape(Bounds(40, 30, 20, 10));
    swatch->Brush.SetColor(clMoneyGreen);
    TPixelBuffer image = Host.PaintFromScratch();

    EXPECT_EQ(BoundsOfPixelsUnlike(image, Backdrop), Bounds(40, 30, 20, 10));
    EXPECT_TRUE(RegionIsColor(image, Bounds(41, 31, 18, 8), clMoneyGreen, {}, "swatch-fill"));
    // The edges are checked over their full length, corners included, since a plain rectangle has
    // no rounding.
    for (const TRect& edge : {Bounds(40, 30, 20, 1), Bounds(40, 39, 20, 1), Bounds(40, 30, 1, 10),
                              Bounds(59, 30, 1, 10)}) {
        EXPECT_TRUE(RegionIsColor(image, edge, clBlack, {}, "swatch-outline"));
    }
}

TEST_F(ShapeTest, SquareVariantsUseTheLargestCentredSquare) {
    TShape* shape = AddShape(Bounds(10, 10, 40, 20));
    shape->SetShape(stSquare);
    // The side is the smaller of 40 and 20, and the spare width is split evenly: 10 + (40 - 20) /
    // 2 = 20 for the left edge.
    EXPECT_EQ(BoundsOfPixelsUnlike(Host.PaintFromScratch(), Backdrop), Bounds(20, 10, 20, 20));
    shape->SetShape(stRoundSquare);
    EXPECT_EQ(BoundsOfPixelsUnlike(Host.PaintFromScratch(), Backdrop), Bounds(20, 10, 20, 20));
}

TEST_F(ShapeTest, ThickPenStaysInsideTheBox) {
    TShape* shape = AddShape(Bounds(10, 10, 30, 20));
    shape->Pen.SetWidth(4);
    TPixelBuffer image = Host.PaintFromScratch();
    TRect inked = BoundsOfPixelsUnlike(image, Backdrop);
    EXPECT_TRUE(Bounds(10, 10, 30, 20).Contains(inked));
    // Row 20 is halfway down the box, away from the top and bottom strokes. The fourth pixel is
    // still pen and the fifth is the default white fill, so the stroke is neither cut by the box
    // nor thinned.
    EXPECT_EQ(image.ColorAt(inked.Left + 3, 20), clBlack) << "four pixels of pen";
    EXPECT_EQ(image.ColorAt(inked.Left + 4, 20), clWhite);
}

// Before prepares the brush and its repaint is flushed; only Change is measured. Style and Color
// are the brush expected afterwards, and Repaints tells whether the shape's box must be invalid.
struct TBrushCase {
    std::string Name;
    std::function<void(TShape&)> Before;
    std::function<void(TShape&)> Change;
    TBrushStyle Style;
    TColor Color;
    bool Repaints;
};

class ShapeBrushTest : public ShapeTest, public ::testing::WithParamInterface<TBrushCase> {};

TEST_P(ShapeBrushTest, BrushRuleAndRepaintOfExactlyTheShape) {
    const TBrushCase& c = GetParam();
    TShape* cell = AddShape(CellBox);
    c.Before(*cell);
    Host.PaintPending();

    c.Change(*cell);

    EXPECT_EQ(cell->Brush.Style(), c.Style);
    EXPECT_EQ(cell->Brush.Color(), c.Color);
    std::vector<TRect> expected;
    if (c.Repaints) {
        expected.push_back(CellBox);
    }
    // The whole list is compared, so a repaint that is not needed fails the test as surely as a
    // missing one.
    EXPECT_EQ(Host.InvalidRegion(), expected);
}

// Leaves the default brush, solid and white.
void Nothing(TShape&) {}
void MakeClear(TShape& s) {
    s.Brush.SetStyle(bsClear);
}
void MakeCorrect(TShape& s) {
    s.Brush.SetColor(CorrectFill);
}

// In WhiteOnClearMakesSolid the clear brush is already white, so the colour set equals the one
// held, yet the brush must turn solid and repaint. ClearingMakesWhite changes style and colour in
// one call but still gives a single rectangle. The last three cases set what is already there and
// must leave nothing to repaint.
INSTANTIATE_TEST_SUITE_P(
    Rules, ShapeBrushTest,
    ::testing::Values(
        TBrushCase{"ColourOnClearMakesSolid", MakeClear, MakeCorrect, bsSolid, CorrectFill, true},
        TBrushCase{"WhiteOnClearMakesSolid", MakeClear,
                   [](TShape& s) { s.Brush.SetColor(clWhite); }, bsSolid, clWhite, true},
        TBrushCase{"ClearingMakesWhite", MakeCorrect, MakeClear, bsClear, clWhite, true},
        TBrushCase{"ClearingWhiteSolid", Nothing, MakeClear, bsClear, clWhite, true},
        TBrushCase{"ClearAgain", MakeClear, MakeClear, bsClear, clWhite, false},
        TBrushCase{"SameColourAgain", MakeCorrect, MakeCorrect, bsSolid, CorrectFill, false},
        TBrushCase{"SolidAgain", MakeCorrect, [](TShape& s) { s.Brush.SetStyle(bsSolid); }, bsSolid,
                   CorrectFill, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ShapeTest, PenAndFigureChangesRepaintOnlyWhenTheyAlterTheShape) {
    TShape* cell = AddShape(CellBox);
    const std::vector<TRect> once{CellBox};

    cell->Pen.SetColor(clGray);
    EXPECT_EQ(Host.InvalidRegion(), once);
    Host.PaintPending();
    // Each of these three repeats the current value: the grey just set, then the default width and
    // figure.
    cell->Pen.SetColor(clGray);
    cell->Pen.SetWidth(1);
    cell->SetShape(stRectangle);
    EXPECT_TRUE(Host.InvalidRegion().empty());
    cell->SetShape(stRoundRect);
    EXPECT_EQ(Host.InvalidRegion(), once);
}

TEST_F(ShapeTest, RepaintingTheInvalidatedBoxGivesTheSamePixelsAsAFullRepaint) {
    TShape* cell = AddCell(CellBox);
    AddShape(Bounds(0, 0, 10, 10));

    cell->Brush.SetColor(CorrectFill);
    // The colour and the stacking order both change before the one repaint, which must cover the
    // two together.
    cell->SendToBack();
    Host.PaintPending();

    EXPECT_TRUE(ImageMatches(Host.Image(), Host.PaintFromScratch(), "shape-incremental"));
}

} // namespace
