// The title bar a window draws itself: which part of it a point is on, and how it looks in
// each state and at factors 1 and 2.

#include "toolkit/backend/wayland/TitleBarLook.h"

#include "tests/support/ImageFiles.h"
#include "tests/support/PixelAssertions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* DrillCaption = "Признак делимости на 2";
constexpr int ClientWidth = 534;

struct TPartCase {
    int Width;
    int Factor;
    TPoint Point;
    TTitleBarPart Part;
};

class TitleBarPartTest : public ::testing::TestWithParam<TPartCase> {};

TEST_P(TitleBarPartTest, PointIsOnItsPart) {
    const TPartCase& c = GetParam();
    EXPECT_EQ(TTitleBarLayout(c.Width, c.Factor).PartAt(c.Point), c.Part)
        << "at (" << c.Point.X << ", " << c.Point.Y << ") of a bar " << c.Width
        << " wide at factor " << c.Factor;
}

using enum TTitleBarPart;
INSTANTIATE_TEST_SUITE_P(
    Edges, TitleBarPartTest,
    ::testing::Values(
        // Factor 1: 22 high, the close button the last 30 pixels.
        TPartCase{ClientWidth, 1, {0, 0}, Caption}, TPartCase{ClientWidth, 1, {503, 21}, Caption},
        TPartCase{ClientWidth, 1, {504, 0}, CloseButton},
        TPartCase{ClientWidth, 1, {533, 21}, CloseButton},
        TPartCase{ClientWidth, 1, {533, 22}, None}, TPartCase{ClientWidth, 1, {0, 22}, None},
        TPartCase{ClientWidth, 1, {-1, 5}, None}, TPartCase{ClientWidth, 1, {534, 5}, None},
        TPartCase{ClientWidth, 1, {10, -1}, None},
        // Factor 2: everything twice as large.
        TPartCase{2 * ClientWidth, 2, {1007, 43}, Caption},
        TPartCase{2 * ClientWidth, 2, {1008, 0}, CloseButton},
        TPartCase{2 * ClientWidth, 2, {1067, 43}, CloseButton},
        TPartCase{2 * ClientWidth, 2, {1067, 44}, None},
        // Narrower than the close button: all of it is the close button.
        TPartCase{20, 1, {0, 0}, CloseButton}, TPartCase{20, 1, {19, 21}, CloseButton}));

TPixelBuffer Drawn(const TTitleBarLayout& layout, const TTitleBarState& state,
                   const std::string& caption = DrillCaption) {
    TPixelBuffer bar(layout.Width(), layout.Height());
    DrawTitleBar(bar, layout, caption, state);
    return bar;
}

TPixelBuffer Crop(const TPixelBuffer& image, const TRect& rect) {
    TPixelBuffer part(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            part.Set(x, y, image.At(rect.Left + x, rect.Top + y));
        }
    }
    return part;
}

// Where the caption's pixels are: those unlike the face left of the close button.
TRect CaptionBounds(const TPixelBuffer& bar, const TTitleBarLayout& layout, TColor face) {
    return BoundsOfPixelsUnlike(Crop(bar, {0, 0, layout.CloseButton().Left, layout.Height()}),
                                face);
}

// The pixels of the close button's cross at factor 1: its two diagonals, 10 pixels each, in the
// middle of the 30 by 22 button.
std::vector<TPoint> CrossPixels(const TRect& button) {
    std::vector<TPoint> points;
    const int left = button.Left + 10;
    const int top = button.Top + 6;
    for (int i = 0; i < 10; ++i) {
        points.push_back({left + i, top + i});
        points.push_back({left + 9 - i, top + i});
    }
    return points;
}

struct TLookCase {
    const char* Name;
    TTitleBarState State;
    TColor Face;
    TColor CloseFace;
    TColor Ink;
    TColor CrossInk;
};

class TitleBarLookTest : public ::testing::TestWithParam<TLookCase> {};

