# The steps of lib.sh that find, read and press the window, for a headless sway
# (scripts/with-wayland.sh): windows are found in `swaymsg -t get_tree` by the drill's process
# id (read with jq), screenshots come from grim, and the pointer is moved and pressed with
# `swaymsg seat - cursor`, while the helper WAYLAND_TEST_POINTER names gives the seat a pointer
# (a headless seat has none otherwise); keys are typed with wtype. `window` is sway's id of the window's node.
# shellcheck shell=bash
# Its variables are lib.sh's, set and read there.
# shellcheck disable=SC2034,SC2154

for tool in swaymsg jq grim wtype; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is not installed; run scripts/install-deps.sh test" >&2; exit 2; }
done
[ -x "${WAYLAND_TEST_POINTER:-}" ] ||
  { echo "FAIL: WAYLAND_TEST_POINTER names no virtual pointer helper ('${WAYLAND_TEST_POINTER:-}')" >&2; exit 2; }

# sway_windows: prints "ID VISIBLE X Y WIDTH HEIGHT APP_ID TITLE" for each window of the drill,
# the place and size those of its contents.
sway_windows() {
  swaymsg -t get_tree | jq -r --argjson pid "$drill_pid" '.. | objects
    | select(.pid? == $pid)
    | "\(.id) \(.visible) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.app_id) \(.name)"'
}

# start_pointer: gives the seat its pointer, once, and parks it in the screen's corner.
pointer_pid=''
start_pointer() {
  [ -n "$pointer_pid" ] && return 0
  mkfifo "$scratch/pointer.in"
  "$WAYLAND_TEST_POINTER" <"$scratch/pointer.in" >"$scratch/pointer.out" 2>&1 &
  pointer_pid=$!
  helper_pids+=("$pointer_pid")
  exec 4>"$scratch/pointer.in"
  poll grep -qx ready "$scratch/pointer.out" ||
    give_up "the virtual pointer did not start: $(cat "$scratch/pointer.out")"
  swaymsg -q seat - cursor set 1000 750
}

start_drill() {
  start_pointer
  drill_log="$scratch/drill.log"
  "$@" >"$drill_log" 2>&1 &
  drill_pid=$!
  drill_status=''
}

find_window() {
  local id visible title
  while read -r id visible _ _ _ _ _ title; do
    [ "$visible" = true ] && [[ "$title" =~ $1 ]] && { echo "$id"; return 0; }
  done < <(sway_windows)
  return 1
}

await_main_window() {
  local id=''
  for _ in $(seq $((WaitSeconds * 20))); do
    id=$(sway_windows | awk '$2 == "true" && $7 == "org.evensdrill.Evens" { print $1; exit }')
    [ -n "$id" ] && break
    drill_running || give_up "the drill ended before it showed its window"
    sleep 0.05
  done
  [ -n "$id" ] || give_up "the drill showed no window with app_id org.evensdrill.Evens within $WaitSeconds s"
  use_window "$id"
  poll painted || give_up "the window's client area never showed its white background"
  settle
}

client_geometry() {
  sway_windows | awk -v id="$window" '$1 == id { print $3, $4, $5, $6; found = 1 } END { exit !found }'
}

shot() {
  grim -g "$win_x,$win_y ${win_w}x$win_h" "$1"
}

at() {
  swaymsg -q seat - cursor set $((win_x + $1)) $((win_y + $2))
}

click_button() {
  swaymsg -q seat - cursor press "button$1" && swaymsg -q seat - cursor release "button$1"
}

focus_window() {
  swaymsg -q "[con_id=$window] focus"
}

# wtype's keyboard exists only while wtype runs: the seat gains it when wtype starts, and the
# drill binds it then, so wtype first waits for that.
press_keys() {
  local args=(-s 150) key modifier
  for key in "$@"; do
    local modifiers=()
    while [[ "$key" == *+* ]]; do
      modifiers+=("${key%%+*}")
      key=${key#*+}
    done
    for modifier in "${modifiers[@]}"; do args+=(-M "$modifier"); done
    args+=(-k "$key")
    for modifier in "${modifiers[@]}"; do args+=(-m "$modifier"); done
    args+=(-s 30)
  done
  wtype "${args[@]}"
}

hold_key() {
  wtype -s 150 -P "$1" -s "$2" -p "$1"
}
