// The control layer on its own: ownership, the stacking list, hit testing, the pointer, and
// the window root's routing of mouse input with capture and double presses.

#include "tests/support/MemoryRoot.h"
#include "toolkit/controls/DoublePress.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

// A window of 200 by 100 with nothing pending to repaint.
class TTestRoot : public TMemoryRoot {
public:
    TTestRoot() {
        SetBounds(0, 0, 200, 100);
        // Setting the bounds leaves the new area waiting for a repaint; painting it here means an
        // invalid region seen later comes from what the test itself does.
        PaintPending();
    }
};

// A lightweight control that logs the input it gets.
class TProbe : public TGraphicControl {
public:
    // The parent is passed as owner as well, so the tests can create probes with new and never
    // delete them: the root frees them. The log is held by reference and must outlive the probe.
    TProbe(TWinControl* parent, std::vector<std::string>& log, const std::string& name, TRect box)
        : TGraphicControl(parent), Log(log) {
        SetName(name);
        SetBounds(box.Left, box.Top, box.Width(), box.Height());
        SetParent(parent);
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        // The button is logged as its number, so a left press of probe a reads "a down 0 at
        // 10,10". The word "double" is added when the shift state carries ssDouble, which is how a
        // test sees that the root marked the press.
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

// A bare windowed child, owned by the parent it is placed in. It has no box until the test sets
// one.
class TWindowed : public TWinControl {
public:
    explicit TWindowed(TWinControl* parent) : TWinControl(parent) { SetParent(parent); }
};

// A tab stop that logs the keys it gets, and takes the arrows when told to.
class TKeyProbe : public TWinControl {
public:
    TKeyProbe(TWinControl* parent, std::vector<std::string>& log, const std::string& name,
              bool wantsArrows)
        : TWinControl(parent), Log(log), FWantsArrows(wantsArrows) {
        SetName(name);
        SetTabStop(true);
        SetParent(parent);
    }
    // Together with SetTabStop this lets the root give the control focus; WantsArrowKeys then
    // decides whether an arrow is delivered to KeyDown or moves the focus on.
    bool AcceptsFocus() const override { return true; }
    bool WantsArrowKeys() const override { return FWantsArrows; }
    void KeyDown(TKeyCode key, TShiftState) override {
        Log.push_back(Name() + " key " + std::to_string(key));
    }
    std::vector<std::string>& Log;

private:
    bool FWantsArrows;
};

// A root whose window offers the image it is shown from, as the X display's does: memory the
// window owns and the root only views, as a shared memory segment is. It logs each wait before
// painting into it and what each present hands on.
class TWindowImageRoot : public TWindowRoot {
public:
    // Memory must stay declared before WindowPixels: members are initialised in declaration order,
    // and the view is built from Memory.data(). The root's own bounds are fixed at 200 by 100, so
    // the window size passed in has to be the same for the two to agree at the start.
    TWindowImageRoot(int windowWidth, int windowHeight)
        : TWindowRoot(nullptr), Memory(std::size_t(windowWidth) * std::size_t(windowHeight), 0U),
          WindowPixels(TPixelBuffer::View(Memory.data(), windowWidth, windowHeight)) {
        SetBounds(0, 0, 200, 100);
        SetColor(clWhite);
    }
    std::vector<std::uint32_t> Memory;
    TPixelBuffer WindowPixels;
    std::vector<std::string> Log;
    bool HasWindow = true;
    // The window takes a new size, as a native window does when it is rescaled.
    void ResizeWindow(int width, int height) {
        // Assigning may move the storage, which leaves the old view dangling until the next line
        // replaces it. The new memory is all zeros, so nothing painted earlier survives, while
        // WindowPixels keeps its address and changes just its size and contents.
        Memory.assign(std::size_t(width) * std::size_t(height), 0U);
        WindowPixels = TPixelBuffer::View(Memory.data(), width, height);
    }

protected:
    // A null image tells the root that there is nowhere to paint yet.
    TPixelBuffer* WindowImage() override { return HasWindow ? &WindowPixels : nullptr; }
    void BeforePaintingWindowImage() override { Log.emplace_back("wait"); }
    // Logs how many rectangles are handed on, not where they are; the tests check the pixels for
    // that.
    void PresentImage(std::span<const TRect> rects) override {
        Log.push_back("present " + std::to_string(rects.size()));
    }
};

class ControlsTest : public ::testing::Test {
protected:
    // Declared before Root so that it is destroyed after it: the probes the root owns refer to
    // this log until they are gone.
    std::vector<std::string> Log;
    TTestRoot Root;
};

} // namespace

TEST_F(ControlsTest, AnOwnerDestroysWhatItOwnsAndAParentForgetsItsChildren) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TProbe(&Root, Log, "a", Bounds(0, 0, 10, 10));
    auto* owned = new TComponent(owner);
    owned->SetName("owned");
    EXPECT_EQ(owner->FindComponent("owned"), owned);
    delete owner; // takes owned with it (the sanitizer build catches a leak)
    // The one control left is a; the two plain components were never children of the root.
    EXPECT_EQ(Root.ControlCount(), 1);
    delete a;
    EXPECT_EQ(Root.ControlCount(), 0);
    // With a gone, the point it covered falls through to the root itself.
    EXPECT_EQ(Root.ControlAtPos({5, 5}), &Root);
}

