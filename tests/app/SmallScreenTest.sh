#!/usr/bin/env bash
# SmallScreenTest.sh DRILL bare|wm
# On a screen of 640 by 480 (scripts/with-xvfb.sh --screen 640x480) the window does not fit at
# its place (120,40): the drill moves it the least that keeps the whole window on the screen,
# frame and all under a window manager (wm). It goes left until its right edge meets the
# screen's and keeps its top at 40, where it fits.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 mode=$2

read -r screen_w screen_h < <(xwininfo -root | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd ' ')
[ "$screen_w x $screen_h" = "640 x 480" ] ||
  give_up "the screen is $screen_w x $screen_h, not 640 x 480; run the test with --screen 640x480"

start_drill "$drill"
# Not await_main_window, which looks for the white background at a point off this screen
# while the window stands out of it.
id=$(await_window '^Признак делимости на 2$') || give_up "the drill showed no main window"
use_window "$id"
ext_left=0 ext_right=0 ext_top=0 ext_bottom=0
if [ "$mode" = wm ]; then
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  IFS=', ' read -r ext_left ext_right ext_top ext_bottom <<<"$extents"
  if [ -z "$ext_top" ] || [ "$ext_top" -le 0 ]; then
    give_up "the window manager gave the window no title bar: _NET_FRAME_EXTENTS '$extents'"
  fi
fi
left=$((win_x - ext_left)) top=$((win_y - ext_top))
right=$((win_x + win_w + ext_right)) bottom=$((win_y + win_h + ext_bottom))
echo "the window with its frame covers $left,$top to $right,$bottom"
if [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ "$right" -gt "$screen_w" ] ||
  [ "$bottom" -gt "$screen_h" ]; then
  fail "the window ($left,$top to $right,$bottom) is not wholly on the screen"
fi
[ "$right,$top" = "$screen_w,40" ] ||
  fail "the window's right edge is at $right and its top at $top, not at $screen_w and 40"
shot small-screen.png
finish
