#pragma once

// The drill's accessible mode, which a teacher turns on for a pupil who cannot tell the two
// fills apart or cannot use a mouse (app/CommandLine.h, the X resource "accessible"). Off, the
// window is the drill as it always was; on:
//
// - the fills of judged cells and of the legend are deeper and of different lightness, and
//   each judged cell and each legend swatch shows a sign: a tick for right, a cross for wrong
//   (ui/AccessibleLook.h);
// - the whole drill works by keyboard. Each cell and "выход" has a tab stop of its own
//   (TKeyStop), so that the window's focus rules hold as they do for "повторить": Tab and
//   Shift+Tab walk cells 1 to 15, then "повторить", then "выход", wrapping round; the arrows
//   move over the cells within their row or column (ui/GridMoves.h); Space or Enter marks the
//   cell under the focus mark as a press there would, so a marked cell ignores it; Space or
//   Enter on a button clicks it; Escape does nothing. On a button the arrows walk the tab
//   stops, as in every window of the toolkit. A blue frame around the cell or around "выход"
//   shows the focus; "повторить" shows its own focus rectangle. Each new task puts the focus
//   on cell 1.

#include <memory>
#include <vector>

class TForm1;
class TCueMark;
class TFocusMark;
class TKeyStop;

class TAccessibleDrill {
public:
    // Turns the mode on for form, whose cells are open or judged as they are.
    explicit TAccessibleDrill(TForm1& form);
    ~TAccessibleDrill();
    TAccessibleDrill(const TAccessibleDrill&) = delete;
    TAccessibleDrill& operator=(const TAccessibleDrill&) = delete;

    // Cell k (1 to 15) was judged: its sign follows the fill.
    void CellJudged(int k, bool correct);
    // A new task: every sign gone, the focus on cell 1.
    void TaskSet();

private:
    // Space or Enter on cell k: the press that a click at the middle of its box would be.
    void PressCell(int k);

    TForm1& FForm;
    std::vector<TCueMark*> FCues;
    std::vector<TKeyStop*> FStops;
    TFocusMark* FCellMark = nullptr;
    TFocusMark* FExitMark = nullptr;
};
