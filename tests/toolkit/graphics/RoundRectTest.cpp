// The rounded rectangle of the number cells: an exact outline, a fill that stays inside it, and
// corners outside it that are never touched.

#include "tests/support/PixelAssertions.h"
#include "toolkit/graphics/Canvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Draws rounded rectangles in many sizes and checks them by properties instead of stored pictures:
// the outline's extent and connectedness, mirror symmetry, a fill that matches the enclosed area,
// and an ellipse formula worked out separately in integers. The helpers at the top turn an image
// into point lists, flood-fill maps and mirrored copies for those checks. A second fixture repeats
// the window's own cell at its real position, where single pixels, a thick pen and the clip are
// checked with exact numbers.
constexpr TColor Background = RGB(30, 60, 200);
constexpr TColor Fill = RGB(255, 220, 220);

// The pixels of an image that have the colour given.
std::vector<TPoint> PixelsOf(const TPixelBuffer& image, TColor color) {
    // Points come out row by row, so the first one is the leftmost pixel of the topmost row that
    // has the colour.
    std::vector<TPoint> points;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.ColorAt(x, y) == color) {
                points.push_back({x, y});
            }
        }
    }
    return points;
}

// Marks what can be reached from start through pixels of the start's colour, stepping to the
// four (or eight) neighbours.
std::vector<bool> Reachable(const TPixelBuffer& image, TPoint start, bool diagonal) {
    // One flag per pixel, stored row by row at y * width + x; callers index the result the same
    // way, with the width of the same image. The start must lie inside the image, since it is read
    // and marked without a check.
    std::vector<bool> seen(static_cast<size_t>(image.Width() * image.Height()), false);
    TColor color = image.ColorAt(start.X, start.Y);
    std::vector<TPoint> pending{start};
    seen[static_cast<size_t>(start.Y * image.Width() + start.X)] = true;
    while (!pending.empty()) {
        TPoint p = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                TPoint q{p.X + dx, p.Y + dy};
                bool step = (dx != 0 || dy != 0) && (diagonal || dx == 0 || dy == 0);
                // The bounds test has to come before the colour is read, because neighbours of an
                // edge pixel can lie outside the buffer.
                if (!step || !image.BoundsRect().Contains(q) || image.ColorAt(q.X, q.Y) != color) {
                    continue;
                }
                size_t index = static_cast<size_t>(q.Y * image.Width() + q.X);
                if (!seen[index]) {
                    // Marked when pushed, not when popped, so a pixel with several reached
                    // neighbours enters the list once and the loop ends.
                    seen[index] = true;
                    pending.push_back(q);
                }
            }
        }
    }
    return seen;
}

// Counts the gray pixels among the eight around p, leaving out p itself and places beyond the
// buffer. On a thin closed curve the answer is 2; a loose end gives 1 and a branch or a doubled
// pixel gives more.
int OutlineNeighbours(const TPixelBuffer& image, TPoint p) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            TPoint q{p.X + dx, p.Y + dy};
            if ((dx != 0 || dy != 0) && image.BoundsRect().Contains(q) &&
                image.ColorAt(q.X, q.Y) == clGray) {
                ++count;
            }
        }
    }
    return count;
}

TPixelBuffer Mirrored(const TPixelBuffer& image, bool horizontally) {
    TPixelBuffer mirror(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Column 0 takes from column width - 1, so in an image 64 wide x = 2 reads x = 61.
            int sx = horizontally ? image.Width() - 1 - x : x;
            int sy = horizontally ? y : image.Height() - 1 - y;
            mirror.Set(x, y, image.At(sx, sy));
        }
    }
    return mirror;
}

struct TRoundCase {
    int Width;
    int Height;
    int CornerWidth;
    int CornerHeight;
};

std::string CaseName(const TRoundCase& c) {
    return std::to_string(c.Width) + "x" + std::to_string(c.Height) + "-corner-" +
           std::to_string(c.CornerWidth) + "x" + std::to_string(c.CornerHeight);
}

