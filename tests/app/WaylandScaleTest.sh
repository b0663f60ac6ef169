#!/usr/bin/env bash
# WaylandScaleTest.sh DRILL
# The drill under a headless sway whose output changes its scale while the drill runs
# (scripts/with-wayland.sh, on a screen that holds the window at scale 2). At scale 1 the
# window's buffer is 534 by 409 at buffer scale 1. At scale 2 it is drawn anew at twice the
# size: a buffer of 1068 by 818 at buffer scale 2, so that every pixel on the screen is the
# toolkit's own (the screenshot is no 1x picture with its pixels doubled), its marks kept and a
# press still marking the cell under it, and the pointer drawn at 2 as well. At scale 1.5 (which sway announces as 2) it stays drawn
# at 2, and the compositor shrinks it. The buffers are read from the client's own protocol log
# (WAYLAND_DEBUG), as the compositor receives them.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 1 ] || { echo "usage: WaylandScaleTest.sh DRILL" >&2; exit 2; }
[ "${WAYLAND_COMPOSITOR:-}" = sway ] || { echo "WaylandScaleTest.sh runs under scripts/with-wayland.sh" >&2; exit 2; }
drill=$1
readonly Output=HEADLESS-1 First=3 Second=8 Open=9

# last_buffer: the size and the buffer scale of the last buffer the drill made and asked for.
last_buffer() {
  local size scale
  size=$(sed -n 's/.*wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, 0, \([0-9]*\), \([0-9]*\),.*/\1x\2/p' "$drill_log" | tail -n 1)
  scale=$(sed -n 's/.*wl_surface@[0-9]*\.set_buffer_scale(\([0-9]*\)).*/\1/p' "$drill_log" | tail -n 1)
  echo "$size@$scale"
}
buffer_is() { [ "$(last_buffer)" = "$1" ]; }

# cursor_scale: the buffer scale of the surface the drill last gave the pointer.
cursor_scale() {
  local id
  id=$(sed -n 's/.*wl_pointer@[0-9]*\.set_cursor([0-9]*, wl_surface@\([0-9]*\),.*/\1/p' "$drill_log" | tail -n 1)
  [ -n "$id" ] && sed -n "s/.*wl_surface@$id\.set_buffer_scale(\([0-9]*\)).*/\1/p" "$drill_log" | tail -n 1
}
# shellcheck disable=SC2317 # called through poll
cursor_is() { [ "$(cursor_scale)" = "$1" ]; }

# doubled FILE: whether every 2 by 2 block of the picture is of one colour, as a 1x picture
# stretched to twice its size is.
doubled() {
  local differ
  differ=$(convert "$1" \( +clone -sample 50% -sample 200% \) -metric AE -compare -format '%[distortion]' info: 2>/dev/null)
  [ "${differ%.*}" = 0 ]
}

export WAYLAND_DEBUG=client
start_drill "$drill"
await_main_window
buffer_is 534x409@1 || fail "at scale 1 the last buffer is $(last_buffer), not 534x409@1"
press_cell "$First" 1

swaymsg -q output "$Output" scale 2 || give_up "sway did not set the output's scale"
poll buffer_is 1068x818@2 || fail "at scale 2 the last buffer is $(last_buffer), not 1068x818@2"
# The window keeps its place in the layout, which now reaches past the output's right edge.
swaymsg -q "[con_id=$window] move position 0 0" || give_up "sway could not move the window"
use_window "$window"
[ "${win_w}x$win_h" = 534x409 ] || fail "at scale 2 sway gives the window ${win_w}x$win_h, not 534x409"
settle
shot "$scratch/scale2.png"
[ "$(identify -format '%wx%h' "$scratch/scale2.png")" = 1068x818 ] ||
  fail "the screenshot at scale 2 is $(identify -format '%wx%h' "$scratch/scale2.png"), not 1068x818"
doubled "$scratch/scale2.png" && fail "at scale 2 the window is a 1x picture stretched"

read -r left top < <(cell_box "$Second")
at $((left + 30)) $((top + 18))
click_button 1
# The pointer, drawn into the screenshot, away from the cells.
swaymsg -q seat - cursor set 1590 990
settle
shot "$scratch/pressed.png"
for k in "$First" "$Second" "$Open"; do
  read -r x y < <(cell_fill_point "$k")
  fills[k]=$(pixels "$scratch/pressed.png" $((2 * x)) $((2 * y)))
done
for k in "$First" "$Second"; do
  case "${fills[k]}" in
    "$CorrectFill" | "$WrongFill") ;;
    *) fail "marked cell $k shows ${fills[k]} at scale 2, not one of the two fills of a judged cell" ;;
  esac
done
[ "${fills[Open]}" = "$White" ] || fail "open cell $Open shows ${fills[Open]} at scale 2, not white"

# The pointer over the window is drawn at 2 too: its surface has buffer scale 2.
at 500 300
poll cursor_is 2 || fail "at scale 2 the pointer's surface has buffer scale $(cursor_scale), not 2"

swaymsg -q output "$Output" scale 1.5 || give_up "sway did not set the output's scale"
sleep 0.5
buffer_is 1068x818@2 || fail "at scale 1.5 the last buffer is $(last_buffer), not 1068x818@2"
drill_running || fail "the drill ended at scale 1.5"
finish
