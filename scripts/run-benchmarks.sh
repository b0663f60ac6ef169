#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR
# Runs the in-process benchmarks (BUILD_DIR/bench/drill_benchmarks; the X11 ones on a private
# display, with and without MIT-SHM; the Wayland ones under a private headless sway), then
# measures the real drill as a whole process on a private virtual display, next to two floors: the same first view
# drawn by a program written by hand on the same libraries without the toolkit
# (bench/floor/, drill_same_frame_floor), and a bare XCB program showing a white window of the
# same size (drill_floor_window). The three take turns, RUNS times each (default 15) after one
# warm-up run each, and for each the table gives the median, the least and the most of: the time
# from starting the program to its first frame on the screen, the CPU time it used by then, its
# peak resident memory by then, the CPU time of the two seconds after it, and the time from a
# press on an open cell to the cell's fill on the screen; and the ratio of the drill's median to
# the same-frame floor's. The drill runs a second time with the desktop's accessibility bus
# running, which it joins after its first frame. Then the drill's start-up with the largest X
# resources it reads (RESOURCE_MANAGER of 4 MB, of other programs' lines and of the shortest
# lines kept) beside an empty database. Where the Wayland backend is built, the drill on it and a
# floor that shows the same first view by hand on libwayland-client, xdg-shell and wl_shm
# (drill_wayland_floor) take turns on one private headless sway in the same way, for the first
# frame (on the screen when sway's copy of its output shows the legend's green: the compositor's
# own view, the same marker for both programs whatever they are built on, timed by sway's time of
# that output frame, at a refresh of 1000 Hz), the CPU time and peak memory by then, and the CPU time and the clock ticks
# of the three seconds after it, which for a program at rest are 0. Then the drill and the same-frame floor once more over
# TCP, as on a remote display (no shared memory), through the project's link (x11_link_proxy) at 0, 5 and
# 20 ms one way and at 5 ms with 100 Mbit/s, REMOTE_RUNS times each (default 5): the medians of
# the bytes each way from the start until half a second after the first frame, the round trips
# waited for until the first frame, the first frame, a press's fill and a new task's repaint,
# and the bytes the two send. With valgrind installed it also counts the instructions of
# creating the main window headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-15}
remote_runs=${REMOTE_RUNS:-5}

# stats FILE COLUMN [SCALE]: the median, least and most of one column of samples, divided by
# SCALE.
stats() {
  cut -d' ' -f"$2" "$1" | sort -g |
    awk -v scale="${3:-1}" '{ v[NR] = $1 / scale } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# take_turns PROGRAM...: `run PROGRAM` once for each to warm up, then RUNS times for each, taking
# turns so that a slow spell of the machine falls on all alike, each line of samples added to
# $samples/PROGRAM.
take_turns() {
  local program
  for program in "$@"; do
    run "$program" >/dev/null
  done
  for _ in $(seq "$runs"); do
    for program in "$@"; do
      run "$program" >>"$samples/$program"
    done
  done
}
# row NAME PROGRAM COLUMN [SCALE]: the median, least and most of a program's samples, which are
# in the file $samples/PROGRAM.
row() {
  local median least most
  read -r median least most <<<"$(stats "$samples/$2" "$3" "${4:-1}")"
  printf '  %-26s %9.2f %9.2f %9.2f\n' "$1" "$median" "$least" "$most"
}
# ratio COLUMN: the drill's median over the same-frame floor's ($samples/drill, $samples/same).
ratio() {
  local drill same
  read -r drill _ <<<"$(stats "$samples/drill" "$1")"
  read -r same _ <<<"$(stats "$samples/same" "$1")"
  # Nothing over nothing (no CPU time after the first frame) is no ratio.
  awk -v d="$drill" -v f="$same" 'BEGIN {
    if (f > 0) printf "  %-26s %9.2f\n", "drill / same-frame floor", d / f
    else printf "  %-26s %9s\n", "drill / same-frame floor", "-" }'
}

