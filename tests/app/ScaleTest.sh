#!/usr/bin/env bash
# ScaleTest.sh DRILL
# The drill on a dense screen: with "Xft.dpi: 192" merged into the display's resources (as a
# desktop sets it), the window is drawn twice as large, 1068 by 818, and a press at the middle
# of a cell, twice as far in, fills that cell and no other, read from a screenshot.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1
readonly Scale=2 Pressed=8 Open=9

echo 'Xft.dpi: 192' | xrdb -merge || give_up "xrdb could not merge the resource"
start_drill "$drill"
await_main_window
if [ "$win_w" != 1068 ] || [ "$win_h" != 818 ]; then
  fail "the client area is $win_w by $win_h, not 1068 by 818"
fi

read -r left top < <(cell_box "$Pressed")
at $((Scale * (left + 30))) $((Scale * (top + 18)))
xdotool click 1
settle
shot scaled.png
for k in "$Pressed" "$Open"; do
  read -r x y < <(cell_fill_point "$k")
  fills[k]=$(pixels scaled.png $((Scale * x)) $((Scale * y)))
done
case "${fills[Pressed]}" in
  "$CorrectFill" | "$WrongFill") ;;
  *) fail "pressed cell $Pressed shows ${fills[Pressed]}, not one of the two fills of a judged cell" ;;
esac
[ "${fills[Open]}" = "$White" ] || fail "open cell $Open shows ${fills[Open]}, not white"
finish
