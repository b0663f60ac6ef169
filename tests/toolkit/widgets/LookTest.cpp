/*
 * Checks the Themed and Classic looks by pixels: a test picks a look on the host, delivers pointer
 * input or sets a focus mark, and compares crops of the controls from a full rendering. The
 * fixture holds a white group box with a push button and a speed button on a tinted host. The
 * look, the pointer position and a held button stay in the host from one step to the next. Loops
 * over both looks therefore undo their input where the next pass would be affected.
 */
#include "toolkit/controls/Look.h"

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/widgets/WidgetHost.h"
#include "toolkit/text/TextLayout.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/SpeedButton.h"

#include <gtest/gtest.h>

namespace {

// Copies rect into an image of its own, whose pixel 0, 0 is the rect's top left corner. Nothing is
// clipped, so rect must lie inside the image.
TPixelBuffer Part(const TPixelBuffer& image, const TRect& rect) {
    TPixelBuffer part(rect.Width(), rect.Height());
    for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x) {
            part.Set(x, y, image.At(rect.Left + x, rect.Top + y));
        }
    }
    return part;
}

// Not white, so the group box's own fill can be told from the host showing through.
constexpr TColor Backdrop = RGB(255, 255, 200);

// The window's group box "задание" with its two buttons, on a host of its own.
class LookTest : public ::testing::Test {
protected:
    TWidgetHost Host{530, 80, Backdrop};
    // Members are initialised in the order declared: the box needs Host, and both buttons need Box
    // as their parent, so this order must stay.
    TGroupBox* Box = MakeBox();
    TButton* Push = MakeButton<TButton>(112, "повторить");
    TSpeedButton* Speed = MakeButton<TSpeedButton>(380, "выход");

    TGroupBox* MakeBox() {
        auto* box = new TGroupBox(&Host);
        box->SetBounds(10, 5, 510, 65);
        box->SetColor(clWhite);
        box->SetCaption("задание");
        box->Font.SetName("MS Sans Serif");
        box->Font.SetHeight(16);
        box->SetParent(&Host);
        return box;
    }

    // Left is counted from the box, not the window. The two buttons take columns 112 to 231 and
    // 380 to 499 of it, so they never overlap.
    template <class C>
    C* MakeButton(int left, const char* caption) {
        auto* button = new C(&Host);
        button->SetBounds(left, 20, 120, 30);
        button->SetCaption(caption);
        button->Font.SetName("MS Sans Serif");
        button->Font.SetHeight(24);
        button->SetParent(Box);
        return button;
    }

    // The pixels of one control's box in the host's rendering.
    TPixelBuffer Crop(const TControl& control) {
        // WindowOrigin adds up the parents' offsets: the push button at 112, 20 in a box at 10, 5
        // is cropped from 122, 25.
        TPoint o = control.WindowOrigin();
        return Part(Host.PaintFromScratch(), Bounds(o.X, o.Y, control.Width(), control.Height()));
    }

    // The look stays set on the host after the call.
    TPixelBuffer RenderIn(TLook look) {
        Host.SetLook(look);
        return Host.PaintFromScratch();
    }

    TPoint Centre(const TControl& c) {
        TPoint o = c.WindowOrigin();
        return {o.X + c.Width() / 2, o.Y + c.Height() / 2};
    }
};

TEST_F(LookTest, ThemedAndClassicLooksDifferForTheButtonsAndTheGroupBox) {
    Host.SetLook(TLook::Classic);
    TPixelBuffer push = Crop(*Push);
    TPixelBuffer speed = Crop(*Speed);
    TPixelBuffer box = RenderIn(TLook::Classic);
    Host.SetLook(TLook::Themed);
    EXPECT_NE(Crop(*Push), push);
    EXPECT_NE(Crop(*Speed), speed);
    TPixelBuffer themedBox = Host.PaintFromScratch();
    // The frame alone, left of the first button.
    EXPECT_NE(themedBox.ColorAt(10, 40), box.ColorAt(10, 40));
}

