# Shared steps of the drill's end-to-end tests, sourced by each test script. The scripts drive
# the real executable on the display in DISPLAY (scripts/with-xvfb.sh gives each its own), with
# xdotool for input, xprop and xwininfo for the window, xwd and ImageMagick for the pixels.
# Under a headless sway (scripts/with-wayland.sh sets WAYLAND_COMPOSITOR) the steps that find,
# read and press the window are those of wayland.sh instead, and under a weston nested on an X
# display (with-wayland.sh --nested sets WESTON_X11_DISPLAY) those of weston.sh.
# Every check that fails is counted and told; `finish` ends the script with 1 if any did.
# shellcheck shell=bash
# Its variables are read by the scripts that source it.
# shellcheck disable=SC2034
set -u

# The screenshots a test takes go to its working folder, which CTest makes for each test in the
# build tree. Started by hand from the checkout, outside a build folder, they would be left among
# the sources, so the test refuses.
checkout_outside_build() {
  local root dir
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
  dir=$(pwd -P)
  case "$dir/" in
    "$root"/*) ;;
    *) return 1 ;;
  esac
  while [ "$dir" != "$root" ]; do
    [ -e "$dir/CMakeCache.txt" ] && return 1
    dir=$(dirname "$dir")
  done
}
if checkout_outside_build; then
  echo "FAIL: the working folder $(pwd) is in the checkout, outside its build folders; run the" \
    "test through ctest, or from a folder of the build tree, so that its screenshots stay out" \
    "of the sources" >&2
  exit 2
fi

# The cells' places in the client area, CELL_LEFT, CELL_TOP, CELL_WIDTH and the like, from the
# file the build writes from tests/support/CellGeometry.h; CTest names it in DRILL_CELL_GEOMETRY.
if [ ! -r "${DRILL_CELL_GEOMETRY:-}" ]; then
  echo "FAIL: DRILL_CELL_GEOMETRY names no file to read ('${DRILL_CELL_GEOMETRY:-}'); ctest" \
    "sets it to BUILD/tests/support/cell-geometry.sh" >&2
  exit 2
fi
# shellcheck source=/dev/null # written by the build
. "$DRILL_CELL_GEOMETRY"

failures=0
drill_pid='' drill_log='' drill_status=''
# Other processes a test starts in the background, ended with the test.
helper_pids=()
window='' win_x='' win_y='' win_w='' win_h=''
scratch=$(mktemp -d "${TMPDIR:-/tmp}/drill-e2e.XXXXXX")

# The two fills of a marked cell, as ImageMagick writes colours.
readonly CorrectFill=DCFFDC WrongFill=FFDCDC White=FFFFFF

# How long a step may take before the test gives up on it. Generous, since the tests share the
# machine with the build and may run under the sanitizers; no check depends on being quick.
readonly WaitSeconds=20

cleanup() {
  local pid
  for pid in "$drill_pid" "${helper_pids[@]}"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# xprop writes text in the character set of the locale that LANG or LC_ALL names, and octal
# escapes where that locale is unset or not installed; the checks compare UTF-8 text, so xprop
# always runs in the one UTF-8 locale every Debian system has.
xprop() { LC_ALL=C.UTF-8 command xprop "$@"; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends the test: tells what the drill printed when something failed.
finish() {
  if [ "$failures" != 0 ]; then
    if [ -n "$drill_log" ] && [ -s "$drill_log" ]; then
      echo "the drill printed:"
      sed 's/^/  | /' "$drill_log"
    fi
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# Stops the test at once after a failure that leaves nothing more to check.
give_up() {
  fail "$@"
  finish
}

# poll COMMAND...: runs COMMAND every 50 ms until it succeeds (0) or WaitSeconds pass (1).
poll() {
  local tries=$((WaitSeconds * 20))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# run_on_own_session_bus SCRIPT ARGUMENTS...: runs the test script again on a session bus of its
# own, where the accessibility bus and its registry start when the drill first asks for them,
# and ends with its exit code; returns at once inside that run. The accessibility bus puts its
# socket under XDG_RUNTIME_DIR: here, in the scratch folder.
run_on_own_session_bus() {
  [ -z "${DRILL_SESSION_BUS:-}" ] || return 0
  command -v dbus-run-session >/dev/null || give_up "dbus-run-session is missing (package dbus-bin)"
  [ -x /usr/libexec/at-spi-bus-launcher ] || give_up "at-spi2-core is not installed"
  XDG_RUNTIME_DIR=$scratch DRILL_SESSION_BUS=1 dbus-run-session -- "$@"
  exit $?
}

# start_drill EXECUTABLE [ARGUMENTS...]: starts it in the background, its output kept for the
# report. The pointer is parked outside the window first, so that no button under it lights up.
start_drill() {
  xdotool mousemove 1000 750
  drill_log="$scratch/drill.log"
  "$@" >"$drill_log" 2>&1 &
  drill_pid=$!
  drill_status=''
}

drill_running() { kill -0 "$drill_pid" 2>/dev/null; }

# stop_drill: ends the drill started last.
stop_drill() {
  kill "$drill_pid"
  wait "$drill_pid" 2>/dev/null
  drill_pid=''
}

# start_settings_manager MANAGER: starts the tests' XSETTINGS manager (x11_xsettings_manager)
# on the display, fed through a FIFO, and waits until it owns the selection.
start_settings_manager() {
  mkfifo "$scratch/manager.in"
  "$1" <"$scratch/manager.in" >"$scratch/manager.out" 2>&1 &
  helper_pids+=($!)
  exec 3>"$scratch/manager.in"
  manager_published=0
  poll manager_said ready 1 || give_up "the settings manager did not start: $(cat "$scratch/manager.out")"
}

# manager_said LINE COUNT: whether the manager has printed LINE at least COUNT times.
manager_said() { [ "$(grep -cx "$1" "$scratch/manager.out")" -ge "$2" ]; }

# publish_settings COMMAND...: sends the manager the commands ("int Xft/DPI 196608", "string
# Gtk/CursorThemeName core", "unset NAME"), one a line, then has it publish its settings and
# waits until the server has them.
publish_settings() {
  printf '%s\n' "$@" publish >&3
  manager_published=$((manager_published + 1))
  poll manager_said published "$manager_published" ||
    give_up "the settings manager did not publish $*: $(cat "$scratch/manager.out")"
}

# find_window PATTERN: prints the id of a viewable window of the drill whose name matches the
# extended regex PATTERN; fails while there is none.
find_window() {
  # --all: both conditions, as xdotool otherwise takes any window that meets either.
  xdotool search --all --onlyvisible --pid "$drill_pid" --name "$1" 2>/dev/null | head -n 1 | grep .
}

# await_window PATTERN: waits for such a window and prints its id; gives up if the drill ends
# or no window comes.
await_window() {
  local id
  for _ in $(seq $((WaitSeconds * 20))); do
    id=$(find_window "$1") && { echo "$id"; return 0; }
    drill_running || return 1
    sleep 0.05
  done
  return 1
}

# await_main_window: waits until the drill's main window is up and painted, and makes it the
# window that the steps below look at.
await_main_window() {
  # The class name is the application title, which contains no regex characters.
  local id
  for _ in $(seq $((WaitSeconds * 20))); do
    id=$(xdotool search --onlyvisible --pid "$drill_pid" --class '^evens$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    drill_running || give_up "the drill ended before it showed its window"
    sleep 0.05
  done
  [ -n "$id" ] || give_up "the drill showed no window of class 'evens' within $WaitSeconds s"
  use_window "$id"
  poll painted || give_up "the window's client area never showed its white background"
  settle
}

# use_window ID: the window whose client area the steps below read and click; sets window,
# win_x and win_y (the client area's upper-left corner on the screen), win_w and win_h.
use_window() {
  window=$1
  # A window manager may still move the window right after it is mapped.
  poll client_stands_still || give_up "the position of window $window never settled"
}

client_stands_still() {
  local before
  before=$(client_geometry) || return 1
  sleep 0.1
  [ "$(client_geometry)" = "$before" ] || return 1
  read -r win_x win_y win_w win_h <<<"$before"
}

# sized WIDTH HEIGHT: whether the client area stands still at that size. Called through poll.
# shellcheck disable=SC2317
sized() { client_stands_still && [ "$win_w" = "$1" ] && [ "$win_h" = "$2" ]; }

# client_geometry: prints the absolute upper-left corner and the size of the client area.
client_geometry() {
  local geometry
  geometry=$(xwininfo -id "$window") || return 1
  for field in 'Absolute upper-left X' 'Absolute upper-left Y' 'Width' 'Height'; do
    sed -n "s/^ *$field: *//p" <<<"$geometry"
  done | paste -sd ' '
}

