// The main window, created from its real definition on a headless display, driven by injected
// input and read back from the presented pixels and the pointer.

#include "exercise/ExerciseTask.h"
#include "tests/support/FirstViewReference.h"
#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

namespace {

// A point inside the cell's outline, below the digits, where the fill shows.
TPoint FillPoint(int k) {
    TRect box = CellBox(k);
    // The cell box is 60 by 37 pixels, so this is the middle column and row 33 of 0 to 36, the
    // fourth row from the bottom. Colour checks read this pixel, so it must stay clear of both the
    // digits and the outline.
    return {box.Left + 30, box.Top + 33};
}

// The middle of the 60 by 37 box, used as the place to press. The digits are drawn around here, so
// tests read the cell's colour at FillPoint instead.
TPoint Centre(int k) {
    TRect box = CellBox(k);
    return {box.Left + 30, box.Top + 18};
}

// GoogleTest makes a new fixture for each test, so marks, captions and handlers set by one test do
// not carry over to the next.
class Form1Test : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    const TPixelBuffer& Screen() const { return Window->Screen(); }
    TColor At(TPoint p) const { return Screen().ColorAt(p.X, p.Y); }
    // Cells count from 1 to 15; 16 and 17 would name the legend's controls. The cast gives null
    // for a component that is not a TLabel, and callers use the result without checking, so k must
    // name a real cell.
    TLabel* CellLabel(int k) const {
        return dynamic_cast<TLabel*>(Form1->FindComponent("Label" + std::to_string(k)));
    }
    TShape* CellShape(int k) const {
        return dynamic_cast<TShape*>(Form1->FindComponent("Shape" + std::to_string(k)));
    }
    // The click is only queued on the display; ProcessMessages then delivers it. A test may
    // therefore read marks, pixels and the pointer as soon as this returns.
    void Press(TPoint p, TMouseButton button = mbLeft, TShiftState shift = {}) {
        Display->Click(p.X, p.Y, button, shift);
        App.ProcessMessages();
    }
    void Key(TKeyCode key, TShiftState shift = {}) {
        Display->Key(key, shift);
        App.ProcessMessages();
    }
    void MoveTo(TPoint p) {
        Display->MouseMove(p.X, p.Y);
        App.ProcessMessages();
    }
    // Two presses 100 ms apart at the same point, starting at time.
    void DoublePress(TPoint p, std::uint32_t time) {
        // SetTime stamps the event that follows it. With time 100000 the presses come at 100000
        // and 100100 and the releases at 100050 and 100150. All four are queued before the
        // messages run once, so the window meets them as one uninterrupted pair.
        for (std::uint32_t at : {time, time + 100}) {
            Display->SetTime(at);
            Display->MouseDown(p.X, p.Y);
            Display->SetTime(at + 50);
            Display->MouseUp(p.X, p.Y);
        }
        App.ProcessMessages();
    }
    // Reads the brush and not the screen: an open cell's brush is clear and a marked one's is
    // solid. Tests that care about what is shown check the pixel at FillPoint as well.
    bool Marked(int k) const { return CellShape(k)->Brush.Style() == bsSolid; }
    // The screen agrees with a repaint from scratch.
    void ExpectConsistentScreen() {
        EXPECT_TRUE(ImageMatches(Screen(), Form1->PaintFromScratch(), "form1-incremental"));
    }

    // Written by the label handler that the double press test installs. It is a member because
    // that handler captures the fixture.
    bool SecondPressWasDouble = false;
};

// The verdict comes from JudgeNumber and not from a parity worked out here, so a change of rule
// there moves this expectation with it. Tests that must pin a colour write clCorrectFill outright
// for "2" and "8".
TColor ExpectedFill(const std::string& number) {
    return JudgeNumber(number) == vdCorrect ? clCorrectFill : clWrongFill;
}

} // namespace

