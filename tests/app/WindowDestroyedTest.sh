#!/usr/bin/env bash
# WindowDestroyedTest.sh DRILL BROKEN main|error_box
# Another program destroys the drill's window (xdotool windowclose, which is XDestroyWindow):
# the drill ends by itself with exit code 1 and says on standard error what happened, and it
# puts up no window to tell it. main destroys the main window of DRILL; error_box destroys the
# box "Application Error" of BROKEN (the drill with a damaged definition), whose error is then
# still told on standard error.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 broken=$2 which=$3

readonly DefinitionFault='The window definition of TForm1 cannot be read'

# destroy_window WHAT: destroys the window in $window and checks how the drill ends.
destroy_window() {
  xdotool windowclose "$window" || give_up "xdotool could not destroy $1 ($window)"
  await_exit || give_up "the drill still runs $WaitSeconds s after $1 was destroyed"
  [ "$drill_status" = 1 ] || fail "the drill ended with exit code $drill_status, not 1"
  grep -q "was destroyed by another program" "$drill_log" ||
    fail "the drill did not say that $1 was destroyed by another program"
}

case "$which" in
  main)
    start_drill "$drill"
    await_main_window
    destroy_window "its main window"
    grep -q '^Application Error: the window "Признак делимости на 2" .* was destroyed' "$drill_log" ||
      fail "the drill did not name the window in its 'Application Error' line"
    ;;
  error_box)
    start_drill "$broken"
    box=$(await_window '^Application Error$') || give_up "no window named 'Application Error' came up"
    use_window "$box"
    destroy_window "the error box"
    grep -Fq "$DefinitionFault" "$drill_log" || fail "the drill no longer told why start-up failed"
    ;;
  *)
    give_up "unknown window: $which"
    ;;
esac
finish
