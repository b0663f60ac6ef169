#!/usr/bin/env bash
# run-drill.sh [BUILD_DIR]
# Starts the drill built in BUILD_DIR (default: build) on the user's display. Where no display
# can be opened (DISPLAY empty, or the display does not answer) it runs the drill on a virtual
# display instead, saves a picture of the window's first view to BUILD_DIR/drill-first-view.png,
# ends the drill with a click on "выход" and says where the picture is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# On the virtual display: run-drill.sh --first-view DRILL PICTURE
if [ "${1:-}" = --first-view ]; then
  drill=$2 picture=$3
  "$drill" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --class '^evens$' | head -n 1) || true
  [ -n "$window" ] || { echo "error: the drill showed no window within 30 s" >&2; exit 1; }
  # The window is drawn once the drill has nothing else to do; the background right of the
  # legend turns white then.
  for _ in $(seq 100); do
    import -window "$window" "$picture"
    [ "$(convert "$picture" -format '%[hex:p{527,300}]' info: | cut -c1-6)" = FFFFFF ] && break
    sleep 0.1
  done
  # "выход", in the group box at the bottom right of the client area.
  xdotool mousemove --window "$window" 450 355 click 1
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" = 0 ] || { echo "error: the drill ended with exit code $status" >&2; exit 1; }
  exit 0
fi

build=${1:-build}
drill="$build/app/evens"
if [ ! -x "$drill" ]; then
  echo "error: $drill does not exist; build it first with './project run'" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }; then
  exec "$drill"
fi

echo "No display can be opened here (DISPLAY='${DISPLAY:-}'); running the drill on a virtual display."
picture="$(cd "$build" && pwd)/drill-first-view.png"
rm -f "$picture"
"$here/with-xvfb.sh" -- "$here/run-drill.sh" --first-view "$drill" "$picture"
[ -s "$picture" ] || { echo "error: no picture of the window was taken" >&2; exit 1; }
echo "The drill's first view is in $picture"
