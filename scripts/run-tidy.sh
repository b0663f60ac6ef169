#!/usr/bin/env bash
# run-tidy.sh BUILD_DIR
# Runs clang-tidy, with the checks of the root's .clang-tidy, on every source the program is
# made of (app, ui, exercise, general, toolkit, art; not the tests, benchmarks or fuzz targets),
# as BUILD_DIR's compile_commands.json compiles them, as many at a time as there are cores.
# Any finding fails the run and is shown; the whole output is kept in BUILD_DIR/tidy.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
[ $# = 1 ] || { echo "usage: run-tidy.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd -P)
[ -f "$build/compile_commands.json" ] ||
  { echo "error: $build has no compile_commands.json; configure it with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2; exit 1; }

# run-clang-tidy picks the files of the compilation database by regular expression: the
# program's folders right under the root, whose path is taken literally. Generated sources
# live in the build folder and are left out.
quoted_root=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
pattern="^$quoted_root/(app|ui|exercise|general|toolkit|art)/"
files=$(python3 -c '
import json, re, sys
entries = json.load(open(sys.argv[1]))
print(len({e["file"] for e in entries if re.search(sys.argv[2], e["file"])}))
' "$build/compile_commands.json" "$pattern")
[ "$files" -gt 0 ] || { echo "error: $build compiles none of the program's sources" >&2; exit 1; }

# Sources the build writes (the Wayland protocols' headers) must exist before they are read.
targets=$(cmake --build "$build" --target help)
if grep -qx '\.\.\. drill_generated_sources' <<<"$targets"; then
  cmake --build "$build" --target drill_generated_sources >/dev/null ||
    { echo "error: the generated sources could not be written in $build" >&2; exit 1; }
fi

log=$build/tidy.log
started=$SECONDS
echo "clang-tidy on $files sources ..."
# run-clang-tidy colours its output whatever it goes to, and each file adds a line with the
# command and one that counts the warnings clang-tidy left out; only the findings are kept.
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$pattern" 2>&1 |
  sed -e 's/\x1b\[[0-9;]*m//g' -e '/^clang-tidy[-0-9]* .*-p=/d' -e '/^[0-9]* warnings\? generated\.$/d' \
    >"$log" || status=$?
findings=$(grep -cE ': (warning|error):' "$log" || true)
if [ "$findings" -gt 0 ]; then
  cat "$log" >&2
  echo "error: clang-tidy findings: $findings (shown above, and kept in $log)" >&2
  exit 1
elif [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "error: clang-tidy failed (its output is above, and in $log)" >&2
  exit 1
fi
echo "No finding, in $((SECONDS - started)) s."
