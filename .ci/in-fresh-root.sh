#!/usr/bin/env bash
# in-fresh-root.sh develop CHECKOUT | install FOLDER
# The steps that .ci/fresh-root.sh runs inside its two roots, as root:
#   develop  the README's two commands in CHECKOUT (the run command as the user teacher, who
#            has sudo, the test command as root), then the Debian package, then the Windows
#            build with its tests under Wine
#   install  the package in FOLDER installed, started from its desktop entry on a virtual
#            display, compared with the developer's first view outside the cells, whose places
#            FOLDER/cell-geometry.sh gives (the file the developer's build wrote), started from
#            its desktop entry once more under a headless sway, and purged
#   wayland  (run by install under FOLDER/with-wayland.sh) the desktop entry's Exec started as a
#            launcher starts it, its window looked for in sway's tree by app_id and title, and
#            closed through sway
set -euo pipefail
readonly Path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin
readonly Id=org.evensdrill.Evens
readonly DesktopEntry=/usr/share/applications/$Id.desktop
readonly Caption='Признак делимости на 2'

fail() {
  echo "in-fresh-root: $*" >&2
  exit 1
}

# as_teacher COMMAND...: runs COMMAND as the user teacher, with a login's environment.
as_teacher() {
  runuser -u teacher -- env -i PATH="$Path" HOME=/home/teacher TERM=dumb "$@"
}

# png_size FILE: prints WIDTHxHEIGHT from the PNG header, read with no image tool.
png_size() {
  local fields
  fields=$(od -An -tu1 -j16 -N8 "$1") || return 1
  read -r a b c d e f g h <<<"$fields"
  echo "$((((a * 256 + b) * 256 + c) * 256 + d))x$((((e * 256 + f) * 256 + g) * 256 + h))"
}

# entry_exec: the main group's Exec of the installed desktop entry; the actions' groups have
# their own.
entry_exec() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$DesktopEntry" | head -n 1
}

# Pixels outside the part of the window that the fifteen numbers cover, as a checksum; the
# numbers differ from run to run.
outside_numbers() {
  local grid="rectangle $GRID_LEFT,$GRID_TOP $((GRID_LEFT + GRID_WIDTH - 1)),$((GRID_TOP + GRID_HEIGHT - 1))"
  convert "$1" -fill black -draw "$grid" rgb:- | md5sum
}

