// The main window in its accessible mode, made as the program makes it with --accessible: the
// signs beside the fills, and the whole drill by keyboard.

#include "exercise/ExerciseTask.h"
#include "tests/support/FirstViewReference.h"
#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "ui/AccessibleLook.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

TPoint Centre(int k) {
    return {CellBox(k).Left + 30, CellBox(k).Top + 18};
}

// Where the cell shows its fill, left of the sign and below the digits.
TPoint FillPoint(int k) {
    return {CellBox(k).Left + 30, CellBox(k).Top + 33};
}

TRect CueBox(int k) {
    return Bounds(CellBox(k).Left + 45, CellBox(k).Top + 30, 12, 6);
}

// A point on the focus mark's frame around a box: the middle of its left side.
TPoint LeftOfFrame(const TRect& box) {
    return {box.Left - 2, box.Top + box.Height() / 2};
}

const TRect ExitBox = Bounds(390, 340, 120, 30);

// A key and what it is sent with.
struct TStroke {
    TKeyCode Key;
    TShiftState Shift;
};

class AccessibleModeTest : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    AccessibleModeTest() {
        Form1->EnableAccessibleMode();
        Display->Focus(true);
        App.ProcessMessages();
    }
    const TPixelBuffer& Screen() const { return Window->Screen(); }
    TColor At(TPoint p) const { return Screen().ColorAt(p.X, p.Y); }
    TLabel* CellLabel(int k) const { return Form1->CellLabels()[std::size_t(k - 1)]; }
    bool Marked(int k) const {
        return Form1->CellShapes()[std::size_t(k - 1)]->Brush.Style() == bsSolid;
    }
    std::set<int> MarkedCells() const {
        std::set<int> marked;
        for (int k = 1; k <= CellCount; ++k) {
            if (Marked(k)) {
                marked.insert(k);
            }
        }
        return marked;
    }
    std::string Focused() const {
        return Form1->ActiveControl() == nullptr ? "none" : Form1->ActiveControl()->Name();
    }
    void Keys(const std::vector<TStroke>& strokes) {
        for (const TStroke& s : strokes) {
            Display->Key(s.Key, s.Shift);
        }
        App.ProcessMessages();
    }
    void Press(TPoint p) {
        Display->Click(p.X, p.Y);
        App.ProcessMessages();
    }
    void ExpectConsistentScreen() {
        EXPECT_TRUE(ImageMatches(Screen(), Form1->PaintFromScratch(), "accessible-incremental"));
    }
};

std::vector<TStroke> Repeated(TStroke stroke, int times) {
    return std::vector<TStroke>(std::size_t(times), stroke);
}

std::vector<TStroke> operator+(std::vector<TStroke> a, const std::vector<TStroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const TStroke Space{vkSpace, {}};
const TStroke Enter{vkReturn, {}};
const TStroke Tab{vkTab, {}};
const TStroke BackTab{vkTab, ssShift};
const TStroke Left{vkLeft, {}};
const TStroke Right{vkRight, {}};
const TStroke Up{vkUp, {}};
const TStroke Down{vkDown, {}};

} // namespace