TEST_F(Form1Test, FirstViewShowsTheFirstTaskTheColouredLegendAndTheMovedWindow) {
    std::set<std::string> numbers;
    for (int k = 1; k <= CellCount; ++k) {
        const std::string& caption = CellLabel(k)->Caption();
        EXPECT_NE(caption, "0");
        EXPECT_EQ(caption, TaskNumber(k));
        // The set drops duplicates, so its size of 15 after the loop shows that the fifteen
        // numbers all differ.
        numbers.insert(caption);
        EXPECT_FALSE(Marked(k));
        EXPECT_EQ(At(FillPoint(k)), clWhite);
        // The outline along the box's top edge, the corner pixel outside it untouched.
        EXPECT_EQ(At({CellBox(k).Left + 30, CellBox(k).Top}), clGray);
        EXPECT_EQ(At({CellBox(k).Left, CellBox(k).Top}), clWhite);
    }
    EXPECT_EQ(numbers.size(), 15U);
    // The region starts one pixel inside the swatch, whose black outline is checked on its own at
    // 400, 256.
    EXPECT_TRUE(RegionIsColor(Screen(), Bounds(401, 257, 18, 8), clCorrectFill, {}, "swatch16"));
    EXPECT_TRUE(RegionIsColor(Screen(), Bounds(401, 281, 18, 8), clWrongFill, {}, "swatch17"));
    EXPECT_EQ(At({400, 256}), clBlack);
    EXPECT_EQ(Window->FramePosition(), (TPoint{120, 40}));
    EXPECT_TRUE(Form1->DoubleBuffered());
    EXPECT_EQ(Window->Params().Caption, "Признак делимости на 2");
    EXPECT_EQ(Window->Params().Frame, TFrameKind::ToolWindow);
    EXPECT_TRUE(Window->Params().StayOnTop);
    EXPECT_EQ(Window->Params().ClientWidth, 534);
    EXPECT_EQ(Window->Params().ClientHeight, 409);
    ExpectConsistentScreen();
}

TEST_F(Form1Test, StackingOrderAfterTheFirstTask) {
    // The list runs from the bottom of the stack to the top, so a control named later lies above
    // one named earlier.
    std::vector<std::string> expected = {"L_tema", "Image1"};
    for (int k = 1; k <= 15; ++k) {
        expected.push_back("Label" + std::to_string(k));
    }
    for (const char* name : {"Label16", "Label17", "Shape16", "Shape17"}) {
        expected.emplace_back(name);
    }
    // The cell shapes come last and so lie above their labels. That is what an open cell is: a
    // press reaches the shape, and only marking puts the label on top.
    for (int k = 1; k <= 15; ++k) {
        expected.push_back("Shape" + std::to_string(k));
    }
    std::vector<std::string> actual;
    for (const TControl* control : Form1->LightweightControls()) {
        actual.push_back(control->Name());
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(Form1Test, APressWithAnyButtonOrModifierMarksTheCellByParity) {
    struct Case {
        TMouseButton Button;
        TShiftState Shift;
        const char* Number;
    };
    const Case cases[] = {
        {mbLeft, {}, "2"},       {mbLeft, {}, "899"},
        {mbRight, {}, "900"},    {mbRight, {}, "1"},
        {mbMiddle, {}, "14"},    {mbMiddle, {}, "7"},
        {mbLeft, ssShift, "36"}, {mbLeft, ssCtrl, "37"},
        {mbRight, ssAlt, "100"}, {mbLeft, ssShift | ssCtrl, "451"},
    };
    // Each case takes a cell of its own, 1 to 10, because a marked cell ignores further presses.
    // The caption is replaced before the press, since the verdict follows the number shown: "2" in
    // cell 1 gives the correct fill, "1" in cell 4 the wrong one.
    int k = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        CellLabel(k)->SetCaption(c.Number);
        Press(Centre(k), c.Button, c.Shift);
        EXPECT_TRUE(Marked(k));
        EXPECT_EQ(At(FillPoint(k)), ExpectedFill(c.Number));
        // The digits stay drawn over the fill: dark pixels inside the box.
        TPixelBuffer cell(60, 37);
        TRect box = CellBox(k);
        for (int y = 0; y < 37; ++y) {
            for (int x = 0; x < 60; ++x) {
                cell.Set(x, y, Screen().At(box.Left + x, box.Top + y));
            }
        }
        TRect digits = BoundsOfPixelsUnlike(cell, ExpectedFill(c.Number));
        EXPECT_FALSE(digits.IsEmpty());
        ++k;
    }
    ExpectConsistentScreen();
}

TEST_F(Form1Test, AMarkedCellIgnoresFurtherPressesAndIsNotJudgedAgain) {
    CellLabel(3)->SetCaption("2");
    Press(Centre(3));
    ASSERT_EQ(At(FillPoint(3)), clCorrectFill);
    // Were the cell judged again, an odd number would turn it pink, and a text that is no number
    // would raise an error box.
    std::uint32_t time = 100000;
    for (const char* text : {"3", "abc"}) {
        CellLabel(3)->SetCaption(text);
        Press(Centre(3), mbLeft);
        Press(Centre(3), mbRight);
        Press(Centre(3), mbMiddle, ssShift);
        // The time moves on before each pair, to 110000 and then 120000, which keeps the two pairs
        // ten seconds apart.
        DoublePress(Centre(3), time += 10000);
        EXPECT_EQ(At(FillPoint(3)), clCorrectFill) << text;
    }
    // The one window is the main one; an error box would be counted as a second.
    EXPECT_EQ(Display->CreatedWindows().size(), 1U);
}

TEST_F(Form1Test, ADoublePressOnAnOpenCellMarksItOnce) {
    // The first press marks the cell; the second of the pair, marked as double, already reaches
    // the label that now lies above the shape.
    CellLabel(4)->SetCaption("8");
    // The handler sits on the label, so it runs only if the second press gets past the shape. It
    // swaps the caption for a text that is no number, so judging the cell after that would open an
    // error box and show in the window count below.
    CellLabel(4)->OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int, int) {
        CellLabel(4)->SetCaption("abc");
        SecondPressWasDouble = shift.Contains(ssDouble);
    };
    DoublePress(Centre(4), 100000);
    EXPECT_TRUE(SecondPressWasDouble);
    EXPECT_EQ(At(FillPoint(4)), clCorrectFill);
    EXPECT_EQ(Display->CreatedWindows().size(), 1U);
}

