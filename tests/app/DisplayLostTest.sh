#!/usr/bin/env bash
# DisplayLostTest.sh DRILL
# The X server under the drill goes away while the drill runs: the drill must end by itself,
# with exit code 1 and a message on standard error that says the display was lost, never hang.
# Run by scripts/with-xvfb.sh, whose Xvfb is this script's sibling.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

start_drill "$1"
await_main_window
server=$(pgrep -P "$PPID" -x Xvfb) || give_up "cannot find the Xvfb this test runs on"
kill "$server"
await_exit || give_up "the drill still runs $WaitSeconds s after its display went away"
[ "$drill_status" = 1 ] || fail "the drill ended with exit code $drill_status, not 1"
grep -q "the connection to the X display .* was lost" "$drill_log" ||
  fail "the drill did not say that the display was lost"
finish