TEST_F(LookTest, HoverAndPressChangeTheButtonPixelsInEitherLook) {
    for (TLook look : {TLook::Themed, TLook::Classic}) {
        Host.SetLook(look);
        // A press focuses the push button; have that done already so only hover and press differ.
        Push->SetFocus();
        // The casts give the list one element type, since the two buttons are of different
        // classes.
        for (TControl* button : {static_cast<TControl*>(Push), static_cast<TControl*>(Speed)}) {
            TPixelBuffer normal = Crop(*button);
            Host.DeliverMouseMove(Centre(*button), {});
            TPixelBuffer hot = Crop(*button);
            Host.DeliverMouseDown(Centre(*button), mbLeft, {}, 0);
            TPixelBuffer pressed = Crop(*button);
            Host.DeliverMouseUp(Centre(*button), mbLeft, {});
            // Row 75 is below the box, which ends at 70, so no button is under the pointer.
            // Without this move the button would stay hot and the last comparison would fail.
            Host.DeliverMouseMove({5, 75}, {});
            EXPECT_NE(hot, normal) << button->Caption();
            EXPECT_NE(pressed, hot) << button->Caption();
            EXPECT_EQ(Crop(*button), normal) << button->Caption() << " back to normal";
        }
    }
}

TEST_F(LookTest, RepaintingAfterHoverAndPressGivesTheSamePixelsAsAFullRepaint) {
    for (TLook look : {TLook::Themed, TLook::Classic}) {
        Host.SetLook(look);
        Host.PaintPending();
        Host.DeliverMouseMove(Centre(*Speed), {});
        // The pointer goes from one button straight to the other, so the speed button must lose
        // its hover and the push button show its press in the same pending repaint. A missed
        // invalidation would leave stale pixels in the kept image.
        Host.DeliverMouseDown(Centre(*Push), mbLeft, {}, 0);
        Host.PaintPending();
        EXPECT_TRUE(ImageMatches(Host.Image(), Host.PaintFromScratch(), "buttons-incremental"));
        // Lets the button go, so the next look does not start with a press still held.
        Host.DeliverMouseUp(Centre(*Push), mbLeft, {});
    }
}

TEST_F(LookTest, ThemedHotPushButtonHasTheBlueBorderAndLightFace) {
    Host.SetLook(TLook::Themed);
    Host.DeliverMouseMove(Centre(*Push), {});
    TPixelBuffer hot = Crop(*Push);
    EXPECT_EQ(hot.ColorAt(10, 0), RGB(0, 120, 215));
    // This pixel is also the corner of the dotted focus rectangle, so the face colour is expected
    // here only while the button has no focus.
    EXPECT_EQ(hot.ColorAt(3, 3), RGB(229, 241, 251));
}

TEST_F(LookTest, ClassicButtonHasTheRaisedBevelAndSinksWhenPressed) {
    Host.SetLook(TLook::Classic);
    TPixelBuffer normal = Crop(*Speed);
    // Row 29 is the last of the button's 30. Raised, the bevel is light along the top and has two
    // dark rows at the bottom; pressed, the outermost top and bottom colours change places.
    EXPECT_EQ(normal.ColorAt(10, 0), clBtnHighlight);
    EXPECT_EQ(normal.ColorAt(10, 29), cl3DDkShadow);
    EXPECT_EQ(normal.ColorAt(10, 28), clBtnShadow);
    Host.DeliverMouseDown(Centre(*Speed), mbLeft, {}, 0);
    TPixelBuffer pressed = Crop(*Speed);
    EXPECT_EQ(pressed.ColorAt(10, 0), cl3DDkShadow);
    EXPECT_EQ(pressed.ColorAt(10, 29), clBtnHighlight);
}