TEST_F(Form1Test, TheCornerOfACellBelongsToItAndTheGapsToNoCell) {
    // The first pixel outside a box: right of cell 1, left of cell 2, below cell 1, above
    // cell 6, right of cell 5.
    const TPoint gaps[] = {{CellBox(1).Right, CellBox(1).Top + 4},
                           {CellBox(2).Left - 1, CellBox(2).Top + 34},
                           {CellBox(1).Left + 30, CellBox(1).Bottom},
                           {CellBox(6).Left + 30, CellBox(6).Top - 1},
                           {CellBox(5).Right, CellBox(5).Top + 4}};
    for (TPoint gap : gaps) {
        Press(gap);
    }
    // Checked once after all five presses, which is enough because a mark stays: a press that
    // strayed into a cell would still show here.
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_FALSE(Marked(k)) << k;
    }
    const TPoint topLeft1{CellBox(1).Left, CellBox(1).Top};
    Press(topLeft1); // cell 1's corner pixel, outside the rounded outline
    EXPECT_TRUE(Marked(1));
    Press({CellBox(6).Right - 1, CellBox(6).Bottom - 1}); // cell 6's bottom-right corner pixel
    EXPECT_TRUE(Marked(6));
    // The corner pixels stay unpainted even when filled.
    EXPECT_EQ(At(topLeft1), clWhite);
}

TEST_F(Form1Test, ThePointerIsAHandOverOpenCellsAndTheArrowOverMarkedOnes) {
    MoveTo(Centre(2));
    EXPECT_EQ(Window->Pointer(), TPointerShape::Hand);
    // No cell is marked yet, so the arrow here comes from the point lying outside the cells and
    // not from a mark.
    MoveTo({85, 100});
    EXPECT_EQ(Window->Pointer(), TPointerShape::Arrow);
    Press(Centre(2));
    // The arrow is expected right after the press, before the pointer moves again; the move that
    // follows checks that it lasts.
    EXPECT_EQ(Window->Pointer(), TPointerShape::Arrow);
    MoveTo(Centre(2));
    EXPECT_EQ(Window->Pointer(), TPointerShape::Arrow);
    Press({122 + 60, 340 + 15}); // "повторить"
    // The same point as before, now over a cell that the new task has opened again.
    MoveTo(Centre(2));
    EXPECT_EQ(Window->Pointer(), TPointerShape::Hand);
    MoveTo({30, 20}); // the heading: its default pointer is the arrow
    EXPECT_EQ(Window->Pointer(), TPointerShape::Arrow);
}

TEST_F(Form1Test, RepeatOpensEveryCellWithNewNumbersAndKeepsTheLegend) {
    // Some cells are marked first so that repeating has marks to undo; the others show that open
    // cells stay open.
    for (int k : {1, 5, 9, 15}) {
        Press(Centre(k));
    }
    std::array<std::string, CellCount> before;
    for (int k = 1; k <= CellCount; ++k) {
        before[static_cast<std::size_t>(k - 1)] = CellLabel(k)->Caption();
    }
    Press({122 + 60, 340 + 15});
    int changed = 0;
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_FALSE(Marked(k)) << k;
        EXPECT_EQ(At(FillPoint(k)), clWhite) << k;
        // The shape must be back above the label, or the next press would reach the label and the
        // cell could not be marked again.
        EXPECT_EQ(Form1->ControlAtPos(Centre(k)), CellShape(k)) << k;
        EXPECT_EQ(CellLabel(k)->Caption(), TaskNumber(k));
        changed += CellLabel(k)->Caption() != before[static_cast<std::size_t>(k - 1)] ? 1 : 0;
    }
    // A new task may happen to give a cell the number it had, so the test asks for at least one
    // change and not for fifteen.
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(RegionIsColor(Screen(), Bounds(401, 257, 18, 8), clCorrectFill, {}, "swatch16"));
    EXPECT_TRUE(RegionIsColor(Screen(), Bounds(401, 281, 18, 8), clWrongFill, {}, "swatch17"));
    ExpectConsistentScreen();
}

