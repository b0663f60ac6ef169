#!/usr/bin/env bash
# WindowsInstallerTest.sh BUILD MSI
# The Windows installer under Wine, as a school's administrator deploys it: a silent install
# (msiexec /i /qn) of the same installer as an older version (built here from MSI's .wxs
# beside it) and then of MSI leaves one drill installed, the newer; it puts the drill, its faces
# and the two Start menu shortcuts in place, the installed drill answers, and a silent uninstall
# (msiexec /x /qn) leaves no file and no registry entry of ours. Runs in a copy of the build's Wine prefix (BUILD/wine, which
# scripts/run-under-wine.sh makes), in the current folder, so the build's own prefix stays as
# it is.
set -euo pipefail
[ $# = 2 ] || { echo "usage: WindowsInstallerTest.sh BUILD MSI" >&2; exit 2; }
build=$1 msi=$2
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../scripts/run-under-wine.sh
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The build's prefix is made on its first use.
[ -e "$build/wine/made" ] || "$runner" "$build/app/evens.exe" --version >/dev/null
export WINEPREFIX=$PWD/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export FONTCONFIG_FILE=$build/wine-fonts.conf
rm -rf "$WINEPREFIX"
cp -a "$build/wine" "$WINEPREFIX"
trap '"$(dirname "$wine")/wineserver" --kill 2>/dev/null || true' EXIT

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/evens"
# Windows puts a per-machine install's shortcuts in the common Start menu; Wine 8 puts them in
# the user's, whatever ALLUSERS says.
common_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
user_menu=$(find "$drive/users" -maxdepth 7 -type d -path '*/Start Menu/Programs' -print -quit)
ours() { grep -c -i -e 'Software\\\\evens' -e '"DisplayName"="evens"' "$WINEPREFIX/system.reg" || true; }

# An installer as Windows names it: through the drive Wine maps the root on.
windows_path() { echo "Z:${1//\//\\}"; }
# The versions of the drill installed, each once (the system keeps a product's entry in more
# than one place).
installed_versions() {
  grep -A12 '"DisplayName"="evens"' "$WINEPREFIX/system.reg" |
    sed -n 's/^"DisplayVersion"="\(.*\)"$/\1/p' | sort -u
}

older=$PWD/evens-0.9.msi
(cd "$(dirname "$msi")" && wixl --arch x64 -D Version=0.9.0.0 -o "$older" evens.wxs) ||
  fail "wixl could not build the older installer"
"$wine" msiexec /i "$(windows_path "$older")" /qn || fail "the older version's install ended with $?"
"$(dirname "$wine")/wineserver" --wait
[ "$(installed_versions)" = 0.9.0.0 ] || fail "the older version is not installed: $(installed_versions)"

msi_path=$(windows_path "$msi")
"$wine" msiexec /i "$msi_path" /qn ||
  fail "the silent install ended with $?"
"$(dirname "$wine")/wineserver" --wait
[ "$(installed_versions)" = 1.0.0.0 ] ||
  fail "the newer version did not replace the older; installed: $(installed_versions | tr '\n' ' ')"
for file in evens.exe LICENSE.txt fonts/LiberationSans-Regular.ttf fonts/Liberation-copyright.txt; do
  [ -f "$folder/$file" ] || fail "the install left no $file in Program Files/evens"
done
menu=$common_menu
[ -f "$menu/Evens.lnk" ] || menu=$user_menu
for shortcut in "Evens.lnk" "Evens (accessible mode).lnk"; do
  [ -f "$menu/$shortcut" ] || fail "the install made no Start menu shortcut $shortcut"
  # The target's path, as the shortcut keeps it.
  grep -a -q 'evens.exe' "$menu/$shortcut" || fail "$shortcut does not point to evens.exe"
done
# A shortcut keeps its arguments in UTF-16.
strings -e l "$menu/Evens (accessible mode).lnk" | grep -q -x -e '--accessible' ||
  fail "the accessible mode's shortcut passes no --accessible"
! strings -e l "$menu/Evens.lnk" | grep -q -e '--accessible' ||
  fail "the drill's own shortcut starts the accessible mode"
[ "$(ours)" -gt 0 ] || fail "the install wrote no registry entry of ours (the uninstall entry)"
version=$("$wine" 'C:\Program Files\evens\evens.exe' --version | tr -d '\r')
[ "$version" = "evens 1.0" ] || fail "the installed drill answers '$version' to --version"

"$wine" msiexec /x "$msi_path" /qn ||
  fail "the silent uninstall ended with $?"
"$(dirname "$wine")/wineserver" --wait
[ ! -e "$folder" ] || fail "the uninstall left $(find "$folder" | head -n 5)"
[ ! -e "$menu/Evens.lnk" ] || fail "the uninstall left the Start menu shortcut"
[ "$(ours)" = 0 ] || fail "the uninstall left registry entries of ours"
echo "all checks passed"