// The sign of each state, read at four points of its box: the tick's two ends and the cross's
// four, each either the sign's colour or the fill.
TEST_F(AccessibleModeTest, EachCellStateShowsItsSignAndOnlyThat) {
    struct TCase {
        const char* State;
        const char* Number; // null: left open
        TColor Fill;
        // The points (5, 0), (10, 0), (3, 3) and (10, 5) of the sign's box: sign or fill.
        std::array<bool, 4> Inked;
        TColor Ink;
    };
    const TCase cases[] = {
        {"open", nullptr, clWhite, {false, false, false, false}, clWhite},
        {"right", "478", clAccessibleCorrectFill, {false, true, true, false}, clAccessibleTick},
        {"wrong", "901", clAccessibleWrongFill, {true, true, false, true}, clAccessibleCross},
    };
    const TPoint probes[] = {{5, 0}, {10, 0}, {3, 3}, {10, 5}};
    int k = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.State);
        if (c.Number != nullptr) {
            CellLabel(k)->SetCaption(c.Number);
            Press(Centre(k));
        }
        EXPECT_EQ(At(FillPoint(k)), c.Fill);
        for (std::size_t i = 0; i < 4; ++i) {
            const TPoint p{CueBox(k).Left + probes[i].X, CueBox(k).Top + probes[i].Y};
            EXPECT_EQ(At(p), c.Inked[i] ? c.Ink : c.Fill) << "point " << i;
        }
        ++k;
    }
    // A new task takes every sign away with the fills.
    Keys(Repeated(Tab, 15) + std::vector{Enter});
    for (int cell = 1; cell <= 3; ++cell) {
        EXPECT_TRUE(RegionIsColor(Screen(), CueBox(cell), clWhite, {}, "cue-after-new-task"));
    }
    ExpectConsistentScreen();
}

// Drawn in the cell's face, the widest numbers keep a clear pixel between their ink and the
// sign's box, and the sign stays in its box: the frame of pixels around the box inside the
// outline is the bare fill.
TEST_F(AccessibleModeTest, TheSignNeverTouchesTheDigits) {
    const char* numbers[] = {"888", "900", "800", "444", "555", "100", "9"};
    int k = 1;
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        CellLabel(k)->SetCaption(number);
        Press(Centre(k));
        const TRect cue = CueBox(k);
        const TColor fill =
            JudgeNumber(number) == vdCorrect ? clAccessibleCorrectFill : clAccessibleWrongFill;
        // The row above the box and the columns either side of it, up to the outline's curve.
        EXPECT_TRUE(RegionIsColor(Screen(), {cue.Left - 1, cue.Top - 1, cue.Right + 1, cue.Top},
                                  fill, {}, "above-cue"));
        EXPECT_TRUE(RegionIsColor(Screen(), {cue.Left - 1, cue.Top, cue.Left, cue.Bottom}, fill, {},
                                  "left-of-cue"));
        EXPECT_TRUE(RegionIsColor(Screen(), {cue.Right, cue.Top, cue.Right + 1, cue.Bottom - 1},
                                  fill, {}, "right-of-cue"));
        ++k;
    }
}