case "${1:-}" in
  develop)
    cd "$2"
    for tool in make cmake g++ git; do
      ! command -v "$tool" >/dev/null || fail "this root is not fresh: it has $tool"
    done
    [ -z "$(find /var/lib/apt/lists -name '*_Packages*' -print -quit)" ] ||
      fail "this root is not fresh: its package lists are filled"

    echo "-- ./project run, as a user with sudo, with no display"
    as_teacher bash -c "cd '$2' && ./project run"
    size=$(png_size build/drill-first-view.png) || fail "the run command saved no first view"
    [ "$size" = 534x409 ] || fail "the first view is $size, not 534x409"

    echo "-- ./project test, as root"
    env -i PATH="$Path" HOME=/root TERM=dumb CI="${CI:-}" ./project test

    echo "-- ./project package"
    env -i PATH="$Path" HOME=/root TERM=dumb ./project package

    echo "-- ./project windows"
    env -i PATH="$Path" HOME=/root TERM=dumb CI="${CI:-}" ./project windows
    ;;
  install)
    cd "$2"
    # shellcheck source=/dev/null # written by the developer's build
    . ./cell-geometry.sh
    export DEBIAN_FRONTEND=noninteractive
    apt-get -qq update
    echo "-- installing the package"
    apt-get -qq install -y --no-install-recommends ./*.deb >install.log 2>&1 ||
      { cat install.log; fail "the package did not install"; }
    missing=$(ldd /usr/bin/evens | grep 'not found' || true)
    [ -z "$missing" ] || fail "the package's dependencies leave libraries out: $missing"
    mapfile -t installed < <(dpkg-query -L evens)

    exec_line=$(entry_exec)
    program=$(command -v "${exec_line%% *}") || fail "the desktop entry's Exec '$exec_line' finds no program"
    echo "-- starting $program from the desktop entry on a virtual display"
    # The tools of the check itself, installed only after the program's own dependencies were
    # seen to be complete.
    apt-get -qq install -y --no-install-recommends xvfb xdotool x11-utils imagemagick >>install.log 2>&1 ||
      { cat install.log; fail "the tools of the check did not install"; }
    as_teacher "$2/with-xvfb.sh" -- "$2/run-drill.sh" --first-view "$program" /tmp/first-view.png
    [ "$(png_size /tmp/first-view.png)" = 534x409 ] || fail "the installed program's first view is not 534x409"
    [ "$(outside_numbers /tmp/first-view.png)" = "$(outside_numbers drill-first-view.png)" ] ||
      fail "the installed program's first view differs from the one built from source"

    echo "-- starting it from the desktop entry under a headless sway"
    apt-get -qq install -y --no-install-recommends sway jq >>install.log 2>&1 ||
      { cat install.log; fail "sway and jq did not install"; }
    "$2/with-wayland.sh" -- /bin/bash "$2/in-fresh-root.sh" wayland "$2"

    echo "-- purging the package"
    apt-get -qq purge -y evens >>install.log 2>&1 || { cat install.log; fail "the package did not purge"; }
    ! dpkg-query -W -f='${Status}\n' evens 2>/dev/null | grep -q installed || fail "evens is still installed"
    for path in "${installed[@]}"; do
      # Folders the package shares with others stay; its own files must go.
      [ -d "$path" ] || [ ! -e "$path" ] || fail "$path is left after the purge"
    done
    ;;
  wayland)
    cd "$2"
    if [ -z "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; then
      fail "the wayland step runs under with-wayland.sh, with WAYLAND_DISPLAY set and no DISPLAY"
    fi
    # As a launcher reads Exec: the field codes (%f, %u and the like) go, since no file is
    # opened, and the rest splits at spaces. Quoted arguments would need the entry's quoting
    # rules, which this entry has no use for.
    exec_line=$(entry_exec)
    [[ "$exec_line" != *[\"\'\\]* ]] || fail "Exec '$exec_line' quotes; this check splits only at spaces"
    read -ra argv <<<"${exec_line//%[fFuUdDnNickvm]/}"
    [ ${#argv[@]} -gt 0 ] || fail "the desktop entry's Exec is empty"
    "${argv[@]}" >wayland.log 2>&1 &
    pid=$!
    # window_of PID: "ID SHELL APP_ID TITLE" of the toplevel of that process in sway's tree.
    window_of() {
      swaymsg -t get_tree | jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid)
        | select(.type == "con" or .type == "floating_con")
        | "\(.id) \(.shell) \(.app_id) \(.name)"' | head -n 1
    }
    window=''
    for _ in $(seq 200); do
      window=$(window_of "$pid")
      [ -n "$window" ] && break
      kill -0 "$pid" 2>/dev/null || { cat wayland.log; fail "'$exec_line' ended before it showed a window"; }
      sleep 0.05
    done
    [ -n "$window" ] || { kill "$pid"; cat wayland.log; fail "'$exec_line' showed no window under sway in 10 s"; }
    read -r con shell app_id title <<<"$window"
    [ "$shell" = xdg_shell ] || fail "the window is a $shell window, not a native xdg_shell one"
    [ "$app_id" = "$Id" ] || fail "the window's app_id is '$app_id', not the desktop entry's id $Id"
    [ "$title" = "$Caption" ] || fail "the window's title is '$title', not '$Caption'"
    swaymsg -q "[con_id=$con] kill" || fail "sway did not close the window"
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { cat wayland.log; fail "closed by sway, the program ended with $status, not 0"; }
    echo "its window showed under sway with app_id $app_id and the title '$title', and closed"
    ;;
  *)
    fail "usage: in-fresh-root.sh develop CHECKOUT | install FOLDER | wayland FOLDER"
    ;;
esac
