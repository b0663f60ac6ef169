#!/usr/bin/env bash
# PointerTest.sh DRILL POINTER_SHAPE
# The pointer the X server really shows over the drill's window, read back with POINTER_SHAPE
# (tests/toolkit/backend/x11/PointerShape.cpp): the hand over an open cell, up to the corner
# pixels of its box; the arrow over a marked cell, between the cells and over the buttons.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 pointer_shape=$2

# The cell that is marked before the pointer is read, and two open ones.
readonly Marked=7
read -r left1 top1 < <(cell_box 1)
read -r left15 top15 < <(cell_box 15)
read -r left_m top_m < <(cell_box "$Marked")

# Where the pointer goes, in this order, and the shape it must show there. Each shape follows
# the other one, so the shape wanted can only come from the drill's answer to that move.
readonly Stops=(
  "$((left1 + 30)) $((top1 + 18)) hand the middle of open cell 1"
  "$((left1 + 65)) $((top1 + 18)) arrow the gap between cells 1 and 2"
  "$left1 $top1 hand the top left corner of cell 1"
  "$((left1 - 1)) $((top1 - 1)) arrow the pixel diagonally outside that corner"
  "$((left1 + 59)) $top1 hand the top right corner of cell 1"
  "$((left1 + 30)) $((top1 + 46)) arrow the gap between the first two rows"
  "$left1 $((top1 + 36)) hand the bottom left corner of cell 1"
  "$((left_m + 30)) $((top_m + 18)) arrow the middle of marked cell $Marked"
  "$((left1 + 59)) $((top1 + 36)) hand the bottom right corner of cell 1"
  "$left_m $top_m arrow the top left corner of marked cell $Marked"
  "$((left15 + 59)) $((top15 + 36)) hand the bottom right corner of open cell 15"
  "191 355 arrow the button повторить"
  "$((left15 + 30)) $((top15 + 18)) hand the middle of open cell 15"
  "450 355 arrow the button выход"
)

# Both are called through poll.
# shellcheck disable=SC2317
shape_now() { "$pointer_shape" show "$scratch/pointers"; }
# shellcheck disable=SC2317
shows() { [ "$(shape_now)" = "$1" ]; }

# The images of the two shapes, taken before the drill's window is there.
mkdir "$scratch/pointers"
"$pointer_shape" learn "$scratch/pointers" ||
  give_up "could not take the images of the hand and the arrow"

start_drill "$drill"
await_main_window
press_cell "$Marked" 1
settle
check_cells "$scratch/settle.png" "$Marked"
for stop in "${Stops[@]}"; do
  read -r x y want where <<<"$stop"
  at "$x" "$y"
  # A wrong shape may be the one before it still showing; only the right one ends the wait.
  poll shows "$want" || give_up "over $where ($x,$y) the pointer shows $(shape_now), not the $want"
  echo "over $where ($x,$y): the $want"
done
finish
