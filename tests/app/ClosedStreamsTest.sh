#!/usr/bin/env bash
# ClosedStreamsTest.sh DRILL SEND_DELETE all_closed|lost_display
# The drill started with its standard descriptors closed, as a launcher or a script may do.
# all_closed: with 0, 1 and 2 closed it shows its window as always, the three descriptors
# lead to /dev/null (so that neither the X connection nor a file can take them) and the close
# box ends it with 0. lost_display: with standard error closed, its display goes away; the
# drill ends with 1, as it does with standard error open, and not by a signal (a write on the
# lost connection must not kill it with SIGPIPE).
# Run by scripts/with-xvfb.sh, whose Xvfb is this script's sibling.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 send_delete=$2 way=$3

# start_closed REDIRECTIONS...: starts the drill with those descriptors closed (0, 1 or 2).
start_closed() {
  xdotool mousemove 1000 750
  case "$*" in
    '0 1 2') "$drill" 0<&- 1>&- 2>&- & ;;
    '2') "$drill" 2>&- & ;;
    *) give_up "start_closed: unknown descriptors '$*'" ;;
  esac
  drill_pid=$!
}

# check_descriptor FD: the drill's descriptor FD leads to /dev/null.
check_descriptor() {
  local target
  target=$(readlink "/proc/$drill_pid/fd/$1") ||
    { fail "the drill's descriptor $1 is closed"; return; }
  [ "$target" = /dev/null ] || fail "the drill's descriptor $1 leads to $target, not /dev/null"
}

case "$way" in
  all_closed)
    start_closed 0 1 2
    await_main_window
    for fd in 0 1 2; do
      check_descriptor "$fd"
    done
    "$send_delete" "$window" || give_up "could not send WM_DELETE_WINDOW to window $window"
    await_exit || give_up "the drill still runs after its close box"
    [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status, not 0"
    ;;
  lost_display)
    start_closed 2
    await_main_window
    check_descriptor 2
    server=$(pgrep -P "$PPID" -x Xvfb) || give_up "cannot find the Xvfb this test runs on"
    kill "$server"
    await_exit || give_up "the drill still runs $WaitSeconds s after its display went away"
    [ "$drill_status" = 1 ] || fail "the drill ended with exit code $drill_status, not 1" \
      "$([ "$drill_status" -gt 128 ] && echo "(killed by signal $((drill_status - 128)))")"
    ;;
  *)
    give_up "unknown way: $way"
    ;;
esac
finish