TEST_F(AccessibleModeTest, KeySequencesMarkCellsAndMoveTheFocus) {
    struct TCase {
        const char* Name;
        std::vector<TStroke> Strokes;
        std::set<int> Marked;
        std::string Focused;
    };
    const TCase cases[] = {
        {"nothing yet", {}, {}, "CellKeys1"},
        {"space", {Space}, {1}, "CellKeys1"},
        {"enter", {Enter}, {1}, "CellKeys1"},
        {"right, space", {Right, Space}, {2}, "CellKeys2"},
        {"down, enter", {Down, Enter}, {6}, "CellKeys6"},
        {"left wraps in the row", {Left}, {}, "CellKeys5"},
        {"right wraps in the row", Repeated(Right, 5), {}, "CellKeys1"},
        {"up wraps in the column", {Up}, {}, "CellKeys11"},
        {"down wraps in the column", Repeated(Down, 3), {}, "CellKeys1"},
        {"a walk",
         {Space, Right, Right, Space, Down, Space, Left, Up, Space},
         {1, 3, 8, 2},
         "CellKeys2"},
        {"tab walks the cells", Repeated(Tab, 7), {}, "CellKeys8"},
        {"then повторить", Repeated(Tab, 15), {}, "B1"},
        {"then выход", Repeated(Tab, 16), {}, "ExitKeys"},
        {"then the first cell", Repeated(Tab, 17), {}, "CellKeys1"},
        {"shift+tab wraps back to выход", {BackTab}, {}, "ExitKeys"},
        {"and on to повторить", {BackTab, BackTab}, {}, "B1"},
        {"and on to cell 15", Repeated(BackTab, 3), {}, "CellKeys15"},
        {"arrows on a button walk the tab stops",
         Repeated(Tab, 15) + std::vector{Right},
         {},
         "ExitKeys"},
        {"escape does nothing", {{vkEscape, {}}, {vkEscape, ssShift}}, {}, "CellKeys1"},
        {"modified keys press nothing",
         {{vkReturn, ssShift}, {vkReturn, ssCtrl}, {vkSpace, ssAlt}},
         {},
         "CellKeys1"},
        {"a new task by enter on повторить",
         std::vector{Space, Right, Space} + Repeated(Tab, 14) + std::vector{Enter},
         {},
         "CellKeys1"},
        {"a new task by space on повторить",
         std::vector{Down, Space} + Repeated(Tab, 10) + std::vector{Space},
         {},
         "CellKeys1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new task, with the focus on the first cell.
        Form1->B1->Click();
        App.ProcessMessages();
        ASSERT_EQ(Focused(), "CellKeys1");
        Keys(c.Strokes);
        EXPECT_EQ(MarkedCells(), c.Marked);
        EXPECT_EQ(Focused(), c.Focused);
    }
    EXPECT_FALSE(App.Terminated());
    ExpectConsistentScreen();
}

TEST_F(AccessibleModeTest, AMarkedCellIgnoresTheKeysAsItIgnoresPresses) {
    CellLabel(4)->SetCaption("12");
    Keys(Repeated(Right, 3) + std::vector{Space});
    ASSERT_TRUE(Marked(4));
    CellLabel(4)->SetCaption("13");
    Keys({Space, Enter});
    App.ProcessMessages();
    EXPECT_EQ(At(FillPoint(4)), clAccessibleCorrectFill);
    EXPECT_EQ(At({CueBox(4).Left + 10, CueBox(4).Top}), clAccessibleTick);
}

// The frame shows where the focus is, around one cell at a time or around "выход", and goes
// while the window does not have the keyboard.
TEST_F(AccessibleModeTest, TheFocusMarkFollowsTheFocus) {
    EXPECT_EQ(At(LeftOfFrame(CellBox(1))), clAccessibleFocusMark);
    Keys({Right});
    EXPECT_EQ(At(LeftOfFrame(CellBox(1))), clWhite);
    EXPECT_EQ(At(LeftOfFrame(CellBox(2))), clAccessibleFocusMark);
    // On the fill of a marked cell the frame is the same, outside the outline.
    Keys({Space});
    EXPECT_EQ(At(LeftOfFrame(CellBox(2))), clAccessibleFocusMark);
    Keys({BackTab, BackTab});
    EXPECT_EQ(At(LeftOfFrame(CellBox(2))), clWhite);
    EXPECT_EQ(At(LeftOfFrame(ExitBox)), clAccessibleFocusMark);
    Display->Focus(false);
    App.ProcessMessages();
    EXPECT_EQ(At(LeftOfFrame(ExitBox)), clWhite);
    ExpectConsistentScreen();
}

TEST_F(AccessibleModeTest, TheLegendShowsTheDeeperFillsWithTheirSigns) {
    EXPECT_EQ(At({402, 261}), clAccessibleCorrectFill);
    EXPECT_EQ(At({402, 285}), clAccessibleWrongFill);
    // The same signs, centred in the swatches: the tick's right end, the cross's corners.
    EXPECT_EQ(At({404 + 10, 258}), clAccessibleTick);
    EXPECT_EQ(At({404 + 5, 282}), clAccessibleCross);
    EXPECT_EQ(At({404 + 10, 287}), clAccessibleCross);
}

TEST_F(AccessibleModeTest, EnterOnExitEndsTheProgram) {
    Keys({BackTab, Enter});
    EXPECT_TRUE(App.Terminated());
}

// With the mouse the mode works as the drill always did, and a press on "повторить" puts the
// focus back on the first cell.
TEST_F(AccessibleModeTest, TheMouseStillMarksAndSetsANewTask) {
    for (int k : {3, 9, 15}) {
        Press(Centre(k));
    }
    EXPECT_EQ(MarkedCells(), (std::set<int>{3, 9, 15}));
    Keys({Right});
    Press({122 + 69, 340 + 15});
    EXPECT_TRUE(MarkedCells().empty());
    EXPECT_EQ(Focused(), "CellKeys1");
    ExpectConsistentScreen();
}

// On a screen of 192 dots per inch, with the mode turned on before the window is shown as the
// program does it, the signs and the focus mark are drawn twice as large in the doubled cells.
class AccessibleModeScaledTest : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    static constexpr int Scale = 2;
    AccessibleModeScaledTest()
        : TShownForm1([](THeadlessDisplay& d) { d.SetSettings({.Density = 96 * Scale}); },
                      [] { Form1->EnableAccessibleMode(); }) {
        Display->Focus(true);
        App.ProcessMessages();
    }
    const TPixelBuffer& Screen() const { return Window->Screen(); }
    static TRect Scaled(const TRect& r) {
        return {r.Left * Scale, r.Top * Scale, r.Right * Scale, r.Bottom * Scale};
    }
    // How many pixels of box have the colour.
    int Count(const TRect& box, TColor color) const {
        int n = 0;
        for (int y = box.Top; y < box.Bottom; ++y) {
            for (int x = box.Left; x < box.Right; ++x) {
                n += Screen().ColorAt(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(AccessibleModeScaledTest, SignsAndTheFocusMarkFollowTheScale) {
    ASSERT_EQ(Form1->ScaleFactor(), Scale);
    const struct {
        int Cell;
        const char* Number;
        TColor Fill, Ink;
    } cells[] = {{1, "478", clAccessibleCorrectFill, clAccessibleTick},
                 {2, "901", clAccessibleWrongFill, clAccessibleCross}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.Number);
        Form1->CellLabels()[std::size_t(c.Cell - 1)]->SetCaption(c.Number);
        const TPoint centre = Centre(c.Cell);
        Display->Click(centre.X * Scale, centre.Y * Scale);
        App.ProcessMessages();
        const TRect cue = Scaled(CueBox(c.Cell));
        // The sign fills its doubled box as it fills the single one at 1: the unscaled window's
        // sign has a few tens of fully inked pixels, this one about four times as many.
        EXPECT_GE(Count(cue, c.Ink), 40);
        // Nothing of it outside, and the digits do not reach it: the row above and the columns
        // to its left are the bare fill.
        EXPECT_TRUE(RegionIsColor(Screen(), {cue.Left - 2, cue.Top - 1, cue.Right + 2, cue.Top},
                                  c.Fill, {}, "above-scaled-cue"));
        EXPECT_TRUE(RegionIsColor(Screen(), {cue.Left - 2, cue.Top, cue.Left, cue.Bottom}, c.Fill,
                                  {}, "left-of-scaled-cue"));
    }
    // The focus mark on the first cell: FocusMarkWidth * 2 pixels thick, FocusMarkGap * 2 out.
    Display->Key(vkLeft, {});
    Display->Key(vkRight, {});
    App.ProcessMessages();
    const TRect box = Scaled(CellBox(1));
    const int y = box.Top + box.Height() / 2;
    const int gap = FocusMarkGap * Scale;
    const int width = FocusMarkWidth * Scale;
    for (int x = box.Left - gap - width; x < box.Left - gap; ++x) {
        EXPECT_EQ(Screen().ColorAt(x, y), clAccessibleFocusMark) << "x " << x;
    }
    EXPECT_EQ(Screen().ColorAt(box.Left - 1, y), clWhite);
    EXPECT_EQ(Screen().ColorAt(box.Left - gap - width - 1, y), clWhite);
    EXPECT_TRUE(ImageMatches(Screen(), Form1->PaintFromScratch(), "accessible-scaled"));
}
