#!/usr/bin/env bash
# MetadataTest.sh CMAKE BUILD WINDOW_CLASS
# Installs the build folder BUILD into a scratch folder and checks the desktop entry and the
# AppStream metadata there: both validators accept them without a word, both are translated
# into Russian, and what they name is installed: the program of Exec and of <provides>, the
# hicolor icon of Icon, the desktop entry of <launchable>. StartupWMClass must be WINDOW_CLASS,
# the class name of the program's window (its executable's name), or a launcher would not know
# the window for the one it started.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cmake=$1 build=$2 window_class=$3
readonly Id=org.evensdrill.Evens

install_build "$cmake" "$build"
share="$root/usr/share"
entry="$share/applications/$Id.desktop"
metainfo="$share/metainfo/$Id.metainfo.xml"
[ -f "$entry" ] || give_up "no desktop entry was installed at ${entry#"$root"}"
[ -f "$metainfo" ] || give_up "no AppStream metadata was installed at ${metainfo#"$root"}"

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the desktop entry"
[ -z "$said" ] || fail "desktop-file-validate says:"$'\n'"$said"

said=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli rejects the metadata"
if ! grep -q 'Validation was successful' <<<"$said" || grep -qE '^[EWI]: ' <<<"$said"; then
  fail "appstreamcli validate says:"$'\n'"$said"
fi

# key KEY: the value of KEY in the [Desktop Entry] group of the entry.
key() { sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$entry" | head -n 1; }
for name in Name GenericName Comment Keywords; do
  [ -n "$(key "$name")" ] || fail "the desktop entry has no $name"
  [ -n "$(key "$name\\[ru\\]")" ] || fail "the desktop entry has no ${name}[ru]"
done
for element in name summary p; do
  grep -q "<$element xml:lang=\"ru\">" "$metainfo" || fail "the metadata has no Russian <$element>"
done

exec_line=$(key Exec)
program=${exec_line%% *}
[[ $program == /* ]] || program="/usr/bin/$program"
[ -x "$root$program" ] || fail "Exec=$exec_line: no installed program $program"

# The action that starts the accessible mode: named in Actions, with a Russian name, running the
# same program with --accessible.
action() { sed -n '/^\[Desktop Action accessible\]/,/^\[/{s/^'"$1"'=//p}' "$entry" | head -n 1; }
[[ ";$(key Actions)" == *";accessible;"* ]] || fail "Actions=$(key Actions) does not list accessible"
[ -n "$(action 'Name\[ru\]')" ] || fail "the accessible action has no Name[ru]"
[ "$(action Exec)" = "$exec_line --accessible" ] ||
  fail "the accessible action runs '$(action Exec)', not '$exec_line --accessible'"

icon=$(key Icon)
icons=$(find "$share/icons/hicolor" -path "*/apps/$icon.png" 2>/dev/null)
[ -n "$icons" ] || fail "Icon=$icon: no hicolor icon of that name is installed"

[ "$(key StartupWMClass)" = "$window_class" ] ||
  fail "StartupWMClass=$(key StartupWMClass), but the window's class is $window_class"

launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$Id.desktop" ] || fail "the metadata launches '$launchable', not $Id.desktop"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
if [ -z "$binary" ] || [ ! -x "$root/usr/bin/$binary" ]; then
  fail "the metadata provides the binary '$binary', which is not installed in /usr/bin"
fi
finish
