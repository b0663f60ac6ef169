#!/usr/bin/env bash
# PointerTest.sh DRILL POINTER_SHAPE
# The pointer the X server really shows over the drill's window, read back with POINTER_SHAPE
# (tests/toolkit/backend/x11/PointerShape.cpp): the hand over an open cell, up to the corner
# pixels of its box; the arrow over a marked cell, between the cells and over the buttons.
# Then the same shapes twice as large over the window drawn twice as large ("Xft.dpi: 192" and
# "Xft.dpi: 144"), and both once more without a cursor theme (XCURSOR_PATH on an empty folder)
# or with the theme "core", where they come from the core cursor font: at 1 as that font draws
# them, at 2 each pixel made 2 by 2. Last the theme named by a settings manager (MANAGER, the
# tests' own): "core" from it at 2 times, and when it names none any more while the drill runs,
# the pointer over the window is at once the machine's again, without a move.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
drill=$1 pointer_shape=$2 manager=$3

# The cell that is marked before the pointer is read, and two open ones.
readonly Marked=7
read -r left1 top1 < <(cell_box 1)
read -r left15 top15 < <(cell_box 15)
read -r left_m top_m < <(cell_box "$Marked")

# Where the pointer goes, in this order, and the shape it must show there. Each shape follows
# the other one, so the shape wanted can only come from the drill's answer to that move.
readonly Stops=(
  "$((left1 + 30)) $((top1 + 18)) hand the middle of open cell 1"
  "$((left1 + GapX)) $((top1 + 18)) arrow the gap between cells 1 and 2"
  "$left1 $top1 hand the top left corner of cell 1"
  "$((left1 - 1)) $((top1 - 1)) arrow the pixel diagonally outside that corner"
  "$((left1 + LastX)) $top1 hand the top right corner of cell 1"
  "$((left1 + 30)) $((top1 + GapY)) arrow the gap between the first two rows"
  "$left1 $((top1 + LastY)) hand the bottom left corner of cell 1"
  "$((left_m + 30)) $((top_m + 18)) arrow the middle of marked cell $Marked"
  "$((left1 + LastX)) $((top1 + LastY)) hand the bottom right corner of cell 1"
  "$left_m $top_m arrow the top left corner of marked cell $Marked"
  "$((left15 + LastX)) $((top15 + LastY)) hand the bottom right corner of open cell 15"
  "191 355 arrow the button повторить"
  "$((left15 + 30)) $((top15 + 18)) hand the middle of open cell 15"
  "450 355 arrow the button выход"
)

# Fewer stops for the other runs: each shape after the other, at the window's scale.
readonly ShortStops=(
  "$((left1 + 30)) $((top1 + 18)) hand the middle of open cell 1"
  "$((left1 + GapX)) $((top1 + 18)) arrow the gap between cells 1 and 2"
  "$((left15 + LastX)) $((top15 + LastY)) hand the bottom right corner of open cell 15"
  "450 355 arrow the button выход"
)

# The images of the two shapes with the machine's cursor theme, if it has one, and without one,
# taken before the drill's window is there and before the density is set.
no_themes=$scratch/no-themes
mkdir "$scratch/pointers" "$scratch/pointers-core" "$no_themes"
"$pointer_shape" learn "$scratch/pointers" ||
  give_up "could not take the images of the hand and the arrow"
XCURSOR_PATH=$no_themes "$pointer_shape" learn "$scratch/pointers-core" ||
  give_up "could not take the images of the hand and the arrow without a cursor theme"

pointers=$scratch/pointers
start_drill "$drill"
await_main_window
press_cell "$Marked" 1
settle
check_cells "$scratch/settle.png" "$Marked"
walk "${Stops[@]}"
stop_drill

pointers=$scratch/pointers-core
start_drill env XCURSOR_PATH="$no_themes" "$drill"
await_main_window
walk "${ShortStops[@]}"
stop_drill

# At 144 dots per inch the window is drawn twice as large too, while libxcb-cursor would take a
# size only 1.5 times the ordinary one from that density. "Xcursor.theme: core" asks for the
# core font's glyphs though a theme is installed; it comes last, as it stays in the resources.
factor=2
for run in "192 theme" "144 theme" "192 none" "192 core"; do
  read -r density kind <<<"$run"
  echo "Xft.dpi: $density" | xrdb -merge || give_up "xrdb could not merge Xft.dpi: $density"
  case "$kind" in
    theme)
      echo "Xft.dpi: $density, the pointers as the machine has them:"
      pointers=$scratch/pointers
      start_drill "$drill" ;;
    none)
      echo "Xft.dpi: $density, the pointers without a theme:"
      pointers=$scratch/pointers-core
      start_drill env XCURSOR_PATH="$no_themes" "$drill" ;;
    core)
      echo "Xft.dpi: $density, the pointers of the theme \"core\":"
      echo 'Xcursor.theme: core' | xrdb -merge || give_up "xrdb could not merge Xcursor.theme"
      pointers=$scratch/pointers-core
      start_drill "$drill" ;;
  esac
  await_scaled_window
  walk "${ShortStops[@]}"
  stop_drill
done

echo "Xft.dpi: 192, the theme \"core\" from the settings manager, then none:"
xrdb -remove || give_up "xrdb could not remove the resources"
echo 'Xft.dpi: 192' | xrdb -merge || give_up "xrdb could not merge Xft.dpi: 192"
start_settings_manager "$manager"
publish_settings "string Gtk/CursorThemeName core"
pointers=$scratch/pointers-core
start_drill "$drill"
await_scaled_window
walk "${ShortStops[@]}"
publish_settings "unset Gtk/CursorThemeName"
pointers=$scratch/pointers
poll shows arrow || give_up "with the manager's theme gone the pointer shows $(shape_now), not the machine's arrow"
echo "the machine's arrow again, where the pointer stands"
stop_drill
finish
