/*
 * Feeds mouse and key events to push buttons and speed buttons and checks when OnClick fires, how
 * the state changes, what is repainted and where the focus goes. Mouse events enter through the
 * host at a point, so the host's choice of control is tested along with the button; the key tests
 * call the button itself once it has the focus. The mouse click and look tests run the same steps
 * for both kinds through a shared fixture. The host gathers invalid rectangles until PaintPending,
 * so a test paints before the step whose repaint it wants to see alone.
 */
#include "toolkit/widgets/Button.h"

#include "tests/toolkit/widgets/WidgetHost.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/SpeedButton.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The button's box on the host, and points on it and off it.
const TRect Box = Bounds(40, 20, 100, 30);
// The box covers x 40 to 140 and y 20 to 50: this point and the next lie within it, and the third
// is left of it and below.
constexpr TPoint On{60, 30};
constexpr TPoint AlsoOn{130, 45};
constexpr TPoint Off{20, 70};

enum class TKind { Push, Speed };

// One event of a scripted mouse sequence. A move ignores Button, and presses and releases mean the
// left button unless the step names another.
struct TMouseStep {
    enum { Down, Move, Up } What;
    TPoint Where;
    TMouseButton Button = mbLeft;
};

struct TClickCase {
    std::string Name;
    std::vector<TMouseStep> Steps;
    int Clicks;
};

class ButtonFixture : public ::testing::Test {
protected:
    TWidgetHost Host{200, 100, clWhite};
    int Clicks = 0;

    TControl* AddButton(TKind kind) {
        // The cast gives both branches of the conditional a common type; the speed button's
        // pointer then converts to it by itself.
        TControl* button = kind == TKind::Push ? static_cast<TControl*>(Host.Add<TButton>(Box))
                                               : Host.Add<TSpeedButton>(Box);
        button->OnClick = [this](TObject*) { ++Clicks; };
        return button;
    }

    void Run(const std::vector<TMouseStep>& steps) {
        // Only presses carry a time. The first comes at 10000, the next at 20000 and so on.
        std::uint32_t time = 0;
        for (const TMouseStep& step : steps) {
            switch (step.What) {
            case TMouseStep::Down:
                // Far apart in time: no press here is the second of a double click.
                Host.DeliverMouseDown(step.Where, step.Button, {}, time += 10000);
                break;
            case TMouseStep::Move:
                Host.DeliverMouseMove(step.Where, {});
                break;
            case TMouseStep::Up:
                Host.DeliverMouseUp(step.Where, step.Button, {});
                break;
            }
        }
    }
};

// The parameter pairs a kind of button with a click case, so each sequence is run on both kinds.
class ButtonClickTest : public ButtonFixture,
                        public ::testing::WithParamInterface<std::tuple<TKind, TClickCase>> {};

TEST_P(ButtonClickTest, ClickFiresOnReleaseOverThePressedButton) {
    const auto& [kind, c] = GetParam();
    AddButton(kind);
    Run(c.Steps);
    EXPECT_EQ(Clicks, c.Clicks);
}

using S = TMouseStep;
// Nine sequences for two kinds make 18 tests. A press is remembered while the pointer is away, so
// moving off and back still clicks, but the release must be over the button. A press that began
// elsewhere never counts. Releasing the right button while the left is held must not end the left
// press, hence one click in that case.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonClickTest,
    ::testing::Combine(
        ::testing::Values(TKind::Push, TKind::Speed),
        ::testing::Values(
            TClickCase{"PressRelease", {{S::Down, On}, {S::Up, On}}, 1},
            TClickCase{
                "ReleaseElsewhereOnIt", {{S::Down, On}, {S::Move, AlsoOn}, {S::Up, AlsoOn}}, 1},
            TClickCase{"MoveOffRelease", {{S::Down, On}, {S::Move, Off}, {S::Up, Off}}, 0},
            TClickCase{
                "MoveOffAndBack", {{S::Down, On}, {S::Move, Off}, {S::Move, On}, {S::Up, On}}, 1},
            TClickCase{"RightButton", {{S::Down, On, mbRight}, {S::Up, On, mbRight}}, 0},
            TClickCase{"MiddleButton", {{S::Down, On, mbMiddle}, {S::Up, On, mbMiddle}}, 0},
            TClickCase{"PressedElsewhere", {{S::Down, Off}, {S::Move, On}, {S::Up, On}}, 0},
            TClickCase{"RightReleasedFirst",
                       {{S::Down, On}, {S::Down, On, mbRight}, {S::Up, On, mbRight}, {S::Up, On}},
                       1},
            TClickCase{"TwoClicks", {{S::Down, On}, {S::Up, On}, {S::Down, On}, {S::Up, On}}, 2})),
    [](const auto& info) {
        // The kind goes in front because test names must be unique and both kinds share the case
        // names.
        return std::string(std::get<0>(info.param) == TKind::Push ? "Push" : "Speed") +
               std::get<1>(info.param).Name;
    });