TEST_P(TitleBarLookTest, FaceCaptionAndCrossAreInTheStatesColours) {
    const TLookCase& c = GetParam();
    const TTitleBarLayout layout(ClientWidth, 1);
    const TPixelBuffer bar = Drawn(layout, c.State);
    const TRect close = layout.CloseButton();
    const std::string name = std::string("bar-") + c.Name;

    EXPECT_TRUE(RegionIsColor(bar, close, c.CloseFace, CrossPixels(close), name));
    for (const TPoint& p : CrossPixels(close)) {
        ASSERT_EQ(bar.ColorAt(p.X, p.Y), c.CrossInk)
            << "cross pixel (" << p.X << ", " << p.Y << ")";
    }
    // The caption stands on the left, inset, vertically inside the bar, in the ink's colour at
    // its darkest (or lightest) pixels: the text is smoothed against the face.
    const TRect caption = CaptionBounds(bar, layout, c.Face);
    ASSERT_FALSE(caption.IsEmpty()) << "no caption drawn";
    EXPECT_GE(caption.Left, 7) << "the caption's first stroke, after the inset";
    EXPECT_LE(caption.Left, 9);
    EXPECT_GT(caption.Top, 2);
    EXPECT_LT(caption.Bottom, 20);
    EXPECT_GT(caption.Width(), 100) << "the whole caption, not a part of it";
    bool inkSeen = false;
    for (int y = caption.Top; y < caption.Bottom; ++y) {
        for (int x = caption.Left; x < caption.Right; ++x) {
            inkSeen = inkSeen || bar.ColorAt(x, y) == c.Ink;
        }
    }
    EXPECT_TRUE(inkSeen) << "no pixel of the caption is fully in its colour";
    // Between the caption and the close button, only the face.
    EXPECT_TRUE(RegionIsColor(bar, {caption.Right, 0, close.Left, 22}, c.Face, {}, name));
}

INSTANTIATE_TEST_SUITE_P(
    States, TitleBarLookTest,
    ::testing::Values(
        TLookCase{"active", {.Active = true}, clHighlight, clHighlight, clWhite, clWhite},
        TLookCase{"inactive", {.Active = false}, clBtnFace, clBtnFace, clGrayText, clGrayText},
        TLookCase{"close_hot",
                  {.Active = true, .CloseHot = true},
                  clHighlight,
                  RGB(232, 17, 35),
                  clWhite,
                  clWhite},
        TLookCase{"close_pressed",
                  {.Active = false, .CloseHot = true, .ClosePressed = true},
                  clBtnFace,
                  RGB(241, 112, 122),
                  clGrayText,
                  clWhite}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TitleBarScaleTest, AtFactorTwoTheCloseButtonIsTheOneOfFactorOneDoubled) {
    const TTitleBarState state{.Active = true, .CloseHot = true};
    const TTitleBarLayout one(ClientWidth, 1);
    const TTitleBarLayout two(2 * ClientWidth, 2);
    const TPixelBuffer small = Drawn(one, state);
    const TPixelBuffer large = Drawn(two, state);
    ASSERT_EQ(two.CloseButton(), (TRect{1008, 0, 1068, 44}));
    EXPECT_TRUE(ImageMatches(Crop(large, two.CloseButton()),
                             Enlarge(Crop(small, one.CloseButton()), 2), "close-button-at-2"));
}

TEST(TitleBarScaleTest, AtFactorTwoTheCaptionIsDrawnAtTwiceTheSizeNotStretched) {
    const TTitleBarState state{.Active = true};
    const TTitleBarLayout one(ClientWidth, 1);
    const TTitleBarLayout two(2 * ClientWidth, 2);
    const TPixelBuffer large = Drawn(two, state);
    const TRect captionAt1 = CaptionBounds(Drawn(one, state), one, clHighlight);
    const TRect captionAt2 = CaptionBounds(large, two, clHighlight);
    ASSERT_FALSE(captionAt2.IsEmpty());
    // Outlines drawn at 24 pixels rather than 12 pixels doubled: as wide within what hinting
    // moves (a tenth), and not made of 2 by 2 blocks.
    EXPECT_NEAR(captionAt2.Width(), 2 * captionAt1.Width(), captionAt1.Width() / 5);
    EXPECT_NEAR(captionAt2.Height(), 2 * captionAt1.Height(), 3);
    bool single = false;
    for (int y = captionAt2.Top; y + 1 < captionAt2.Bottom && !single; y += 2) {
        for (int x = captionAt2.Left; x + 1 < captionAt2.Right && !single; x += 2) {
            const std::uint32_t p = large.At(x, y);
            single =
                large.At(x + 1, y) != p || large.At(x, y + 1) != p || large.At(x + 1, y + 1) != p;
        }
    }
    EXPECT_TRUE(single) << "the caption at 2 is the one at 1 with its pixels doubled";
}

TEST(TitleBarCaptionTest, ALongCaptionIsCutBeforeTheCloseButton) {
    const TTitleBarLayout layout(200, 1);
    const TPixelBuffer bar =
        Drawn(layout, {.Active = true},
              std::string(DrillCaption) + " " + DrillCaption + " " + DrillCaption);
    const TRect close = layout.CloseButton();
    EXPECT_TRUE(RegionIsColor(bar, close, clHighlight, CrossPixels(close), "long-caption"));
    EXPECT_GT(CaptionBounds(bar, layout, clHighlight).Right, close.Left - 10)
        << "the caption runs up to the close button";
}

} // namespace
