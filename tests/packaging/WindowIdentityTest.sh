#!/usr/bin/env bash
# WindowIdentityTest.sh CMAKE BUILD
# Installs the build folder BUILD into a scratch folder and starts the installed program on a
# private Xvfb and on a private headless sway, so that a desktop knows its window for the one
# its desktop entry started, on either: on X11 the class part of the window's WM_CLASS (read
# with xprop) must be the entry's StartupWMClass; on Wayland the window must be sway's own
# (xdg_shell) and its app_id the entry's id, the entry's file name without ".desktop".
#
# The two looks at a window run under scripts/with-xvfb.sh and scripts/with-wayland.sh, through
# this script again:
#   WindowIdentityTest.sh --x11-class PROGRAM       prints the class part of WM_CLASS
#   WindowIdentityTest.sh --wayland-app-id PROGRAM  prints the shell and the app_id
# of PROGRAM's first window, then ends PROGRAM; exits 1 with the reason when there is none.
set -u
readonly Seconds=20

# window_of COMMAND PROGRAM: starts PROGRAM, prints what COMMAND PID prints once it prints
# something, and ends PROGRAM.
window_of() {
  local look=$1 pid said='' log why
  log=$(mktemp "${TMPDIR:-/tmp}/window-identity.XXXXXX")
  "$2" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq $((Seconds * 20))); do
    said=$("$look" "$pid" 2>/dev/null) && [ -n "$said" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  why="showed no window within $Seconds s"
  kill -0 "$pid" 2>/dev/null || why="ended before it showed a window"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -z "$said" ]; then
    echo "$2 $why; it printed: $(cat "$log")"
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  echo "$said"
}

# The looks, each given a process id, called by name through window_of.
# shellcheck disable=SC2317
x11_class() {
  local id
  id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] || return 1
  # WM_CLASS(STRING) = "instance", "class"
  xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS([A-Z0-9_]*) = "[^"]*", "\(.*\)"$/\1/p'
}

# shellcheck disable=SC2317
sway_app_id() {
  swaymsg -t get_tree | jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid)
    | select(.type == "con" or .type == "floating_con") | "\(.shell) \(.app_id)"' | head -n 1
}

case "${1:-}" in
  --x11-class) window_of x11_class "$2"; exit 0 ;;
  --wayland-app-id) window_of sway_app_id "$2"; exit 0 ;;
esac

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[ $# -eq 2 ] || give_up "usage: WindowIdentityTest.sh CMAKE BUILD"
cmake=$1 build=$2
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

install_build "$cmake" "$build"
program="$root/usr/bin/evens"
entries=("$root"/usr/share/applications/*.desktop)
if [ ${#entries[@]} -ne 1 ] || [ ! -f "${entries[0]}" ]; then
  give_up "the installation holds not one desktop entry but: ${entries[*]}"
fi
entry=${entries[0]}
id=$(basename "$entry" .desktop)
wm_class=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^StartupWMClass=//p}' "$entry" | head -n 1)
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

said=$("$scripts/with-xvfb.sh" -- "$self" --x11-class "$program") ||
  give_up "on X11: $said"
[ "$said" = "$wm_class" ] ||
  fail "on X11 the window's class is '$said', but the desktop entry's StartupWMClass is '$wm_class'"

said=$("$scripts/with-wayland.sh" -- "$self" --wayland-app-id "$program") ||
  give_up "on Wayland: $said"
read -r shell app_id <<<"$said"
[ "$shell" = xdg_shell ] || fail "on Wayland the window is sway's '$shell' window, not an xdg_shell one"
[ "$app_id" = "$id" ] ||
  fail "on Wayland the window's app_id is '$app_id', but the desktop entry's id is '$id'"
finish
