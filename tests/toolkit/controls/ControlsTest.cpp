// The control layer on its own: ownership, the stacking list, hit testing, the pointer, and
// the routing of mouse input with capture and double presses.

#include "toolkit/controls/InputRouter.h"
#include "toolkit/controls/WinControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A top-level control that records what is invalidated.
class TRecordingRoot : public TWinControl {
public:
    TRecordingRoot() : TWinControl(nullptr) { SetBounds(0, 0, 200, 100); }
    void InvalidateClientRect(const TRect& rect) override { Invalidated.push_back(rect); }
    std::vector<TRect> Invalidated;
};

// A lightweight control that logs the input it gets.
class TProbe : public TGraphicControl {
public:
    TProbe(TWinControl* parent, std::vector<std::string>& log, const std::string& name, TRect box)
        : TGraphicControl(parent), Log(log) {
        SetName(name);
        SetBounds(box.Left, box.Top, box.Width(), box.Height());
        SetParent(parent);
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        Log.push_back(Name() + " down " + std::to_string(button) + " at " + std::to_string(x) +
                      "," + std::to_string(y) + (shift.Contains(ssDouble) ? " double" : ""));
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        Log.push_back(Name() + " up at " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseEnter() override { Log.push_back(Name() + " enter"); }
    void MouseLeave() override { Log.push_back(Name() + " leave"); }
    std::vector<std::string>& Log;
};

class TWindowed : public TWinControl {
public:
    explicit TWindowed(TWinControl* parent) : TWinControl(parent) { SetParent(parent); }
};

class ControlsTest : public ::testing::Test {
protected:
    std::vector<std::string> Log;
    TRecordingRoot Root;
};

} // namespace

TEST_F(ControlsTest, AnOwnerDestroysWhatItOwnsAndAParentForgetsItsChildren) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TProbe(&Root, Log, "a", Bounds(0, 0, 10, 10));
    auto* owned = new TComponent(owner);
    owned->SetName("owned");
    EXPECT_EQ(owner->FindComponent("owned"), owned);
    delete owner; // takes owned with it (the sanitizer build catches a leak)
    EXPECT_EQ(Root.ControlCount(), 1);
    delete a;
    EXPECT_EQ(Root.ControlCount(), 0);
    EXPECT_EQ(Root.ControlAtPos({5, 5}), &Root);
}

TEST_F(ControlsTest, StackingMovesRepaintOnlyTheMovedBoxAndOnlyWhenItMoved) {
    auto* below = new TProbe(&Root, Log, "below", Bounds(10, 10, 60, 37));
    auto* above = new TProbe(&Root, Log, "above", Bounds(10, 10, 60, 37));
    Root.Invalidated.clear();

    above->BringToFront(); // already on top
    below->SendToBack();   // already at the bottom
    EXPECT_TRUE(Root.Invalidated.empty());

    above->SendToBack();
    ASSERT_EQ(Root.Invalidated.size(), 1U);
    EXPECT_EQ(Root.Invalidated[0], Bounds(10, 10, 60, 37));
    EXPECT_EQ(Root.LightweightControls().front(), above);
    EXPECT_EQ(Root.ControlAtPos({20, 20}), below);

    Root.Invalidated.clear();
    above->BringToFront();
    EXPECT_EQ(Root.Invalidated.size(), 1U);
    EXPECT_EQ(Root.ControlAtPos({20, 20}), above);
}

