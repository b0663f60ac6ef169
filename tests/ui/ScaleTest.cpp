// The main window on a dense screen: made on a headless display of 192 dpi it is scaled twice,
// beside one of 96 dpi, and read back from the presented pixels, the presses and the pointer.

#include "tests/support/FirstViewReference.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

constexpr TColor clCellOutline = clGray;

TRect Scaled(const TRect& r, int factor) {
    return {r.Left * factor, r.Top * factor, r.Right * factor, r.Bottom * factor};
}

TPoint Centre(const TRect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// One window at a time: Form1 names the newest.
class DenseScaleTest : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    DenseScaleTest() : TShownForm1([](THeadlessDisplay& d) { d.SetSettings({.Density = 192}); }) {}

    TColor ScreenAt(TPoint p) const { return Window->Screen().ColorAt(p.X, p.Y); }
    void Press(TPoint p) {
        Display->Click(p.X, p.Y);
        App.ProcessMessages();
    }
    void MoveTo(TPoint p) {
        Display->MouseMove(p.X, p.Y);
        App.ProcessMessages();
    }
};

// The boxes of every control of a window made at the density, by name, with the window's own.
struct TLayout {
    std::map<std::string, TRect> Boxes;
    // The labels that fit their boxes to their text.
    std::set<std::string> Fitted;
    TWindowParams Params;
};

TLayout LayoutAt(double dpi) {
    TShownForm1<THeadlessDisplay> shown(
        [dpi](THeadlessDisplay& d) { d.SetSettings({.Density = dpi}); });
    TLayout layout;
    for (int i = 0; i < Form1->ComponentCount(); ++i) {
        if (auto* control = dynamic_cast<TControl*>(Form1->Components(i))) {
            layout.Boxes[control->Name()] = control->BoundsRect();
            auto* label = dynamic_cast<TLabel*>(control);
            if (label != nullptr && label->AutoSize()) {
                layout.Fitted.insert(control->Name());
            }
        }
    }
    layout.Params = shown.Window->Params();
    return layout;
}

TEST(ScaleLayout, AtTwiceTheDensityEveryBoxAndTheWindowAreTwiceAsLarge) {
    const TLayout one = LayoutAt(96);
    const TLayout two = LayoutAt(192);
    EXPECT_EQ(one.Params.ScaleFactor, 1);
    EXPECT_EQ(two.Params.ScaleFactor, 2);
    EXPECT_EQ(two.Params.ClientWidth, 1068);
    EXPECT_EQ(two.Params.ClientHeight, 818);
    EXPECT_EQ(two.Params.Left, 2 * one.Params.Left);
    EXPECT_EQ(two.Params.Top, 2 * one.Params.Top);
    ASSERT_EQ(one.Boxes.size(), two.Boxes.size());
    for (const auto& [name, box] : one.Boxes) {
        SCOPED_TRACE(name);
        const TRect scaled = two.Boxes.at(name);
        EXPECT_EQ(scaled.Left, 2 * box.Left);
        EXPECT_EQ(scaled.Top, 2 * box.Top);
        if (one.Fitted.contains(name)) {
            // Measured anew at twice the character height: hinted glyphs at 48 pixels are not
            // exactly twice as wide as at 24, so the box is only about twice as large.
            EXPECT_NEAR(scaled.Width(), 2 * box.Width(), box.Width() / 10);
            EXPECT_NEAR(scaled.Height(), 2 * box.Height(), box.Height() / 10);
        } else {
            EXPECT_EQ(scaled.Width(), 2 * box.Width());
            EXPECT_EQ(scaled.Height(), 2 * box.Height());
        }
    }
    EXPECT_EQ(one.Fitted, (std::set<std::string>{"L_tema", "Label16", "Label17"}));
}

