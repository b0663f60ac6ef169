#!/usr/bin/env bash
# FloodTest.sh DRILL FLOOD CHECKER
# A flood of input on the real window: FLOOD (x11_input_flood) sends 100,000 presses with every
# pointer button on cells, their corners, the gaps and "повторить", releases, moves and Enter and
# Space keys as fast as the server takes them. Then the drill must catch up (use no processor
# time and show a still picture), hold no more memory, file descriptors or X resources than
# before the flood, and show every cell right: open, or marked in the fill of its number's
# parity, its digits exact (CHECKER, first_view_check --marked-allowed), the rest of the view as
# at the start. The rate and the catch-up time are printed for the record, not checked.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 3 ] || { echo "usage: FloodTest.sh DRILL FLOOD CHECKER" >&2; exit 2; }
drill=$1 flood=$2 checker=$3
readonly Events=100000
# What the heap may gain across the flood: the allocator's rounding, far less than one byte an
# event would leave behind.
readonly RssSlackKb=256

# seconds_between EARLIER LATER: LATER - EARLIER, for times as date +%s.%N prints them.
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# catch_up: waits until the drill has handled everything the server handed it and painted the
# answer: it has used no processor time for 0.3 s and its picture stands still. Sets
# busy_until to when it last used any.
catch_up() {
  local ticks previous='' now
  local deadline=$((SECONDS + WaitSeconds))
  while :; do
    ticks=$(cpu_ticks "$drill_pid") || give_up "the drill ended during the flood"
    now=$(date +%s.%N)
    [ "$ticks" = "$previous" ] || { previous=$ticks; busy_until=$now; }
    awk -v a="$busy_until" -v b="$now" 'BEGIN { exit !(b - a >= 0.3) }' && break
    [ "$SECONDS" -lt "$deadline" ] ||
      give_up "the drill was still busy $WaitSeconds s after the flood"
    sleep 0.05
  done
  settle
}

# holdings: what the drill holds, one "NAME VALUE" a line: its resident memory in kB, its open
# file descriptors, and each kind of X resource with its count and its pixmaps' bytes.
holdings() {
  awk '$1 == "VmRSS:" { print "rss-kb", $2 }' "/proc/$drill_pid/status"
  echo "descriptors $(find "/proc/$drill_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)"
  "$flood" resources "$window" | sed 's/^/x-/'
}

# Under AddressSanitizer freed memory waits in a quarantine, to catch late uses, which would read
# as growth here; without it the heap is reused as in a plain build, and the comparison holds in
# both. The other builds ignore the variable.
start_drill env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" "$drill"
await_main_window

# The first flood is sent while the drill is stopped, so that all of it waits at once: it takes
# every path the flood takes and brings the heap to the most input the drill can ever hold at
# one time, which the allocator may keep. What the second flood leaves beyond that stays.
kill -STOP "$drill_pid"
"$flood" send "$window" "$Events" 1 >/dev/null || give_up "the first flood could not be sent"
kill -CONT "$drill_pid"
continued=$(date +%s.%N)
catch_up
echo "caught up $(seconds_between "$continued" "$busy_until") s after it was continued with" \
  "$Events events waiting"
holdings >"$scratch/before"

"$flood" send "$window" "$Events" 2 || give_up "the flood could not be sent"
flooded=$(date +%s.%N)
catch_up
echo "caught up $(seconds_between "$flooded" "$busy_until") s after the server had handed over" \
  "the last event"
drill_running || give_up "the drill ended during the flood"
holdings >"$scratch/after"

while read -r name before && read -r _ after <&3; do
  case "$name" in
    rss-kb)
      [ "$after" -le $((before + RssSlackKb)) ] ||
        fail "the drill's resident memory grew from $before kB to $after kB"
      echo "resident memory $before kB before the flood, $after kB after"
      ;;
    *) [ "$after" = "$before" ] || fail "the drill's $name went from $before to $after" ;;
  esac
done <"$scratch/before" 3<"$scratch/after"
diff <(cut -d' ' -f1 "$scratch/before") <(cut -d' ' -f1 "$scratch/after") >/dev/null ||
  fail "the kinds of X resources the drill holds changed: $(paste -sd' ' "$scratch/after")"

shot after-flood.png
"$checker" after-flood.png --marked-allowed ||
  fail "a cell is not right after the flood (see above)"
finish