TEST_F(LookTest, FocusedPushButtonShowsADottedRectangleThreePixelsIn) {
    for (TLook look : {TLook::Themed, TLook::Classic}) {
        Host.SetLook(look);
        Push->SetFocusedMark(false);
        TPixelBuffer unfocused = Crop(*Push);
        // Sets the mark on the button itself, without going through the host's focus handling, so
        // both crops differ by the mark alone.
        Push->SetFocusedMark(true);
        TPixelBuffer focused = Crop(*Push);
        // Along the top of the focus rectangle, left of the caption: every other pixel black.
        for (int x = 3; x < 20; ++x) {
            EXPECT_NE(unfocused.ColorAt(x, 3), clBlack) << x;
            // A pixel is black where x plus y is even: on row 3, x = 3 gives 6 and is black, x = 4
            // gives 7 and is not.
            EXPECT_EQ(focused.ColorAt(x, 3) == clBlack, (x + 3) % 2 == 0) << x;
        }
        EXPECT_NE(focused.ColorAt(3, 2), clBlack);
        // 4 + 4 is even, so a rectangle two pixels thick would be black here; the test thereby
        // holds it to one pixel.
        EXPECT_NE(focused.ColorAt(4, 4), clBlack);
    }
}

TEST_F(LookTest, FlatSpeedButtonShowsNoFaceUntilThePointerIsOverIt) {
    Speed->SetFlat(true);
    for (TLook look : {TLook::Themed, TLook::Classic}) {
        Host.SetLook(look);
        TPixelBuffer idle = Crop(*Speed);
        // Only the caption marks the white of the group box.
        EXPECT_EQ(idle.ColorAt(0, 0), clWhite);
        EXPECT_EQ(idle.ColorAt(119, 29), clWhite);
        Host.DeliverMouseMove(Centre(*Speed), {});
        EXPECT_NE(Crop(*Speed).ColorAt(2, 2), clWhite);
        // Takes the pointer off again, or the button would not be idle when the second look is
        // checked.
        Host.DeliverMouseMove({5, 75}, {});
    }
}

TEST_F(LookTest, GroupBoxPaintsItsOwnColourAndBreaksTheFrameUnderTheCaption) {
    TSize text = MeasureText(Box->Font, "задание", {}, 0);
    // The box starts at row 5, so a caption 16 pixels high would put the frame's top edge on row
    // 13.
    const int frameTop = 5 + text.Height / 2;
    const TRect caption = Bounds(10 + 8, 5, text.Width, text.Height);
    for (TLook look : {TLook::Themed, TLook::Classic}) {
        TPixelBuffer image = RenderIn(look);
        // Its own white inside the box, the host's colour outside it.
        EXPECT_EQ(image.ColorAt(30, 60), clWhite);
        EXPECT_EQ(image.ColorAt(5, 40), Backdrop);
        // The frame's top edge at half the caption height, before the caption and after it.
        EXPECT_NE(image.ColorAt(caption.Left - 5, frameTop), clWhite);
        EXPECT_NE(image.ColorAt(caption.Right + 5, frameTop), clWhite);
        // The row above the frame is white too: the box fills its whole rectangle, including the
        // strip beside the caption.
        EXPECT_EQ(image.ColorAt(caption.Left - 5, frameTop - 1), clWhite);
        // Broken under the caption, with a little room either side of the text.
        for (int x : {caption.Left - 2, caption.Left - 1, caption.Right, caption.Right + 1}) {
            EXPECT_EQ(image.ColorAt(x, frameTop), clWhite) << x;
        }
        // The caption's ink starts at the text's place, 8 pixels in from the box's left edge.
        TRect ink = BoundsOfPixelsUnlike(Part(image, caption), clWhite);
        ASSERT_FALSE(ink.IsEmpty());
        // Ink is measured in the cropped caption, so 0 is the text's own left edge; up to 3 pixels
        // are allowed for the blank margin of the first letter.
        EXPECT_LE(ink.Left, 3);
    }
}

} // namespace
