#!/usr/bin/env bash
# ScreenReaderTest.sh DRILL asked|published|stale
# The drill on the desktop's accessibility bus as a screen reader sees it: on a session bus of
# its own, a reader on pyatspi (screen_reader.py) finds the drill, walks its whole tree, presses
# a cell through its action (the cell is marked on the screen and its description becomes the
# verdict) and presses "повторить" (the cells' names become the new numbers). The drill finds
# the accessibility bus:
#   asked      by asking the session bus, which starts the bus and its registry for it;
#   published  from the root window's AT_SPI_BUS, set by the bus's launcher that already runs,
#              the drill started without a session bus to ask;
#   stale      by asking the session bus, as AT_SPI_BUS names a bus that has gone.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

reader() { /usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$@"; }

# even NUMBER: whether the number divides by 2.
even() { [ $(($1 % 2)) -eq 0 ]; }

run_on_own_session_bus "$0" "$@"

case "${2:-}" in
  asked) start_drill "$1" ;;
  published)
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null || give_up "the session bus did not start the accessibility bus"
    poll eval 'xprop -root AT_SPI_BUS | grep -q unix:' ||
      give_up "the accessibility bus's launcher set no AT_SPI_BUS"
    start_drill env -u DBUS_SESSION_BUS_ADDRESS "$1"
    ;;
  stale)
    xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "unix:path=$scratch/gone"
    start_drill "$1"
    ;;
  *) give_up "usage: ScreenReaderTest.sh DRILL asked|published|stale" ;;
esac
await_main_window

tree=$(reader walk) || give_up "the reader could not walk the tree: $tree"
echo "the tree as the reader walked it:"
echo "$tree"
# Each line: role|name|description|states|extents, indented by depth.
line() { sed -n "$1p" <<<"$tree"; }
field() { cut -d'|' -f"$2" <<<"$(line "$1")" | sed 's/^ *//'; }
expect_line() {
  [ "$(field "$1" 1)|$(field "$1" 2)" = "$2" ] || fail "line $1 of the tree is '$(line "$1")', not '$2'"
}
expect_line 1 "application|evens"
expect_line 2 "frame|Признак делимости на 2"
expect_line 3 "label|Выбираем щелчком все числа, которые делятся нацело на 2"
expect_line 4 "panel|Выбираем щелчком все числа, которые делятся нацело на 2"
for k in $(seq 15); do
  [ "$(field $((4 + k)) 1)" = "push button" ] || fail "cell $k is '$(line $((4 + k)))'"
  [[ "$(field $((4 + k)) 2)" =~ ^[1-9][0-9]{0,2}$ ]] || fail "cell $k has no number: '$(line $((4 + k)))'"
done
expect_line 20 "label|верно"
expect_line 21 "label|неверно"
expect_line 22 "panel|задание"
expect_line 23 "push button|повторить"
expect_line 24 "push button|выход"
[ "$(wc -l <<<"$tree")" -eq 24 ] || fail "the tree has $(wc -l <<<"$tree") nodes, not 24"
# The cell's extents are its place on the screen.
read -r left top < <(cell_box 7)
[ "$(field 11 5)" = "$((win_x + left)),$((win_y + top)) ${CELL_WIDTH}x${CELL_HEIGHT}" ] ||
  fail "cell 7 is at '$(field 11 5)', not $((win_x + left)),$((win_y + top)) ${CELL_WIDTH}x${CELL_HEIGHT}"

said=$(reader click 3) || give_up "pressing cell 3: $said"
echo "click: $said"
read -r _ number _ description _ event <<<"$said"
if even "$number"; then verdict=верно; else verdict=неверно; fi
[ "$description" = "$verdict" ] || fail "cell 3 ($number) is described '$description', not '$verdict'"
[ "$event" = "$verdict" ] || fail "the event for cell 3 said '$event', not '$verdict'"
settle
shot "$scratch/marked.png"
check_cells "$scratch/marked.png" 3

said=$(reader new-task) || give_up "pressing 'повторить': $said"
echo "$said"
grep -qx "descriptions none" <<<"$said" || fail "a cell is still described after the new task: $said"
settle
shot "$scratch/new-task.png"
check_cells "$scratch/new-task.png"
[ ! -s "$drill_log" ] || fail "the drill wrote: $(cat "$drill_log")"
finish
