#!/usr/bin/env bash
# SameFirstViewTest.sh DRILL FLOOR
# Shows the drill's first view and then the same-frame floor's on the display in DISPLAY (no
# window manager) and fails unless they agree to the pixel everywhere but inside the fifteen
# cells, where each draws numbers of its own drawing. The floor is only a fair measure of the
# drill's start-up while it draws the same window. Leaves both pictures and their difference in
# the working folder when they differ, and no picture when they agree. The cells' places come from tests/app/lib.sh, as the drill's tests take
# them.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: SameFirstViewTest.sh DRILL FLOOR" >&2; exit 2; }
# shellcheck source=../../tests/app/lib.sh
. "$(dirname "$0")/../../tests/app/lib.sh"

inside_cells=()
add_cell_insides inside_cells

# capture EXECUTABLE CLASS OUT: starts it, waits until its window shows the legend's green (the
# finished first view), saves the window's pixels with the cells' inside blanked to OUT, and
# ends it.
capture() {
  "$1" &
  local pid=$! window='' colour=''
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --classname "$2" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
      colour=$(xwd -id "$window" -silent | convert xwd:- -format '%[hex:p{405,260}]' info:)
      [ "$colour" = DCFFDC ] && break
    fi
    sleep 0.05
  done
  if [ "$colour" != DCFFDC ]; then
    kill "$pid" 2>/dev/null
    echo "FAIL: $1 showed no finished first view (window '$window', legend '$colour')"
    exit 1
  fi
  xwd -id "$window" -silent | convert xwd:- -fill white "${inside_cells[@]}" "$3"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

capture "$1" evens drill.png
capture "$2" drill_same_frame_floor floor.png
differing=$(compare -metric AE drill.png floor.png difference.png 2>&1 >/dev/null) || true
if [ "$differing" != 0 ]; then
  echo "FAIL: the floor's first view differs from the drill's in $differing pixels outside the" \
    "cells; see drill.png, floor.png and difference.png in $(pwd)"
  exit 1
fi
rm -f drill.png floor.png difference.png
echo "the floor draws the drill's first view"
