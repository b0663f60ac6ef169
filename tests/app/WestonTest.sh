#!/usr/bin/env bash
# WestonTest.sh DRILL CHECKER
# The drill native under a headless weston (scripts/with-wayland.sh --compositor weston), which
# offers no server-side frames: the window is found in a screenshot (weston-screenshooter) as
# the one part that is not the flat background, exactly the client area's size, and that part is
# the first view of the reference pixel for pixel (CHECKER is first_view_check). Killed under
# the drill, weston takes it with it: exit code 1 and a message naming the compositor. Weston's
# headless backend has no input, so presses are tested under sway.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 2 ] || { echo "usage: WestonTest.sh DRILL CHECKER" >&2; exit 2; }
[ "${WAYLAND_COMPOSITOR:-}" = weston ] ||
  { echo "WestonTest.sh runs under scripts/with-wayland.sh --compositor weston" >&2; exit 2; }
command -v weston-screenshooter >/dev/null ||
  { echo "FAIL: weston-screenshooter is not installed (it comes with weston)" >&2; exit 2; }
drill=$1 checker=$2
# The background with-wayland.sh gives weston, as ImageMagick writes colours.
readonly Background='srgb(51,102,153)'

# screenshot FILE: the whole screen, as weston shows it.
screenshot() {
  rm -f "$scratch"/wayland-screenshot-*.png
  (cd "$scratch" && weston-screenshooter) || return 1
  mv "$scratch"/wayland-screenshot-*.png "$1"
}

# window_box FILE: the box (WIDTHxHEIGHT+LEFT+TOP) of what is not background.
window_box() {
  convert "$1" -alpha off -fill black -opaque "$Background" -fill white +opaque black \
    -format '%@' info:
}

# shown: whether the screen shows a window of the client area's size; sets box.
shown() {
  screenshot "$scratch/screen.png" && box=$(window_box "$scratch/screen.png") &&
    [ "${box%%+*}" = 534x409 ]
}

drill_log="$scratch/drill.log"
"$drill" >"$drill_log" 2>&1 &
drill_pid=$!
poll shown || give_up "weston never showed a window of 534x409 (last: ${box:-none})"
# The first frame may still be on its way when the window is mapped.
sleep 0.3
shown || give_up "the window is gone from the screen"
convert "$scratch/screen.png" -crop "$box" +repage "$scratch/first-view.png"
"$checker" "$scratch/first-view.png" || {
  cp "$scratch/first-view.png" first-view.png
  fail "the first view differs from its reference (see above; the screenshot is first-view.png)"
}

kill "$WAYLAND_COMPOSITOR_PID"
await_exit || give_up "the drill is still running after its compositor went away"
[ "$drill_status" = 1 ] || fail "the drill ended with $drill_status, not 1, when its compositor went away"
grep -q "Wayland compositor '$WAYLAND_DISPLAY'" "$drill_log" ||
  fail "the drill did not name the compositor it lost: $(cat "$drill_log")"
finish
