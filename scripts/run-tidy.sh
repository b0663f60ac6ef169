#!/usr/bin/env bash
# run-tidy.sh BUILD_DIR
# Runs clang-tidy, with the checks of the root's .clang-tidy, on every source the program is
# made of (app, ui, exercise, general, toolkit, art; not the tests, benchmarks or fuzz targets),
# as BUILD_DIR's compile_commands.json compiles them, as many at a time as there are cores.
# Any finding fails the run and is shown; the whole output is kept in BUILD_DIR/tidy.log.
# A cross build's database (the Windows build's, whose compiler is mingw-w64's GCC) is read as
# that compiler's: clang is told its target and given its C++ and system headers.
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

# The compiler of the database, and what it compiles for.
compiler=$(python3 -c '
import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
print(entry["arguments"][0] if "arguments" in entry else shlex.split(entry["command"])[0])
' "$build/compile_commands.json")
target=$("$compiler" -dumpmachine) ||
  { echo "error: the compiler of $build ($compiler) does not say what it compiles for" >&2; exit 1; }
extra=()
if [ "$target" != "$(c++ -dumpmachine)" ]; then
  # clang finds no GCC of Debian's mingw-w64 packages (its folder is named "12-posix", not a
  # version), and would read this machine's headers instead: the compiler's own search list is
  # given in their place, less its builtin headers, where clang keeps its own.
  own=("$(realpath -m "$("$compiler" -print-file-name=include)")"
    "$(realpath -m "$("$compiler" -print-file-name=include-fixed)")")
  extra=(-extra-arg=--target="$target" -extra-arg=-nostdinc++ -extra-arg=-nostdlibinc)
  while read -r folder; do
    folder=$(realpath -m "$folder")
    [ "$folder" = "${own[0]}" ] || [ "$folder" = "${own[1]}" ] || extra+=(-extra-arg=-isystem"$folder")
  done < <("$compiler" -x c++ -std=c++20 -E -v - </dev/null 2>&1 >/dev/null |
    sed -n '/^#include <\.\.\.> search starts here:$/,/^End of search list\.$/s/^ //p')
  [ ${#extra[@]} -gt 3 ] ||
    { echo "error: $compiler names no header folders for $target" >&2; exit 1; }
  echo "clang-tidy for $target, with the headers of $compiler"
fi

log=$build/tidy.log
started=$SECONDS
echo "clang-tidy on $files sources ..."
# run-clang-tidy colours its output whatever it goes to, and each file adds a line with the
# command and one that counts the warnings clang-tidy left out; only the findings are kept.
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${extra[@]}" "$pattern" 2>&1 |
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
