#!/usr/bin/env bash
# WaylandFakeTest.sh DRILL FAKE missing|protocol-error|activation|fractional
# The drill on FAKE, the tests' fake compositor (wayland_fake_compositor), which offers what
# each case chooses and misbehaves when told. Run by scripts/with-xvfb.sh: the X display is the
# one the drill falls back to; every other case runs the drill without DISPLAY, so that it can
# only be on the fake compositor.
#   missing         without xdg_wm_base, wl_shm, wl_compositor, or two of them: forced onto
#                   Wayland, or with no X display to fall back to, the drill ends with 1 and
#                   names what is missing; with one, it shows its window there.
#   protocol-error  the compositor posts an error on one of the drill's objects: the drill
#                   ends with 1 and names the interface and the code; as it does, naming the
#                   compositor, when the compositor goes away.
#   activation      the launcher's XDG_ACTIVATION_TOKEN activates the first window, exactly
#                   it and once; without the token, or without xdg-activation, nothing is.
#   fractional      with a fractional scale and a viewport, the buffer is at the whole factor
#                   above the preferred scale and the viewport's destination the 1x size, a
#                   press lands where the pointer is, and a change of the scale redraws;
#                   without the viewport, the scale is not used.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 fake=$2 mode=$3

# The drill's client area at 1x, and at twice that.
readonly Size1=534x409 Size2=1068x818

fake_pid='' holder_pid='' socket='' on_fake=()
# start_fake [OPTIONS...]: starts the fake compositor and waits until it takes clients;
# on_fake then runs a command as a client of it alone. Its input is a FIFO that a process of
# its own holds open, so that no other process started meanwhile keeps it from ending.
start_fake() {
  rm -f "$scratch/fake.in"
  mkfifo "$scratch/fake.in"
  XDG_RUNTIME_DIR=$scratch "$fake" "$@" <"$scratch/fake.in" >"$scratch/fake.out" 2>&1 &
  fake_pid=$!
  sleep infinity >"$scratch/fake.in" &
  holder_pid=$!
  helper_pids+=("$fake_pid" "$holder_pid")
  poll grep -q '^ready ' "$scratch/fake.out" ||
    give_up "the fake compositor did not start: $(cat "$scratch/fake.out")"
  socket=$(awk '$1 == "ready" { print $2 }' "$scratch/fake.out")
  on_fake=(env -u DISPLAY -u EVENS_BACKEND XDG_RUNTIME_DIR="$scratch" WAYLAND_DISPLAY="$socket")
}

# stop_fake: ends the fake compositor by ending its input.
stop_fake() {
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null
  wait "$fake_pid" || fail "the fake compositor failed: $(cat "$scratch/fake.out")"
}

tell_fake() { echo "$*" >"$scratch/fake.in"; }

window_buffer() { grep '^window buffer ' "$scratch/fake.out" | tail -n 1; }
# buffer_is BUFFER: the window's last committed buffer is "WxH scale S destination DWxDH".
# shellcheck disable=SC2317 # called through poll
buffer_is() { [ "$(window_buffer)" = "window buffer $1" ]; }

# fill_is COLOUR... K FACTOR: cell K shows one of the colours in the window's last buffer, drawn
# at FACTOR; the fake compositor's answer may come with the next ask.
# shellcheck disable=SC2317 # called through poll
fill_is() {
  local colours=("${@:1:$#-2}") k=${*: -2:1} factor=${*: -1} left top colour
  read -r left top < <(cell_box "$k")
  tell_fake pixel $((factor * (left + 30))) $((factor * (top + 33)))
  colour=$(awk '$1 == "pixel" { colour = $2 } END { print colour }' "$scratch/fake.out")
  [[ " ${colours[*]} " == *" $colour "* ]]
}

# press_cell_at K FACTOR: the pointer presses cell K, open, of the window drawn at FACTOR, and
# the cell shows the fill of a judged cell.
press_cell_at() {
  local left top
  read -r left top < <(cell_box "$1")
  poll fill_is "$White" "$1" "$2" || fail "at $2 times, cell $1 is not open before the press"
  tell_fake press $((left + 12)) $((top + 18))
  poll fill_is "$CorrectFill" "$WrongFill" "$1" "$2" ||
    fail "at $2 times, a press on cell $1 did not mark it"
}

# expect_exit HOW WANT: the drill ends with 1 and stderr holds WANT.
expect_exit() {
  await_exit || give_up "$1: the drill still runs after $WaitSeconds s"
  [ "$drill_status" = 1 ] || fail "$1: exit code $drill_status, not 1"
  grep -Fq -- "$2" "$drill_log" || fail "$1: the drill did not say '$2': $(cat "$drill_log")"
  echo "$1, the drill said:"
  sed 's/^/  | /' "$drill_log"
}

