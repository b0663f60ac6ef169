#pragma once

// The main window's first view, pinned as facts (ViewFacts.h) rather than as a stored picture:
// the client area as it shows right after start, with the window not yet active and the pointer
// elsewhere. Every text run stands where the label rules put it, computed from the face's own
// metrics: a left-aligned line's pen starts at the box's left edge, a centred one at
// Left + (Width - advance) div 2, a line hung from the top has its baseline at Top + ascent (line
// i one line height lower), a button's caption is centred both ways, and an auto-size label's box
// is its text's advance by its lines' height. The figures, the owl, the group box with the break
// in its frame, the swatches and the buttons are given pixel for pixel, in either look.
//
// The same facts serve a picture from the headless display, where the cells' numbers are known,
// and a screenshot of the real program, where they are not: CheckFirstView reads each cell's
// number by finding the one of 1 to 900 whose facts the cell keeps exactly.
//
// Error policy: a face that cannot be found raises std::runtime_error from the text layer.

#include "tests/support/CellGeometry.h"
#include "tests/support/ViewFacts.h"
#include "toolkit/controls/Look.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int FirstViewWidth = 534;
inline constexpr int FirstViewHeight = 409;

// The numbers on show, cell 1 first.
using TCellNumbers = std::array<std::string, CellGridCount>;

// A cell is open, as in the first view, or marked by a press: its figure filled with the fill
// for its number's parity, the number over the fill.
enum class TCellState { Open, Marked };
using TCellStates = std::array<TCellState, CellGridCount>;

// The box of cell k, k from 1 to 15, in the client area (CellGeometry.h); std::out_of_range for
// any other k.
TRect CellBox(int k);
// The boxes of the two buttons, "повторить" and "выход", in the client area.
TRect RepeatButtonBox();
TRect ExitButtonBox();

// The facts of cell k alone showing number: its white inside with the number, the rounded grey
// outline over it, and the corners outside the outline; marked, the inside filled light green
// for an even number and light pink for an odd one, with the number over the fill.
TViewFacts CellFacts(int k, const std::string& number, TCellState state = TCellState::Open);

// The whole first view in the look given, the cells showing the numbers given, in the states
// given (all open unless said).
TViewFacts FirstViewFacts(const TCellNumbers& numbers, TLook look, const TCellStates& states = {});

// Which cell states a check takes: only open cells, as right after start, or open and marked
// ones, as after presses.
enum class TMarks { NotAllowed, Allowed };

struct TFirstViewCheck {
    // What each cell was read as: the number whose facts it keeps, or the nearest one.
    TCellNumbers Numbers;
    // And whether it was read open or marked.
    TCellStates States{};
    // Every fact of the view that the picture breaks, numbers included.
    std::vector<TFactMismatch> Mismatches;
    // What is wrong beyond single facts: a picture of the wrong size, a cell showing no number
    // of the drill, two cells showing the same number.
    std::vector<std::string> Problems;
    // The facts laid down with the numbers read, for the pictures left when the check fails.
    TExpectedView Expected;

    bool Passed() const { return Mismatches.empty() && Problems.empty(); }
    // Problems first, then the broken facts, one a line.
    std::string Report() const;
};

// Checks a picture of the client area against the first view without knowing its numbers, with
// marked cells too where marks are allowed.
TFirstViewCheck CheckFirstView(const TPixelBuffer& picture, TLook look,
                               TMarks marks = TMarks::NotAllowed);
