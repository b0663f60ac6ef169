/*
 * Changes one or two labels on a small white host, then reads either the rectangles waiting to be
 * repainted or the painted pixels, and so pins down how a label fits its size, draws its text and
 * asks for repaints. One helper gives a fixed-size centred label with nothing left to repaint. The
 * other takes a label through BeginLoading, its properties and Loaded, as a stored definition
 * would. A test that reads the invalid region needs earlier repaints flushed first, while one that
 * paints from scratch does not. Fitted heights and single-line widths are compared with the font
 * face's own measurements.
 */
#include "toolkit/widgets/Label.h"

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/widgets/WidgetHost.h"
#include "toolkit/text/FontFace.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const char* const Heading = "Выбираем щелчком все числа, которые делятся нацело на 2";

class LabelTest : public ::testing::Test {
protected:
    TWidgetHost Host{200, 120, clWhite};

    // A transparent label with auto-size off, as the number labels are.
    TLabel* AddNumberLabel(const TRect& box) {
        auto* label = new TLabel(&Host);
        // Auto-size goes off before anything else, so the box given stays as it is whatever
        // caption a test sets later.
        label->SetAutoSize(false);
        label->SetTransparent(true);
        label->SetAlignment(taCenter);
        label->Font.SetName("MS Sans Serif");
        label->Font.SetHeight(32);
        label->SetBounds(box.Left, box.Top, box.Width(), box.Height());
        label->SetParent(&Host);
        // Flushes the repaint of placing the label, so the next InvalidRegion shows the test's own
        // change alone.
        Host.PaintPending();
        return label;
    }

    // A label read from a definition: its properties arrive while loading, then Loaded runs.
    TLabel* LoadLabel(const TRect& box, const char* caption, bool wordWrap) {
        auto* label = new TLabel(&Host);
        // From here to Loaded, font, wrapping and caption arrive without resizing the label; the
        // fitting happens once, with all of them known.
        label->BeginLoading();
        label->SetBounds(box.Left, box.Top, box.Width(), box.Height());
        label->Font.SetName("Arial Unicode MS");
        label->Font.SetHeight(24);
        label->SetWordWrap(wordWrap);
        label->SetTransparent(true);
        label->SetCaption(caption);
        label->SetParent(&Host);
        EXPECT_EQ(label->BoundsRect(), box) << "no fitting while loading";
        label->Loaded();
        return label;
    }
};

TEST_F(LabelTest, CaptionChangeRepaintsExactlyTheBoxAndOnlyWhenTheTextDiffers) {
    TLabel* label = AddNumberLabel(Bounds(20, 10, 60, 37));
    label->SetCaption("0");
    // One rectangle, the whole 60 by 37 box, although the single digit covers far less of it.
    EXPECT_EQ(Host.InvalidRegion(), std::vector<TRect>{Bounds(20, 10, 60, 37)});

    Host.PaintPending();
    label->SetCaption("0");
    EXPECT_TRUE(Host.InvalidRegion().empty());
}

TEST_F(LabelTest, RepaintingTheChangedLabelGivesTheSamePixelsAsAFullRepaint) {
    TLabel* left = AddNumberLabel(Bounds(20, 10, 60, 37));
    TLabel* right = AddNumberLabel(Bounds(90, 10, 60, 37));
    left->SetCaption("12");
    right->SetCaption("345678");
    // This puts the old captions into the kept image. The later change from "345678" to "7" must
    // then erase ink the new text does not cover, or the two images differ.
    Host.PaintPending();

    left->SetCaption("900");
    right->SetCaption("7");
    Host.PaintPending();

    EXPECT_TRUE(ImageMatches(Host.Image(), Host.PaintFromScratch(), "label-incremental"));
}

TEST_F(LabelTest, CentredTextWiderThanTheBoxIsCutOnBothSides) {
    TLabel* label = AddNumberLabel(Bounds(70, 10, 60, 37));
    label->SetCaption("8888888888");
    TPixelBuffer image = Host.PaintFromScratch();

    TRect inked = BoundsOfPixelsUnlike(image, clWhite);
    // The box spans columns 70 to 129 and Right is exclusive, hence 130. Ink at both edges shows
    // the overflow is shared between the sides, and the host has room around the box where
    // unclipped text would show.
    EXPECT_EQ(inked.Left, 70);
    EXPECT_EQ(inked.Right, 130);
    EXPECT_TRUE(label->BoundsRect().Contains(inked));
}

