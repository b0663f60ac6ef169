#!/usr/bin/env bash
# WaylandPortalTest.sh DRILL
# The drill native under a headless sway, on a session bus of its own where a fake settings
# portal (fake_portal.py) gives GNOME's double-click time: the drill asks the portal once its
# window is up and says nothing of a good value; a change to a value that is no whole number,
# sent as SettingChanged, is followed and told in one line on standard error, once while it
# stands. Without a portal the drill says nothing of one.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 1 ] || { echo "usage: WaylandPortalTest.sh DRILL" >&2; exit 2; }
[ "${WAYLAND_COMPOSITOR:-}" = sway ] || { echo "WaylandPortalTest.sh runs under scripts/with-wayland.sh" >&2; exit 2; }
# The session bus of its own puts its runtime folder elsewhere: the compositor is named by its
# socket's whole path, which every Wayland client takes as it is.
[[ "$WAYLAND_DISPLAY" = /* ]] || export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
run_on_own_session_bus "$0" "$@"
drill=$1
readonly Told="settings portal sets org.gnome.desktop.peripherals.mouse double-click, which is text that holds no whole number; it is left out"

# portal_said LINE COUNT: whether the fake portal has printed LINE at least COUNT times.
# shellcheck disable=SC2317 # called through poll
portal_said() { [ "$(grep -cx "$1" "$scratch/portal.out")" -ge "$2" ]; }
# shellcheck disable=SC2317 # called through poll
drill_told() { [ "$(grep -cF "$Told" "$drill_log")" -ge "$1" ]; }

# Without a portal first, while the bus has none.
start_drill "$drill"
await_main_window
settle
grep -i portal "$drill_log" && fail "without a portal the drill spoke of one"
stop_drill

mkfifo "$scratch/portal.in"
/usr/bin/python3 "$(dirname "$0")/fake_portal.py" 800 <"$scratch/portal.in" >"$scratch/portal.out" 2>&1 &
helper_pids+=($!)
exec 5>"$scratch/portal.in"
poll portal_said ready 1 || give_up "the fake portal did not start: $(cat "$scratch/portal.out")"

start_drill "$drill"
await_main_window
poll portal_said read 1 || fail "the drill did not ask the portal for its settings"
settle
grep -i portal "$drill_log" && fail "the drill spoke of the portal's good value"
echo 'text:slow' >&5
poll portal_said changed 1 || give_up "the fake portal did not send the change"
poll drill_told 1 || fail "the drill did not tell of the double-click time that is no number"
# Told once while it stands.
echo 'text:slower' >&5
poll portal_said changed 2 || give_up "the fake portal did not send the second change"
settle
drill_told 2 && fail "the drill told of the same problem twice"
drill_running || fail "the drill ended while the portal's settings changed"
finish
