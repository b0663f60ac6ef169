#!/usr/bin/env bash
# with-xvfb.sh [--wm] [--no-shm] [--tcp] [--foreign-segment BYTES] [--screen WIDTHxHEIGHT]
#              -- COMMAND [ARGS...]
# Runs COMMAND on a private virtual X display (1024x768 unless --screen says otherwise, 24 bits)
# with DISPLAY set to it, and with --wm under an openbox window manager too. --no-shm leaves out
# the MIT-SHM extension, as on a remote server, so that images travel inside the requests.
# --tcp has the server listen on TCP as well (port 6000 + the display's number), for a link
# between it and a client; a cookie of this run's own then guards every way in, and XAUTHORITY
# names the file that holds it.
# --foreign-segment runs the server in an IPC namespace of its own, as in another container,
# where a System V shared memory segment of BYTES of another program already exists; its id
# there is in XVFB_FOREIGN_SEGMENT. It needs unshare and ipcmk (util-linux), as root. Ends
# everything it started and exits with COMMAND's exit code; 2 when the display could not be set
# up. The machine's own DISPLAY plays no part.
set -u

usage() {
  echo "usage: with-xvfb.sh [--wm] [--no-shm] [--tcp] [--foreign-segment BYTES] [--screen WIDTHxHEIGHT]" \
    "-- COMMAND [ARGS...]" >&2
  exit 2
}
wm=0 tcp=0 screen=1024x768 foreign_segment=''
# -noreset: without it the server regenerates whenever its last client leaves (the readiness
# check below is one), and a program connecting in that moment is refused.
xvfb_args=(-dpi 96 -noreset)
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1; shift ;;
    --no-shm) xvfb_args+=(-extension MIT-SHM); shift ;;
    --tcp) tcp=1; shift ;;
    --foreign-segment)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
      foreign_segment=$2; shift 2 ;;
    --screen)
      [[ "${2:-}" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage
      screen=$2; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
xvfb_args+=(-screen 0 "${screen}x24")
[ $# -gt 0 ] || usage
needed=(Xvfb xdpyinfo)
[ "$tcp" = 1 ] && needed+=(mcookie)
[ "$wm" = 1 ] && needed+=(openbox xprop xmessage)
[ -n "$foreign_segment" ] && needed+=(unshare ipcmk)
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null ||
    { echo "with-xvfb: $tool is not installed; run scripts/install-deps.sh" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
if [ "$tcp" = 1 ]; then
  # One entry for any address and display (family 0xffff, empty address and number), which the
  # server takes as the cookie it asks for and every client here finds whatever way it comes.
  cookie=$(mcookie)
  # Each field after the family is a 16-bit length (most significant byte first) and the bytes.
  printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10' >"$work/xauthority"
  for ((i = 0; i < ${#cookie}; i += 2)); do printf '%b' "\\x${cookie:i:2}"; done >>"$work/xauthority"
  xvfb_args+=(-listen tcp -auth "$work/xauthority")
  export XAUTHORITY="$work/xauthority"
else
  xvfb_args+=(-nolisten tcp)
fi
# What starts the server: itself, or a shell in a new IPC namespace that makes the segment
# there and then becomes the server, so that the server's process id is the one started.
launch=()
if [ -n "$foreign_segment" ]; then
  # shellcheck disable=SC2016 # expanded by the inner shell
  launch=(unshare --ipc sh -c 'ipcmk -M "$1" >"$2" && shift 2 && exec "$@"' sh
    "$foreign_segment" "$work/segment")
fi
xvfb_pid='' wm_pid=''
# shellcheck disable=SC2317 # called by the trap below
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display=''
if Xvfb -help 2>&1 | grep -q -- -displayfd; then
  # Xvfb chooses a free display number itself and writes it to the descriptor.
  "${launch[@]}" Xvfb -displayfd 3 "${xvfb_args[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    display=$(tr -d '[:space:]' <"$work/display")
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
else
  for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      display=$n
      break
    fi
  done
  [ -n "$display" ] &&
    { "${launch[@]}" Xvfb ":$display" "${xvfb_args[@]}" >"$work/xvfb.log" 2>&1 & xvfb_pid=$!; }
fi
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 2
fi
export DISPLAY=":$display"
# A compositor the machine runs plays no part either: the program must find the X display.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
[ "$tcp" = 1 ] || unset XAUTHORITY
ready=0
for _ in $(seq 200); do
  xdpyinfo >/dev/null 2>&1 && { ready=1; break; }
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ "$ready" = 1 ] || { echo "with-xvfb: display $DISPLAY did not come up:" >&2; cat "$work/xvfb.log" >&2; exit 2; }
if [ -n "$foreign_segment" ]; then
  XVFB_FOREIGN_SEGMENT=$(sed -n 's/^Shared memory id: //p' "$work/segment")
  [ -n "$XVFB_FOREIGN_SEGMENT" ] ||
    { echo "with-xvfb: no segment was made in the server's IPC namespace" >&2; exit 2; }
  export XVFB_FOREIGN_SEGMENT
fi

if [ "$wm" = 1 ]; then
  # A private home keeps the user's own openbox configuration out of the tests.
  mkdir -p "$work/home"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # openbox announces itself before it has finished starting, and a window mapped in between
  # is never managed. It is ready once it manages a window of its own: a throwaway xmessage,
  # shown again until it appears in the client list.
  ready=0
  for _ in $(seq 20); do
    xmessage -name with-xvfb-check ready >/dev/null 2>&1 &
    check_pid=$!
    for _ in $(seq 10); do
      xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id # 0x' && { ready=1; break; }
      sleep 0.05
    done
    kill "$check_pid" 2>/dev/null
    wait "$check_pid" 2>/dev/null
    [ "$ready" = 1 ] && break
    kill -0 "$wm_pid" 2>/dev/null || break
  done
  [ "$ready" = 1 ] || { echo "with-xvfb: openbox did not start:" >&2; cat "$work/openbox.log" >&2; exit 2; }
  # The check window is gone again before the command starts.
  for _ in $(seq 100); do
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id # 0x' || break
    sleep 0.05
  done
fi

"$@"
exit $?
