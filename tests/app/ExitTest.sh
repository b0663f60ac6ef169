#!/usr/bin/env bash
# ExitTest.sh DRILL SEND_DELETE exit_button|close_box|press_and_leave|alt_f4|wm_close
# Ends the drill on the display in DISPLAY one way and checks that it exits with 0: by a click
# on "выход", or by the close box's WM_DELETE_WINDOW (sent with SEND_DELETE). press_and_leave
# presses "выход" and lets go elsewhere, which must not end the drill; the close box then does.
# Under a window manager (openbox): alt_f4 presses Alt+F4 on the keyboard while the drill's
# window has the focus, wm_close asks the window manager to close the window (_NET_CLOSE_WINDOW,
# as a taskbar's Close does); the window manager turns either into its own close request.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 send_delete=$2 way=$3

# expect_exit HOW: the drill ends with exit code 0 after HOW.
expect_exit() {
  await_exit || give_up "the drill is still running after $1"
  [ "$drill_status" = 0 ] || fail "the drill ended with exit code $drill_status after $1, not 0"
}

press_close_box() {
  "$send_delete" "$window" || give_up "could not send WM_DELETE_WINDOW to window $window"
  expect_exit "the close box's WM_DELETE_WINDOW"
}

start_drill "$drill"
await_main_window
case "$way" in
  exit_button)
    at 450 355
    xdotool click 1
    expect_exit 'a click on "выход"'
    ;;
  close_box)
    press_close_box
    ;;
  press_and_leave)
    at 450 355
    xdotool mousedown 1
    at 450 250
    xdotool mouseup 1
    settle
    # Time for a quit message to be taken, had the release closed the window.
    sleep 1
    drill_running || give_up "the drill ended although the button went up off \"выход\""
    find_window . >/dev/null || fail "the drill's window is gone although it still runs"
    press_close_box
    ;;
  alt_f4)
    xdotool windowactivate --sync "$window" ||
      give_up "the window manager did not activate window $window"
    # The window manager closes the window that has the keyboard focus, which may follow the
    # activation a little later.
    # shellcheck disable=SC2016 # expanded by eval, at each try
    poll eval '[ "$(xdotool getwindowfocus)" = "$window" ]' ||
      give_up "window $window never got the keyboard focus (it is on $(xdotool getwindowfocus))"
    # Through the keyboard, not sent to the window: the window manager's key binding takes it.
    # On a loaded machine openbox now and then lets the first Alt+F4 after a window appears go
    # by unbound (about one run in ten, with the focus on the window); the second always
    # closes it. A window that ignores the close request stays open through both.
    xdotool key alt+F4
    for _ in $(seq 60); do
      drill_running || break
      sleep 0.05
    done
    if drill_running; then
      echo "note: the first Alt+F4 left the drill running for 3 s; pressing it once more"
      xdotool key alt+F4
    fi
    expect_exit "Alt+F4 (the keyboard focus was on $(xdotool getwindowfocus), the window is $window)"
    ;;
  wm_close)
    wmctrl -i -c "$window" ||
      give_up "wmctrl could not ask the window manager to close window $window"
    expect_exit "the window manager's close"
    ;;
  *)
    give_up "unknown way of ending: $way"
    ;;
esac
finish
