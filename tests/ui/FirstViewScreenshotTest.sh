#!/usr/bin/env bash
# FirstViewScreenshotTest.sh DRILL CHECKER themed|classic
# The real program's first view on the display, pixel for pixel: a screenshot of its client area,
# taken before anything touches the window, checked by first_view_check against the facts of the
# reference. For "classic" the desktop asks for the classic look first, with the X resource
# "*look: classic" as xrdb would merge it. The screenshot stays in the test's folder.
# shellcheck source=../app/lib.sh
. "$(dirname "$0")/../app/lib.sh"

[ $# = 3 ] || { echo "usage: FirstViewScreenshotTest.sh DRILL CHECKER themed|classic" >&2; exit 2; }
drill=$1 checker=$2 look=$3
checker_args=()
case "$look" in
  themed) ;;
  classic)
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '*look: classic' ||
      give_up "could not set the X resources of the display"
    checker_args=(classic)
    ;;
  *) echo "FirstViewScreenshotTest.sh: the look is themed or classic, not '$look'" >&2; exit 2 ;;
esac

start_drill "$drill"
await_main_window
shot "first-view-$look.png"
"$checker" "first-view-$look.png" "${checker_args[@]}" ||
  fail "the $look first view differs from its reference (see above)"
finish
