#!/usr/bin/env bash
# AccessibleTest.sh DRILL keyboard|resource|bad-resource|repeat
#   keyboard      started with --accessible, the whole drill by keyboard only: all fifteen cells
#                 marked with the arrows, Tab, Space and Enter, each showing a deeper fill and a
#                 dark sign, then a new task by Enter on "повторить" opens them all again.
#   resource      "*accessible: true" merged with xrdb turns the mode on: the focus mark around
#                 cell 1, the deeper legend, and Space marks cell 1.
#   bad-resource  "*accessible: maybe" is no boolean and leaves the drill as it always is.
#   repeat        started with --accessible, Right held down repeats: the focus moves on by more
#                 than one cell.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 mode=$2

# The mode's fills and the colour of its focus mark, as ImageMagick writes colours.
readonly DeepCorrect=6EC86E DeepWrong=D25555 FocusMark=000080

# check_deep_cells FILE MARKED...: the cells listed show one of the mode's two fills and a dark
# sign in their bottom right corner; all others are white there.
check_deep_cells() {
  local file=$1 k=1 colour left top level
  shift
  local marked=" $* "
  while read -r colour; do
    read -r left top < <(cell_box "$k")
    level=$(darkest "$file" $((left + 45)) $((top + 30)) 12 6)
    if [[ "$marked" == *" $k "* ]]; then
      [ "$colour" = "$DeepCorrect" ] || [ "$colour" = "$DeepWrong" ] ||
        fail "$(basename "$file"): cell $k shows $colour, neither $DeepCorrect nor $DeepWrong"
      [ "$level" -lt 64 ] || fail "$(basename "$file"): cell $k shows no dark sign (grey $level)"
    else
      [ "$colour" = "$White" ] || fail "$(basename "$file"): open cell $k shows $colour, not white"
      [ "$level" = 255 ] || fail "$(basename "$file"): open cell $k shows a sign (grey $level)"
    fi
    k=$((k + 1))
  done < <(cell_fills "$file")
}

# focus_on FILE K: the focus mark stands left of cell K's box.
focus_on() {
  local left top
  read -r left top < <(cell_box "$2")
  [ "$(pixels "$1" $((left - 2)) $((top + 18)))" = "$FocusMark" ]
}

keys() {
  press_keys "$@"
}

case "$mode" in
  keyboard)
    start_drill "$drill" --accessible
    await_main_window
    focus_window
    settle
    shot first-view.png
    check_deep_cells first-view.png
    focus_on first-view.png 1 || fail "the focus mark is not around cell 1 (first-view.png)"
    # Row 1 with Right, row 2 backwards with Left after Down, row 3 with Tab.
    keys space Right space Right space Right space Right space
    keys Down Return Left Return Left Return Left Return Left Return
    keys Down space Tab space Tab space Tab space Tab space
    settle
    shot all-marked.png
    check_deep_cells all-marked.png $(seq 15)
    focus_on all-marked.png 15 || fail "the focus mark is not around cell 15 (all-marked.png)"
    # Space again on marked cells (15, then 10 above it) changes nothing in them.
    keys space Up space
    settle
    shot pressed-again.png
    for k in 10 15; do
      read -r left top < <(cell_box "$k")
      same_picture all-marked.png pressed-again.png "${CELL_WIDTH}x$CELL_HEIGHT+$left+$top" ||
        fail "Space on marked cell $k changed it (pressed-again.png)"
    done
    focus_on pressed-again.png 10 || fail "Up did not move the focus mark to cell 10"
    # Down back to cell 15, Tab to "повторить", Enter: a new task, the focus on cell 1.
    keys Down Tab Return
    settle
    shot new-task.png
    check_deep_cells new-task.png
    focus_on new-task.png 1 || fail "the focus mark is not back on cell 1 (new-task.png)"
    # The first row of cells down to the signs: the digits.
    same_picture all-marked.png new-task.png "${GRID_WIDTH}x30+$GRID_LEFT+$GRID_TOP" &&
      fail "the new task kept the numbers"
    # Shift+Tab from cell 1 comes round to "выход"; Enter ends the drill.
    keys shift+Tab Return
    await_exit || give_up "Enter on выход left the drill running"
    [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status, not 0"
    ;;
  resource | bad-resource)
    value=true
    [ "$mode" = bad-resource ] && value=maybe
    echo "*accessible: $value" | xrdb -merge || give_up "xrdb could not merge the resource"
    start_drill "$drill"
    await_main_window
    xdotool windowfocus --sync "$window"
    settle
    shot "$mode.png"
    read -r correct wrong < <(pixels "$mode.png" 402 261 402 285 | paste -sd ' ')
    if [ "$mode" = resource ]; then
      [ "$correct $wrong" = "$DeepCorrect $DeepWrong" ] ||
        fail "the legend shows $correct and $wrong, not the mode's $DeepCorrect and $DeepWrong"
      focus_on "$mode.png" 1 || fail "the focus mark is not around cell 1 ($mode.png)"
      keys space
      settle
      shot marked.png
      check_deep_cells marked.png 1
    else
      [ "$correct $wrong" = "$CorrectFill $WrongFill" ] ||
        fail "the legend shows $correct and $wrong, not the usual $CorrectFill and $WrongFill"
      focus_on "$mode.png" 1 && fail "a focus mark stands around cell 1 ($mode.png)"
      check_cells "$mode.png"
    fi
    ;;
  repeat)
    start_drill "$drill" --accessible
    await_main_window
    focus_window
    settle
    # Right held down for a second and a half: the key repeats, and the focus moves on
    # from cell 1 by more than the one step of a single press.
    hold_key Right 1500
    settle
    shot held.png
    for k in 1 2; do
      focus_on held.png "$k" && fail "after Right held down the focus mark is around cell $k (held.png)"
    done
    ;;
  *)
    give_up "unknown mode: $mode"
    ;;
esac
finish
