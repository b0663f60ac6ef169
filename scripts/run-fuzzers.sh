#!/usr/bin/env bash
# run-fuzzers.sh BUILD_DIR
# Runs every libFuzzer target of BUILD_DIR/fuzz (drill_fuzz_NAME, built with DRILL_FUZZ) for
# FUZZ_SECONDS seconds each (default 600), side by side, each from its seeds in fuzz/corpus/NAME
# and with the dictionary fuzz/NAME.dict where there is one. What a run learns stays in
# BUILD_DIR/fuzz-corpus/NAME for the next run; fuzz/corpus is only read. Prints the runs, the
# coverage and the speed of each target. Any finding (a crash, undefined behaviour, a leak, an
# input slower than FUZZ_TIMEOUT seconds or one that needs more than 2 GB) fails the run with
# what the fuzzer printed and the input that did it, to be kept as a regression case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# = 1 ] || { echo "usage: run-fuzzers.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
seconds=${FUZZ_SECONDS:-600}
timeout=${FUZZ_TIMEOUT:-10}

targets=()
for fuzzer in "$build"/fuzz/drill_fuzz_*; do
  [ -x "$fuzzer" ] && targets+=("${fuzzer##*/drill_fuzz_}")
done
[ ${#targets[@]} -gt 0 ] || { echo "error: no fuzz targets in $build/fuzz" >&2; exit 1; }

echo "Fuzzing ${targets[*]} for $seconds s each, side by side ..."
pids=()
for name in "${targets[@]}"; do
  [ -d "$root/fuzz/corpus/$name" ] ||
    { echo "error: drill_fuzz_$name has no seeds in fuzz/corpus/$name" >&2; exit 1; }
  corpus=$build/fuzz-corpus/$name findings=$build/fuzz-findings/$name
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  # The first folder takes what the run learns; the seeds come after it, read only.
  "$build/fuzz/drill_fuzz_$name" "${options[@]}" "$corpus" "$root/fuzz/corpus/$name" \
    >"$build/fuzz-$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]} log=$build/fuzz-$name.log
  if wait "${pids[$i]}"; then
    # libFuzzer's last status line: "#RUNS DONE cov: N ft: N corp: N/SIZE ... exec/s: N ...".
    awk -v name="$name" '$2 == "DONE" {
        for (i = 3; i < NF; i++) f[$i] = $(i + 1)
        runs = substr($1, 2)
      }
      END { printf "%-12s %12s runs  cov %6s  ft %6s  corpus %8s  %8s exec/s\n",
            name, runs, f["cov:"], f["ft:"], f["corp:"], f["exec/s:"] }' "$log"
  else
    failed=1
    echo "error: drill_fuzz_$name found a fault; the end of $log:" >&2
    grep -v '^#[0-9]' "$log" | tail -n 40 >&2
    for finding in "$build/fuzz-findings/$name"/*; do
      [ -e "$finding" ] || continue
      echo "  the input: $finding; keep it as a regression case in fuzz/corpus/$name/," \
           "under a name that says what it found (the replay test in tests/fuzz runs every" \
           "file there), once the fault is fixed" >&2
      case "${finding##*/}" in
        oom-*) echo "  (memory may have been filled by what the inputs before it left behind;" \
                    "run it alone: $build/fuzz/drill_fuzz_$name $finding)" >&2 ;;
      esac
    done
  fi
done
exit "$failed"
