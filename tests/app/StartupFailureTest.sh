#!/usr/bin/env bash
# StartupFailureTest.sh BROKEN DRILL box|no-display
# The two ways start-up fails. BROKEN is the drill's entry point with a damaged window
# definition, DRILL the drill itself.
#   box         (on the display in DISPLAY) BROKEN shows the error box "Application Error";
#               after Enter dismisses it, BROKEN ends with exit code 1.
#   no-display  without any reachable display, both end with 1 and tell why on stderr, naming
#               each backend tried; a backend forced that the drill does not have is named
#               with those it has.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
broken=$1 drill=$2 mode=$3

# What BROKEN's damaged definition makes the reader say.
readonly DefinitionFault='The window definition of TForm1 cannot be read'

# expect_failure HOW WANT EXECUTABLE...: runs it with no display and checks exit code 1 and
# the lines "Application Error: ..." with WANT on stderr.
expect_failure() {
  local how=$1 want=$2 status
  shift 2
  timeout "$WaitSeconds" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  [ "$status" = 1 ] || fail "$how: exit code $status, not 1"
  grep -q '^Application Error: ' "$scratch/err" || fail "$how: stderr does not begin a line with 'Application Error: '"
  grep -Fq -- "$want" "$scratch/err" || fail "$how: stderr does not say '$want'"
  [ -s "$scratch/out" ] && fail "$how: printed on stdout: $(cat "$scratch/out")"
  echo "$how, stderr:"
  sed 's/^/  | /' "$scratch/err"
}

case "$mode" in
  box)
    start_drill "$broken"
    box=$(await_window '^Application Error$') || give_up "no window named 'Application Error' came up"
    use_window "$box"
    settle
    shot error-box.png
    [ "$(xdotool search --onlyvisible --pid "$drill_pid" 2>/dev/null | wc -l)" = 1 ] ||
      fail "the drill shows more windows than the error box"
    # Through the input focus, not sent to the window: the box is gone before the key comes up.
    xdotool windowfocus --sync "$box"
    xdotool key Return
    await_exit || give_up "the drill is still running after Enter on the error box"
    [ "$drill_status" = 1 ] || fail "the drill ended with exit code $drill_status after the error box, not 1"
    ;;
  no-display)
    # A display number that no server answers: no socket of that number exists.
    n=999
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    expect_failure "the damaged definition, DISPLAY unset" "$DefinitionFault" env -u DISPLAY "$broken"
    expect_failure "the damaged definition, DISPLAY=:$n" "$DefinitionFault" env DISPLAY=":$n" "$broken"
    expect_failure "the drill, DISPLAY unset" 'cannot open the X display' env -u DISPLAY "$drill"
    expect_failure "the drill, DISPLAY=:$n" "cannot open the X display ':$n'" env DISPLAY=":$n" "$drill"
    # Each backend tried is named with its reason; a forced one is the only one tried.
    # Wayland, where it is built in, is tried first and named too.
    expect_failure "the drill, DISPLAY=:$n, no backend forced" "x11: cannot open the X display ':$n'" \
      env -u EVENS_BACKEND -u WAYLAND_DISPLAY DISPLAY=":$n" "$drill"
    grep -Eq "no display could be opened \((wayland: WAYLAND_DISPLAY is not set; )?x11: " "$scratch/err" ||
      fail "the drill, no backend forced: stderr does not name each backend tried in order"
    expect_failure "the drill, EVENS_BACKEND=x11" "cannot open the X display ':$n'" \
      env EVENS_BACKEND=x11 DISPLAY=":$n" "$drill"
    expect_failure "the drill, EVENS_BACKEND=nosuch" 'EVENS_BACKEND names the backend "nosuch", which this program does not have; it has: ' \
      env EVENS_BACKEND=nosuch DISPLAY=":$n" "$drill"
    grep -Eq 'it has: (wayland, )?x11$' "$scratch/err" ||
      fail "the drill, EVENS_BACKEND=nosuch: stderr does not list the backends built in"
    ;;
  *)
    give_up "unknown mode: $mode"
    ;;
esac
finish