TEST_F(ControlsTest, StackingMovesRepaintOnlyTheMovedBoxAndOnlyWhenItMoved) {
    // Both probes have the same box, so the stacking order alone decides which one a point hits.
    auto* below = new TProbe(&Root, Log, "below", Bounds(10, 10, 60, 37));
    auto* above = new TProbe(&Root, Log, "above", Bounds(10, 10, 60, 37));
    Root.PaintPending();

    above->BringToFront(); // already on top
    below->SendToBack();   // already at the bottom
    EXPECT_TRUE(Root.InvalidRegion().empty());

    above->SendToBack();
    EXPECT_EQ(Root.InvalidRegion(), std::vector<TRect>{Bounds(10, 10, 60, 37)});
    // The list runs from bottom to top, so its front is the control that was sent to the back.
    EXPECT_EQ(Root.LightweightControls().front(), above);
    EXPECT_EQ(Root.ControlAtPos({20, 20}), below);

    Root.PaintPending();
    above->BringToFront();
    EXPECT_EQ(Root.InvalidRegion(), std::vector<TRect>{Bounds(10, 10, 60, 37)});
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
        TPoint Local;
    };
    // The box of late spans 55 to 75 and that of windowed 60 to 100, so 56,56 hits late, but
    // 62,62, inside both, goes to windowed at 62 - 60 = 2. The inner probe starts at 60 + 5 = 65,
    // so 66,66 is its 1,1. Right edges are exclusive: x = 99 is still in windowed, x = 100 is the
    // root's. At 10,10 the hidden and disabled probes are passed over for bottom.
    const Case cases[] = {
        {{10, 10}, bottom, {10, 10}},   {{40, 40}, bottom, {40, 40}},
        {{56, 56}, late, {1, 1}},       {{62, 62}, windowed, {2, 2}},
        {{66, 66}, inWindowed, {1, 1}}, {{99, 99}, windowed, {39, 39}},
        {{100, 99}, &Root, {100, 99}},  {{150, 50}, &Root, {150, 50}},
    };
    for (const Case& c : cases) {
        THit hit = Root.HitTest(c.Point);
        EXPECT_EQ(hit.Control, c.Expected) << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(hit.Local, c.Local) << c.Point.X << "," << c.Point.Y;
    }
}

TEST_F(ControlsTest, ThePointerIsTheTopmostControlsWithDefaultFallingBackToTheArrow) {
    auto* hand = new TProbe(&Root, Log, "hand", Bounds(0, 0, 50, 50));
    hand->SetCursor(crHandPoint);
    auto* plain = new TProbe(&Root, Log, "plain", Bounds(20, 20, 50, 50));

    Root.DeliverMouseMove({5, 5}, {});
    EXPECT_EQ(Root.Pointer(), TPointerShape::Hand);
    Root.DeliverMouseMove({30, 30}, {}); // the label-like control above takes the point
    EXPECT_EQ(Root.Pointer(), TPointerShape::Arrow);
    // The last move was to 30,30, which both probes cover. Restacking puts hand on top there, and
    // the root works out the pointer again from that remembered point when it paints.
    plain->SendToBack();
    Root.PaintPending();
    EXPECT_EQ(Root.Pointer(), TPointerShape::Hand); // with the repaint, without a move
    Root.SetCursor(crHandPoint);
    // Neither probe reaches 150,50, so the root's own cursor counts here. Leaving the window then
    // resets the pointer to the arrow although the root still has the hand set.
    Root.DeliverMouseMove({150, 50}, {});
    EXPECT_EQ(Root.Pointer(), TPointerShape::Hand); // the parent's pointer
    Root.DeliverMouseLeave();
    EXPECT_EQ(Root.Pointer(), TPointerShape::Arrow);
}

