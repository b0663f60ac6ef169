#!/usr/bin/env bash
# StartupNotificationTest.sh DRILL LISTEN SEND_DELETE bare|wm
# Starts the drill as a launcher with startup notification does, with DESKTOP_STARTUP_ID set,
# and checks that the main window carries the id and that, once the window is mapped, the drill
# broadcasts the one message that ends the launch; then starts it without the variable, and with
# ids it does not send (not UTF-8, too long), and checks that the window carries no id and
# nothing is sent. LISTEN (x11_startup_listen) hears
# the root window all along; SEND_DELETE closes the drill and then ends LISTEN, so that all the
# drill sent is in LISTEN's log before the log is read.
#
# That the drill removes the variable from its environment is checked where the id is taken
# (tests/app/StartupIdTest.cpp): /proc/PID/environ shows the environment the process started
# with, whatever it has unset since, so it cannot tell from outside.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 listen=$2 send_delete=$3 mode=$4
unset DESKTOP_STARTUP_ID

# Quotes, a backslash, spaces and letters beyond ASCII, and long enough for three pieces.
readonly StartupId='e2e "запуск" C:\drill 42_TIME1234'
# The same as xprop prints it and as the message quotes it: a backslash before '"' and '\'.
readonly QuotedId='"e2e \"запуск\" C:\\drill 42_TIME1234"'

heard="$scratch/heard.log"

# launch [ID]: one run of the drill, with DESKTOP_STARTUP_ID=ID if given, until it is closed;
# sets props (the main window's properties) and leaves in $heard what LISTEN heard meanwhile.
launch() {
  "$listen" >"$heard" 2>&1 &
  local listen_pid=$!
  helper_pids+=("$listen_pid")
  poll grep -q '^listening ' "$heard" || give_up "the listener never listened: $(cat "$heard")"
  if [ $# -gt 0 ]; then
    DESKTOP_STARTUP_ID=$1 start_drill "$drill"
  else
    start_drill "$drill"
  fi
  await_main_window
  props=$(xprop -id "$window")
  "$send_delete" "$window" || give_up "could not ask the drill's window to close"
  await_exit || give_up "the drill is still running after WM_DELETE_WINDOW"
  [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status, not 0"
  "$send_delete" "$(sed -n 's/^listening //p' "$heard")" || give_up "could not end the listener"
  poll eval "! kill -0 $listen_pid 2>/dev/null" || give_up "the listener did not end"
  wait "$listen_pid" || fail "the listener failed: $(cat "$heard")"
}

messages() { sed -n 's/^message //p' "$heard"; }

launch "$StartupId"
grep -Fqx -- "_NET_STARTUP_ID(UTF8_STRING) = $QuotedId" <<<"$props" ||
  fail "the window lacks _NET_STARTUP_ID = $QuotedId: $(grep -F _NET_STARTUP_ID <<<"$props")"
[ "$(messages)" = "remove: ID=$QuotedId" ] ||
  fail "the drill's startup messages are '$(messages)', not the one 'remove: ID=$QuotedId'"
if [ "$mode" = bare ]; then
  # With no window manager the main window is the root's child, and the listener hears its
  # mapping: the message ends the launch only after that.
  order=$(grep -nE "^(mapped $window|message .*)\$" "$heard" | cut -d: -f2- | cut -d' ' -f1 | paste -sd ' ')
  [ "$order" = "mapped message" ] ||
    fail "the listener heard '$order', not the window mapped and then the message: $(cat "$heard")"
fi

launch
grep -F _NET_STARTUP_ID <<<"$props" && fail "without DESKTOP_STARTUP_ID the window carries an id"
[ -z "$(messages)" ] || fail "without DESKTOP_STARTUP_ID the drill sent: $(messages)"

# An id in Latin-1 and one of 5000 bytes: the window shows all the same, without the id, nothing
# is sent, and the drill says so in one line.
for bad in $'caf\xe9_TIME1' "$(printf '%5000s' '' | tr ' ' x)"; do
  what="with a startup id of ${#bad} bytes"
  launch "$bad"
  grep -F _NET_STARTUP_ID <<<"$props" && fail "$what the window carries an id"
  [ -z "$(messages)" ] || fail "$what the drill sent: $(messages)"
  warnings=$(grep -c "startup id" "$drill_log")
  [ "$warnings" = 1 ] || fail "$what the drill printed $warnings lines about it: $(cat "$drill_log")"
done
finish
