#include "ui/AccessibleDrill.h"

#include "ui/AccessibleLook.h"
#include "ui/AccessibleMarks.h"
#include "ui/CellPress.h"
#include "ui/GridMoves.h"
#include "ui/KeyStop.h"
#include "ui/Unit1.h"

#include <array>
#include <cstddef>

namespace {

// The keys that press a focused button press a cell too; Alt+Space is the window menu's.
bool Presses(TKeyCode key, TShiftState shift) {
    return (key == vkReturn && !shift.HasModifier()) || (key == vkSpace && !shift.Contains(ssAlt));
}

// A sign in box's corner, or in the middle of a legend swatch, sized for the window's factor.
TCueMark* AddCue(TForm1& form, TPoint at, TCue cue) {
    auto* mark = new TCueMark(&form);
    const int factor = form.ScaleFactor();
    mark->SetBounds(at.X, at.Y, CueSize.Width * factor, CueSize.Height * factor);
    mark->SetParent(&form);
    mark->SetCue(cue);
    return mark;
}

TPoint CellCuePlace(const TShape& shape, int factor) {
    return {shape.Left() + CueOffset.X * factor, shape.Top() + CueOffset.Y * factor};
}

TPoint SwatchCuePlace(const TShape& swatch, int factor) {
    return {swatch.Left() + (swatch.Width() - CueSize.Width * factor) / 2,
            swatch.Top() + (swatch.Height() - CueSize.Height * factor) / 2};
}

// The mark stands around target while the stop has the focus.
void MarkWhileFocused(TKeyStop& stop, TFocusMark* mark, const TControl* target) {
    stop.OnFocusChange = [mark, target](bool focused) {
        if (focused) {
            mark->Surround(target->BoundsRect());
        } else {
            mark->SetVisible(false);
        }
    };
}

} // namespace

TAccessibleDrill::TAccessibleDrill(TForm1& form) : FForm(form) {
    const int factor = form.ScaleFactor();
    form.Shape16->Brush.SetColor(clAccessibleCorrectFill);
    form.Shape17->Brush.SetColor(clAccessibleWrongFill);
    AddCue(form, SwatchCuePlace(*form.Shape16, factor), TCue::Tick);
    AddCue(form, SwatchCuePlace(*form.Shape17, factor), TCue::Cross);

    FCellMark = new TFocusMark(&form);
    FCellMark->SetParent(&form);
    FExitMark = new TFocusMark(&form);
    FExitMark->SetParent(form.GroupBox1);

    // The tab order runs round: the group of buttons, where the stop of "выход" follows
    // "повторить", then the cells' stops in creation order, and back to the group.
    const std::array<TShape*, 15> shapes = form.CellShapes();
    for (int k = 1; k <= int(shapes.size()); ++k) {
        TShape& shape = *shapes[std::size_t(k - 1)];
        FCues.push_back(AddCue(form, CellCuePlace(shape, factor), TCue::None));
        auto* stop = new TKeyStop(&form);
        stop->SetName("CellKeys" + std::to_string(k));
        stop->SetBounds(shape.Left(), shape.Top(), 0, 0);
        stop->SetParent(&form);
        stop->SetTabOrder(0);
        stop->SetWantsArrowKeys(true);
        stop->OnKeyDown = [this, k](TKeyCode key, TShiftState shift) {
            if (Presses(key, shift)) {
                PressCell(k);
            } else if (const int next = CellAfterArrow(k, key); next != k) {
                FStops[std::size_t(next - 1)]->SetFocus();
            }
        };
        MarkWhileFocused(*stop, FCellMark, &shape);
        FStops.push_back(stop);
        // A judged cell keeps its verdict, shown the mode's way.
        if (shape.Brush.Style() == bsSolid) {
            CellJudged(k, shape.Brush.Color() == clCorrectFill);
        }
    }

    auto* exitStop = new TKeyStop(&form);
    exitStop->SetName("ExitKeys");
    exitStop->SetBounds(form.SpeedButton2->Left(), form.SpeedButton2->Top(), 0, 0);
    exitStop->SetParent(form.GroupBox1);
    exitStop->SetTabOrder(form.B1->TabOrder() + 1);
    TSpeedButton* exitButton = form.SpeedButton2;
    exitStop->OnKeyDown = [exitButton](TKeyCode key, TShiftState shift) {
        if (Presses(key, shift)) {
            exitButton->Click();
        }
    };
    MarkWhileFocused(*exitStop, FExitMark, exitButton);
    FStops.push_back(exitStop);
    FStops.front()->SetFocus();
}

TAccessibleDrill::~TAccessibleDrill() {
    // The stops outlive this object while the form destroys its controls, and the focus moving
    // between them then must not call back here.
    for (TKeyStop* stop : FStops) {
        stop->OnKeyDown = nullptr;
        stop->OnFocusChange = nullptr;
    }
}

void TAccessibleDrill::CellJudged(int k, bool correct) {
    TShape& shape = *FForm.CellShapes()[std::size_t(k - 1)];
    shape.Brush.SetColor(correct ? clAccessibleCorrectFill : clAccessibleWrongFill);
    FCues[std::size_t(k - 1)]->SetCue(correct ? TCue::Tick : TCue::Cross);
}

void TAccessibleDrill::TaskSet() {
    for (TCueMark* cue : FCues) {
        cue->SetCue(TCue::None);
    }
    FStops.front()->SetFocus();
}

void TAccessibleDrill::PressCell(int k) {
    PressCellAtMiddle(FForm, k);
}