void PrintTo(const TRoundCase& c, std::ostream* out) {
    *out << CaseName(c);
}

// One figure with a gray 1-pixel pen in a buffer with a 2-pixel margin of background.
class RoundRectFigureTest : public ::testing::TestWithParam<TRoundCase> {
protected:
    // The margin lets paint that strays over the box edge show up, and keeps buffer pixel (0, 0)
    // outside the figure as a starting point for the flood fill.
    static constexpr int Margin = 2;

    TRect Box() const { return Bounds(Margin, Margin, GetParam().Width, GetParam().Height); }

    TPixelBuffer Draw(TBrushStyle brush) const {
        TPixelBuffer image(GetParam().Width + 2 * Margin, GetParam().Height + 2 * Margin,
                           0xFF000000U | Background.Packed());
        TCanvas canvas(image);
        canvas.Pen.SetColor(clGray);
        canvas.Brush.SetColor(Fill);
        canvas.Brush.SetStyle(brush);
        canvas.RoundRect(Box(), GetParam().CornerWidth, GetParam().CornerHeight);
        return image;
    }
};

TEST_P(RoundRectFigureTest, OutlineRunsAlongTheBoxEdges) {
    TPixelBuffer image = Draw(bsClear);
    EXPECT_EQ(BoundsOfPixelsUnlike(image, Background), Box());
    // Gray and background pixels adding up to the whole buffer means that no third colour was
    // painted.
    EXPECT_EQ(PixelsOf(image, clGray).size() + PixelsOf(image, Background).size(),
              static_cast<size_t>(image.Width() * image.Height()))
        << "a clear brush paints nothing but the outline";
}

TEST_P(RoundRectFigureTest, OutlineIsOneConnectedCurve) {
    TPixelBuffer image = Draw(bsClear);
    std::vector<TPoint> outline = PixelsOf(image, clGray);
    ASSERT_FALSE(outline.empty());
    // Diagonal steps count as connected here, because the outline goes round its bends corner to
    // corner.
    std::vector<bool> reached = Reachable(image, outline.front(), true);
    for (TPoint p : outline) {
        EXPECT_TRUE(reached[static_cast<size_t>(p.Y * image.Width() + p.X)])
            << "outline pixel (" << p.X << ", " << p.Y << ") is cut off from the rest";
    }
}

TEST_P(RoundRectFigureTest, FourCornersAreMirrorImages) {
    TPixelBuffer image = Draw(bsSolid);
    // The margin is the same on all sides, so mirroring the whole buffer maps the box onto itself.
    EXPECT_TRUE(ImageMatches(image, Mirrored(image, true), CaseName(GetParam()) + "-mirror-x"));
    EXPECT_TRUE(ImageMatches(image, Mirrored(image, false), CaseName(GetParam()) + "-mirror-y"));
}

// The solid figure is the clear one with every pixel enclosed by the outline filled: what lies
// outside the outline (reached from the buffer's corner without crossing it) keeps its colour.
TEST_P(RoundRectFigureTest, SolidBrushFillsExactlyTheInsideOfTheOutline) {
    TPixelBuffer clear = Draw(bsClear);
    // The fill must step only to the four direct neighbours: the outline is joined diagonally at
    // its bends, and diagonal steps would slip between two such pixels and mark the inside as
    // outside.
    std::vector<bool> outside = Reachable(clear, {0, 0}, false);
    TPixelBuffer expected = clear;
    for (TPoint p : PixelsOf(clear, Background)) {
        if (!outside[static_cast<size_t>(p.Y * clear.Width() + p.X)]) {
            expected.Set(p.X, p.Y, 0xFF000000U | Fill.Packed());
        }
    }
    EXPECT_TRUE(ImageMatches(Draw(bsSolid), expected, CaseName(GetParam()) + "-solid"));
}

