#!/usr/bin/env bash
# WindowTest.sh DRILL bare|wm
# Starts the drill on the display in DISPLAY and checks its main window: without a window
# manager (bare) the hints the drill writes and where the window stands; under one (wm) where
# the window manager puts the outer frame and what it lets the user do with it.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 mode=$2

start_drill "$drill"
await_main_window

[ "$win_w x $win_h" = "534 x 409" ] || fail "the client area is $win_w x $win_h, not 534 x 409"

if [ "$mode" = bare ]; then
  # No window manager: the frame is the client area itself.
  frame_x=$win_x frame_y=$win_y
  props=$(xprop -id "$window")
  for want in \
    'WM_CLASS(STRING) = "evens", "evens"' \
    '_NET_WM_NAME(UTF8_STRING) = "Признак делимости на 2"' \
    'WM_ICON_NAME(STRING) = "evens"' \
    '_NET_WM_ICON_NAME(UTF8_STRING) = "evens"' \
    '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0' \
    'program specified minimum size: 534 by 409' \
    'program specified maximum size: 534 by 409' \
    'user specified location: 120, 40' \
    '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' \
    "_NET_WM_PID(CARDINAL) = $drill_pid" \
    'Icon (16 x 16):' \
    'Icon (32 x 32):'; do
    grep -Fq -- "$want" <<<"$props" || fail "property missing: $want"
  done
  grep -E '^WM_PROTOCOLS\(ATOM\)' <<<"$props" | grep -q '\bWM_DELETE_WINDOW\b' ||
    fail "WM_PROTOCOLS lacks WM_DELETE_WINDOW: $(grep '^WM_PROTOCOLS' <<<"$props")"
  grep -E '^_NET_WM_STATE\(ATOM\) = ' <<<"$props" | grep -q '\b_NET_WM_STATE_ABOVE\b' ||
    fail "_NET_WM_STATE lacks _NET_WM_STATE_ABOVE: $(grep '^_NET_WM_STATE' <<<"$props")"
else
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  IFS=', ' read -r ext_left ext_right ext_top ext_bottom <<<"$extents"
  { [ -n "$ext_top" ] && [ "$ext_top" -gt 0 ]; } ||
    give_up "the window manager gave the window no title bar: _NET_FRAME_EXTENTS '$extents'"
  frame_x=$((win_x - ext_left)) frame_y=$((win_y - ext_top))
  # The picture of the whole window, frame and all, for a person to look at.
  frame_size="$((ext_left + win_w + ext_right))x$((ext_top + win_h + ext_bottom))"
  xwd -root -silent | convert xwd:- -crop "$frame_size+$frame_x+$frame_y" +repage window-with-frame.png
  # Of these actions the window manager must offer closing and moving only.
  allowed=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS |
    grep -oE '_NET_WM_ACTION_(CLOSE|MOVE|RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)\b' | sort | paste -sd ' ')
  [ "$allowed" = "_NET_WM_ACTION_CLOSE _NET_WM_ACTION_MOVE" ] ||
    fail "of close, move, resize and maximise the window manager allows '$allowed', not close and move only"
  xprop -id "$window" _NET_WM_STATE | grep -q '\b_NET_WM_STATE_ABOVE\b' ||
    fail "under the window manager _NET_WM_STATE lacks _NET_WM_STATE_ABOVE"
fi
[ "$frame_x,$frame_y" = "120,40" ] ||
  fail "the outer frame's top-left corner stands at $frame_x,$frame_y, not at 120,40"
finish
