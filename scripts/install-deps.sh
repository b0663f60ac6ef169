#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the drill need.
# Packages that are already installed are left alone; apt-get runs directly as root and
# through sudo otherwise.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang-format
  # the toolkit's libraries
  libxcb1-dev libxcb-shm0-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-keysyms1-dev
  libxcb-cursor-dev libxcb-xrm-dev libfontconfig-dev libfreetype-dev libgif-dev libpugixml-dev
  # faces the toolkit substitutes for the window's named fonts
  fonts-liberation2 fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # virtual display, input injection, window properties, screenshots, a window manager
  xvfb xdotool x11-utils x11-apps imagemagick openbox
  # process tools the end-to-end tests use (pgrep)
  procps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
