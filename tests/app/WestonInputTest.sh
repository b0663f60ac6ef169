#!/usr/bin/env bash
# WestonInputTest.sh DRILL POINTER_SHAPE
# The drill native under weston, nested on a private X display (scripts/with-wayland.sh
# --compositor weston --nested, driven through weston.sh's steps): weston draws the pointer
# into its output, and over the client area that is the arrow, the hand over an open cell
# (POINTER_SHAPE, tests/toolkit/backend/x11/PointerShape.cpp, tells them apart by the theme's
# images), the arrow again beside it; a press marks the cell with one of the two judged fills;
# F4 alone and Alt+F4 with a second modifier close nothing, while Enter on "повторить" still
# sets a new task after them; a click on "выход" ends the drill with 0, and in further runs a
# click on the close button of the window's own title bar (not a press on it let go elsewhere)
# and Alt+F4 do, as the compositor's close would.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 2 ] || { echo "usage: WestonInputTest.sh DRILL POINTER_SHAPE" >&2; exit 2; }
[ -n "${WESTON_X11_DISPLAY:-}" ] ||
  { echo "WestonInputTest.sh runs under scripts/with-wayland.sh --compositor weston --nested" >&2; exit 2; }
drill=$1 pointer_shape=$2
pointers=$scratch/pointers

# drawn X Y: the shape weston shows with its hot spot at that point of the client area.
drawn() {
  shot "$scratch/pointer.png" && convert "$scratch/pointer.png" -depth 8 "ppm:$scratch/pointer.ppm" &&
    "$pointer_shape" drawn "$pointers" "$scratch/pointer.ppm" "$1" "$2" 2>&1
}
# shellcheck disable=SC2317 # called through poll
drawn_is() { [ "$(drawn "$2" "$3")" = "$1" ]; }

# The theme's two shapes, learnt on the X display before any window of the drill is up.
mkdir "$pointers"
"$pointer_shape" learn "$pointers" >/dev/null || give_up "the pointer's shapes could not be learnt"

start_drill "$drill"
await_main_window

read -r left top < <(cell_box 7)
for stop in "arrow 200 280 the background" "hand $((left + 12)) $((top + 18)) open cell 7" \
  "arrow 200 280 the background again"; do
  read -r want x y where <<<"$stop"
  at "$x" "$y"
  poll drawn_is "$want" "$x" "$y" ||
    fail "over $where ($x,$y) weston draws $(drawn "$x" "$y"), not the $want"
done

press_cell 7 1
settle
shot pressed.png
check_cells pressed.png 7

# Only Alt with F4 is the close; the new task that Enter sets comes after the other keys, so
# the drill has had them all by then.
press_keys F4 shift+alt+F4 ctrl+alt+F4 Return
settle
shot new-task.png
check_cells new-task.png
same_picture pressed.png new-task.png "$GridArea" && fail "Enter on \"повторить\" left the task as it was"
drill_running || give_up "F4 without Alt, or with a second modifier, ended the drill"

at 450 355
click_button 1
ends_with 0 'a click on "выход"'

# The window's own title bar, 22 pixels above the client area, ends in its close button, 30
# pixels wide. A press on it let go elsewhere closes nothing; a click on it does.
readonly BarHeight=22 CloseWidth=30
start_drill "$drill"
await_main_window
close_x=$((win_w - CloseWidth / 2)) close_y=$((-BarHeight / 2))
at "$close_x" "$close_y"
xdotool mousedown 1 mousemove $((win_x + 200)) $((win_y + 280)) mouseup 1
# Cell 3's mark comes after the release, so the drill has had it by then.
press_cell 3 1
settle
shot after-release.png
check_cells after-release.png 3
drill_running || give_up "a press on the close button let go over the client area closed the window"
at "$close_x" "$close_y"
click_button 1
ends_with 0 "a click on the close button"

start_drill "$drill"
await_main_window
press_keys alt+F4
ends_with 0 Alt+F4
finish
