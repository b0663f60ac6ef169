#!/usr/bin/env bash
# LimitsTest.sh DRILL SEND_DELETE address-space|stack|descriptors
# The drill started under a tight limit of the shell's ulimit: it shows its window (and closes
# with 0) or ends with 1 and the start-up failure report on stderr, never by a signal.
#   address-space  ulimit -v 30 MB, amid the limits where fontconfig, short of memory on its
#                  own thread, once crashed the drill in its configuration parser
#   stack          ulimit -s 64 KB, the stack glibc then gives a new thread, too small for
#                  fontconfig reading its configuration
#   descriptors    ulimit -n 4, which leaves no descriptor once the X connection has one: the
#                  drill ends with 1, and its report names the cause, "Too many open files"
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 send_delete=$2 mode=$3

# start_limited OPTION VALUE: starts the drill under `ulimit OPTION VALUE`. Descriptors the test
# runner may have left open would count against a limit on them, so they are closed first.
start_limited() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  start_drill bash -c '
    for fd in /proc/$$/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    ulimit "$1" "$2" || exit 2
    exec "$3"' limited "$1" "$2" "$drill"
}

# expect_window_or_failure: the drill shows its window, closes it when asked and ends with 0,
# or shows none and ends with 1 and the report.
expect_window_or_failure() {
  local id
  if id=$(await_window '^Признак делимости на 2$'); then
    use_window "$id"
    poll painted || fail "the window's client area never showed its white background"
    "$send_delete" "$window" || give_up "could not ask the drill's window to close"
    await_exit || give_up "the drill is still running after WM_DELETE_WINDOW"
    [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status after its window, not 0"
    echo "the window came up"
  else
    expect_failure ''
  fi
}

# expect_failure WANT: the drill ends with 1, and a line of stderr begins "Application Error: "
# and says WANT.
expect_failure() {
  await_exit || give_up "the drill neither showed its window nor ended within $WaitSeconds s"
  if [ "$drill_status" -gt 128 ]; then
    fail "the drill was killed by signal $((drill_status - 128)) ($(kill -l "$((drill_status - 128))"))"
  elif [ "$drill_status" != 1 ]; then
    fail "the drill ended with exit code $drill_status, not 1"
  fi
  grep -q "^Application Error: .*$1" "$drill_log" ||
    fail "stderr has no line 'Application Error: ...${1:+ $1 ...}'"
  echo "the drill ended with $drill_status:"
  sed 's/^/  | /' "$drill_log"
}

case "$mode" in
  address-space)
    start_limited -v $((30 * 1024))
    expect_window_or_failure
    ;;
  stack)
    start_limited -s 64
    expect_window_or_failure
    ;;
  descriptors)
    start_limited -n 4
    expect_failure 'Too many open files'
    ;;
  *)
    give_up "unknown mode: $mode"
    ;;
esac
finish