TEST_F(DenseScaleTest, TheCellsOutlineFollowsTheInsetAndCornerRulesAtTheScaledSize) {
    // Cell 1 at twice the size: a 120 by 74 box with a 2-pixel pen. The figure starts a pixel in
    // (half the pen) at the left and top and reaches the far edges, and the pen is drawn inward;
    // its corners follow a quarter of the smaller side of the figure, 73 / 4 = 18.
    const TRect box = Scaled(CellBox(1), 2);
    const TRect figure = ShapeFigureRect(box, 2);
    ASSERT_EQ(figure, (TRect{box.Left + 1, box.Top + 1, box.Right, box.Bottom}));
    ASSERT_EQ(RoundRectCorner(figure), 18);
    const int middle = Centre(box).Y;
    EXPECT_EQ(ScreenAt({box.Left, middle}), clWhite) << "the pixel the inset leaves out";
    EXPECT_EQ(ScreenAt({box.Left + 1, middle}), clCellOutline);
    EXPECT_EQ(ScreenAt({box.Left + 2, middle}), clCellOutline);
    EXPECT_EQ(ScreenAt({box.Left + 3, middle}), clWhite);
    EXPECT_EQ(ScreenAt({box.Right - 3, middle}), clWhite);
    EXPECT_EQ(ScreenAt({box.Right - 2, middle}), clCellOutline);
    EXPECT_EQ(ScreenAt({box.Right - 1, middle}), clCellOutline);
    const int centre = Centre(box).X;
    EXPECT_EQ(ScreenAt({centre, box.Top}), clWhite);
    EXPECT_EQ(ScreenAt({centre, box.Top + 1}), clCellOutline);
    EXPECT_EQ(ScreenAt({centre, box.Top + 2}), clCellOutline);
    EXPECT_EQ(ScreenAt({centre, box.Bottom - 1}), clCellOutline);
    // The corner: cut away outside a curve of radius 9, where a corner of the unscaled 9 would
    // already have reached the pen.
    EXPECT_EQ(ScreenAt({figure.Left, figure.Top}), clWhite);
    EXPECT_EQ(ScreenAt({figure.Left + 2, figure.Top + 2}), clWhite);
    EXPECT_EQ(ScreenAt({figure.Left + 9, figure.Top}), clCellOutline);
    EXPECT_EQ(ScreenAt({figure.Left, figure.Top + 9}), clCellOutline);
}

TEST_F(DenseScaleTest, APressAtTheCentreOfAScaledCellMarksThatCell) {
    for (int k = 1; k <= 15; ++k) {
        Press(Centre(Scaled(CellBox(k), 2)));
        for (int j = 1; j <= 15; ++j) {
            // Below the digits, on the box's middle, as at scale 1 but twice as far in.
            const TRect box = CellBox(j);
            const TColor fill = ScreenAt({2 * (box.Left + 30), 2 * (box.Top + 33)});
            if (j <= k) {
                EXPECT_TRUE(fill == clCorrectFill || fill == clWrongFill)
                    << "cell " << j << " after pressing cell " << k;
            } else {
                EXPECT_EQ(fill, clWhite) << "cell " << j << " after pressing cell " << k;
            }
        }
    }
}

TEST_F(DenseScaleTest, TheHandShowsOverTheScaledCellsOnly) {
    for (int k = 1; k <= 15; ++k) {
        const TRect box = Scaled(CellBox(k), 2);
        for (TPoint p :
             {Centre(box), TPoint{box.Left, box.Top}, TPoint{box.Right - 1, box.Bottom - 1}}) {
            MoveTo(p);
            EXPECT_EQ(Window->Pointer(), TPointerShape::Hand)
                << "cell " << k << " at " << p.X << ", " << p.Y;
        }
    }
    // Where cell 1 stands at scale 1, and the gaps beside and below it at scale 2.
    for (TPoint p : {Centre(CellBox(1)), TPoint{2 * 85, 2 * 114}, TPoint{2 * 50, 2 * 140}}) {
        MoveTo(p);
        EXPECT_EQ(Window->Pointer(), TPointerShape::Arrow) << p.X << ", " << p.Y;
    }
}

} // namespace
