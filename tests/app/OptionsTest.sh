#!/usr/bin/env bash
# OptionsTest.sh DRILL SEND_DELETE options|other-arguments
#   options          (with no display) --help and --version print to stdout and end with 0
#                    without any display: DISPLAY unset, or naming one that no server answers;
#                    the first of the two counts; a full or closed stdout ends with 1.
#   other-arguments  (on the display in DISPLAY) arguments that are no option are ignored: the
#                    window opens as usual and closes with exit code 0.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 send_delete=$2 mode=$3

readonly Version='evens 1.0'

# run HOW EXECUTABLE ARGS...: runs it without input and with a time limit; sets status, out and
# err.
run() {
  local how=$1
  shift
  timeout "$WaitSeconds" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  out=$(cat "$scratch/out") err=$(cat "$scratch/err")
  [ -z "$err" ] || fail "$how: printed on stderr: $err"
}

# check_help HOW NAME: the output of run is the usage, naming the program NAME.
check_help() {
  [ "$status" = 0 ] || fail "$1: exit code $status, not 0"
  [ "$(head -n 1 <<<"$out")" = "Usage: $2 [--accessible] [--help | --version]" ] ||
    fail "$1: the usage begins '$(head -n 1 <<<"$out")', not 'Usage: $2 [--accessible] [--help | --version]'"
  for want in '  --accessible ' '  --help ' '  --version ' 'Every other argument is ignored.' 'the first'; do
    grep -Fq -- "$want" <<<"$out" || fail "$1: the usage does not say '$want': $out"
  done
}

check_version() {
  [ "$status" = 0 ] || fail "$1: exit code $status, not 0"
  [ "$out" = "$Version" ] || fail "$1: printed '$out', not '$Version'"
}

case "$mode" in
  options)
    n=999
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    for display in unset ":$n"; do
      if [ "$display" = unset ]; then
        without=(env -u DISPLAY)
      else
        without=(env DISPLAY="$display")
      fi
      run "--help, DISPLAY $display" "${without[@]}" "$drill" --help
      check_help "--help, DISPLAY $display" evens
      run "--version, DISPLAY $display" "${without[@]}" "$drill" --version
      check_version "--version, DISPLAY $display"
    done
    run "--version --help" env -u DISPLAY "$drill" --version --help
    check_version "--version --help"
    run "an unknown argument, then --help" env -u DISPLAY "$drill" --frobnicate --help --version
    check_help "an unknown argument, then --help" evens
    # The usage names the program as it was called.
    ln -s "$drill" "$scratch/drill-by-another-name"
    run "--help through a link" env -u DISPLAY "$scratch/drill-by-another-name" --help
    check_help "--help through a link" drill-by-another-name
    # A closed stdout too: the /dev/null the drill puts on it must not take the text.
    for option in --help --version; do
      for stdout in full closed; do
        if [ "$stdout" = full ]; then
          env -u DISPLAY "$drill" "$option" >/dev/full 2>"$scratch/err"
        else
          env -u DISPLAY "$drill" "$option" >&- 2>"$scratch/err"
        fi
        status=$?
        [ "$status" = 1 ] || fail "$option into a $stdout stdout: exit code $status, not 1"
        grep -q 'cannot write to standard output' "$scratch/err" ||
          fail "$option into a $stdout stdout: stderr does not say so: $(cat "$scratch/err")"
      done
    done
    ;;
  other-arguments)
    start_drill "$drill" --frobnicate -x 'two words' -- --helpful
    await_main_window
    "$send_delete" "$window" || give_up "could not ask the drill's window to close"
    await_exit || give_up "the drill is still running after WM_DELETE_WINDOW"
    [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status, not 0"
    ;;
  *)
    give_up "unknown mode: $mode"
    ;;
esac
finish
