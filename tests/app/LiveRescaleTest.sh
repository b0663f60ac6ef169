#!/usr/bin/env bash
# LiveRescaleTest.sh DRILL resources|xsettings [MANAGER]
# The desktop's density changing while the drill runs: started at 96 dots per inch with three
# cells marked, the drill is told 192 (with "xrdb -merge" of Xft.dpi, or through the settings
# manager MANAGER's Xft/DPI with xsettings) and redraws its window at twice the size, 1068 by
# 818, its frame's corner where it was, the marks kept: each cell shows at the doubled point the
# fill it showed before. Outside the cells' insides, where the numbers drawn at random in each
# run stand, the window is then exactly what a drill started at 192 shows with the same cells
# marked. Told 96 again, it is 534 by 409 and exactly what it showed before, numbers and all.
# The screenshots are left in the working folder only when a check fails.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 mode=$2 manager=${3:-}
readonly Marked=(3 8 12)
shots=$scratch/shots
mkdir "$shots"

case "$mode" in
  resources)
    set_density() { echo "Xft.dpi: $1" | xrdb -merge || give_up "xrdb could not merge Xft.dpi: $1"; }
    ;;
  xsettings)
    start_settings_manager "$manager"
    set_density() { publish_settings "int Xft/DPI $(($1 * 1024))"; }
    ;;
  *) give_up "unknown mode '$mode'" ;;
esac

# mark_cells FACTOR: presses each cell of Marked in a window drawn at FACTOR, then takes the
# pointer out of the window, so that nothing under it lights up.
mark_cells() {
  local k left top
  for k in "${Marked[@]}"; do
    read -r left top < <(cell_box "$k")
    at $(($1 * (left + 12))) $(($1 * (top + 18)))
    xdotool click 1
  done
  xdotool mousemove 0 0
  settle
}

# masked FILE FACTOR OUT: the picture with the inside of every cell, where its number stands,
# painted over; the cells' outlines stay.
masked() {
  local k left top rectangles=()
  for k in $(seq 15); do
    read -r left top < <(cell_box "$k")
    rectangles+=(-draw "rectangle $(($2 * (left + 1))),$(($2 * (top + 1))) $(($2 * (left + 59) - 1)),$(($2 * (top + 36) - 1))")
  done
  convert "$1" -fill black "${rectangles[@]}" "$3"
}

# fills_at FILE FACTOR: the colour at each cell's fill point in a window drawn at FACTOR.
fills_at() {
  local points=() k x y
  for k in $(seq 15); do
    read -r x y < <(cell_fill_point "$k")
    points+=($(($2 * x)) $(($2 * y)))
  done
  pixels "$1" "${points[@]}"
}

# What a drill started at 192 shows with the same cells marked.
set_density 192
start_drill "$drill"
await_main_window
mark_cells 2
shot "$shots/fresh-192.png"
stop_drill

set_density 96
start_drill "$drill"
await_main_window
[ "$win_w,$win_h" = 534,409 ] || give_up "at 96 the client area is $win_w by $win_h, not 534 by 409"
readonly corner="$win_x,$win_y"
mark_cells 1
shot "$shots/before.png"
check_cells "$shots/before.png" "${Marked[@]}"
mapfile -t before_fills < <(fills_at "$shots/before.png" 1)

set_density 192
poll sized 1068 818 || give_up "told 192, the client area stayed $win_w by $win_h, not 1068 by 818"
[ "$win_x,$win_y" = "$corner" ] || fail "the window moved from $corner to $win_x,$win_y"
settle
shot "$shots/live-192.png"
mapfile -t live_fills < <(fills_at "$shots/live-192.png" 2)
for k in $(seq 15); do
  [ "${live_fills[k - 1]}" = "${before_fills[k - 1]}" ] ||
    fail "at 192 cell $k shows ${live_fills[k - 1]} where it showed ${before_fills[k - 1]} at 96"
done
masked "$shots/live-192.png" 2 "$scratch/live-192-masked.png"
masked "$shots/fresh-192.png" 2 "$scratch/fresh-192-masked.png"
same_picture "$scratch/live-192-masked.png" "$scratch/fresh-192-masked.png" ||
  fail "outside the cells, the window told 192 differs from one started at 192 (live-192.png, fresh-192.png)"

set_density 96
poll sized 534 409 || give_up "told 96 again, the client area stayed $win_w by $win_h, not 534 by 409"
[ "$win_x,$win_y" = "$corner" ] || fail "the window moved from $corner to $win_x,$win_y"
settle
shot "$shots/after.png"
same_picture "$shots/after.png" "$shots/before.png" ||
  fail "back at 96 the window differs from what it showed (after.png, before.png)"
drill_running || fail "the drill ended"
[ "$failures" = 0 ] || cp "$shots"/*.png .
finish
