#!/usr/bin/env bash
# ValgrindTest.sh DRILL
# A whole run of the drill under valgrind's memcheck on the display in DISPLAY: the start,
# presses with each button on cells, a new task by "повторить", another press, and the end by
# "выход". It must end with exit code 0 and valgrind must find no error at all and no block
# lost, directly or through another (definitely or indirectly lost), anywhere: the run needs no
# suppression, the libraries' own allocations included, so none is given. valgrind's report is
# printed either way.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 1 ] || { echo "usage: ValgrindTest.sh DRILL" >&2; exit 2; }
command -v valgrind >/dev/null ||
  give_up "valgrind is not installed; run scripts/install-deps.sh test"
# An exit code of valgrind's own, which the drill never uses.
readonly ValgrindFound=99

start_drill valgrind --error-exitcode="$ValgrindFound" --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --track-origins=yes --num-callers=40 "$1"
await_main_window
press_cell 1 1
press_cell 2 3
press_cell 7 2
settle
at 190 355
xdotool click 1
press_cell 3 1
settle
at 450 355
xdotool click 1
await_exit || give_up "the drill did not end after a click on \"выход\""

case "$drill_status" in
  0) ;;
  "$ValgrindFound") fail "valgrind found errors or lost blocks (its report is below)" ;;
  *) fail "the drill ended with exit code $drill_status, not 0" ;;
esac
grep -q 'ERROR SUMMARY: 0 errors' "$drill_log" || fail "valgrind's summary counts errors"
# On a failure finish prints all the drill printed, the report included.
if [ "$failures" = 0 ]; then
  echo "valgrind's report:"
  grep '^==[0-9]*==' "$drill_log" | sed 's/^==[0-9]*== /  /'
fi
finish
