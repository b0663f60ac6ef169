#!/usr/bin/env bash
# RoundTripsTest.sh PROXY DRILL MOST
# The drill, started over TCP through the tests' link (x11_link_proxy, no delay) to the display
# in DISPLAY (which listens on TCP: with-xvfb.sh --tcp), waits for the server's answer at most
# MOST times from connecting to its first frame: each wait costs a trip over the network on a
# remote display. On failure the waits are listed with the requests answered in each.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

proxy=$1 drill=$2 most=$3
report="$scratch/link.report"
"$proxy" --server-display "${DISPLAY#:}" --report "$report" >"$scratch/link.display" &
helper_pids+=("$!")
poll test -s "$scratch/link.display" || give_up "the link never said which display it offers"

start_drill env DISPLAY="127.0.0.1:$(cat "$scratch/link.display")" "$drill"
await_main_window
stop_drill
poll grep -q first_draw_ms "$report" || give_up "the link reported nothing of the drill's connection"

line=$(grep -m1 first_draw_ms "$report")
read -r _ _ _ first _ waits <<<"$line"
echo "first drawing into the mapped window after $first ms, $waits wait(s) for answers before it"
[ "$first" != - ] || give_up "the link saw no drawing into the drill's mapped window"
if [ "$waits" -gt "$most" ]; then
  fail "the drill waited $waits times for the server's answer before its first frame, more than $most"
  grep ' wait ' "$report" | head -n "$waits" | sed 's/^/  | /'
fi
finish
