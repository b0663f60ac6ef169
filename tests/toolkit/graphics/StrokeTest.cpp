// Antialiased strokes: full colour on the line, a blend at its edge, nothing beyond, one
// blend where segments meet, and nothing outside the clip.

#include "toolkit/graphics/Stroke.h"

#include "tests/support/PixelAssertions.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

constexpr TColor Ink = RGB(0, 0, 0);

TPixelBuffer White(int width = 20, int height = 20) {
    return TPixelBuffer(width, height, 0xFF000000U | clWhite.Packed());
}

TPixelBuffer Stroked(std::span<const TSegment> segments, double width) {
    TPixelBuffer image = White();
    TCanvas canvas(image);
    StrokeSegments(canvas, segments, width, Ink);
    return image;
}

// A horizontal line along a pixel edge, 2 wide: two whole rows from end to end, the rows beside
// them untouched, and the round ends blended only partly.
TEST(StrokeTest, AnAlignedLineCoversWholeRowsAndNothingBeside) {
    const std::array segment{TSegment{{4, 10}, {14, 10}}};
    TPixelBuffer image = Stroked(segment, 2);
    EXPECT_TRUE(RegionIsColor(image, {4, 9, 14, 11}, Ink, {}, "stroke-aligned-core"));
    EXPECT_EQ(BoundsOfPixelsUnlike(image, clWhite), (TRect{3, 9, 15, 11}));
    // The end cap: the pixel just past the end is partly covered, neither blank nor full.
    const TColor cap = image.ColorAt(3, 9);
    EXPECT_GT(cap.R, 0);
    EXPECT_LT(cap.R, 255);
}

// A pixel whose centre lies exactly on the stroke's edge is half covered.
TEST(StrokeTest, APixelCentredOnTheEdgeIsHalfCovered) {
    const std::array segment{TSegment{{2, 10}, {18, 10}}};
    // Width 1: the edge runs at y = 9.5 and 10.5, through the centres of rows 9 and 10.
    TPixelBuffer image = Stroked(segment, 1);
    EXPECT_EQ(image.ColorAt(10, 9), RGB(127, 127, 127));
    EXPECT_EQ(image.ColorAt(10, 10), RGB(127, 127, 127));
    EXPECT_EQ(image.ColorAt(10, 8), clWhite);
    EXPECT_EQ(image.ColorAt(10, 11), clWhite);
}

// Segments that meet (a tick) or cross (a cross) are one stroke: every pixel is as dark as the
// darker of the two segments drawn alone, not darker from being blended twice.
TEST(StrokeTest, SegmentsThatMeetOrCrossAreBlendedOnce) {
    const std::array<std::array<TSegment, 2>, 2> shapes{{
        {TSegment{{3, 9}, {7, 14}}, TSegment{{7, 14}, {16, 4}}},
        {TSegment{{4, 4}, {15, 15}}, TSegment{{15, 4}, {4, 15}}},
    }};
    for (const auto& shape : shapes) {
        TPixelBuffer both = Stroked(shape, 2.5);
        TPixelBuffer first = Stroked(std::span(shape).first(1), 2.5);
        TPixelBuffer second = Stroked(std::span(shape).last(1), 2.5);
        TPixelBuffer expected = White();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int level = std::min(first.ColorAt(x, y).R, second.ColorAt(x, y).R);
                expected.Set(x, y, 0xFF000000U | RGB(level, level, level).Packed());
            }
        }
        EXPECT_TRUE(ImageMatches(both, expected, "stroke-joint"));
    }
}

TEST(StrokeTest, NothingOutsideTheClipAndNothingForNoWidth) {
    const std::array segment{TSegment{{0, 0}, {20, 20}}};
    TPixelBuffer image = White();
    TCanvas canvas(image);
    canvas.SetOrigin({2, 0});
    canvas.IntersectClipRect({0, 0, 8, 20});
    StrokeSegments(canvas, segment, 3, Ink);
    const TRect drawn = BoundsOfPixelsUnlike(image, clWhite);
    EXPECT_EQ(drawn.Left, 2);
    EXPECT_EQ(drawn.Right, 10);
    // The origin moves the stroke: local (0, 0) is buffer (2, 0).
    EXPECT_EQ(image.ColorAt(2, 0).R, image.ColorAt(3, 1).R);
    for (double width : {0.0, -1.0}) {
        TPixelBuffer blank = Stroked(segment, width);
        EXPECT_TRUE(BoundsOfPixelsUnlike(blank, clWhite).IsEmpty()) << width;
    }
}

} // namespace
