#!/usr/bin/env bash
# run-under-wine.sh PROGRAM.exe [ARGUMENT...]
# Runs a program of the Windows build under Wine, in the Wine prefix of the build folder it was
# built in (the folder with the CMakeCache.txt above it, in its subfolder wine), made there
# on first use; CTest runs the Windows build's tests through it. Wine says nothing of its own
# (WINEDEBUG=-all) and offers to download nothing (its .NET and HTML engines are switched off);
# the program's exit code is this script's. Without DISPLAY, programs that open no window run
# all the same. Wine is shown none of this machine's faces
# (its fontconfig gets a configuration without any): as on a Windows machine without the faces
# the window names, the programs find the ones shipped beside them.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: run-under-wine.sh PROGRAM.exe [ARGUMENT...]" >&2; exit 2; }
wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || { echo "error: wine64 is not installed; run scripts/install-deps.sh windows" >&2; exit 1; }

folder=$(cd "$(dirname "$1")" && pwd)
build=$folder
while [ ! -e "$build/CMakeCache.txt" ]; do
  [ "$build" != / ] || { echo "error: $1 is in no build folder" >&2; exit 1; }
  build=$(dirname "$build")
done
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export FONTCONFIG_FILE=$build/wine-fonts.conf
[ -e "$FONTCONFIG_FILE" ] ||
  printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$build/wine-fontconfig-cache" >"$FONTCONFIG_FILE"
# The first run makes the prefix; the lock keeps tests run side by side from making it twice.
if [ ! -e "$WINEPREFIX/made" ]; then
  exec 9>"$build/wine.lock"
  flock 9
  if [ ! -e "$WINEPREFIX/made" ]; then
    rm -rf "$WINEPREFIX"
    "$wine" wineboot --init >"$build/wine.log" 2>&1 ||
      { cat "$build/wine.log" >&2; echo "error: Wine could not make its prefix in $WINEPREFIX" >&2; exit 1; }
    "$(dirname "$wine")/wineserver" --wait </dev/null >/dev/null 2>&1
    touch "$WINEPREFIX/made"
  fi
  flock -u 9
fi
# A program on a display runs in a prefix of its own, alone, with a server of its own that ends
# with it: Wine's server keeps the display it was started with, and the next such program has
# another (a private Xvfb of its own).
if [ -n "${DISPLAY:-}" ]; then
  exec 8>"$build/wine-display.lock"
  flock 8
  [ -d "$build/wine-display" ] || cp -a "$WINEPREFIX" "$build/wine-display"
  export WINEPREFIX=$build/wine-display
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
  status=0
  "$wine" "$@" || status=$?
  "$(dirname "$wine")/wineserver" --kill </dev/null >/dev/null 2>&1 || true
  "$(dirname "$wine")/wineserver" --wait </dev/null >/dev/null 2>&1 || true
  exit "$status"
fi

# The server stays for a while after the last program ends, so that the next one, as the tests
# start one after another, need not wait for a new one (two seconds each). It and Wine's own
# services are started here, apart from the program's output: whoever reads that output to its
# end (CTest does) would otherwise wait for them too.
"$(dirname "$wine")/wineserver" --persistent=30 </dev/null >/dev/null 2>&1 || true
"$wine" wineboot </dev/null >/dev/null 2>&1 || true

# Rarely, with many tests starting side by side, Wine ends a program it never started: a failing
# status and not one byte of output (a program that crashes prints Wine's report, and every test
# program prints before it does anything). That start is tried once more, saying so; any other
# failure is the program's own and stands. The output is kept aside to tell the two apart.
runs=$build/wine-runs
mkdir -p "$runs"
out=$(mktemp "$runs/out.XXXXXX")
err=$(mktemp "$runs/err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "run-under-wine: $1 ended with status $status before writing anything; starting it once more" >&2
done
[ "$status" -eq 0 ] || echo "run-under-wine: $1 ended with status $status" >&2
exit "$status"
