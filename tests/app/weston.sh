# The steps of lib.sh that find, read and press the window, for a weston nested on a private X
# display (scripts/with-wayland.sh --compositor weston --nested): weston's x11 backend shows its
# output as a window at the X display's top left corner, at scale 1, so a point of weston's
# screen is the same point of the X display. The drill is a Wayland client of weston and starts
# without DISPLAY, so that it can reach no X server; the steps' own tools (xdotool, xwd) work on
# the X display, which DISPLAY names for them. Windows, their places and titles are read from
# weston's scene graph (`weston-debug scene-graph`, offered since weston runs with --debug);
# `window` is weston's id of the window's surface.
#
# That backend turns the X pointer's moves into relative motion and places weston's pointer
# only when the X pointer enters its window; so every move to a point leaves the window first
# and enters it again, and after each click the pointer goes off the drill's windows, so that
# weston draws no pointer into the screenshots. Keys reach weston through the X input focus, given to its
# window when the drill starts; inside weston they go to the window it has activated.
# shellcheck shell=bash
# Its variables are lib.sh's, set and read there.
# shellcheck disable=SC2034,SC2154

for tool in weston-debug xdotool xwd; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is not installed; run scripts/install-deps.sh test" >&2; exit 2; }
done
export DISPLAY=$WESTON_X11_DISPLAY
weston_output=$(xdotool search --class '^Weston Compositor$' | head -n 1)
[ -n "$weston_output" ] || { echo "FAIL: weston shows no window on $DISPLAY" >&2; exit 2; }
# The size of weston's output, and a point of the X display right of it, in the strip
# with-wayland.sh leaves there.
read -r output_w output_h < <(xwininfo -id "$weston_output" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { print w, $2 }')
read -r outside_x outside_y < <(xdotool getdisplaygeometry | awk '{ print $1 - 8, 8 }')

# weston_windows: prints "SURFACE X Y WIDTH HEIGHT TITLE" for each toplevel of the drill that
# weston shows, its place and size those of its surface.
weston_windows() {
  weston-debug scene-graph 2>/dev/null | awk -v pid="$drill_pid" '
    /^\tView .*role xdg_toplevel, PID / {
      view = ($0 ~ ("PID " pid ",")) ? $0 : ""
      next
    }
    view != "" && /^\t\tposition:/ {
      gsub(/->|[(),]/, " ")
      surface = view; sub(/.*surface ID /, "", surface); sub(/,.*/, "", surface)
      title = view; sub(/.*top-level window \047/, "", title); sub(/\047( of [^ ]*)?, 0x[0-9a-f]*\):$/, "", title)
      print surface, $2, $3, $4 - $2, $5 - $3, title
      view = ""
    }'
}

# covered X Y: whether a window of the drill covers that point of weston's screen.
covered() {
  weston_windows | awk -v x="$1" -v y="$2" '
    x >= $2 && x < $2 + $4 && y >= $3 && y < $3 + $5 { found = 1 } END { exit !found }'
}

# park_pointer: puts weston's pointer in a corner of its screen that no window of the drill
# covers. Outside weston's window the X pointer would not do: weston keeps drawing its pointer
# where it left.
park_pointer() {
  local corner
  xdotool mousemove "$outside_x" "$outside_y"
  for corner in "2 2" "$((output_w - 3)) 2" "2 $((output_h - 3))" "$((output_w - 3)) $((output_h - 3))"; do
    # shellcheck disable=SC2086 # the corner's two coordinates
    covered $corner || { xdotool mousemove $corner; return 0; }
  done
  give_up "the drill's windows cover every corner of weston's screen"
}

# start_drill EXECUTABLE [ARGUMENTS...]: as lib.sh's, without DISPLAY and on the Wayland
# backend alone; weston's window takes the X input focus.
start_drill() {
  park_pointer
  xdotool windowfocus --sync "$weston_output" ||
    give_up "weston's window on the X display could not take the input focus"
  drill_log="$scratch/drill.log"
  env -u DISPLAY EVENS_BACKEND=wayland "$@" >"$drill_log" 2>&1 &
  drill_pid=$!
  drill_status=''
}

find_window() {
  local surface title
  while read -r surface _ _ _ _ title; do
    [[ "$title" =~ $1 ]] && { echo "$surface"; return 0; }
  done < <(weston_windows)
  return 1
}

await_main_window() {
  local id
  id=$(await_window '^Признак делимости на 2$') ||
    give_up "the drill showed no window named 'Признак делимости на 2' within $WaitSeconds s"
  use_window "$id"
  poll painted || give_up "the window's client area never showed its white background"
  settle
}

client_geometry() {
  weston_windows | awk -v id="$window" '$1 == id { print $2, $3, $4, $5; found = 1 } END { exit !found }'
}

at() {
  park_pointer
  xdotool mousemove $((win_x + $1)) $((win_y + $2))
}

click_button() {
  xdotool click "$1"
  park_pointer
}

# focus_window: weston activates the window a press lands on; its top left corner is bare
# background in every window of the drill.
focus_window() {
  at 1 1
  click_button 1
}
