#!/usr/bin/env bash
# DebianPackageTest.sh CPACK BUILD VERSION
# Builds the Debian package from the build folder BUILD with CPack into a scratch folder and
# checks it: its name, its control fields, that its program does not link libsystemd, that it
# holds the files of the table in lib.sh and nothing else, all owned by root, and that lintian
# finds no error in it.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cpack=$1 build=$2 version=$3

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  give_up "cpack failed (its output is above)"
}
deb="$scratch/package/evens_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || give_up "cpack made no $(basename "$deb"); it made: $(ls "$scratch/package")"

field() { dpkg-deb --field "$deb" "$1"; }
for want in Package=evens "Version=$version" Section=education Priority=optional; do
  [ "$(field "${want%%=*}")" = "${want#*=}" ] || fail "${want%%=*} is '$(field "${want%%=*}")', not '${want#*=}'"
done
depends=$(field Depends)
# The faces and libsystemd0 (loaded, not linked) are named by hand; the other libraries come
# from dpkg-shlibdeps.
for package in fonts-liberation2 libc6 libxcb1 libfontconfig1 libfreetype6 libsystemd0; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# libsystemd is loaded when the drill joins the accessibility bus, never at its start.
dpkg-deb --extract "$deb" "$scratch/root"
program=$(find "$scratch/root" -type f -name evens -print -quit)
[ -n "$program" ] || give_up "the package holds no program named evens"
needed=$(readelf --dynamic "$program" | grep NEEDED)
if grep -q libsystemd <<<"$needed"; then
  fail "${program#"$scratch/root"} links libsystemd: $needed"
fi

# dpkg-deb lists "MODE OWNER SIZE DATE TIME ./PATH"; modes are turned into octal to compare with
# the table.
listing=$(dpkg-deb --contents "$deb")
foreign=$(awk '$2 != "root/root" {print $6}' <<<"$listing")
[ -z "$foreign" ] || fail "not owned by root/root: $foreign"
folders=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print $1, $6}' <<<"$listing")
[ -z "$folders" ] || fail "folders not drwxr-xr-x: $folders"
files=$(awk '$1 ~ /^-/ {
    mode = 0
    for (i = 2; i <= 10; i++) mode = mode * 2 + (substr($1, i, 1) != "-")
    printf "%o %s\n", mode, substr($6, 3)
  }' <<<"$listing" | sort -k2)
if [ "$files" != "$(expected_files usr/)" ]; then
  fail "the package's files differ from the table in lib.sh (- expected, + in the package):"
  diff <(expected_files usr/) <(echo "$files") | grep '^[<>]' | sed 's/^</  -/; s/^>/  +/'
fi
others=$(awk '$1 !~ /^[-d]/ {print $1, $6}' <<<"$listing")
[ -z "$others" ] || fail "the package holds something that is neither a file nor a folder: $others"

lintian --info --display-info --pedantic "$deb" >"$scratch/lintian.log" 2>&1
status=$?
if grep -q '^E: ' "$scratch/lintian.log" || [ "$status" -gt 1 ]; then
  fail "lintian found errors (exit code $status); all it said:"
  cat "$scratch/lintian.log"
fi
finish
