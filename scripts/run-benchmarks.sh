#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR
# Runs the in-process benchmarks (BUILD_DIR/bench/drill_benchmarks; the X11 ones on a private
# display, with and without MIT-SHM), then measures the real
# drill as a whole process on a private virtual display, next to two floors: the same first view
# drawn by a program written by hand on the same libraries without the toolkit
# (bench/floor/, drill_same_frame_floor), and a bare XCB program showing a white window of the
# same size (drill_floor_window). The three take turns, RUNS times each (default 15) after one
# warm-up run each, and for each the table gives the median, the least and the most of: the time
# from starting the program to its first frame on the screen, the CPU time it used by then, its
# peak resident memory by then, the CPU time of the two seconds after it, and the time from a
# press on an open cell to the cell's fill on the screen; and the ratio of the drill's median to
# the same-frame floor's. The drill runs a second time with the desktop's accessibility bus
# running, which it joins after its first frame. With valgrind installed it also counts the instructions of creating the
# main window headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-15}

# On the virtual display: run-benchmarks.sh --startup BUILD_DIR
if [ "${1:-}" = --startup ]; then
  build=$2
  probe=$build/bench/drill_startup_probe
  samples=$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")
  trap 'rm -rf "$samples"' EXIT
  # The cells' places, which the build writes from tests/support/CellGeometry.h.
  # shellcheck source=/dev/null # written by the build
  . "$build/tests/support/cell-geometry.sh"
  # Each program with a pixel that only its finished first frame gives: the green legend swatch,
  # which the same-frame floor draws last, and the bare floor's white. The press goes to the
  # first cell, below its number, where the fill turns the white light green or light pink.
  first_frame=(405 260 dcffdc)
  press=(--press $((CELL_LEFT[0] + CELL_WIDTH / 2)) $((CELL_TOP[0] + CELL_HEIGHT - 3)) "dcffdc,ffdcdc")
  # The drill once more with the desktop's accessibility bus running (a session bus of its own,
  # where the bus's launcher and registry are started and warm), which the drill joins after its
  # first frame; where dbus-daemon or at-spi2-core is missing, that row is left out.
  bus_address=''
  if command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null &&
    [ -x /usr/libexec/at-spi-bus-launcher ]; then
    # Without DISPLAY, so that the launcher leaves the display's AT_SPI_BUS unset and the plain
    # drill finds no bus there.
    env -u DISPLAY dbus-daemon --session --nofork --print-address=1 >"$samples/bus-address" 2>/dev/null &
    bus_pid=$!
    trap 'kill "$bus_pid" 2>/dev/null; rm -rf "$samples"' EXIT
    for _ in $(seq 100); do
      bus_address=$(head -n 1 "$samples/bus-address")
      [ -n "$bus_address" ] && break
      sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$bus_address XDG_RUNTIME_DIR=$samples dbus-send --session \
      --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
      bus_address=''
  fi
  run() {
    case "$1" in
      drill) env -u DBUS_SESSION_BUS_ADDRESS "$probe" "${first_frame[@]}" "${press[@]}" -- \
        "$build/app/evens" ;;
      bus) DBUS_SESSION_BUS_ADDRESS=$bus_address XDG_RUNTIME_DIR=$samples \
        "$probe" "${first_frame[@]}" "${press[@]}" -- "$build/app/evens" ;;
      same) "$probe" "${first_frame[@]}" "${press[@]}" -- \
        "$build/bench/floor/drill_same_frame_floor" ;;
      bare) "$probe" 267 204 ffffff -- "$build/bench/drill_floor_window" ;;
    esac
  }
  programs=(drill same bare)
  [ -z "$bus_address" ] || programs+=(bus)
  for program in "${programs[@]}"; do
    run "$program" >/dev/null
  done
  # Taking turns, so that a slow spell of the machine falls on all three alike.
  for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
      run "$program" >>"$samples/$program"
    done
  done

  # stats PROGRAM COLUMN [SCALE]: the median, least and most of one column of a program's
  # samples (1 first frame, 2 peak kB, 3 CPU, 4 CPU after, 5 press), divided by SCALE.
  stats() {
    cut -d' ' -f"$2" "$samples/$1" | sort -g |
      awk -v scale="${3:-1}" '{ v[NR] = $1 / scale } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
  }
  # row NAME PROGRAM COLUMN [SCALE]
  row() {
    local median least most
    read -r median least most <<<"$(stats "$2" "$3" "${4:-1}")"
    printf '  %-26s %9.2f %9.2f %9.2f\n' "$1" "$median" "$least" "$most"
  }
  # ratio COLUMN: the drill's median over the same-frame floor's.
  ratio() {
    local drill same
    read -r drill _ <<<"$(stats drill "$1")"
    read -r same _ <<<"$(stats same "$1")"
    # Nothing over nothing (no CPU time after the first frame) is no ratio.
    awk -v d="$drill" -v f="$same" 'BEGIN {
      if (f > 0) printf "  %-26s %9.2f\n", "drill / same-frame floor", d / f
      else printf "  %-26s %9s\n", "drill / same-frame floor", "-" }'
  }
  block() {
    local title=$1 column=$2 scale=${3:-1}
    echo "$title"
    row drill drill "$column" "$scale"
    [ -z "$bus_address" ] || row "drill, accessibility bus" bus "$column" "$scale"
    row "same-frame floor" same "$column" "$scale"
    [ "$column" = 5 ] || row "bare-window floor" bare "$column" "$scale"
    ratio "$column"
  }
  printf '%-28s %9s %9s %9s\n' "$runs runs each, taking turns" median least most
  block "first frame after start (ms)" 1
  block "CPU time until then (ms)" 3
  block "peak memory until then (MB)" 2 1024
  block "CPU time in the 2 s after (ms)" 4
  block "press on a cell until its fill shows (ms)" 5
  exit 0
fi

[ $# -eq 1 ] || { echo "usage: run-benchmarks.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
for target in bench/drill_benchmarks bench/drill_startup_probe bench/drill_floor_window \
  bench/floor/drill_same_frame_floor app/evens; do
  [ -x "$build/$target" ] ||
    { echo "error: $build/$target is missing; build with -DDRILL_BENCHMARKS=ON first" >&2; exit 1; }
done
[ -r "$build/tests/support/cell-geometry.sh" ] ||
  { echo "error: $build/tests/support/cell-geometry.sh is missing; build everything first" >&2; exit 1; }

echo "== In process (allocs = operator new calls per iteration): the headless display, and the"
echo "   BM_X11 lines on a private Xvfb, through the real X11 backend with MIT-SHM"
"$here/with-xvfb.sh" -- "$build/bench/drill_benchmarks"
echo
echo "== The BM_X11 lines again without MIT-SHM, the images travelling inside the requests"
"$here/with-xvfb.sh" --no-shm -- "$build/bench/drill_benchmarks" --benchmark_filter=X11

echo
echo "== Whole process under Xvfb, no window manager: the drill, the same first view drawn by hand"
echo "   without the toolkit (same-frame floor), and a bare white window (bare-window floor)"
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
  if [ -z "$instructions" ] || [ "$instructions" = 0 ]; then
    echo "error: callgrind counted no instructions in CreateShownForm1; is it still a function" \
      "of its own in bench/Form1Benchmarks.cpp?" >&2
    exit 1
  fi
  printf 'CreateShownForm1: %s instructions (definition read, controls, FormCreate, first paint)\n' \
    "$(printf "%'d" "$instructions" 2>/dev/null || echo "$instructions")"
fi
