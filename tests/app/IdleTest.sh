#!/usr/bin/env bash
# IdleTest.sh DRILL [bus]
# The drill on the display in DISPLAY waits for input without using the processor: while it
# idles, right after start and after a press, its processor time stays flat. With "bus", on a
# session bus of its own with the accessibility bus running, which the drill then serves too.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# A tick is 1/100 s on Linux; an idle wait costs none, a busy loop would cost about 200.
readonly AllowedTicks=5

# check_idle WHEN: the drill uses at most AllowedTicks of processor time over 2 s of idling.
check_idle() {
  local before after
  before=$(cpu_ticks "$drill_pid") || give_up "the drill is gone $1"
  sleep 2
  after=$(cpu_ticks "$drill_pid") || give_up "the drill ended while idling $1"
  echo "$1: $((after - before)) tick(s) in 2 s"
  [ $((after - before)) -le "$AllowedTicks" ] ||
    fail "the drill used $((after - before)) ticks of processor time in 2 s of idling $1"
}

[ "${2:-}" != bus ] || run_on_own_session_bus "$0" "$@"

start_drill "$1"
await_main_window
check_idle "after start"
press_cell 8 1
at 450 355
settle
check_idle "after a press, with the pointer over a button"
finish