// Each corner, on its own, cuts away the pixels of its quarter of the box whose centres lie
// outside its ellipse (one as big as the box at most); nothing else is cut.
bool CutByACorner(const TRoundCase& c, int x, int y) {
    // The 64-bit type is needed for the products below: with 300 by 300 corners ew * ew * eh * eh
    // is 8,100,000,000, beyond a 32-bit int.
    long long ew = std::min(c.CornerWidth, c.Width);
    long long eh = std::min(c.CornerHeight, c.Height);
    if (ew <= 0 || eh <= 0) {
        return false;
    }
    // Twice the distance of the pixel centre from the nearer side, along each axis.
    long long fromSide = 2LL * std::min(x, c.Width - 1 - x) + 1;
    long long fromEnd = 2LL * std::min(y, c.Height - 1 - y) + 1;
    // From the ellipse's centre line onward the side is straight and nothing is cut. A corner 1
    // wide never cuts, as fromSide is at least 1.
    if (fromSide >= ew || fromEnd >= eh) {
        return false;
    }
    long long dx = fromSide - ew;
    long long dy = fromEnd - eh;
    // The ellipse equation in doubled units, multiplied out to avoid division; a centre exactly on
    // the curve is kept. With 9 by 9 corners, pixel (1, 0) gives dx = -6 and dy = -8, and 36 + 64
    // = 100 exceeds 81, so it is cut. Pixel (2, 0) gives 16 + 64 = 80 and stays.
    return dx * dx * eh * eh + dy * dy * ew * ew > ew * ew * eh * eh;
}

