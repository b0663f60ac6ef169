#!/usr/bin/env bash
# LookTest.sh DRILL classic|themed
# The look of the two buttons and the group box on the real display: classic when the X
# resources ask for it with "*look: classic" (merged with xrdb, as the README tells), themed
# when they say nothing, read from a screenshot at points where the two looks differ.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 look=$2

# Point of the client area, its colour in the classic look and in the themed one, and what it is.
# Classic: the face F0F0F0, raised 3-D edges (white outside at the top, dark grey 696969 outside
# and grey A0A0A0 inside at the bottom) and the group box's etched groove (grey A0A0A0 outside,
# white inside). Themed: the face E1E1E1 in a grey ADADAD border, and one light frame DCDCDC
# around the group. None of the points depends on which button has the focus.
readonly Points=(
  "127 345 F0F0F0 E1E1E1 the face of повторить"
  "395 345 F0F0F0 E1E1E1 the face of выход"
  "450 340 FFFFFF ADADAD the top edge of выход"
  "450 369 696969 ADADAD the bottom edge of выход"
  "450 368 A0A0A0 E1E1E1 the row above the bottom edge of выход"
  "10 360 A0A0A0 DCDCDC the left side of the group box's frame"
  "200 384 FFFFFF DCDCDC the bottom of the group box's frame"
  "200 383 A0A0A0 FFFFFF the row above the bottom of the group box's frame"
)

case "$look" in
  classic)
    echo '*look: classic' | xrdb -merge || give_up "xrdb could not merge the resource"
    ;;
  themed) ;;
  *) give_up "unknown look: $look" ;;
esac

start_drill "$drill"
await_main_window
shot "$look.png"
for point in "${Points[@]}"; do
  read -r x y classic themed what <<<"$point"
  want=$classic
  [ "$look" = themed ] && want=$themed
  colour=$(pixels "$look.png" "$x" "$y")
  [ "$colour" = "$want" ] || fail "$what ($x,$y) is $colour, not $want as drawn $look"
done
finish