// Pressed look and hover, with the repaints they cause, for both kinds of button.
class ButtonLookStateTest : public ButtonFixture, public ::testing::WithParamInterface<TKind> {};

// One repaint or more, each of exactly the button's box.
bool OnlyTheBox(const std::vector<TRect>& rects) {
    // The check for empty is needed, since all_of is true for an empty list and a missing repaint
    // would pass.
    return !rects.empty() &&
           std::all_of(rects.begin(), rects.end(), [](const TRect& r) { return r == Box; });
}

// TControl is the common type here, so the state is reached through a cast to the actual class.
// Pass only a button of these two kinds: for another control the second cast gives null.
TButtonState StateOf(TControl* button) {
    if (auto* push = dynamic_cast<TButton*>(button)) {
        return push->State();
    }
    return dynamic_cast<TSpeedButton*>(button)->State();
}

TEST_P(ButtonLookStateTest, HoverAndPressRepaintOnlyTheButtonAndOnlyOnChange) {
    TControl* button = AddButton(GetParam());
    const std::vector<TRect> once{Box};
    // Painting first clears what adding the button made invalid, so the region below holds only
    // what the hover causes.
    Host.PaintPending();

    Host.DeliverMouseMove(On, {});
    EXPECT_TRUE(StateOf(button).Hot);
    EXPECT_FALSE(StateOf(button).Pressed);
    EXPECT_EQ(Host.InvalidRegion(), once) << "lighting up";

    Host.PaintPending();
    // The pointer stays inside the box, so the button is still hot, nothing changes and nothing
    // may be repainted.
    Host.DeliverMouseMove(AlsoOn, {});
    EXPECT_TRUE(Host.InvalidRegion().empty()) << "moving within";

    Host.DeliverMouseDown(On, mbLeft, {}, 0);
    EXPECT_TRUE(StateOf(button).Pressed);
    // Clears the repaint of the press, leaving only that of moving off.
    Host.PaintPending();
    Host.DeliverMouseMove(Off, {});
    EXPECT_FALSE(StateOf(button).Pressed);
    EXPECT_FALSE(StateOf(button).Hot);
    // Moving off while held ends both Hot and Pressed, which may invalidate the box more than
    // once, so the number of rectangles is left open here.
    EXPECT_TRUE(OnlyTheBox(Host.InvalidRegion())) << "moving off while held";

    // The button went down on this control, so coming back shows it pressed again without a new
    // press. After the release the pointer is still over it, so it stays hot.
    Host.DeliverMouseMove(On, {});
    EXPECT_TRUE(StateOf(button).Pressed);
    Host.DeliverMouseUp(On, mbLeft, {});
    EXPECT_FALSE(StateOf(button).Pressed);
    EXPECT_TRUE(StateOf(button).Hot);

    Host.DeliverMouseMove(Off, {});
    EXPECT_FALSE(StateOf(button).Hot);
}

INSTANTIATE_TEST_SUITE_P(Both, ButtonLookStateTest, ::testing::Values(TKind::Push, TKind::Speed),
                         [](const auto& info) {
                             return info.param == TKind::Push ? "Push" : "Speed";
                         });

struct TKeyStep {
    bool Down;
    TKeyCode Key;
    TShiftState Shift;
};

struct TKeyCase {
    std::string Name;
    std::vector<TKeyStep> Steps;
    int Clicks;
};

class ButtonKeyTest : public ::testing::TestWithParam<TKeyCase> {};

