#!/usr/bin/env bash
# run-soak.sh BUILD_DIR
# The monkey walk of tests/ui at length: SOAK_EVENTS random events (default 10,000,000) on each
# of the seeds in SOAK_SEEDS (default four drawn now), the walks side by side, the screen held
# against a repaint from scratch every SOAK_CHECK_EVERY events (default 1000). Prints each walk's
# events a second and its peak memory at the start and the end; a walk that fails prints its
# seed and event, which is all it takes to walk there again.
set -euo pipefail
[ $# = 1 ] || { echo "usage: run-soak.sh BUILD_DIR" >&2; exit 2; }
build=$1
monkey=$build/tests/ui/ui_monkey_tests
events=${SOAK_EVENTS:-10000000}
check_every=${SOAK_CHECK_EVERY:-1000}
if [ -n "${SOAK_SEEDS:-}" ]; then
  read -r -a seeds <<<"$SOAK_SEEDS"
else
  read -r -a seeds <<<"$(od -An -N16 -tu4 /dev/urandom)"
fi
[ -x "$monkey" ] || { echo "error: $monkey is not built" >&2; exit 1; }
mkdir -p "$build/soak"

echo "Soak: $events events on each of the seeds ${seeds[*]}, side by side ..."
started=$SECONDS
pids=()
for seed in "${seeds[@]}"; do
  "$monkey" --seed="$seed" --events="$events" --check-every="$check_every" \
    >"$build/soak/seed-$seed.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!seeds[@]}"; do
  seed=${seeds[$i]} log=$build/soak/seed-${seeds[$i]}.log
  if wait "${pids[$i]}"; then
    grep '^monkey seed' "$log"
  else
    failed=1
    echo "error: the walk on seed $seed failed; from $log:" >&2
    grep -v '^\[' "$log" | tail -n 30 >&2
  fi
done
echo "Soak done in $((SECONDS - started)) s."
exit "$failed"
