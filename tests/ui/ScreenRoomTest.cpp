// The main window and the error box on a dense screen too small for them at the density's
// factor (a dense laptop mirrored to a classroom projector): each is drawn at the largest
// factor at which it fits the work area, at start and when the density changes while it runs.

#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

// What a window manager's tool frame adds: a border each side and a title bar.
constexpr TSize Frame{8, 28};

TShownForm1<THeadlessDisplay> DrillOn(double dpi, TSize workArea) {
    return TShownForm1<THeadlessDisplay>([=](THeadlessDisplay& d) {
        d.SetSettings({.Density = dpi});
        d.SetScreenRoom(TScreenRoom{workArea, Frame});
    });
}

TEST(ScreenRoom, TheMainWindowIsDrawnAtTheLargestFactorThatFits) {
    const struct {
        double Dpi;
        TSize WorkArea;
        int Width;
        int Height;
    } cases[] = {
        {192, {1024, 768}, 534, 409},
        {384, {1280, 1024}, 1068, 818},
        {384, {1920, 1080}, 1068, 818},
        {192, {1920, 1080}, 1068, 818},
    };
    for (const auto& c : cases) {
        auto shown = DrillOn(c.Dpi, c.WorkArea);
        EXPECT_EQ(shown.Window->Screen().Width(), c.Width) << c.Dpi << " on " << c.WorkArea.Width;
        EXPECT_EQ(shown.Window->Screen().Height(), c.Height) << c.Dpi << " on " << c.WorkArea.Width;
    }
}

TEST(ScreenRoom, ADensityChangedWhileRunningIsFittedToo) {
    auto shown = DrillOn(96, {1280, 1024});
    shown.Display->ChangeSettings({.Density = 384});
    shown.App.ProcessMessages();
    EXPECT_EQ(shown.Window->Screen().Width(), 1068);
    EXPECT_EQ(Form1->ScaleFactor(), 2);
}

TEST(ScreenRoom, TheErrorBoxFitsTheWorkAreaWithItsButton) {
    auto shown = DrillOn(384, {1280, 1024});
    // The box is modal: its loop runs until the Return queued for it closes it.
    shown.Display->Key(vkReturn);
    shown.App.ShowErrorBox("Ошибка", "The window definition of TForm1 cannot be read: line 12, "
                                     "entry Shape7: the property Brush.Color has no value");
    const TWindowParams& box = shown.Display->CreatedWindows().back();
    ASSERT_EQ(box.Caption, "Ошибка");
    EXPECT_LT(box.ScaleFactor, 4);
    EXPECT_LE(box.ClientWidth + Frame.Width, 1280);
    EXPECT_LE(box.ClientHeight + Frame.Height, 1024);
}

} // namespace
