#!/usr/bin/env bash
# WaylandSameFirstViewTest.sh DRILL FLOOR
# Under a headless sway (scripts/with-wayland.sh): shows the drill's first view on its Wayland
# backend and then the Wayland floor's, and fails unless their client areas agree to the pixel
# everywhere but inside the fifteen cells, where each draws numbers of its own drawing, and on
# "повторить": sway gives the drill's window the keyboard focus, which the drill shows on that
# button, while the floor draws no focus. The floor is only a fair measure of the drill's
# start-up while it draws the same window. When they differ it leaves both pictures and their
# difference in the working folder; when they agree, none.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: WaylandSameFirstViewTest.sh DRILL FLOOR" >&2; exit 2; }
# shellcheck source=../../tests/app/lib.sh
. "$(dirname "$0")/../../tests/app/lib.sh"

left_out=()
add_cell_insides left_out
# "повторить", at (122, 340), 138 by 30.
left_out+=(-draw "rectangle 122,340 259,369")

# capture EXECUTABLE APP_ID OUT: starts it, waits until its window shows the legend's green (the
# finished first view), saves the client area with the parts left out blanked to OUT, and ends
# it.
capture() {
  "$1" &
  local pid=$! geometry='' colour=''
  for _ in $(seq 400); do
    geometry=$(swaymsg -t get_tree | jq -r --arg id "$2" '.. | objects
      | select(.app_id? == $id and .visible == true)
      | "\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"' |
      head -n 1)
    if [ -n "$geometry" ]; then
      colour=$(grim -g "$geometry" - | convert png:- -format '%[hex:p{405,260}]' info:)
      [ "$colour" = DCFFDC ] && break
    fi
    sleep 0.05
  done
  if [ "$colour" != DCFFDC ]; then
    kill "$pid" 2>/dev/null
    echo "FAIL: $1 showed no finished first view (window at '$geometry', legend '$colour')"
    exit 1
  fi
  grim -g "$geometry" - | convert png:- -fill white "${left_out[@]}" "$3"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

EVENS_BACKEND=wayland capture "$1" org.evensdrill.Evens drill.png
capture "$2" drill_wayland_floor floor.png
differing=$(compare -metric AE drill.png floor.png difference.png 2>&1 >/dev/null) || true
if [ "$differing" != 0 ]; then
  echo "FAIL: the Wayland floor's first view differs from the drill's in $differing pixels" \
    "outside the cells and the focused button; see drill.png, floor.png and difference.png in" \
    "$(pwd)"
  exit 1
fi
rm -f drill.png floor.png difference.png
echo "the Wayland floor draws the drill's first view"