TEST_F(ControlsTest, HitTestTakesTheTopmostVisibleEnabledControlWithWindowedOnesAbove) {
    auto* bottom = new TProbe(&Root, Log, "bottom", Bounds(0, 0, 100, 100));
    auto* hidden = new TProbe(&Root, Log, "hidden", Bounds(0, 0, 50, 50));
    auto* disabled = new TProbe(&Root, Log, "disabled", Bounds(0, 0, 30, 30));
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    auto* windowed = new TWindowed(&Root);
    windowed->SetBounds(60, 60, 40, 40);
    auto* inWindowed = new TProbe(windowed, Log, "inner", Bounds(5, 5, 10, 10));
    // Created before the windowed control and brought to the top: still below it.
    auto* late = new TProbe(&Root, Log, "late", Bounds(55, 55, 20, 20));
    late->BringToFront();

    struct Case {
        TPoint Point;
        TControl* Expected;
    };
    const Case cases[] = {
        {{10, 10}, bottom},     {{40, 40}, bottom},   {{56, 56}, late},   {{62, 62}, windowed},
        {{66, 66}, inWindowed}, {{99, 99}, windowed}, {{100, 99}, &Root}, {{150, 50}, &Root},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Root.ControlAtPos(c.Point), c.Expected) << c.Point.X << "," << c.Point.Y;
    }
}

TEST_F(ControlsTest, ThePointerIsTheTopmostControlsWithDefaultFallingBackToTheArrow) {
    auto* hand = new TProbe(&Root, Log, "hand", Bounds(0, 0, 50, 50));
    hand->SetCursor(crHandPoint);
    auto* plain = new TProbe(&Root, Log, "plain", Bounds(20, 20, 50, 50));
    TInputRouter router(Root);

    router.MouseMove({5, 5}, {});
    EXPECT_EQ(router.Pointer(), TPointerShape::Hand);
    router.MouseMove({30, 30}, {}); // the label-like control above takes the point
    EXPECT_EQ(router.Pointer(), TPointerShape::Arrow);
    plain->SendToBack();
    EXPECT_EQ(router.Pointer(), TPointerShape::Hand); // at once, without a move
    Root.SetCursor(crHandPoint);
    router.MouseMove({150, 50}, {});
    EXPECT_EQ(router.Pointer(), TPointerShape::Hand); // the parent's pointer
    router.MouseLeave();
    EXPECT_EQ(router.Pointer(), TPointerShape::Arrow);
}

TEST_F(ControlsTest, ThePressedControlKeepsTheMouseUntilTheButtonsAreUp) {
    new TProbe(&Root, Log, "a", Bounds(0, 0, 50, 50));
    new TProbe(&Root, Log, "b", Bounds(100, 0, 50, 50));
    TInputRouter router(Root);
    router.MouseMove({10, 10}, {});
    router.MouseDown({10, 10}, mbLeft, {}, 1000);
    router.MouseMove({110, 10}, ssLeft);
    router.MouseUp({110, 10}, mbLeft, ssLeft);
    const std::vector<std::string> expected = {"a enter", "a down 0 at 10,10", "a leave",
                                               "a up at 110,10", "b enter"};
    EXPECT_EQ(Log, expected);
}

TEST_F(ControlsTest, ASecondPressSoonAndNearIsMarkedAsDouble) {
    new TProbe(&Root, Log, "a", Bounds(0, 0, 100, 100));
    struct Case {
        const char* What;
        TMouseButton SecondButton;
        std::uint32_t Gap;
        int Dx;
        bool Double;
    };
    const Case cases[] = {
        {"soon and near", mbLeft, 200, 1, true},    {"at the limit", mbLeft, 500, 2, true},
        {"too late", mbLeft, 501, 0, false},        {"too far", mbLeft, 100, 3, false},
        {"another button", mbRight, 100, 0, false},
    };
    for (const Case& c : cases) {
        TInputRouter router(Root);
        Log.clear();
        router.MouseDown({50, 50}, mbLeft, {}, 10000);
        router.MouseUp({50, 50}, mbLeft, ssLeft);
        router.MouseDown({50 + c.Dx, 50}, c.SecondButton, {}, 10000 + c.Gap);
        EXPECT_EQ(Log.back().ends_with(" double"), c.Double) << c.What << ": " << Log.back();
    }
    // A third press in a row starts a new pair.
    TInputRouter router(Root);
    for (std::uint32_t t : {100U, 200U, 300U}) {
        router.MouseDown({50, 50}, mbLeft, {}, t);
        router.MouseUp({50, 50}, mbLeft, ssLeft);
    }
    EXPECT_FALSE(Log[Log.size() - 2].ends_with(" double"));
}
