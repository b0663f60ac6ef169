#!/usr/bin/env bash
# WestonTest.sh DRILL CHECKER BAR_CHECKER [FACTOR]
# The drill native under a headless weston (scripts/with-wayland.sh --compositor weston, with
# --scale FACTOR where FACTOR, 1 by default, is given), which offers no server-side frames, so
# the window draws its own title bar: the window is found in a screenshot (weston-screenshooter)
# as the one part that is not the flat background, exactly the client area's size with the bar
# above it (22 pixels high at factor 1, 44 at 2). The bar is the one the toolkit draws for the
# caption, inactive (weston's headless seat activates no window), at the factor, pixel for pixel
# (BAR_CHECKER is title_bar_check): caption and close button where they belong. At factor 1 the
# client area below it is the first view of the reference pixel for pixel (CHECKER is
# first_view_check). Killed under the drill, weston takes it with it: exit code 1 and a message
# naming the compositor. Weston's headless backend has no input, so presses and keys are tested
# under its x11 backend (WestonInputTest.sh); the close button is the bar's last 30 by 22 pixels
# at factor 1, 60 by 44 at 2.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 3 ] || [ $# = 4 ] || { echo "usage: WestonTest.sh DRILL CHECKER BAR_CHECKER [FACTOR]" >&2; exit 2; }
[ "${WAYLAND_COMPOSITOR:-}" = weston ] ||
  { echo "WestonTest.sh runs under scripts/with-wayland.sh --compositor weston" >&2; exit 2; }
command -v weston-screenshooter >/dev/null ||
  { echo "FAIL: weston-screenshooter is not installed (it comes with weston)" >&2; exit 2; }
drill=$1 checker=$2 bar_checker=$3 factor=${4:-1}
[[ "$factor" =~ ^[12]$ ]] || { echo "WestonTest.sh: FACTOR is 1 or 2, not '$factor'" >&2; exit 2; }
readonly Caption='Признак делимости на 2'
client_w=$((534 * factor)) client_h=$((409 * factor)) bar_h=$((22 * factor))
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

# shown: whether the screen shows a window of the client area's size with the bar; sets box.
shown() {
  screenshot "$scratch/screen.png" && box=$(window_box "$scratch/screen.png") &&
    [ "${box%%+*}" = "${client_w}x$((client_h + bar_h))" ]
}

drill_log="$scratch/drill.log"
"$drill" >"$drill_log" 2>&1 &
drill_pid=$!
poll shown ||
  give_up "weston never showed a window of ${client_w}x${client_h} under a bar $bar_h high (last: ${box:-none})"
# The first frame may still be on its way when the window is mapped.
sleep 0.3
shown || give_up "the window is gone from the screen"
convert "$scratch/screen.png" -crop "$box" +repage "$scratch/window.png"
convert "$scratch/window.png" -crop "${client_w}x${bar_h}+0+0" +repage "$scratch/title-bar.png"
"$bar_checker" "$scratch/title-bar.png" "$Caption" inactive "$factor" || {
  cp "$scratch/window.png" window.png
  fail "the window's title bar is not as it should be (see above; the screenshot is window.png)"
}
if [ "$factor" = 1 ]; then
  convert "$scratch/window.png" -crop "${client_w}x${client_h}+0+$bar_h" +repage "$scratch/first-view.png"
  "$checker" "$scratch/first-view.png" || {
    cp "$scratch/first-view.png" first-view.png
    fail "the first view differs from its reference (see above; the screenshot is first-view.png)"
  }
fi

ends_when_compositor_killed
finish
