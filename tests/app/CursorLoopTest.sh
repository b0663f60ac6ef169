#!/usr/bin/env bash
# CursorLoopTest.sh DRILL POINTER_SHAPE self|pair|resource
# A cursor theme whose Inherits comes round to itself, in a home of the test's own: the drill
# shows its window all the same, its pointers are the core cursor font's (read back with
# POINTER_SHAPE, tests/toolkit/backend/x11/PointerShape.cpp), and standard error says once which
# theme and which file are at fault.
#   self      ~/.icons/default/index.theme inherits "default", on the library's own search path
#   pair      "default" in ~/.icons and "day" in a second folder of XCURSOR_PATH inherit each other
#   resource  "Xcursor.theme: night" names a theme that inherits itself; the drill drawn at 2
#             times ("Xft.dpi: 192"), where the core font's glyphs are scaled, then at 1 when
#             the density changes to 96
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 pointer_shape=$2 mode=$3

# The home and the themes are made in the test's working folder, in the build tree.
home=$PWD/home share=$PWD/share no_themes=$PWD/no-themes
rm -rf "$home" "$share" "$no_themes"
mkdir -p "$home/.icons" "$share" "$no_themes" "$scratch/pointers-core"

# theme FOLDER NAME INHERITS: a theme of no pointers of its own that inherits INHERITS.
theme() {
  mkdir -p "$1/$2"
  printf '[Icon Theme]\nName=%s\nInherits=%s\n' "$2" "$3" >"$1/$2/index.theme"
}

# Learnt without any theme, so that the images are the core cursor font's.
XCURSOR_PATH=$no_themes "$pointer_shape" learn "$scratch/pointers-core" ||
  give_up "could not take the images of the hand and the arrow without a cursor theme"
pointers=$scratch/pointers-core

environment=(env -u XCURSOR_PATH -u XCURSOR_SIZE HOME="$home")
case "$mode" in
  self)
    theme "$home/.icons" default default
    fault="the cursor theme \"default\" inherits itself: the line Inherits in the index.theme"
    fault+=" of \"default\" in $home/.icons names \"default\"" ;;
  pair)
    theme "$home/.icons" default day
    theme "$share" day default
    # The library puts HOME for the "~" itself.
    # shellcheck disable=SC2088
    environment+=(XCURSOR_PATH="~/.icons:$share")
    fault="the cursor themes \"default\", \"day\" inherit each other in a loop: the line Inherits"
    fault+=" in the index.theme of \"day\" in $share names \"default\"" ;;
  resource)
    theme "$home/.icons" night night
    printf 'Xcursor.theme: night\nXft.dpi: 192\n' | xrdb -merge ||
      give_up "xrdb could not merge Xcursor.theme and Xft.dpi"
    factor=2
    fault="the cursor theme \"night\" inherits itself: the line Inherits in the index.theme of"
    fault+=" \"night\" in $home/.icons names \"night\"" ;;
  *) give_up "unknown mode '$mode'" ;;
esac
fault+="; the pointers are the core cursor font's until that line is corrected"

start_drill "${environment[@]}" "$drill"
if [ "$factor" = 1 ]; then
  await_main_window
else
  await_scaled_window
fi
read -r left1 top1 < <(cell_box 1)
read -r left15 top15 < <(cell_box 15)
readonly Stops=(
  "$((left1 + 30)) $((top1 + 18)) hand the middle of open cell 1"
  "$((left1 + GapX)) $((top1 + 18)) arrow the gap between cells 1 and 2"
  "$((left15 + LastX)) $((top15 + LastY)) hand the bottom right corner of open cell 15"
  "450 355 arrow the button выход"
)
walk "${Stops[@]}"
if [ "$mode" = resource ]; then
  # The pointers loaded anew at the new factor come from the core font too, and the fault,
  # told already, is not told again.
  echo 'Xft.dpi: 96' | xrdb -merge || give_up "xrdb could not merge Xft.dpi: 96"
  poll sized 534 409 || give_up "told 96, the client area stayed $win_w by $win_h, not 534 by 409"
  factor=1
  walk "${Stops[@]}"
fi
drill_running || fail "the drill ended while the pointer went over its window"

told=$(grep -c 'cursor theme' "$drill_log")
[ "$told" = 1 ] || fail "standard error tells of the cursor theme $told times, not once"
grep -qxF "evens: $fault" "$drill_log" ||
  fail "standard error does not say: evens: $fault"
stop_drill
finish
