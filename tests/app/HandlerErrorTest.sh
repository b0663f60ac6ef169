#!/usr/bin/env bash
# HandlerErrorTest.sh INVALID_CAPTION enter|click
# An error raised by a handler is reported in a box, and once the pupil has dismissed the box
# the drill works on: the press that failed is over, and the next press goes where it lands.
# INVALID_CAPTION is the drill's entry point over its window definition with the number label
# of cell 1 showing "x" and "повторить" without its handler, so that no task replaces that
# text: a press on cell 1 makes its handler judge "x", which raises. Its file name gives it the
# drill's application title, "evens", which is also the caption of the error box.
#   enter   the box is dismissed with Enter
#   click   the box is dismissed with a click on OK
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 how=$2

readonly BoxName='^evens$'
# Where the box's OK button stands: 88 by 26 pixels, 16 from the right and the bottom edge.
readonly OkFromRight=60 OkFromBottom=29

box_up() { find_window "$BoxName" >/dev/null; }

start_drill "$drill"
await_main_window
main=$window
shot first-view.png
check_cells first-view.png

press_cell 1 1
box=$(await_window "$BoxName") || give_up "no error box came up after the press on cell 1"
use_window "$box"
settle
shot error-box.png
case "$how" in
  enter)
    # Through the input focus, not sent to the window: the box is gone before the key comes up.
    focus_window
    press_keys Return
    ;;
  click)
    at $((win_w - OkFromRight)) $((win_h - OkFromBottom))
    click_button 1
    ;;
  *)
    give_up "unknown way of dismissing the box: $how"
    ;;
esac
poll eval '! box_up' || give_up "the error box is still up after the $how that should dismiss it"
drill_running || give_up "the drill ended when the error box was dismissed"

use_window "$main"
press_cell 2 1
settle
shot after-the-box.png
check_cells after-the-box.png 2
box_up && fail "the press on cell 2 brought up an error box again"
drill_running || fail "the drill ended after the press on cell 2"
finish