// Keys go straight to the button's KeyDown and KeyUp, past any routing in the host, so the focus
// is set and checked first.
TEST_P(ButtonKeyTest, KeysOnTheFocusedButton) {
    TWidgetHost host(200, 100, clWhite);
    auto* button = new TButton(&host);
    button->SetParent(&host);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->SetFocus();
    ASSERT_TRUE(button->Focused());
    for (const TKeyStep& step : GetParam().Steps) {
        if (step.Down) {
            button->KeyDown(step.Key, step.Shift);
        } else {
            button->KeyUp(step.Key, step.Shift);
        }
    }
    EXPECT_EQ(clicks, GetParam().Clicks);
}

// Enter clicks once for a full press and not at all with Shift, Ctrl or Alt. Space clicks on
// release: down alone gives 0, three downs from key repeat and one up give 1, and an up without a
// down gives 0. With Alt, Space does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKeyTest,
    ::testing::Values(
        TKeyCase{"Enter", {{true, vkReturn, {}}, {false, vkReturn, {}}}, 1},
        TKeyCase{"ShiftEnter", {{true, vkReturn, ssShift}}, 0},
        TKeyCase{"CtrlEnter", {{true, vkReturn, ssCtrl}}, 0},
        TKeyCase{"AltEnter", {{true, vkReturn, ssAlt}}, 0},
        TKeyCase{"SpaceDownOnly", {{true, vkSpace, {}}}, 0},
        TKeyCase{"Space", {{true, vkSpace, {}}, {false, vkSpace, {}}}, 1},
        TKeyCase{
            "SpaceRepeated",
            {{true, vkSpace, {}}, {true, vkSpace, {}}, {true, vkSpace, {}}, {false, vkSpace, {}}},
            1},
        TKeyCase{"SpaceUpAlone", {{false, vkSpace, {}}}, 0},
        TKeyCase{"AltSpace", {{true, vkSpace, ssAlt}, {false, vkSpace, ssAlt}}, 0},
        TKeyCase{"Escape", {{true, vkEscape, {}}, {false, vkEscape, {}}}, 0},
        TKeyCase{"Tab", {{true, vkTab, {}}, {false, vkTab, {}}}, 0}),
    [](const auto& info) { return info.param.Name; });

TEST(ButtonKeyboard, SpaceShowsPressedUntilReleasedAndLosingTheFocusCancelsIt) {
    TWidgetHost host(200, 100, clWhite);
    auto* button = new TButton(&host);
    auto* other = new TButton(&host);
    button->SetParent(&host);
    other->SetParent(&host);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->SetFocus();

    button->KeyDown(vkSpace, {});
    EXPECT_TRUE(button->State().Pressed);
    // Losing the focus drops the press at once, so the space released afterwards counts as an up
    // without a down and does not click.
    other->SetFocus();
    EXPECT_FALSE(button->State().Pressed);
    button->KeyUp(vkSpace, {});
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonFocus, PushButtonIsATabStopThatAPressFocusesAndTheOthersNeverTakeTheFocus) {
    TWidgetHost host(300, 120, clWhite);
    auto* box = new TGroupBox(&host);
    box->SetBounds(10, 10, 280, 100);
    box->SetParent(&host);
    auto* speed = new TSpeedButton(&host);
    speed->SetBounds(10, 20, 100, 30);
    speed->SetParent(box);
    auto* push = new TButton(&host);
    push->SetBounds(150, 20, 100, 30);
    push->SetParent(box);

    EXPECT_TRUE(push->TabStop());
    EXPECT_FALSE(box->CanFocus());
    std::vector<TWinControl*> stops;
    host.CollectTabStops(stops);
    // The push button is found although it lies inside the group box, so the search goes down into
    // children; the box and the speed button are not in the list.
    EXPECT_EQ(stops, std::vector<TWinControl*>{push});

    // (50, 40) is on the speed button, (200, 100) on the bare group box below the push button, and
    // (200, 40) further down on the push button. The presses are 5000 apart so that none pairs
    // with another as a double click.
    host.DeliverMouseDown({50, 40}, mbLeft, {}, 0);
    host.DeliverMouseUp({50, 40}, mbLeft, {});
    host.DeliverMouseDown({200, 100}, mbLeft, {}, 5000);
    host.DeliverMouseUp({200, 100}, mbLeft, {});
    EXPECT_EQ(host.ActiveControl(), nullptr) << "speed button and group box";

    host.DeliverMouseDown({200, 40}, mbLeft, {}, 10000);
    EXPECT_EQ(host.ActiveControl(), push);
    EXPECT_TRUE(push->State().Focused);
}

} // namespace