case "$mode" in
  missing)
    n=999
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    # The globals left out, and how the drill names them: every one missing.
    for case in 'xdg_wm_base|xdg_wm_base' 'wl_shm|wl_shm' \
      'wl_compositor|wl_compositor (version 4 or later)' 'wl_shm xdg_wm_base|wl_shm, xdg_wm_base'; do
      IFS='|' read -r without global <<<"$case"
      options=()
      for left_out in $without; do options+=(--without "$left_out"); done
      start_fake "${options[@]}"
      missing="the Wayland compositor '$socket' does not offer what windows need: $global"
      start_drill "${on_fake[@]}" EVENS_BACKEND=wayland "$drill"
      expect_exit "no $global, Wayland forced" "$missing"
      start_drill "${on_fake[@]}" DISPLAY=":$n" "$drill"
      expect_exit "no $global, no X display" "no display could be opened (wayland: $missing"
      grep -Fq "; x11: cannot open the X display ':$n'" "$drill_log" ||
        fail "no $global, no X display: the X11 backend was not tried after Wayland"
      start_drill env XDG_RUNTIME_DIR="$scratch" WAYLAND_DISPLAY="$socket" "$drill"
      await_main_window
      [ -z "$(window_buffer)" ] || fail "no $global: the drill showed a window on the compositor too"
      stop_drill
      stop_fake
    done
    ;;
  protocol-error)
    # The compositor's name for each error, and what the drill must say of it.
    for case in 'xdg_toplevel 2' 'wl_surface 4'; do
      read -r interface code <<<"$case"
      start_fake
      start_drill "${on_fake[@]}" "$drill"
      poll buffer_is "$Size1 scale 1 destination $Size1" || give_up "$interface: the window did not show"
      tell_fake error "$interface" "$code"
      expect_exit "error $code on $interface" \
        "the Wayland compositor '$socket' refused a request of the program ($interface error $code"
      stop_fake
    done
    # The compositor goes away under the drill.
    start_fake
    start_drill "${on_fake[@]}" "$drill"
    poll buffer_is "$Size1 scale 1 destination $Size1" || give_up "the window did not show"
    stop_fake
    expect_exit "the compositor gone" "the connection to the Wayland compositor '$socket' was lost"
    ;;
  activation)
    # OFFERS TOKEN ACTIVATIONS: where the fake offers xdg-activation (all) or not, with the
    # launcher's TOKEN ("-" for none), what the compositor is asked to activate ("-": nothing).
    for case in 'all launch-7f3e launch-7f3e' 'no-activation launch-7f3e -' 'all - -'; do
      read -r offers token want <<<"$case"
      how="token $token, compositor offering $offers"
      if [ "$offers" = all ]; then
        start_fake
      else
        start_fake --without xdg_activation_v1
      fi
      if [ "$token" = - ]; then
        start_drill "${on_fake[@]}" "$drill"
      else
        start_drill "${on_fake[@]}" XDG_ACTIVATION_TOKEN="$token" "$drill"
      fi
      poll buffer_is "$Size1 scale 1 destination $Size1" || give_up "$how: the window did not show"
      got=$(awk '$1 == "activate" { print $2 }' "$scratch/fake.out" | paste -sd,)
      [ "${got:--}" = "$want" ] || fail "$how: activations '$got', not '$want'"
      stop_drill
      stop_fake
    done
    ;;
  fractional)
    start_fake --scale 180
    start_drill "${on_fake[@]}" "$drill"
    poll buffer_is "$Size2 scale 1 destination $Size1" ||
      fail "at 1.5: the window's buffer is '$(window_buffer)', not $Size2 shrunk to $Size1"
    # The pointer's place is in the surface's units, half the buffer's pixels.
    press_cell_at 15 2
    tell_fake preferred-scale 120
    poll buffer_is "$Size1 scale 1 destination $Size1" ||
      fail "from 1.5 to 1: the window's buffer is '$(window_buffer)', not $Size1"
    press_cell_at 14 1
    tell_fake preferred-scale 300
    poll buffer_is "1602x1227 scale 1 destination $Size1" ||
      fail "from 1 to 2.5: the window's buffer is '$(window_buffer)', not 3x shrunk to $Size1"
    stop_drill
    stop_fake
    # At 1 from the start nothing is drawn larger than it shows.
    start_fake --scale 120
    start_drill "${on_fake[@]}" "$drill"
    poll buffer_is "$Size1 scale 1 destination $Size1" || fail "at 1: the window's buffer is '$(window_buffer)'"
    grep -q "^window buffer $Size2" "$scratch/fake.out" && fail "at 1: the window was drawn at 2"
    stop_drill
    stop_fake
    # Without a viewport the fractional scale cannot be shown: the outputs' whole scale holds.
    start_fake --scale 180 --without wp_viewporter
    start_drill "${on_fake[@]}" "$drill"
    poll buffer_is "$Size1 scale 1 destination -1x-1" ||
      fail "without a viewport: the window's buffer is '$(window_buffer)', not $Size1 at scale 1"
    stop_drill
    stop_fake
    ;;
  *)
    give_up "unknown mode: $mode"
    ;;
esac
finish