# Each program with a pixel that only its finished first frame gives: the green legend swatch,
# which the same-frame floor draws last. The press goes to the first cell, below its number,
# where the fill turns the white light green or light pink; the new task is a click on
# "повторить" (122, 340, 138 by 30 in the client area), after which that point is white again.
first_frame=(405 260 dcffdc)
press_at() {
  # The cells' places, which the build writes from tests/support/CellGeometry.h.
  # shellcheck source=/dev/null # written by the build
  . "$1/tests/support/cell-geometry.sh"
  press=(--press $((CELL_LEFT[0] + CELL_WIDTH / 2)) $((CELL_TOP[0] + CELL_HEIGHT - 3)) "dcffdc,ffdcdc")
}
new_task=(--new-task 191 355)

# On the virtual display, listening on TCP: run-benchmarks.sh --remote BUILD_DIR
if [ "${1:-}" = --remote ]; then
  build=$2
  probe=$build/bench/drill_startup_probe
  link=$build/tests/support/x11_link_proxy
  press_at "$build"
  samples=$(mktemp -d "${TMPDIR:-/tmp}/remote.XXXXXX")
  link_pid=''
  # shellcheck disable=SC2317 # called by the trap
  end_link() { [ -z "$link_pid" ] || { kill "$link_pid" 2>/dev/null; wait "$link_pid" 2>/dev/null; }; }
  trap 'end_link; rm -rf "$samples"' EXIT
  # Each link: the delay one way in ms and the bandwidth in Mbit/s (0: none).
  links=("0 0" "5 0" "20 0" "5 100")
  titles=("0 ms" "5 ms" "20 ms" "5ms+100M")
  programs=(drill same)
  command_of() {
    case "$1" in
      drill) echo "$build/app/evens" ;;
      same) echo "$build/bench/floor/drill_same_frame_floor" ;;
    esac
  }
  # One run of a program over a link: the probe's line, then what the link counted on the
  # program's connection: up and down until the first frame, the round trips before it, and
  # the bytes up of the press (the third part the probe marks) and of the new task (the fifth).
  run() {
    local program=$1 delay=$2 rate=$3 report="$samples/report" display
    rm -f "$report"
    "$link" --server-display "${DISPLAY#:}" --delay "$delay" --rate "$rate" --report "$report" \
      >"$samples/display" &
    link_pid=$!
    for _ in $(seq 100); do [ -s "$samples/display" ] && break; sleep 0.05; done
    display=$(cat "$samples/display")
    [ -n "$display" ] || { echo "error: the link did not start" >&2; exit 1; }
    "$probe" "${first_frame[@]}" "${press[@]}" "${new_task[@]}" --child-display "127.0.0.1:$display" \
      --mark "$link_pid" -- "$(command_of "$program")" | tr '\n' ' '
    end_link
    link_pid=''
    awk '$1 == "connection" && $2 == 1 && $3 == "first_draw_ms" { trips = $6 }
         $1 == "connection" && $2 == 1 && $3 == "phase" { up[$4] = $6; down[$4] = $8 }
         END { print up[1], down[1], trips, up[3], up[5] }' "$report"
  }
  for program in "${programs[@]}"; do
    for i in "${!links[@]}"; do
      read -r delay rate <<<"${links[$i]}"
      for _ in $(seq "$remote_runs"); do
        run "$program" "$delay" "$rate" >>"$samples/$program.$i"
      done
    done
  done

  # The probe's columns 1 to 6 (first frame, peak, CPU, CPU after, press, new task), then the
  # link's 7 to 11 (up and down until the first frame, round trips, press up, new task up).
  # row NAME COLUMN FORMAT: each program's medians over the links, side by side.
  row() {
    echo "$1"
    local program i median label
    for program in "${programs[@]}"; do
      label=drill
      [ "$program" = same ] && label="same-frame floor"
      printf '  %-24s' "$label"
      for i in "${!links[@]}"; do
        read -r median _ <<<"$(stats "$samples/$program.$i" "$2")"
        printf " %11${3}" "$median"
      done
      echo
    done
  }
  printf '%-26s' "median of $remote_runs runs, one way"
  printf ' %11s' "${titles[@]}"
  echo
  row "bytes to the server, start (first frame + 0.5 s)" 7 .0f
  row "bytes from the server, the same" 8 .0f
  row "round trips waited for until the first frame" 9 .0f
  row "first frame after start (ms)" 1 .1f
  row "press on a cell until its fill shows (ms)" 5 .1f
  row "  bytes to the server for it" 10 .0f
  row "new task until it shows (ms)" 6 .1f
  row "  bytes to the server for it" 11 .0f
  exit 0
