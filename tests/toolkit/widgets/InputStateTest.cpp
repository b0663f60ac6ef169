// Input follows state: once a button is disabled, hidden, hidden with its parent or removed
// from the window, no way of delivering input reaches it any more, and the focus has moved on
// to the next button that can take it.

#include "tests/toolkit/widgets/WidgetHost.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class TChange { Disable, Hide, HideParent, Remove };
enum class TPath { KeyToTheFocusedButton, PressThroughTheCapture, EnterToTheDefaultButton };

// The button under test, first in tab order, in a group box; the next tab stop beside it.
constexpr TPoint OnTarget{60, 35};

class InputStateTest : public ::testing::TestWithParam<std::tuple<TChange, TPath>> {
protected:
    InputStateTest() {
        Target->OnClick = [this](TObject*) { Calls.emplace_back("target click"); };
        Target->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            Calls.emplace_back("target down");
        };
        Next->OnClick = [this](TObject*) { Calls.emplace_back("next click"); };
        Target->SetFocus();
    }

    void Change(TChange change) {
        switch (change) {
        case TChange::Disable:
            Target->SetEnabled(false);
            break;
        case TChange::Hide:
            Target->SetVisible(false);
            break;
        case TChange::HideParent:
            Panel->SetVisible(false);
            break;
        case TChange::Remove:
            Target->SetParent(nullptr);
            break;
        }
    }

    TWidgetHost Host{300, 100, clWhite};
    TGroupBox* Panel = Host.Add<TGroupBox>(Bounds(0, 0, 150, 100));
    TButton* Target = Host.Add<TButton>(Bounds(10, 20, 100, 30), Panel);
    TButton* Next = Host.Add<TButton>(Bounds(170, 20, 100, 30));
    std::vector<std::string> Calls;
};

TEST_P(InputStateTest, TheChangedButtonGetsNoMoreInputAndTheFocusMovesOn) {
    const auto [change, path] = GetParam();
    switch (path) {
    case TPath::KeyToTheFocusedButton:
        Change(change);
        Host.DeliverKeyDown(vkSpace, {});
        Host.DeliverKeyUp(vkSpace, {});
        // Space clicks whichever button has the focus now.
        EXPECT_EQ(Calls, std::vector<std::string>{"next click"});
        break;
    case TPath::PressThroughTheCapture:
        Host.DeliverMouseDown(OnTarget, mbLeft, {}, 1000);
        ASSERT_EQ(Calls, std::vector<std::string>{"target down"});
        Calls.clear();
        Change(change);
        // With the left button still held, a second button goes down on the same place, then
        // both come up.
        Host.DeliverMouseDown(OnTarget, mbRight, ssLeft, 5000);
        Host.DeliverMouseUp(OnTarget, mbRight, ssLeft | ssRight);
        Host.DeliverMouseUp(OnTarget, mbLeft, ssLeft);
        EXPECT_TRUE(Calls.empty());
        EXPECT_FALSE(Target->State().Pressed) << "the capture ended, the button let go";
        break;
    case TPath::EnterToTheDefaultButton:
        // The window is not active: Enter activates it and goes to the button it focuses.
        Host.Deactivate();
        Change(change);
        Host.DeliverKeyDown(vkReturn, {});
        Host.DeliverKeyUp(vkReturn, {});
        EXPECT_EQ(Calls, std::vector<std::string>{"next click"});
        break;
    }
    EXPECT_EQ(Host.ActiveControl(), Next);
    EXPECT_FALSE(Target->Focused());
    EXPECT_TRUE(Next->Focused());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<TChange, TPath>>& info) {
    const char* const changes[] = {"Disable", "Hide", "HideParent", "Remove"};
    const char* const paths[] = {"KeyToTheFocusedButton", "PressThroughTheCapture",
                                 "EnterToTheDefaultButton"};
    return std::string(changes[static_cast<int>(std::get<0>(info.param))]) +
           paths[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(ChangesAndPaths, InputStateTest,
                         ::testing::Combine(::testing::Values(TChange::Disable, TChange::Hide,
                                                              TChange::HideParent, TChange::Remove),
                                            ::testing::Values(TPath::KeyToTheFocusedButton,
                                                              TPath::PressThroughTheCapture,
                                                              TPath::EnterToTheDefaultButton)),
                         CaseName);

} // namespace
