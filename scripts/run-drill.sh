#!/usr/bin/env bash
# run-drill.sh [BUILD_DIR]
# Starts the drill built in BUILD_DIR (default: build) on the user's display. Where no display
# can be opened (DISPLAY empty, or the display does not answer) it runs the drill on a virtual
# display instead, saves a picture of the window's first view to BUILD_DIR/drill-first-view.png,
# closes the drill the way the window's close box does and says where the picture is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# On the virtual display: run-drill.sh --first-view DRILL PICTURE [SEND_DELETE]
if [ "${1:-}" = --first-view ]; then
  drill=$2 picture=$3 send_delete=${4:-}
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
  if [ -n "$send_delete" ]; then
    "$send_delete" "$window"
  else
    echo "x11_send_delete is not built; ending the drill with SIGTERM" >&2
    kill "$pid"
  fi
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  echo "The drill ended with exit code $status."
  exit 0
fi

build=${1:-build}
drill="$build/app/evens"
if [ ! -x "$drill" ]; then
  echo "error: $drill does not exist; build it first with 'make build'" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }; then
  exec "$drill"
fi

echo "No display can be opened here (DISPLAY='${DISPLAY:-}'); running the drill on a virtual display."
picture="$(cd "$build" && pwd)/drill-first-view.png"
send_delete=$(find "$build" -type f -name x11_send_delete -perm -u+x -print -quit)
rm -f "$picture"
"$here/with-xvfb.sh" -- "$here/run-drill.sh" --first-view "$drill" "$picture" "$send_delete"
[ -s "$picture" ] || { echo "error: no picture of the window was taken" >&2; exit 1; }
echo "The drill's first view is in $picture"
