#!/usr/bin/env bash
# ResourceFileTest.sh DRILL fifo|classic
# The X resources from ~/.Xresources, read where the display sets none (no RESOURCE_MANAGER),
# under a home folder of the test's own. fifo: a FIFO there, which nothing ever writes to, does
# not hold the start: the window comes up and the drill says in one line that it left the FIFO
# out. classic: "*look: classic" in a regular ~/.Xresources gives the classic look.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 mode=$2

xrdb -remove || give_up "xrdb could not remove the display's resources"
xprop -root RESOURCE_MANAGER | grep -q 'not found' ||
  give_up "the display still has RESOURCE_MANAGER set"

home="$scratch/home"
mkdir "$home"
case "$mode" in
  fifo) mkfifo "$home/.Xresources" || give_up "mkfifo failed" ;;
  classic) echo '*look: classic' >"$home/.Xresources" ;;
  *) give_up "unknown mode: $mode" ;;
esac

start_drill env -u XENVIRONMENT HOME="$home" "$drill"
await_main_window
shot "$mode.png"

if [ "$mode" = fifo ]; then
  grep -q "X resources in $home/.Xresources are left out: it is a FIFO, not a regular file" \
    "$drill_log" || fail "the drill did not say that it left the FIFO out"
fi

# Where the two looks differ: the face of выход, and the bottom edge of its frame (dark grey in
# the classic look, the themed border's grey otherwise).
want_face=E1E1E1 want_edge=ADADAD
[ "$mode" = classic ] && want_face=F0F0F0 want_edge=696969
read -r face edge < <(pixels "$mode.png" 395 345 450 369 | paste -sd ' ')
[ "$face" = "$want_face" ] || fail "the face of выход is $face, not $want_face"
[ "$edge" = "$want_edge" ] || fail "the bottom edge of выход is $edge, not $want_edge"
finish