fi

# On the virtual display: run-benchmarks.sh --resources BUILD_DIR
if [ "${1:-}" = --resources ]; then
  build=$2
  probe=$build/bench/drill_startup_probe
  work=$(mktemp -d "${TMPDIR:-/tmp}/resources.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  : >"$work/empty"
  # 4 MB (4194304 bytes) at most, as much as the drill reads.
  awk 'BEGIN { while (1) { l = sprintf("program%d.resource%d: value %d\n", i, i, i)
                           if (n + length(l) > 4194304) break; printf "%s", l; n += length(l); i++ } }' \
    >"$work/lines"
  awk 'BEGIN { for (n = 0; n + 5 <= 4194304; n += 5) printf "a.b:\n" }' >"$work/shortest"
  kinds=(empty lines shortest)
  for kind in "${kinds[@]}"; do
    HOME=$work "$probe" 405 260 dcffdc --resources "$work/$kind" -- "$build/app/evens" >/dev/null
  done
  for _ in $(seq "$runs"); do
    for kind in "${kinds[@]}"; do
      HOME=$work "$probe" 405 260 dcffdc --resources "$work/$kind" -- "$build/app/evens" \
        >>"$work/$kind.samples"
    done
  done
  # median KIND COLUMN: of the first frame (1) or the peak kB (2).
  median() { read -r m _ <<<"$(stats "$work/$1.samples" "$2")" && echo "$m"; }
  printf '%-40s %12s %12s\n' "RESOURCE_MANAGER, $runs runs each (median)" "first frame" "peak memory"
  read -r empty_ms empty_kb <<<"$(median empty 1) $(median empty 2)"
  for kind in "${kinds[@]}"; do
    read -r ms kb <<<"$(median "$kind" 1) $(median "$kind" 2)"
    case $kind in
      empty) what="empty" ;;
      lines) what="4 MB of other programs' lines" ;;
      shortest) what="4 MB of \"a.b:\" lines" ;;
    esac
    awk -v w="$what" -v ms="$ms" -v kb="$kb" -v ems="$empty_ms" -v ekb="$empty_kb" 'BEGIN {
      printf "  %-38s %7.2f ms %7.2f MB   (+%.2f ms, +%.2f MB)\n", w, ms, kb / 1024, ms - ems, (kb - ekb) / 1024 }'
  done
  exit 0
fi

# Under the headless sway: run-benchmarks.sh --wayland-startup BUILD_DIR
if [ "${1:-}" = --wayland-startup ]; then
  build=$2
  probe=$build/bench/drill_wayland_startup_probe
  samples=$(mktemp -d "${TMPDIR:-/tmp}/wayland-startup.XXXXXX")
  trap 'rm -rf "$samples"' EXIT
  # sway composes a frame of its output only at the output's refresh, so at 60 Hz a first frame
  # shows on the next 16.7 ms step after its commit, which hides the programs' own difference
  # in the steps; at 1000 Hz the step is 1 ms. (A frame is composed only where something
  # changed, so a program at rest still costs nothing.)
  read -r output size <<<"$(swaymsg -t get_outputs |
    jq -r '.[0] | "\(.name) \(.current_mode.width)x\(.current_mode.height)"')"
  swaymsg -q -- output "$output" mode --custom "${size}@1000Hz"
  refresh=$(swaymsg -t get_outputs | jq -r '.[0].current_mode.refresh')
  [ "$refresh" = 1000000 ] ||
    { echo "error: sway keeps its output $output at $refresh mHz, not at 1000 Hz" >&2; exit 1; }
  run() {
    case "$1" in
      drill) EVENS_BACKEND=wayland "$probe" "${first_frame[2]}" -- "$build/app/evens" ;;
      same) "$probe" "${first_frame[2]}" -- "$build/bench/floor/drill_wayland_floor" ;;
    esac
  }
  take_turns drill same
  # The columns: 1 first frame, 2 peak kB, 3 CPU, 4 clock ticks after, 5 CPU after.
  block() {
    echo "$1"
    row drill drill "$2" "${3:-1}"
    row "same-frame floor" same "$2" "${3:-1}"
    ratio "$2"
  }
  printf '%-28s %9s %9s %9s\n' "$runs runs each, taking turns" median least most
  block "first frame after start (ms)" 1
  block "CPU time until then (ms)" 3
  block "peak memory until then (MB)" 2 1024
  block "CPU time in the 3 s after (ms)" 5
  block "clock ticks in the 3 s after" 4
  exit 0
