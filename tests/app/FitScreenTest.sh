#!/usr/bin/env bash
# FitScreenTest.sh DRILL BROKEN DPI WIDTH bare|wm
# On a screen too small for the window at the density's factor (a dense laptop mirrored to a
# projector), with "Xft.dpi: DPI" merged into the resources: the main window is drawn at the
# largest factor that fits, WIDTH pixels wide, wholly on the screen (frame and all under a
# window manager), and its "выход" button, at the scaled place, ends it. BROKEN's error box, at
# the same density, is wholly on the screen too, and Return on it closes it.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 broken=$2 dpi=$3 want_w=$4 mode=$5

read -r screen_w screen_h < <(xwininfo -root | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd ' ')
echo "Xft.dpi: $dpi" | xrdb -merge || give_up "xrdb could not merge the resource"

# on_screen WHAT: the window that use_window chose, with its frame under a window manager, lies
# wholly on the screen.
on_screen() {
  local extents ext_left=0 ext_right=0 ext_top=0 ext_bottom=0
  if [ "$mode" = wm ]; then
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    IFS=', ' read -r ext_left ext_right ext_top ext_bottom <<<"$extents"
    [ -n "$ext_top" ] || give_up "the window manager gave $1 no frame extents"
  fi
  local left=$((win_x - ext_left)) top=$((win_y - ext_top))
  local right=$((win_x + win_w + ext_right)) bottom=$((win_y + win_h + ext_bottom))
  echo "$1 with its frame covers $left,$top to $right,$bottom of $screen_w x $screen_h"
  if [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ "$right" -gt "$screen_w" ] ||
    [ "$bottom" -gt "$screen_h" ]; then
    fail "$1 ($left,$top to $right,$bottom) is not wholly on the screen"
  fi
}

start_drill "$drill"
await_main_window
[ "$win_w" = "$want_w" ] || fail "the window is $win_w pixels wide, not $want_w"
on_screen "the main window"
factor=$((win_w / 534))
# The middle of "выход", at the window's factor.
at $((factor * 450)) $((factor * 355))
xdotool click 1
await_exit || fail "the drill is still running after a click on \"выход\""
[ "${drill_status:-}" = 0 ] || fail "the drill ended with $drill_status after \"выход\", not 0"

start_drill "$broken"
box=$(await_window '^Application Error$') || give_up "no window named 'Application Error' came up"
use_window "$box"
on_screen "the error box"
xdotool windowfocus --sync "$box"
xdotool key Return
await_exit || fail "the broken drill is still running after Return on its error box"
finish
