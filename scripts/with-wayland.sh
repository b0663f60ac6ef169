#!/usr/bin/env bash
# with-wayland.sh [--compositor sway|weston] [--nested] [--scale N] [--screen WIDTHxHEIGHT]
#                 -- COMMAND [ARGS...]
# Runs COMMAND under a private headless Wayland compositor (sway unless --compositor says
# otherwise; 1024x768 at scale 1 unless --screen and --scale say otherwise) with WAYLAND_DISPLAY
# set to it and DISPLAY unset, so that nothing reaches an X server. sway runs with the headless
# backend and the pixman renderer, without Xwayland; weston with its headless backend, the pixman
# renderer and --debug, so that weston-screenshooter may take screenshots.
# --nested (weston only) runs weston's x11 backend instead, its output a window on a private
# virtual X display (scripts/with-xvfb.sh) that is wider than the output, so that the pointer
# can leave it: the headless backend has no input, while xdotool's pointer and keys reach the
# x11 backend's seat. COMMAND finds that X display in WESTON_X11_DISPLAY, for xdotool and
# screenshots; DISPLAY stays unset, so that a Wayland client reaches no X server by accident.
#
# The compositors refuse to run as root (sway) or need a user of their own, so as root this
# script runs itself again as an ordinary user: where the kernel lets it, one that exists only
# inside private user and mount namespaces (uid 1000 there, root outside, so that it may still
# write where root may); where it does not (inside a chroot, as in CI's fresh root), it runs the
# compositor alone under a user id that no account has, and COMMAND as root.
#
# COMMAND sees WAYLAND_COMPOSITOR (sway or weston), WAYLAND_COMPOSITOR_PID (to end the compositor
# under a program), XDG_RUNTIME_DIR, and with sway SWAYSOCK for swaymsg. Ends everything it
# started and exits with COMMAND's exit code; 2 when the compositor could not be set up.
set -u

usage() {
  echo "usage: with-wayland.sh [--compositor sway|weston] [--nested] [--scale N] [--screen WIDTHxHEIGHT]" \
    "-- COMMAND [ARGS...]" >&2
  exit 2
}
compositor=sway nested=0 scale=1 screen=1024x768
# How much wider than a nested weston's output its X display is: the strip right of the
# output's window, where the pointer goes to leave it.
readonly NestedMargin=64
original_args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --compositor)
      [[ "${2:-}" =~ ^(sway|weston)$ ]] || usage
      compositor=$2; shift 2 ;;
    --nested) nested=1; shift ;;
    --scale)
      [[ "${2:-}" =~ ^[1-9][0-9]*(\.[0-9]+)?$ ]] || usage
      scale=$2; shift 2 ;;
    --screen)
      [[ "${2:-}" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
      screen=$2; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ $# -gt 0 ] || usage
[ "$nested" = 0 ] || [ "$compositor" = weston ] || usage
needed=("$compositor")
[ "$compositor" = sway ] && needed+=(swaymsg)
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null ||
    { echo "with-wayland: $tool is not installed; run scripts/install-deps.sh test" >&2; exit 2; }
done

self=$(cd "$(dirname "$0")" && pwd -P)/$(basename "$0")
# What starts the compositor: itself, or, as root without namespaces, the command that runs it
# under a user id of its own.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # An ordinary user first: inside new namespaces, where everything runs as that user.
  if unshare --user --map-user=1000 --map-group=1000 --mount true 2>/dev/null; then
    exec unshare --user --map-user=1000 --map-group=1000 --mount "$self" "${original_args[@]}"
  fi
  # Else the compositor alone runs under a user id that no account of the machine has, so
  # that nothing is added to the machine's users; COMMAND stays root, which may reach the
  # compositor's sockets.
  user=64999
  while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do
    user=$((user - 1))
  done
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)
fi
width=${screen%x*} height=${screen#*x}
# The X display that a nested weston shows its output on: this script runs again on it, as
# the same user, and finds it in DISPLAY then.
if [ "$nested" = 1 ] && [ -z "${WITH_WAYLAND_X11_DISPLAY:-}" ]; then
  WITH_WAYLAND_X11_DISPLAY=1 exec "$(dirname "$self")/with-xvfb.sh" \
    --screen "$((width + NestedMargin))x$height" -- "$self" "${original_args[@]}"
fi
x11_display=${DISPLAY:-}
unset WITH_WAYLAND_X11_DISPLAY

work=$(mktemp -d "${TMPDIR:-/tmp}/with-wayland.XXXXXX")
chmod 700 "$work"
mkdir -m 700 "$work/runtime" "$work/home"
compositor_pid=''
# shellcheck disable=SC2317 # called by the trap below
cleanup() {
  [ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null && wait "$compositor_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

unset DISPLAY WAYLAND_DISPLAY SWAYSOCK XAUTHORITY
export XDG_RUNTIME_DIR="$work/runtime"
# A private home keeps the user's own configuration out of the tests.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
socket=wayland-test
case "$compositor" in
  sway)
    cat >"$work/sway.config" <<EOF
xwayland disable
output HEADLESS-1 resolution ${width}x${height} position 0 0 scale $scale
seat seat0 hide_cursor 0
EOF
    [ ${#as_user[@]} -gt 0 ] && chown -R "$user:$user" "$work"
    WAYLAND_DISPLAY='' WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      "${as_user[@]}" sway --config "$work/sway.config" >"$work/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
  weston)
    # One flat colour behind the windows and no panel, so that a window stands out whole.
    printf '%s\n' '[shell]' 'background-color=0xff336699' 'background-image=' \
      'panel-position=none' >"$work/weston.ini"
    [ ${#as_user[@]} -gt 0 ] && chown -R "$user:$user" "$work"
    backend=(--backend=headless-backend.so) on_display=()
    [ "$nested" = 1 ] &&
      backend=(--backend=x11-backend.so --output-count=1) on_display=(env DISPLAY="$x11_display")
    "${on_display[@]}" "${as_user[@]}" weston --config="$work/weston.ini" "${backend[@]}" \
      --use-pixman --width="$width" --height="$height" --scale="$scale" --debug --idle-time=0 \
      --socket="$socket" >"$work/compositor.log" 2>&1 &
    compositor_pid=$!
    ;;
esac

ready=0
for _ in $(seq 200); do
  if [ "$compositor" = sway ]; then
    sock=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
    wl=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -print -quit)
    if [ -n "$sock" ] && [ -n "$wl" ] && SWAYSOCK=$sock swaymsg -t get_outputs >/dev/null 2>&1; then
      export SWAYSOCK=$sock
      socket=$(basename "$wl")
      ready=1
      break
    fi
  elif [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q 'launching' "$work/compositor.log"; then
    ready=1
    break
  fi
  kill -0 "$compositor_pid" 2>/dev/null || break
  sleep 0.05
done
[ "$ready" = 1 ] ||
  { echo "with-wayland: $compositor did not start:" >&2; cat "$work/compositor.log" >&2; exit 2; }
export WAYLAND_DISPLAY=$socket WAYLAND_COMPOSITOR=$compositor WAYLAND_COMPOSITOR_PID=$compositor_pid
[ "$nested" = 1 ] && export WESTON_X11_DISPLAY=$x11_display

"$@"
exit $?