TEST_F(Form1Test, RepeatWithNoCellMarkedRepaintsOnlyTheNumbers) {
    // Forgets the first paint, so that the loop below sees only what the press caused.
    Window->ClearPresentations();
    Press({122 + 60, 340 + 15});
    // The first and last cells are opposite corners of the grid, so their union covers all fifteen
    // boxes and the gaps between them. The button's box is allowed too, as pressing it may redraw
    // it.
    const TRect grid = CellBox(1).Union(CellBox(CellCount));
    const TRect button = RepeatButtonBox();
    for (const auto& presentation : Window->Presentations()) {
        for (const TRect& rect : presentation.Rects) {
            EXPECT_TRUE(grid.Contains(rect) || button.Contains(rect))
                << rect.Left << "," << rect.Top << " " << rect.Width() << "x" << rect.Height();
        }
    }
}

TEST_F(Form1Test, EnterAndSpaceSetANewTaskAndShiftEnterDoesNot) {
    struct Case {
        TKeyCode Key;
        TShiftState Shift;
        bool NewTask;
    };
    const Case cases[] = {{vkReturn, {}, true},       {vkSpace, {}, true},
                          {vkReturn, ssShift, false}, {vkReturn, ssCtrl, false},
                          {vkEscape, {}, false},      {vkTab, {}, false}};
    Display->Focus(true);
    App.ProcessMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Key));
        // Cell 7 serves as the probe: a new task opens it, while a key that does nothing leaves it
        // marked.
        Press(Centre(7));
        ASSERT_TRUE(Marked(7));
        Key(c.Key, c.Shift);
        EXPECT_EQ(Marked(7), !c.NewTask);
        EXPECT_EQ(Form1->ActiveControl(), Form1->B1);
        // Plain Enter is the first case of the table, and the later ones rely on it here. Without
        // it, a cell left marked by Shift+Enter would satisfy the next case's assertion without a
        // fresh press.
        Key(vkReturn); // open it again for the next case
    }
    EXPECT_TRUE(Form1->Showing());
}

TEST_F(Form1Test, MarkingAllFifteenBringsNothingElse) {
    std::array<std::string, CellCount> numbers;
    for (int k = 1; k <= CellCount; ++k) {
        // Taken before the press, so the second loop can show that marking changed no caption,
        // neither the cell's own nor, through later presses, another's.
        numbers[static_cast<std::size_t>(k - 1)] = CellLabel(k)->Caption();
        Press(Centre(k));
    }
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_TRUE(Marked(k));
        EXPECT_EQ(At(FillPoint(k)), ExpectedFill(numbers[static_cast<std::size_t>(k - 1)]));
        EXPECT_EQ(CellLabel(k)->Caption(), numbers[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_EQ(Display->CreatedWindows().size(), 1U);
    EXPECT_TRUE(Form1->Showing());
    EXPECT_FALSE(App.Terminated());
    ExpectConsistentScreen();
}

TEST_F(Form1Test, MarkingACellRepaintsOnlyItsBox) {
    Window->ClearPresentations();
    Press(Centre(8));
    long long pixels = 0;
    for (const auto& presentation : Window->Presentations()) {
        for (const TRect& rect : presentation.Rects) {
            EXPECT_TRUE(CellBox(8).Contains(rect));
        }
        pixels += presentation.Pixels;
    }
    // The rectangles above only prove that nothing outside the box was presented. The total of
    // 2220 pixels adds that the presentations together amount to the box's area once, with no
    // second pass.
    EXPECT_EQ(pixels, 60 * 37);
}

TEST_F(Form1Test, ExitEndsTheProgramOnlyWhenReleasedOverTheButton) {
    const TPoint exitButton{390 + 60, 340 + 15};
    Display->MouseDown(exitButton.X, exitButton.Y);
    // The button goes down over "выход" at 450, 355 and comes up 200 pixels to the left, so the
    // click is not completed and the program must go on.
    Display->MouseMove(exitButton.X - 200, exitButton.Y);
    Display->MouseUp(exitButton.X - 200, exitButton.Y);
    App.ProcessMessages();
    EXPECT_FALSE(App.Terminated());
    EXPECT_TRUE(Form1->Showing());

    // The same button pressed and released in place, which also shows that the abandoned press
    // left it working.
    Press(exitButton);
    EXPECT_TRUE(App.Terminated());
    EXPECT_FALSE(Form1->Showing());
}

TEST_F(Form1Test, TheCloseBoxEndsTheProgram) {
    Display->Close();
    App.ProcessMessages();
    EXPECT_TRUE(App.Terminated());
}
