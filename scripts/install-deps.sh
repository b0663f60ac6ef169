#!/usr/bin/env bash
# install-deps.sh GROUP...
# Installs the Debian packages of the groups named, leaving those already installed alone:
#   build    compiling the drill and the faces it draws with
#   display  a virtual display and screenshots, for showing the drill where no display is
#   test     the tests, the benchmarks and the package checks (with display)
#   fresh-root  building minimal Debian roots, where CI proves the README's commands
#   fuzz     clang with libFuzzer and its sanitizer runtimes, for the fuzz targets
#   tidy     clang-tidy and its parallel runner, for the checks of .clang-tidy
#   windows  the cross build for Windows (scripts/build-windows.sh) and its tests under Wine
# apt-get runs directly as root and through sudo otherwise. The package lists are fetched first
# when apt knows no package yet, as on a machine just installed.
set -euo pipefail

build=(
  cmake g++ make pkg-config
  # the toolkit's libraries
  libxcb1-dev libxcb-shm0-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-cursor-dev
  libfontconfig-dev libfreetype-dev libgif-dev libpugixml-dev
  # the Wayland backend: the client library, its cursors, the protocols and their scanner, XKB
  libwayland-dev wayland-protocols libxkbcommon-dev
  # the accessibility bus, for screen readers (sd-bus)
  libsystemd-dev
  # writing the icon theme's PNG files at build time
  libpng-dev
  # faces the toolkit substitutes for the window's named fonts
  fonts-liberation2 fonts-dejavu-core
)
display=(
  # virtual display, input injection, window properties, screenshots
  xvfb xdotool x11-utils imagemagick
)
test=(
  clang-format libgtest-dev libgmock-dev libbenchmark-dev
  # window dumps, a window manager, process tools (pgrep)
  x11-apps openbox procps
  # the pointer's image (XFixes), the X resources (xrdb), the window manager's close (wmctrl)
  libxcb-xfixes0-dev x11-xserver-utils wmctrl
  # the flood of input on the real window (XTEST) and the X resources it counts (X-Resource)
  libxcb-xtest0-dev libxcb-res0-dev
  # headless Wayland compositors for the Wayland backend, their screenshots (grim, and
  # weston-screenshooter in weston) and keys (wtype)
  sway weston grim wtype
  # reading sway's window tree in the Wayland tests
  jq
  # a whole run under valgrind
  valgrind
  # the server in an IPC namespace of its own, with another program's segment (unshare, ipcmk)
  util-linux
  # the check of every shell script, and the clean-tree check's throwaway checkouts
  shellcheck git
  # a private bus, the accessibility bus and its registry, and the library screen readers read
  # it with, for the accessibility tests
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # the fake settings portal of the Wayland settings test, on GLib's D-Bus
  python3-gi
  # the screen reader itself, speaking through speech-dispatcher into a file
  orca speech-dispatcher python3-speechd
  # the package checks: desktop entry, AppStream metadata, manual page, the Debian package and
  # the libraries it depends on
  desktop-file-utils appstream man-db dpkg-dev lintian
)
fresh_root=(mmdebstrap)
# libFuzzer and the sanitizer runtimes come in libclang-rt, which clang only recommends.
fuzz=(clang libclang-rt-14-dev)
# run-clang-tidy comes with clang-tidy.
tidy=(clang-tidy)
windows=(
  # mingw-w64's compilers with the posix thread model, whose C++ runtime has std::thread
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  # apt-get source unpacking the libraries' Debian sources; the Liberation faces' package
  dpkg-dev
  # the Windows installer (wixl of msitools)
  wixl wixl-data
  # the tests of the Windows build, on a virtual display
  wine64 xvfb xdotool x11-utils imagemagick
)

[ $# -gt 0 ] || { echo "usage: install-deps.sh build|display|test|fresh-root|fuzz|tidy|windows..." >&2; exit 2; }
wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build[@]}") ;;
    display) wanted+=("${display[@]}") ;;
    test) wanted+=("${display[@]}" "${test[@]}") ;;
    fresh-root) wanted+=("${fresh_root[@]}") ;;
    fuzz) wanted+=("${fuzz[@]}") ;;
    tidy) wanted+=("${tidy[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group' (build, display, test, fresh-root, fuzz, tidy or windows)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  command -v sudo >/dev/null ||
    { echo "error: installing ${missing[*]} needs root; run this as root or install sudo" >&2; exit 1; }
  as_root=(sudo)
fi

# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX")
trap 'rm -f "$log"' EXIT
apt_get() {
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "error: apt-get $1 failed (its output is above)" >&2
    exit 1
  fi
}

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
# A fresh machine has empty package lists; lists older than a day may name versions gone from
# the mirror.
if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mtime -1 -print -quit 2>/dev/null)" ]; then
  apt_get update
fi
apt_get install -y --no-install-recommends "${missing[@]}"
