#!/usr/bin/env bash
# NewTaskTest.sh DRILL
# Marks cells of the drill on the display (in DISPLAY, or under sway) and sets a new task, by a click on
# "повторить" and by Enter and Space with the button focused: every cell must be open and white
# again, with new numbers, and take presses again; the legend keeps its colours.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# mark CELL...: presses the cells and checks that exactly they are filled.
mark() {
  local k
  for k in "$@"; do
    press_cell "$k" 1
  done
  settle
  shot "$scratch/marked.png"
  check_cells "$scratch/marked.png" "$@"
}

# check_new_task HOW PICTURE: the picture shows a new task after HOW: all cells white, numbers
# other than before, the legend as before.
check_new_task() {
  settle
  shot "$2"
  check_cells "$2"
  check_numbers_show "$2"
  same_picture "$scratch/before.png" "$2" "$GridArea" && fail "$1 left the same numbers on show ($2)"
  [ "$(pixels "$2" 410 261 410 285 | paste -sd ' ')" = "$CorrectFill $WrongFill" ] ||
    fail "$1 changed the legend swatches ($2)"
  cp "$2" "$scratch/before.png"
}

start_drill "$1"
await_main_window
shot "$scratch/before.png"

mark 2 4 6 15
shot marked-cells.png
at 190 355
click_button 1
check_new_task 'a click on "повторить"' new-task.png

# The cells are open again: a press marks one as on the first task.
mark 4 11

# "повторить" holds the keyboard focus from the window's first activation on.
focus_window
for key in Return space; do
  press_keys "$key"
  check_new_task "the key $key" "new-task-by-$key.png"
  mark 3
done
finish