TEST_P(RoundRectFigureTest, CoversThePixelsWhoseCentresLieInsideTheCorners) {
    TPixelBuffer image = Draw(bsSolid);
    const TRoundCase& c = GetParam();
    for (int y = 0; y < c.Height; ++y) {
        for (int x = 0; x < c.Width; ++x) {
            bool painted = image.ColorAt(Margin + x, Margin + y) != Background;
            // An assertion that ends the test at the first wrong pixel, since the largest case has
            // 132,000 of them to report.
            ASSERT_EQ(painted, !CutByACorner(c, x, y)) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundRectFigureTest,
                         ::testing::Values(TRoundCase{60, 37, 9, 9}, TRoundCase{20, 10, 2, 2},
                                           TRoundCase{7, 7, 7, 7}, TRoundCase{100, 30, 40, 12},
                                           TRoundCase{5, 40, 1, 10}, TRoundCase{12, 9, 30, 30},
                                           TRoundCase{3, 3, 3, 3}, TRoundCase{1, 1, 1, 1},
                                           TRoundCase{16, 16, 0, 0},
                                           // Corners bending more rows than the painter keeps.
                                           TRoundCase{400, 330, 300, 300}),
                         [](const auto& info) {
                             std::string name = CaseName(info.param);
                             // GoogleTest does not accept dashes in test names, so
                             // 60x37-corner-9x9 becomes 60x37_corner_9x9.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Cell 1 of the window: a 60 by 37 box at (20, 96) with a gray pen and 9 by 9 corners.
class CellTest : public ::testing::Test {
protected:
    static constexpr TRect Cell = Bounds(20, 96, 60, 37);
    TPixelBuffer Image{534, 409, 0xFFFFFFFFU};
    TCanvas Canvas{Image};

    void DrawCell(TBrushStyle brush) {
        Canvas.Pen.SetColor(clGray);
        Canvas.Brush.SetColor(Fill);
        Canvas.Brush.SetStyle(brush);
        // The smaller side is 37, so the corner is 9 by 9. The pen keeps the width the test left
        // it with, and the figure's rectangle follows from that.
        int corner = RoundRectCorner(Cell);
        Canvas.RoundRect(ShapeFigureRect(Cell, Canvas.Pen.Width()), corner, corner);
    }
};

TEST_F(CellTest, BoundingBoxOfTheOutlineIsTheBoxAndItsCornerPixelsStayWhite) {
    DrawCell(bsClear);
    EXPECT_EQ(BoundsOfPixelsUnlike(Image, clWhite), Cell);
    for (TPoint corner : {TPoint{20, 96}, TPoint{79, 96}, TPoint{20, 132}, TPoint{79, 132}}) {
        EXPECT_EQ(Image.ColorAt(corner.X, corner.Y), clWhite) << corner.X << ", " << corner.Y;
    }
}

TEST_F(CellTest, OutlineIsAThinClosedCurve) {
    DrawCell(bsClear);
    for (TPoint p : PixelsOf(Image, clGray)) {
        // Two neighbours everywhere rules out ends and thick spots but would also allow several
        // separate loops; the connectedness test covers that for the same 60 by 37 size.
        EXPECT_EQ(OutlineNeighbours(Image, p), 2) << "at (" << p.X << ", " << p.Y << ")";
    }
}

TEST_F(CellTest, CornersBendOverTheFirstRowsAndColumns) {
    DrawCell(bsSolid);
    TPixelBuffer corner(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            corner.Set(x, y, Image.At(Cell.Left + x, Cell.Top + y));
        }
    }
    // The top row starts at its third pixel and the second row at its second, as the ellipse rule
    // of CutByACorner gives for 9 by 9 corners.
    TPixelBuffer expected = PixelArt({"..####", //
                                      ".#ffff", //
                                      "#fffff", //
                                      "#fffff", //
                                      "#fffff", //
                                      "#fffff"},
                                     {{'.', clWhite}, {'#', clGray}, {'f', Fill}});
    EXPECT_TRUE(ImageMatches(corner, expected, "cell-top-left-corner"));
}

TEST_F(CellTest, SolidFillNeverReachesTheCutCorners) {
    // Black under the cell makes any paint on a cut corner visible, even white.
    Canvas.FillRect(Cell, clBlack);
    DrawCell(bsSolid);
    for (TPoint corner : {TPoint{20, 96}, TPoint{79, 96}, TPoint{20, 132}, TPoint{79, 132}}) {
        EXPECT_EQ(Image.ColorAt(corner.X, corner.Y), clBlack) << corner.X << ", " << corner.Y;
    }
    EXPECT_EQ(Image.ColorAt(50, 114), Fill);
}

TEST_F(CellTest, ThickPenDrawsInwardAndKeepsTheFillInside) {
    Canvas.Pen.SetWidth(3);
    Canvas.Pen.SetColor(clGray);
    Canvas.Brush.SetColor(Fill);
    Canvas.RoundRect(Cell, 9, 9);
    EXPECT_EQ(BoundsOfPixelsUnlike(Image, clWhite), Cell);
    // Along the straight edges the outline is three pixels deep, then the fill starts.
    for (int depth = 0; depth < 3; ++depth) {
        // Column 50 and row 114 lie well past the 9-pixel corners, so these samples cross straight
        // edges. Right is exclusive, which is why the last sample starts from Right - 1.
        EXPECT_EQ(Image.ColorAt(50, Cell.Top + depth), clGray) << depth;
        EXPECT_EQ(Image.ColorAt(Cell.Left + depth, 114), clGray) << depth;
        EXPECT_EQ(Image.ColorAt(Cell.Right - 1 - depth, 114), clGray) << depth;
    }
    EXPECT_EQ(Image.ColorAt(50, Cell.Top + 3), Fill);
    EXPECT_EQ(Image.ColorAt(Cell.Left + 3, 114), Fill);
    EXPECT_EQ(Image.ColorAt(Cell.Left, Cell.Top), clWhite);
}

TEST_F(CellTest, PaintsNothingOutsideTheClip) {
    Canvas.IntersectClipRect(Bounds(0, 0, 50, 409));
    DrawCell(bsSolid);
    // Columns 20 to 49 remain, 30 in all. The height stays 37 because the straight top and bottom
    // edges already begin left of the cut.
    EXPECT_EQ(BoundsOfPixelsUnlike(Image, clWhite), Bounds(20, 96, 30, 37));
}

} // namespace
