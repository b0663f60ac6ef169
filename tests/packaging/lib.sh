# shellcheck shell=bash
# Shared steps of the package tests, sourced by each test script: what the drill installs, and
# an installation of the build folder into a scratch folder. The end-to-end tests' library gives
# the scratch folder and the counting of failed checks (fail, give_up, finish).
# shellcheck source=../app/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../app/lib.sh"

# Every file the drill installs under its prefix, with its mode; nothing else may be there.
readonly InstalledFiles='
755 bin/evens
644 share/applications/org.evensdrill.Evens.desktop
644 share/doc/evens/LICENSE
644 share/doc/evens/changelog.gz
644 share/doc/evens/copyright
644 share/icons/hicolor/16x16/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/22x22/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/24x24/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/32x32/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/48x48/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/64x64/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/128x128/apps/org.evensdrill.Evens.png
644 share/icons/hicolor/256x256/apps/org.evensdrill.Evens.png
644 share/man/man1/evens.1.gz
644 share/metainfo/org.evensdrill.Evens.metainfo.xml
'

# expected_files PREFIX: the table above as "MODE PREFIXPATH" lines, sorted by path.
expected_files() {
  sed -n "s|^\([0-9]*\) |\1 $1|p" <<<"$InstalledFiles" | sort -k2
}

# install_build CMAKE BUILD: installs the build folder with the prefix /usr into
# $scratch/root, as a package build does; gives up when the installation fails.
root="$scratch/root"
install_build() {
  DESTDIR="$root" "$1" --install "$2" --prefix /usr >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log"
    give_up "cmake --install failed (its output is above)"
  }
}

# gzip_header_clean FILE: the gzip header of FILE carries no file name and no time, so the
# same text always compresses to the same bytes.
gzip_header_clean() {
  local flags_and_time
  flags_and_time=$(od -An -tu1 -j3 -N5 "$1" | tr -s ' ')
  [ "$flags_and_time" = ' 0 0 0 0 0' ]
}