# shot FILE: saves the client area of the window, as it is on the screen, as an image file.
shot() {
  xwd -root -silent | convert xwd:- -crop "${win_w}x${win_h}+$win_x+$win_y" +repage "$1"
}

# pixels FILE X Y [X Y ...]: prints the colour (RRGGBB) at each point of the client area image,
# one a line.
pixels() {
  local file=$1 format=''
  shift
  while [ $# -gt 0 ]; do
    format+="%[hex:p{$1,$2}]\n"
    shift 2
  done
  convert "$file" -format "$format" info: | cut -c1-6
}

# A point of the background that no control covers, right of the legend above the group box.
painted() {
  shot "$scratch/now.png" && [ "$(pixels "$scratch/now.png" 527 300)" = "$White" ]
}

# settle: waits until the window's picture stops changing, so that a screenshot shows the
# drill's answer to the input sent before.
settle() {
  shot "$scratch/settle.png"
  local before after
  before=$(convert "$scratch/settle.png" rgb:- | md5sum)
  for _ in $(seq $((WaitSeconds * 5))); do
    sleep 0.2
    shot "$scratch/settle.png"
    after=$(convert "$scratch/settle.png" rgb:- | md5sum)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  fail "the window kept changing for $WaitSeconds s"
}

# same_picture A B [GEOMETRY]: whether two images have the same pixels, in the part
# WIDTHxHEIGHT+LEFT+TOP only if given.
same_picture() {
  local crop=()
  [ $# -gt 2 ] && crop=(-crop "$3" +repage)
  [ "$(convert "$1" "${crop[@]}" rgb:- | md5sum)" = "$(convert "$2" "${crop[@]}" rgb:- | md5sum)" ]
}

# The part of the window that the fifteen cells cover.
readonly GridArea=${GRID_WIDTH}x$GRID_HEIGHT+$GRID_LEFT+$GRID_TOP

# From a cell's top left: its last pixel across and down, and the middle of the gap right of it
# and of the gap below it.
readonly LastX=$((CELL_WIDTH - 1)) LastY=$((CELL_HEIGHT - 1))
readonly GapX=$(((CELL_WIDTH + CELL_PITCH_X) / 2)) GapY=$(((CELL_HEIGHT + CELL_PITCH_Y) / 2))

# at X Y: moves the pointer to a point of the client area.
at() {
  xdotool mousemove $((win_x + $1)) $((win_y + $2))
}

# click_button BUTTON: presses and releases the mouse button (1 left, 2 middle, 3 right) where
# the pointer is.
click_button() {
  xdotool click "$1"
}

# focus_window: gives the window the steps look at the keyboard focus.
focus_window() {
  xdotool windowfocus --sync "$window"
}

# press_keys KEY...: types the keys (keysym names, with "+" after modifiers: shift+Tab) one
# after the other into the window that has the keyboard focus.
press_keys() {
  xdotool key --delay 30 "$@"
}

# hold_key KEY MILLISECONDS: holds the key down that long, then lets it go.
hold_key() {
  xdotool keydown "$1" && sleep "$(printf '%d.%03d' $(($2 / 1000)) $(($2 % 1000)))" &&
    xdotool keyup "$1"
}

# The box of cell K (1 to 15): prints its left and top.
cell_box() {
  echo "${CELL_LEFT[$1 - 1]}" "${CELL_TOP[$1 - 1]}"
}

# add_cell_insides ARRAY: appends to ARRAY the -draw arguments of convert that cover each cell's
# inside, within its 1-pixel outline (where the drill and a floor each draw numbers of their own).
add_cell_insides() {
  local -n draws=$1
  local k left top
  for k in $(seq "$CELL_COUNT"); do
    read -r left top < <(cell_box "$k")
    draws+=(-draw "rectangle $((left + 1)),$((top + 1)) $((left + LastX - 1)),$((top + LastY - 1))")
  done
}

# The pointer's shape, read with POINTER_SHAPE (tests/toolkit/backend/x11/PointerShape.cpp):
# pointer_shape names it, pointers the folder of the shapes' images it learnt, factor the
# factor the window is drawn at.
pointer_shape='' pointers='' factor=1
# Both are called through poll.
# shellcheck disable=SC2317
shape_now() { "$pointer_shape" show "$pointers" "$factor"; }
# shellcheck disable=SC2317
shows() { [ "$(shape_now)" = "$1" ]; }

# walk STOP...: moves the pointer to each stop in turn ("X Y SHAPE WHERE...", client
# coordinates at factor 1) and waits for the shape wanted there.
walk() {
  local stop x y want where
  for stop in "$@"; do
    read -r x y want where <<<"$stop"
    x=$((factor * x)) y=$((factor * y))
    at "$x" "$y"
    # A wrong shape may be the one before it still showing; only the right one ends the wait.
    poll shows "$want" ||
      give_up "at $factor times, over $where ($x,$y) the pointer shows $(shape_now), not the $want"
    echo "at $factor times, over $where ($x,$y): the $want"
  done
}

# Called through poll.
# shellcheck disable=SC2317
drill_window() {
  xdotool search --onlyvisible --pid "$drill_pid" --class '^evens$' 2>/dev/null | head -n 1 | grep .
}

# await_scaled_window: the window at 2 times may be larger than the screen, so no screenshot is
# taken of it; the drill is up once its window is there and stands still.
await_scaled_window() {
  poll drill_window >/dev/null ||
    give_up "the drill showed no window of class 'evens' within $WaitSeconds s"
  use_window "$(drill_window)"
}

# The point where a cell shows its fill: below the digits, on the box's middle.
cell_fill_point() {
  local left top
  read -r left top < <(cell_box "$1")
  echo $((left + 30)) $((top + 33))
}

# press_cell K BUTTON: clicks cell K with the mouse button (1 left, 2 middle, 3 right).
press_cell() {
  local left top
  read -r left top < <(cell_box "$1")
  at $((left + 12)) $((top + 18))
  click_button "$2"
}

# cell_fills FILE: prints the colour at the fill point of every cell, one a line, cell 1 first.
cell_fills() {
  local points=() k x y
  for k in $(seq 15); do
    read -r x y < <(cell_fill_point "$k")
    points+=("$x" "$y")
  done
  pixels "$1" "${points[@]}"
}

# check_cells FILE MARKED...: checks that the cells listed are filled with one of the two
# colours of a judged cell and all others are white.
check_cells() {
  local file=$1 k=1 colour
  shift
  local marked=" $* "
  while read -r colour; do
    if [[ "$marked" == *" $k "* ]]; then
      [ "$colour" = "$CorrectFill" ] || [ "$colour" = "$WrongFill" ] ||
        fail "$(basename "$file"): pressed cell $k shows $colour, neither $CorrectFill nor $WrongFill"
    else
      [ "$colour" = "$White" ] || fail "$(basename "$file"): open cell $k shows $colour, not white"
    fi
    k=$((k + 1))
  done < <(cell_fills "$file")
}

# await_exit: waits for the drill to end and sets drill_status to its exit code; leaves it
# empty if the drill is still running after WaitSeconds.
await_exit() {
  poll eval '! drill_running' || return 1
  wait "$drill_pid"
  drill_status=$?
}

# ends_with STATUS WHAT: waits for the drill to end after WHAT ("a click on ...") and checks
# that it ended with exit code STATUS; gives up if it is still running.
ends_with() {
  await_exit || give_up "the drill is still running after $2"
  [ "$drill_status" = "$1" ] || fail "$2 ended the drill with $drill_status, not $1"
}

# ends_when_compositor_killed: kills the Wayland compositor under the running drill; the drill
# must end with 1 and name the compositor it lost.
ends_when_compositor_killed() {
  kill "$WAYLAND_COMPOSITOR_PID"
  await_exit || give_up "the drill is still running after its compositor went away"
  [ "$drill_status" = 1 ] || fail "the drill ended with $drill_status, not 1, when its compositor went away"
  grep -q "Wayland compositor '$WAYLAND_DISPLAY'" "$drill_log" ||
    fail "the drill did not name the compositor it lost: $(cat "$drill_log")"
}

# cpu_ticks PID: the processor time the process has used so far, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat") || return 1
  # The fields after the command name, which is in parentheses and may hold blanks.
  read -r -a fields <<<"${stat##*) }"
  # utime and stime, fields 14 and 15 of the line, come 12th and 13th after the name.
  echo $((fields[11] + fields[12]))
}

# darkest FILE LEFT TOP WIDTH HEIGHT: the grey level (0 black to 255 white) of the darkest
# pixel in that part of the image.
darkest() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:int(255*minima+0.5)]' info:
}

# check_numbers_show FILE: every cell shows dark digits inside its outline, over white or a fill.
check_numbers_show() {
  local k left top level
  for k in $(seq 15); do
    read -r left top < <(cell_box "$k")
    level=$(darkest "$1" $((left + 2)) $((top + 2)) $((CELL_WIDTH - 4)) $((CELL_HEIGHT - 4)))
    [ "$level" -lt 64 ] || fail "$(basename "$1"): cell $k shows no dark digits (darkest grey $level)"
  done
}

if [ "${WAYLAND_COMPOSITOR:-}" = sway ]; then
  # shellcheck source=wayland.sh
  . "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
elif [ -n "${WESTON_X11_DISPLAY:-}" ]; then
  # shellcheck source=weston.sh
  . "$(dirname "${BASH_SOURCE[0]}")/weston.sh"
fi
