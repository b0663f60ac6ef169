#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR
# Runs the in-process benchmarks (BUILD_DIR/bench/drill_benchmarks), then measures the real
# drill's start-up under a private virtual display next to a floor, a bare XCB program showing a
# window of the same size: the time from starting the program to its first frame being on the
# screen and the peak resident memory by then, medians of RUNS runs (default 15). With valgrind
# installed it also counts the instructions of creating the main window headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-15}

# On the virtual display: run-benchmarks.sh --startup BUILD_DIR
if [ "${1:-}" = --startup ]; then
  build=$2
  probe=$build/bench/drill_startup_probe
  # Each program with a pixel that only its finished first frame gives: the drill's green legend
  # swatch, the floor's white.
  measure() {
    local name=$1 x=$2 y=$3 colour=$4
    shift 4
    local samples
    samples=$(for _ in $(seq "$runs"); do "$probe" "$x" "$y" "$colour" -- "$@"; done)
    local ms kb
    ms=$(cut -d' ' -f1 <<<"$samples" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    kb=$(cut -d' ' -f2 <<<"$samples" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    printf '%-22s %10.1f ms %10.1f MB\n' "$name" "$ms" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')"
  }
  printf '%-22s %13s %13s\n' "start-up, median of $runs" "first frame" "peak RSS"
  measure "drill" 405 260 dcffdc "$build/app/evens"
  measure "floor (bare XCB)" 267 204 ffffff "$build/bench/drill_floor_window"
  exit 0
fi

[ $# -eq 1 ] || { echo "usage: run-benchmarks.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
for target in bench/drill_benchmarks bench/drill_startup_probe bench/drill_floor_window app/evens; do
  [ -x "$build/$target" ] ||
    { echo "error: $build/$target is missing; build with -DDRILL_BENCHMARKS=ON first" >&2; exit 1; }
done

echo "== In process (headless display; allocs = operator new calls per iteration)"
"$build/bench/drill_benchmarks"

echo
echo "== Whole process under Xvfb, no window manager"
"$here/with-xvfb.sh" -- "$here/run-benchmarks.sh" --startup "$build"

if command -v valgrind >/dev/null; then
  echo
  echo "== Instructions (callgrind) of the first creation of the main window in a process"
  out=$(mktemp "${TMPDIR:-/tmp}/callgrind.XXXXXX")
  trap 'rm -f "$out"' EXIT
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='CreateShownForm1*' \
    "$build/bench/drill_benchmarks" --benchmark_filter='^BM_CreateForm1$' \
    --benchmark_min_time=0 >/dev/null 2>&1
  instructions=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
  printf 'CreateShownForm1: %s instructions (definition read, controls, FormCreate, first paint)\n' \
    "$(printf "%'d" "$instructions" 2>/dev/null || echo "$instructions")"
fi
