#!/usr/bin/env bash
# InstallTreeTest.sh CMAKE BUILD BUILT_PROGRAM
# Installs the build folder BUILD into a scratch folder and checks what lands there: exactly the
# files of the table in lib.sh with their modes, the program stripped (while BUILT_PROGRAM, the
# build tree's own, keeps its symbols), the manual page and the changelog compressed without
# name or time, and the manual page rendering without a warning.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cmake=$1 build=$2 built=$3

install_build "$cmake" "$build"

outside=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix /usr: $outside"
odd=$(find "$root" ! -type f ! -type d)
[ -z "$odd" ] || fail "installed something that is neither a file nor a folder: $odd"
actual=$(cd "$root/usr" && find . -type f -printf '%m %P\n' | sort -k2)
if [ "$actual" != "$(expected_files '')" ]; then
  fail "the installed files differ from the table in lib.sh (- expected, + installed):"
  diff <(expected_files '') <(echo "$actual") | grep '^[<>]' | sed 's/^</  -/; s/^>/  +/'
fi

# sections PATTERN FILE: the names of the sections of the ELF file FILE that match PATTERN.
sections() { readelf --section-headers --wide "$2" | grep -oE "$1" | sort -u | tr '\n' ' '; }
program="$root/usr/bin/evens"
if [ -f "$program" ]; then
  left=$(sections '\.(debug_[a-z_]+|symtab|comment)\b' "$program")
  [ -z "$left" ] || fail "the installed program is not stripped: it still has $left"
  [ -n "$(sections '\.symtab\b' "$built")" ] ||
    fail "the build tree's program $built has no symbol table: only the installed copy may be stripped"
fi

for compressed in share/man/man1/evens.1.gz share/doc/evens/changelog.gz; do
  file="$root/usr/$compressed"
  [ -f "$file" ] || continue
  gzip -t "$file" 2>/dev/null || fail "$compressed is not gzip data"
  gzip_header_clean "$file" || fail "$compressed carries a file name or a time in its gzip header (gzip -n)"
done

manual="$root/usr/share/man/man1/evens.1.gz"
if [ -f "$manual" ]; then
  # As lintian renders manual pages: every warning of groff counts.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$manual" 2>/dev/null)
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS RESOURCES 'EXIT STATUS' ENVIRONMENT FILES; do
    grep -qx "$heading" <<<"$text" || fail "the manual page has no section $heading"
  done
fi
finish
