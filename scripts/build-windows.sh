#!/usr/bin/env bash
# build-windows.sh BUILD [CMAKE_OPTION...]
# The cross build of the drill for 64-bit Windows (cmake/toolchains/x86_64-w64-mingw32.cmake) in
# the folder BUILD: BUILD/app/evens.exe, with the faces it ships beside it. Besides it, in BUILD:
#   BUILD/sources  the Debian sources of FreeType, giflib, pugixml and GoogleTest and the
#                  Liberation faces (scripts/fetch-windows-sources.sh), fetched once
#   BUILD/host     the build's own tools (art/'s drawing program) built for this machine, which
#                  the cross build runs
#   BUILD/prefix   FreeType, giflib, pugixml and GoogleTest built for Windows as static
#                  libraries
#   BUILD/wine     the Wine prefix the tests run in (scripts/run-under-wine.sh)
# The options go to the configuration of the drill's build. CI=true turns warnings into errors.
# Output of the compilers goes to BUILD/build.log and is shown only when a step fails.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: build-windows.sh BUILD [CMAKE_OPTION...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)
shift
toolchain=$root/cmake/toolchains/x86_64-w64-mingw32.cmake
triple=x86_64-w64-mingw32
prefix=$build/prefix
jobs=${JOBS:-$(nproc)}
log=$build/build.log
: >"$log"

quietly() {
  local what=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "error: $what failed; the last lines of $log:" >&2
    grep -v '^\[ *[0-9]*%\]' "$log" | tail -n 40 >&2
    exit 1
  fi
}

started=$SECONDS
echo "Fetching the Debian sources into $build/sources/ ..."
declare -A folder
while IFS='=' read -r name path; do
  folder[$name]=$path
done < <("$root/scripts/fetch-windows-sources.sh" "$build/sources")

# built NAME: true when the library NAME was built from the source folder it comes from now.
built() { [ "$(cat "$prefix/built-$1" 2>/dev/null)" = "${folder[$1]}" ]; }
mark_built() { echo "${folder[$1]}" >"$prefix/built-$1"; }
mkdir -p "$prefix"

library_options=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DDRILL_WINDOWS_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)

echo "Building FreeType, giflib, pugixml and GoogleTest for Windows into $prefix/ ..."
if ! built freetype; then
  # The drill reads uncompressed TrueType and bitmap faces only, and shapes no text.
  quietly "configuring FreeType" cmake -S "${folder[freetype]}" -B "$build/libraries/freetype" \
    "${library_options[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  quietly "building FreeType" cmake --build "$build/libraries/freetype" -j "$jobs" --target install
  mark_built freetype
fi
if ! built pugixml; then
  quietly "configuring pugixml" cmake -S "${folder[pugixml]}" -B "$build/libraries/pugixml" \
    "${library_options[@]}" -DPUGIXML_BUILD_TESTS=OFF
  quietly "building pugixml" cmake --build "$build/libraries/pugixml" -j "$jobs" --target install
  mark_built pugixml
fi
if ! built googletest; then
  quietly "configuring GoogleTest" cmake -S "${folder[googletest]}" \
    -B "$build/libraries/googletest" "${library_options[@]}"
  quietly "building GoogleTest" cmake --build "$build/libraries/googletest" -j "$jobs" \
    --target install
  mark_built googletest
fi
if ! built giflib; then
  # giflib builds with a Makefile for Unix; its library is these few files.
  objects=$build/libraries/giflib
  rm -rf "$objects"
  mkdir -p "$objects" "$prefix/include" "$prefix/lib"
  for source in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray; do
    quietly "compiling giflib's $source.c" "$triple-gcc-posix" -O2 -std=gnu99 -Wall \
      -c "${folder[giflib]}/$source.c" -o "$objects/$source.o"
  done
  rm -f "$prefix/lib/libgif.a"
  quietly "archiving giflib" "$triple-gcc-ar-posix" rcs "$prefix/lib/libgif.a" "$objects"/*.o
  cp "${folder[giflib]}/gif_lib.h" "$prefix/include/"
  mark_built giflib
fi

echo "Building the build's own tools for this machine in $build/host/ ..."
quietly "configuring the host tools" cmake -S "$root" -B "$build/host" \
  -DCMAKE_BUILD_TYPE=Release -DDRILL_TESTS=OFF -DDRILL_BENCHMARKS=OFF -DDRILL_SANITIZE=OFF
quietly "building the host tools" cmake --build "$build/host" -j "$jobs" --target drill_host_tools

echo "Building the drill for Windows in $build/ ..."
quietly "configuring the Windows build" cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDRILL_WINDOWS_PREFIX="$prefix" \
  -DDRILL_HOST_TOOLS="$build/host/DrillHostTools.cmake" \
  -DDRILL_WINDOWS_FACES="${folder[liberation]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/run-under-wine.sh" \
  -DDRILL_TESTS=ON -DDRILL_BENCHMARKS=OFF -DDRILL_SANITIZE=OFF "$@"
quietly "building for Windows" cmake --build "$build" -j "$jobs"
echo "Built in $((SECONDS - started)) s: $build/app/evens.exe"
