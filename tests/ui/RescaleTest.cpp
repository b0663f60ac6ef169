// The main window laid out again while it runs, as the desktop's density changes from 96 to 192
// and back: its size follows, and at each step it shows exactly what a window started at that
// density shows after the same input, marks and focus included.

#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// Two even numbers and the rest odd, so that the marks show both verdicts.
const std::array<std::string, 15> Numbers = {"12", "35", "7",   "888", "101", "43", "250", "9",
                                             "77", "13", "501", "3",   "865", "99", "1"};

class TDrill : public TShownForm1<THeadlessDisplay> {
public:
    explicit TDrill(double dpi)
        : TShownForm1([dpi](THeadlessDisplay& d) { d.SetSettings({.Density = dpi}); },
                      [] { Form1->EnableAccessibleMode(); }) {
        for (std::size_t i = 0; i < Numbers.size(); ++i) {
            Form1->CellLabels()[i]->SetCaption(Numbers[i]);
        }
        App.ProcessMessages();
    }

    // Marks cells 2 and 4 with presses at their middles, moves the focus on to cell 2 and
    // takes the pointer out of the window again.
    void MarkSome() {
        Display->Focus(true);
        for (const int k : {2, 4}) {
            const TRect box = Form1->CellShapes()[std::size_t(k - 1)]->BoundsRect();
            Display->Click((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        }
        Display->Key(vkRight);
        TInputEvent leave;
        leave.Kind = TInputEvent::MouseLeave;
        Display->Post(leave);
        App.ProcessMessages();
    }

    void ChangeDensity(double dpi) {
        Display->ChangeSettings({.Density = dpi});
        App.ProcessMessages();
    }

    const TPixelBuffer& Screen() const { return Window->Screen(); }
};

TPixelBuffer FreshStart(double dpi) {
    TDrill fresh(dpi);
    fresh.MarkSome();
    return fresh.Screen();
}

TEST(Rescale, AtEachDensityTheRunningWindowShowsWhatAFreshOneDoes) {
    const TPixelBuffer fresh96 = FreshStart(96);
    const TPixelBuffer fresh192 = FreshStart(192);
    ASSERT_EQ(fresh192.Width(), 1068);

    TDrill drill(96);
    drill.MarkSome();
    const TControl* focused = Form1->ActiveControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(ImageMatches(drill.Screen(), fresh96, "rescale-96-before"));

    struct TStep {
        double Dpi;
        int Factor;
        int Width;
        int Height;
        const TPixelBuffer& Fresh;
        const char* Name;
    };
    const TStep steps[] = {
        {192, 2, 1068, 818, fresh192, "rescale-192"},
        {96, 1, 534, 409, fresh96, "rescale-96-after"},
        // Twice in a row at the same density: nothing is scaled a second time.
        {96, 1, 534, 409, fresh96, "rescale-96-again"},
    };
    for (const TStep& step : steps) {
        drill.ChangeDensity(step.Dpi);
        const TWindowParams& params = drill.Window->Params();
        EXPECT_EQ(params.ScaleFactor, step.Factor) << step.Name;
        EXPECT_EQ(params.ClientWidth, step.Width) << step.Name;
        EXPECT_EQ(params.ClientHeight, step.Height) << step.Name;
        EXPECT_EQ(Form1->ScaleFactor(), step.Factor) << step.Name;
        EXPECT_EQ(Form1->ActiveControl(), focused) << step.Name;
        EXPECT_TRUE(ImageMatches(drill.Screen(), step.Fresh, step.Name));
        EXPECT_TRUE(ImageMatches(drill.Screen(), Form1->PaintFromScratch(), step.Name));
    }
    // The frame stayed where it was; only what is inside it changed size.
    EXPECT_EQ(drill.Window->FramePosition(), (TPoint{120, 40}));
}

TEST(Rescale, TheWindowsOwnScreenDensityWinsOverTheDesktops) {
    TDrill drill(96);
    drill.Display->MoveToDensity(192);
    drill.App.ProcessMessages();
    EXPECT_EQ(drill.Window->Params().ClientWidth, 1068);
    // The desktop's density changes, but the window's screen still has its own.
    drill.ChangeDensity(96);
    EXPECT_EQ(drill.Window->Params().ClientWidth, 1068);
    drill.Display->MoveToDensity(96);
    drill.App.ProcessMessages();
    EXPECT_EQ(drill.Window->Params().ClientWidth, 534);
}

} // namespace
