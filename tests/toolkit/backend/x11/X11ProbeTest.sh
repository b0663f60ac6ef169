#!/usr/bin/env bash
# Drives x11_probe on the display in DISPLAY (run it through scripts/with-xvfb.sh):
#   X11ProbeTest.sh PROBE SEND_DELETE bare|wm [MOVE_LEFT MOVE_TOP]
# checks the window's properties, its pixels, the input events it reports and its close path;
# under a window manager (wm) also where the outer frame stands. With MOVE_LEFT and MOVE_TOP
# the probe moves its frame there and only the position and the close path are checked.
set -u
probe=$1 send_delete=$2 mode=$3
move_left=${4:-} move_top=${5:-}
want_left=${move_left:-300} want_top=${move_top:-200}
out=$(mktemp) failures=0
probe_pid=''
trap '[ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null; rm -f "$out" "$out.xwd"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# xprop writes text in the character set of the locale that LANG or LC_ALL names, and octal
# escapes where that locale is unset or not installed; the checks compare UTF-8 text.
xprop() { LC_ALL=C.UTF-8 command xprop "$@"; }
# Waits until the probe has printed a line matching the pattern (an extended regex), after its
# first FROM lines if given. Up to 20 s: the tests share the machine with others, a window
# manager may take its time to map.
await() {
  for _ in $(seq 400); do
    tail -n +"$((${2:-0} + 1))" "$out" | grep -Eq "^$1\$" && return 0
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the probe never printed '$1'; it printed:"; sed 's/^/  | /' "$out"; return 1
}
# Runs an xdotool command, then waits for the line that ends the events it causes and checks
# that the lines printed meanwhile are exactly the expected ones (extended regexes, in order).
expect() {
  local action=$1 last=${*: -1} before
  shift
  before=$(wc -l <"$out")
  # shellcheck disable=SC2086 # the action is an xdotool command line, split into its words
  xdotool $action
  await "$last" "$before" || return
  local got
  mapfile -t got < <(tail -n +"$((before + 1))" "$out")
  if [ ${#got[@]} -ne $# ]; then
    fail "after 'xdotool $action' expected $# lines ($*), got: ${got[*]}"; return
  fi
  local i=0
  for want in "$@"; do
    [[ "${got[$i]}" =~ ^$want$ ]] || fail "after 'xdotool $action' line $((i + 1)) is '${got[$i]}', expected '$want'"
    i=$((i + 1))
  done
}

if [ -n "$move_left" ]; then
  "$probe" --move-to "$move_left" "$move_top" >"$out" 2>&1 &
else
  "$probe" >"$out" 2>&1 &
fi
probe_pid=$!
await presented || exit 1
# Once the window is viewable the server has sent the exposure of its mapping.
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$probe_pid" 2>/dev/null | head -n 1)
[ -n "$wid" ] || { fail "no viewable window carries the probe's _NET_WM_PID"; exit 1; }

# Where the client area and the frame stand.
sleep 0.3
geometry=$(xwininfo -id "$wid")
client_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
client_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
if [ "$mode" = wm ]; then
  extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  IFS=', ' read -r ext_left _ ext_top _ <<<"$extents"
  { [ -n "$ext_top" ] && [ "$ext_top" -gt 0 ]; } || fail "the window manager gave no title bar: _NET_FRAME_EXTENTS '$extents'"
  frame_x=$((client_x - ext_left)) frame_y=$((client_y - ext_top))
  # The window manager's reading of the hints: closeable and movable, never sizeable.
  actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)
  for action in CLOSE MOVE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "the window manager does not allow $action: $actions"
  done
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" && fail "the window manager allows $action: $actions"
  done
else
  frame_x=$client_x frame_y=$client_y
fi
[ "$frame_x,$frame_y" = "$want_left,$want_top" ] ||
  fail "the outer frame's corner stands at $frame_x,$frame_y, not at $want_left,$want_top"

if [ -z "$move_left" ]; then
  props=$(xprop -id "$wid")
  check_prop() { grep -Fq -- "$1" <<<"$props" || fail "property missing: $1"; }
  check_prop 'WM_CLASS(STRING) = "probe", "Probe"'
  check_prop '_NET_WM_NAME(UTF8_STRING) = "Проба окна"'
  check_prop 'WM_ICON_NAME(STRING) = "Probe"'
  check_prop '_NET_WM_ICON_NAME(UTF8_STRING) = "Probe"'
  check_prop '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0'
  check_prop 'user specified location: 300, 200'
  check_prop 'program specified minimum size: 200 by 120'
  check_prop 'program specified maximum size: 200 by 120'
  check_prop 'window gravity: NorthWest'
  check_prop 'Client accepts input or input focus: True'
  check_prop 'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW, _NET_WM_PING'
  check_prop "_NET_WM_PID(CARDINAL) = $probe_pid"
  check_prop "WM_CLIENT_MACHINE(STRING) = \"$(hostname)\""
  check_prop '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL'
  check_prop 'Icon (16 x 16):'
  check_prop 'Icon (32 x 32):'
  grep -E '^_NET_WM_STATE\(ATOM\) = ' <<<"$props" | grep -q _NET_WM_STATE_ABOVE ||
    fail "_NET_WM_STATE lacks _NET_WM_STATE_ABOVE"

  # The right half reached the screen only by the repaint of an exposure.
  xwd -root -silent >"$out.xwd"
  pixel() { convert "xwd:$out.xwd" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
  for spot in "5 5 3070E0" "99 119 3070E0" "100 0 C08040" "199 119 C08040"; do
    read -r x y colour <<<"$spot"
    found=$(pixel $((client_x + x)) $((client_y + y)))
    [ "$found" = "$colour" ] || fail "client pixel $x,$y is $found, expected $colour"
  done

  xdotool windowfocus --sync "$wid"
  await focusin
  ax=$((client_x + 10)) ay=$((client_y + 20))
  expect "mousemove $ax $ay" 'move x=10 y=20 shift='
  expect "click 1" 'down button=left x=10 y=20 shift=' 'up button=left x=10 y=20 shift=left'
  expect "keydown ctrl click 1 keyup ctrl" 'key other shift=' \
    'down button=left x=10 y=20 shift=ctrl' 'up button=left x=10 y=20 shift=ctrl,left' \
    'keyup other shift=ctrl'
  expect "click 3" 'down button=right x=10 y=20 shift=' 'up button=right x=10 y=20 shift=right'
  expect "click 2" 'down button=middle x=10 y=20 shift=' 'up button=middle x=10 y=20 shift=middle'
  # A wheel step is no press: only the key after it may follow.
  expect "click 4 click 5 key Escape" 'wheel x=10 y=20 shift=' 'wheel x=10 y=20 shift=' \
    'key escape shift=' 'keyup escape shift='
  expect "key Return" 'key return shift=' 'keyup return shift='
  expect "key KP_Enter" 'key return shift=' 'keyup return shift='
  # The keypad's 4 is an arrow, and with Num Lock on a digit; Num Lock off again, an arrow.
  expect "key KP_Left" 'key left shift=' 'keyup left shift='
  expect "key Num_Lock KP_Left Num_Lock KP_Left" 'key other shift=' 'keyup other shift=' \
    'key other shift=' 'keyup other shift=' 'key other shift=' 'keyup other shift=' \
    'key left shift=' 'keyup left shift='
  expect "key space" 'key space shift=' 'keyup space shift='
  # xdotool lets go of Shift before Tab.
  expect "key shift+Tab" 'key other shift=' 'key tab shift=shift' 'keyup other shift=shift' \
    'keyup tab shift='
  expect "key Left Down" 'key left shift=' 'keyup left shift=' 'key down shift=' 'keyup down shift='
  expect "key a" 'key other shift=' 'keyup other shift='
  expect "mousemove $((client_x + 150)) $((client_y + 30))" 'move x=150 y=30 shift='
  expect "mousemove 5 5" 'leave'
fi

"$send_delete" "$wid" || fail "could not send WM_DELETE_WINDOW"
status=''
for _ in $(seq 400); do
  kill -0 "$probe_pid" 2>/dev/null || { wait "$probe_pid"; status=$?; break; }
  sleep 0.05
done
probe_pid_done=$probe_pid
probe_pid=''
if [ -z "$status" ]; then
  kill "$probe_pid_done"
  fail "the probe did not end after WM_DELETE_WINDOW"
else
  [ "$status" = 0 ] || fail "the probe ended with exit code $status after WM_DELETE_WINDOW"
  tail -n 1 "$out" | grep -qx close || fail "the probe's last line is '$(tail -n 1 "$out")', not 'close'"
fi

[ "$failures" = 0 ] || { echo "$failures check(s) failed; the probe printed:"; sed 's/^/  | /' "$out"; exit 1; }
echo "all checks passed ($mode)"