TEST_F(ControlsTest, ThePressedControlKeepsTheMouseUntilTheButtonsAreUp) {
    new TProbe(&Root, Log, "a", Bounds(0, 0, 50, 50));
    new TProbe(&Root, Log, "b", Bounds(100, 0, 50, 50));
    Root.DeliverMouseMove({10, 10}, {});
    Root.DeliverMouseDown({10, 10}, mbLeft, {}, 1000);
    // The pointer is now over b with the button held: a is told it was left, but b is not entered
    // yet. The release still goes to a, at 110,10, outside its box of 50 by 50, and b gets its
    // enter after that.
    Root.DeliverMouseMove({110, 10}, ssLeft);
    Root.DeliverMouseUp({110, 10}, mbLeft, ssLeft);
    const std::vector<std::string> expected = {"a enter", "a down 0 at 10,10", "a leave",
                                               "a up at 110,10", "b enter"};
    EXPECT_EQ(Log, expected);
}

TEST(DoublePress, ASecondPressSoonAndNearWithTheSameButtonIsDouble) {
    constexpr std::uint32_t Limit = 500;
    struct Case {
        const char* What;
        TMouseButton SecondButton;
        std::uint32_t Gap;
        int Dx;
        bool Double;
    };
    // Both limits are inclusive: a gap of 500 at a distance of 2 is double, while a gap of 501 or
    // a distance of 3 is not.
    const Case cases[] = {
        {"soon and near", mbLeft, 200, 1, true},    {"at the limit", mbLeft, Limit, 2, true},
        {"too late", mbLeft, Limit + 1, 0, false},  {"too far", mbLeft, 100, 3, false},
        {"another button", mbRight, 100, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that its first press cannot pair with the last press of
        // the case before.
        TDoublePress presses;
        EXPECT_FALSE(presses.Press(mbLeft, {50, 50}, 10000, Limit)) << c.What;
        EXPECT_EQ(presses.Press(c.SecondButton, {50 + c.Dx, 50}, 10000 + c.Gap, Limit), c.Double)
            << c.What;
    }
    // A third press in a row starts a new pair, and a forgotten press starts none.
    TDoublePress presses;
    presses.Press(mbLeft, {50, 50}, 100, Limit);
    presses.Press(mbLeft, {50, 50}, 200, Limit);
    // The press at 300 is just 100 after the one at 200 and would be double if that one could
    // still pair. It opens a new pair instead, which the press at 400 would complete but for
    // Forget.
    EXPECT_FALSE(presses.Press(mbLeft, {50, 50}, 300, Limit));
    presses.Forget();
    EXPECT_FALSE(presses.Press(mbLeft, {50, 50}, 400, Limit));
}

TEST_F(ControlsTest, TheSecondPressOfADoubleClickArrivesMarked) {
    new TProbe(&Root, Log, "a", Bounds(0, 0, 100, 100));
    // With a limit of 300, the press at 1300 is exactly 300 after the first and is marked; the one
    // at 5301 is 301 after the press at 5000 and is not.
    Root.SetDoubleClickTime(300);
    Root.DeliverMouseDown({50, 50}, mbLeft, {}, 1000);
    Root.DeliverMouseUp({50, 50}, mbLeft, ssLeft);
    Root.DeliverMouseDown({50, 50}, mbLeft, {}, 1300);
    Root.DeliverMouseUp({50, 50}, mbLeft, ssLeft);
    Root.DeliverMouseDown({50, 50}, mbLeft, {}, 5000);
    Root.DeliverMouseUp({50, 50}, mbLeft, ssLeft);
    Root.DeliverMouseDown({50, 50}, mbLeft, {}, 5301);
    std::vector<std::string> downs;
    // The log also holds the releases, so the presses are picked out before comparing.
    std::copy_if(Log.begin(), Log.end(), std::back_inserter(downs),
                 [](const std::string& entry) { return entry.starts_with("a down"); });
    const std::vector<std::string> expected = {"a down 0 at 50,50", "a down 0 at 50,50 double",
                                               "a down 0 at 50,50", "a down 0 at 50,50"};
    EXPECT_EQ(downs, expected);
}

// Arrows walk the tab stops as Tab does, except on a control that takes them itself; Tab walks
// on from there too.
TEST_F(ControlsTest, TheArrowsReachAFocusedControlThatWantsThemAndWalkOnOtherwise) {
    auto* plain = new TKeyProbe(&Root, Log, "plain", false);
    auto* grid = new TKeyProbe(&Root, Log, "grid", true);
    Root.Activate();
    // Activating focuses the first tab stop. The rest of the test starts from there, so it stops
    // here if that fails.
    ASSERT_EQ(Root.ActiveControl(), plain);
    Root.DeliverKeyDown(vkRight, {});
    EXPECT_EQ(Root.ActiveControl(), grid);
    for (TKeyCode arrow : {vkLeft, vkUp, vkRight, vkDown}) {
        Root.DeliverKeyDown(arrow, {});
        EXPECT_EQ(Root.ActiveControl(), grid);
    }
    EXPECT_EQ(Log, (std::vector<std::string>{"grid key 37", "grid key 38", "grid key 39",
                                             "grid key 40"}));
    // Tab leaves grid although it takes the arrows, and wraps from the last stop to the first. Up
    // then walks backwards from plain and wraps round to grid.
    Root.DeliverKeyDown(vkTab, {});
    EXPECT_EQ(Root.ActiveControl(), plain);
    Root.DeliverKeyDown(vkUp, {});
    EXPECT_EQ(Root.ActiveControl(), grid);
    // Still the four arrows grid took: the keys that moved the focus were not delivered to either
    // control.
    EXPECT_EQ(Log.size(), 4U);
}

TEST(WindowImage, TheRootPaintsIntoItsWindowsImageOnlyAfterTheWaitAndOnlyWhenSomethingChanged) {
    TWindowImageRoot root(200, 100);
    auto* box = new TWindowed(&root);
    box->SetBounds(20, 10, 30, 40);
    box->SetColor(clGray);
    root.PaintPending();
    EXPECT_EQ(root.Log, (std::vector<std::string>{"wait", "present 1"}));
    // Compares addresses: the root paints straight into the window's buffer and keeps no copy of
    // its own to show.
    EXPECT_EQ(&root.Image(), &root.WindowPixels);
    EXPECT_EQ(root.WindowPixels, root.PaintFromScratch());
    // Row 15, column 25 of an image 200 wide is index 3025, inside the box at 20,10. Reading
    // Memory directly proves that the paint reached the window's storage, where the top byte of
    // each pixel is set.
    EXPECT_EQ(root.Memory[std::size_t(15 * 200 + 25)], 0xFF000000U | clGray.Packed());

    root.Log.clear();
    root.PaintPending(); // nothing changed: no wait, nothing shown
    EXPECT_TRUE(root.Log.empty());

    box->SetColor(clSilver);
    root.PaintPending();
    EXPECT_EQ(root.Log, (std::vector<std::string>{"wait", "present 1"}));
    EXPECT_EQ(root.WindowPixels, root.PaintFromScratch());
}

TEST(WindowImage, WithoutAWindowNothingIsPaintedAndANewImageIsPaintedWhole) {
    TWindowImageRoot root(200, 100);
    root.HasWindow = false;
    auto* box = new TWindowed(&root);
    box->SetBounds(20, 10, 30, 40);
    root.PaintPending();
    EXPECT_TRUE(root.Log.empty());
    EXPECT_FALSE(root.InvalidRegion().empty()) << "what was not painted is still to paint";
    // Without a window the root still returns an image, an empty one, so callers can ask for its
    // size.
    EXPECT_EQ(root.Image().Width(), 0);

    root.HasWindow = true;
    // Nothing was invalidated since the failed attempt; this paint lives off the region kept from
    // then.
    root.PaintPending();
    EXPECT_EQ(root.Log, (std::vector<std::string>{"wait", "present 1"}));

    // The window is rescaled: its image is new, and painted whole although nothing changed.
    root.Log.clear();
    root.SetBounds(0, 0, 150, 100);
    root.ResizeWindow(150, 100);
    root.PaintPending();
    EXPECT_EQ(root.Log, (std::vector<std::string>{"wait", "present 1"}));
    EXPECT_EQ(root.InvalidRegion().size(), 0U);
    // The resized memory started as zeros, so any part of the white root left unpainted would
    // differ from a full paint.
    EXPECT_EQ(root.WindowPixels, root.PaintFromScratch());
}
