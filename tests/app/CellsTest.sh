#!/usr/bin/env bash
# CellsTest.sh DRILL
# Presses cells of the drill on the display in DISPLAY the ways a pupil may, and checks from
# screenshots that each pressed cell is filled with one of the two judged colours while the
# others stay white, and that presses beside the cells or on marked cells change nothing.
# Which of the two colours is right depends on numbers that only the picture shows; the
# headless tests of the window check the judgement itself.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

start_drill "$1"
await_main_window
shot first-view.png
check_cells first-view.png
check_numbers_show first-view.png
# The legend: each swatch's inside shows one fill, inside a black outline.
read -r correct wrong outline < <(pixels first-view.png 410 261 410 285 400 256 | paste -sd ' ')
[ "$correct" = "$CorrectFill" ] || fail "the swatch beside \"верно\" shows $correct, not $CorrectFill"
[ "$wrong" = "$WrongFill" ] || fail "the swatch beside \"неверно\" shows $wrong, not $WrongFill"
[ "$outline" = 000000 ] || fail "the swatch's outline shows $outline, not black"

# Between two columns and between two rows no cell takes the press: right of cell 1, below it,
# right of cell 8, and where cells 3, 4, 8 and 9 meet.
read -r left1 top1 < <(cell_box 1)
read -r left3 top3 < <(cell_box 3)
read -r left8 top8 < <(cell_box 8)
for gap in "$((left1 + GapX)) $((top1 + 14))" "$((left1 + 30)) $((top1 + GapY))" \
  "$((left8 + GapX)) $((top8 + 18))" "$((left3 + GapX)) $((top3 + GapY))"; do
  read -r x y <<<"$gap"
  at "$x" "$y"
  xdotool click 1
done
settle
shot after-gaps.png
same_picture first-view.png after-gaps.png || fail "a press between cells changed the window (after-gaps.png)"

# Any of the three buttons marks a cell; so do a press in the corner of the box outside the
# rounded outline, and a press dragged off the cell before the button goes up.
press_cell 1 1
press_cell 7 3
press_cell 13 2
read -r left top < <(cell_box 5)
at $((left + LastX)) "$top"
xdotool click 1
read -r left top < <(cell_box 9)
at $((left + 30)) $((top + 10))
xdotool mousedown 1
at $((left + 30)) $((top + 120))
xdotool mouseup 1
settle
shot marked-cells.png
check_cells marked-cells.png 1 5 7 9 13
check_numbers_show marked-cells.png

# A marked cell takes no further press, with any button.
for button in 1 2 3; do
  press_cell 7 "$button"
done
press_cell 1 1
settle
shot pressed-again.png
same_picture marked-cells.png pressed-again.png ||
  fail "pressing marked cells again changed the window (pressed-again.png)"
finish