fi

# On the virtual display: run-benchmarks.sh --startup BUILD_DIR
if [ "${1:-}" = --startup ]; then
  build=$2
  probe=$build/bench/drill_startup_probe
  samples=$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")
  trap 'rm -rf "$samples"' EXIT
  press_at "$build"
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
  take_turns "${programs[@]}"

  # The columns of a program's samples: 1 first frame, 2 peak kB, 3 CPU, 4 CPU after, 5 press.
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
  bench/floor/drill_same_frame_floor tests/support/x11_link_proxy app/evens; do
  [ -x "$build/$target" ] ||
    { echo "error: $build/$target is missing; build with -DDRILL_BENCHMARKS=ON first" >&2; exit 1; }
done
[ -r "$build/tests/support/cell-geometry.sh" ] ||
  { echo "error: $build/tests/support/cell-geometry.sh is missing; build everything first" >&2; exit 1; }

echo "== In process (allocs = operator new calls per iteration): the headless display, and the"
echo "   BM_X11 lines on a private Xvfb, through the real X11 backend with MIT-SHM"
"$here/with-xvfb.sh" -- "$build/bench/drill_benchmarks" --benchmark_filter=-Wayland
echo
echo "== The BM_X11 lines again without MIT-SHM, the images travelling inside the requests"
"$here/with-xvfb.sh" --no-shm -- "$build/bench/drill_benchmarks" --benchmark_filter=X11

pointer=$build/tests/toolkit/backend/wayland/wayland_virtual_pointer
if [ -x "$pointer" ]; then
  echo
  echo "== The BM_Wayland lines under a private headless sway, through the real Wayland backend;"
  echo "   a press is counted from the moment sway has it"
  "$here/with-wayland.sh" -- env WAYLAND_TEST_POINTER="$pointer" \
    "$build/bench/drill_benchmarks" --benchmark_filter=Wayland
fi

echo
echo "== Whole process under Xvfb, no window manager: the drill, the same first view drawn by hand"
echo "   without the toolkit (same-frame floor), and a bare white window (bare-window floor)"
"$here/with-xvfb.sh" -- "$here/run-benchmarks.sh" --startup "$build"

wayland_probe=$build/bench/drill_wayland_startup_probe
if [ -x "$wayland_probe" ]; then
  echo
  echo "== Whole process under a private headless sway: the drill on its Wayland backend and the"
  echo "   same first view shown by hand on libwayland-client, xdg-shell and wl_shm (same-frame"
  echo "   floor); the first frame is on the screen when sway's own copy of its output shows it,"
  echo "   at the time sway gives that output frame, its output at 1000 Hz"
  "$here/with-wayland.sh" -- "$here/run-benchmarks.sh" --wayland-startup "$build"
fi

echo
echo "== The drill's start-up with the largest X resources it reads, beside an empty database"
"$here/with-xvfb.sh" -- "$here/run-benchmarks.sh" --resources "$build"

echo
echo "== Over TCP, as on a remote display (no shared memory), through a link of the project's own"
echo "   (x11_link_proxy) with the delay one way and the bandwidth of each column; no window manager"
"$here/with-xvfb.sh" --tcp -- "$here/run-benchmarks.sh" --remote "$build"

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
