#!/usr/bin/env bash
# WaylandTest.sh DRILL CHECKER
# The drill native under a headless sway (scripts/with-wayland.sh): the window sway shows
# carries the caption as its title and the desktop entry's id as its app_id, floats at exactly
# the client size, and its client area is the first view of the reference pixel for pixel
# (CHECKER is first_view_check) while another window has the focus; the pointer takes another
# shape over an open cell than over the background; a press marks a cell and a click on
# "выход" ends the drill with 0, as sway's close does in a second run and Alt+F4 in a third. A
# last run has the compositor killed under it: the drill ends with 1 and names the compositor
# it lost.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# = 2 ] || { echo "usage: WaylandTest.sh DRILL CHECKER" >&2; exit 2; }
[ "${WAYLAND_COMPOSITOR:-}" = sway ] || { echo "WaylandTest.sh runs under scripts/with-wayland.sh" >&2; exit 2; }
drill=$1 checker=$2

# pointer_surface: the surface the drill last gave the pointer, from its protocol log.
pointer_surface() {
  sed -n 's/.*wl_pointer@[0-9]*\.set_cursor([0-9]*, \(wl_surface@[0-9]*\),.*/\1/p' "$drill_log" |
    tail -n 1
}
# shellcheck disable=SC2317 # called through poll
pointer_settled() { [ -n "$(pointer_surface)" ]; }
# shellcheck disable=SC2317 # called through poll
pointer_is() { [ "$(pointer_surface)" = "$1" ]; }
# shellcheck disable=SC2317 # called through poll
pointer_other_than() { [ "$(pointer_surface)" != "$1" ]; }

# unfocused: whether sway has the focus on another window than the one the steps look at.
# shellcheck disable=SC2317 # called through poll
unfocused() {
  swaymsg -t get_tree |
    jq -e --argjson id "$window" '.. | objects | select(.id? == $id) | .focused == false' >/dev/null
}
export WAYLAND_DEBUG=client
[ -z "${DISPLAY:-}" ] || give_up "DISPLAY is set ($DISPLAY): the drill could reach an X server"

start_drill "$drill"
await_main_window
read -r _ _ _ _ width height app_id title < <(sway_windows | awk -v id="$window" '$1 == id')
[ "$title" = 'Признак делимости на 2' ] || fail "the window's title is '$title'"
[ "$app_id" = org.evensdrill.Evens ] || fail "the window's app_id is '$app_id'"
[ "${width}x$height" = 534x409 ] || fail "the client area is ${width}x$height, not 534x409"
floating=$(swaymsg -t get_tree | jq --argjson id "$window" '[.. | objects | .floating_nodes? // empty | .[] | .id] | index($id) != null')
[ "$floating" = true ] || fail "sway tiles the window instead of floating it"

# The reference is the view of a window without the focus, which sway gives every new window:
# a second drill, moved clear of the first, takes it.
"$drill" >"$scratch/other.log" 2>&1 &
other=$!
helper_pids+=("$other")
poll unfocused || give_up "the second drill did not take the focus"
swaymsg -q "[pid=$other] move position 790 600" || give_up "sway could not move the second drill"
settle
shot "$scratch/first-view.png"
kill "$other"
"$checker" "$scratch/first-view.png" || {
  cp "$scratch/first-view.png" first-view.png
  fail "the first view differs from its reference (see above; the screenshot is first-view.png)"
}

# The pointer's shape, from the surface the drill gives the pointer (its protocol log): one
# over the background, another (the hand) over an open cell, the first again over the
# background.
at 527 300
poll pointer_settled || fail "the drill never gave the pointer a shape over the window"
over_background=$(pointer_surface)
read -r left top < <(cell_box 7)
at $((left + 12)) $((top + 18))
poll pointer_other_than "$over_background" ||
  fail "the pointer over open cell 7 looks as over the background (surface $over_background)"
at 527 300
poll pointer_is "$over_background" ||
  fail "back over the background the pointer is surface $(pointer_surface), not $over_background"

press_cell 7 1
settle
shot "$scratch/pressed.png"
check_cells "$scratch/pressed.png" 7

at 450 355
click_button 1
ends_with 0 'a click on "выход"'

# The compositor's close, as its frame's close button and its key for closing send it.
start_drill "$drill"
await_main_window
swaymsg -q "[con_id=$window] kill" || give_up "sway could not close the window"
ends_with 0 "sway's close"

# Alt+F4, which sway binds to nothing here: the drill takes it as that close itself.
start_drill "$drill"
await_main_window
press_keys alt+F4
ends_with 0 Alt+F4

start_drill "$drill"
await_main_window
ends_when_compositor_killed
finish