TEST_F(LabelTest, TextIsDrawnInTheFontColourAndGreyedWhenDisabled) {
    TLabel* label = AddNumberLabel(Bounds(20, 10, 60, 37));
    label->SetCaption("8");
    label->Font.SetColor(RGB(200, 0, 0));
    TRect inked = BoundsOfPixelsUnlike(Host.PaintFromScratch(), clWhite);
    ASSERT_FALSE(inked.IsEmpty());
    // Looks for at least one pixel of exactly this colour, so blended pixels at the edges of a
    // glyph neither help nor harm.
    auto holds = [](const TPixelBuffer& image, TColor color) {
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                if (image.ColorAt(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(holds(Host.PaintFromScratch(), RGB(200, 0, 0)));
    label->SetEnabled(false);
    TPixelBuffer disabled = Host.PaintFromScratch();
    EXPECT_TRUE(holds(disabled, clGrayText));
    EXPECT_FALSE(holds(disabled, RGB(200, 0, 0)));
    // The same ink bounds: greying changes the colour only, with no shift and no second offset
    // copy of the text.
    EXPECT_EQ(BoundsOfPixelsUnlike(disabled, clWhite), inked);
}

TEST_F(LabelTest, OpaqueLabelFillsItsBoxWithItsColour) {
    TLabel* label = AddNumberLabel(Bounds(20, 10, 60, 37));
    label->SetColor(clMoneyGreen);
    // With no caption and a transparent background nothing is painted, even though a colour is
    // set.
    EXPECT_EQ(BoundsOfPixelsUnlike(Host.PaintFromScratch(), clWhite), TRect{}) << "transparent";
    label->SetTransparent(false);
    TPixelBuffer image = Host.PaintFromScratch();
    EXPECT_TRUE(RegionIsColor(image, Bounds(20, 10, 60, 37), clMoneyGreen, {}, "opaque-label"));
    EXPECT_EQ(BoundsOfPixelsUnlike(image, clWhite), Bounds(20, 10, 60, 37));
}

TEST_F(LabelTest, WrappedHeadingFitsToTwoLinesAfterLoading) {
    TLabel* heading = LoadLabel(Bounds(10, 10, 352, 20), Heading, true);
    const TFontFace& face = TFontFace::Find("Arial Unicode MS", 24);

    EXPECT_EQ(heading->Left(), 10);
    EXPECT_EQ(heading->Top(), 10);
    EXPECT_EQ(heading->Height(), 2 * face.LineHeight());
    EXPECT_LE(heading->Width(), 352);
    // The wrapped width may shrink below 352 but must stay above 176, so the fit follows the
    // longer line and does not collapse.
    EXPECT_GT(heading->Width(), 352 / 2);
}

TEST_F(LabelTest, SingleLineLabelFitsToItsText) {
    TLabel* legend = LoadLabel(Bounds(426, 242, 5, 5), "верно", false);
    const TFontFace& face = TFontFace::Find("Arial Unicode MS", 24);
    // The 5 by 5 box grows to the text while its top left corner stays at 426, 242.
    EXPECT_EQ(legend->BoundsRect(), Bounds(426, 242, face.TextWidth("верно"), face.LineHeight()));
}

TEST_F(LabelTest, AutoSizeFollowsCaptionAndFontOutsideLoadingOnly) {
    auto* label = new TLabel(&Host);
    label->SetParent(&Host);
    label->Font.SetName("Arial Unicode MS");
    label->Font.SetHeight(24);
    label->SetCaption("неверно");
    const TFontFace& face = TFontFace::Find("Arial Unicode MS", 24);
    EXPECT_EQ(label->Width(), face.TextWidth("неверно"));

    // A font change alone refits the label; the caption is not set again.
    label->Font.SetHeight(12);
    const TFontFace& small = TFontFace::Find("Arial Unicode MS", 12);
    EXPECT_EQ(label->Height(), small.LineHeight());

    label->SetAutoSize(false);
    label->SetCaption("верно");
    // The caption is now the shorter word, but the width is still that of the longer one at height
    // 12, the last fit before auto-size went off.
    EXPECT_EQ(label->Width(), small.TextWidth("неверно"));
}

} // namespace
