#!/usr/bin/env bash
# fetch-windows-sources.sh CACHE
# Fetches what the Windows build makes its libraries and its faces from into CACHE (a folder of
# the build tree): the Debian source packages of FreeType, giflib, pugixml and GoogleTest
# (for the tests), unpacked, and the Debian package of the Liberation faces, unpacked. Everything comes from the Debian mirror this
# machine's apt already uses, through apt with a list of its own under CACHE (the machine's apt
# state is left alone); apt checks each file against the mirror's signed Release file, so a file
# that does not match fails here. What is in CACHE already is not fetched again.
#
# Prints the folders, one per line: NAME=FOLDER for freetype, giflib, pugixml, googletest and
# liberation.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: fetch-windows-sources.sh CACHE" >&2; exit 2; }
mkdir -p "$1"
cache=$(cd "$1" && pwd)
sources=(freetype giflib pugixml googletest)
faces=fonts-liberation2

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "error: /etc/os-release names no Debian release" >&2; exit 1; }

# debian_entries: the deb-src lines for every Debian suite of this release (the release, its
# updates and its security updates) that the machine's apt sources name, in one-line format with
# the keyring they name. Other repositories (a vendor's) are left out.
debian_entries() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -s "$file" ] || continue
    # deb [options] URI SUITE COMPONENT...
    awk -v release="$codename" '
      $1 == "deb" {
        options = ""; i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { options = options " " $i; i++ } options = options " " $i; i++ }
        uri = $i; suite = $(i + 1)
        if (suite != release && suite != release "-updates" && suite != release "-security") next
        line = "deb-src" options " " uri " " suite
        for (j = i + 2; j <= NF; j++) line = line " " $j
        print line
      }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] || continue
    # Stanzas of Types/URIs/Suites/Components/Signed-By, separated by empty lines.
    awk -v release="$codename" '
      function flush(   n, s, k, uri) {
        if (types ~ /(^| )deb( |$)/ && uris != "") {
          n = split(suites, s, " ")
          for (k = 1; k <= n; k++) {
            if (s[k] != release && s[k] != release "-updates" && s[k] != release "-security") continue
            split(uris, u, " ")
            print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " u[1] " " s[k] " " components
          }
        }
        types = uris = suites = components = signed = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ /, "") }
      key == "Types" { types = $0 } key == "URIs" { uris = $0 } key == "Suites" { suites = $0 }
      key == "Components" { components = $0 } key == "Signed-By" { signed = $0 }
      END { flush() }' "$file"
  done
}

apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
debian_entries | sed 's/^deb-src/deb/; p; s/^deb/deb-src/' | sort -u >"$apt_dir/sources.list.new"
grep -q '^deb-src' "$apt_dir/sources.list.new" ||
  { echo "error: the apt sources of this machine name no Debian mirror for $codename" >&2; exit 1; }
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
apt_options=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache::Archives="$apt_dir/archives"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User="$(id -un)"
  -o Debug::NoLocking=true
)

# apt's own output goes to a log that is shown only when something fails.
log=$cache/fetch.log
: >"$log"
apt_get() {
  if ! apt-get -q "${apt_options[@]}" "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "error: apt-get $1 failed (the whole output is in $log)" >&2
    exit 1
  fi
}

# unpacked NAME: the folder a source package NAME was unpacked into, if any.
unpacked() {
  find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" -print -quit 2>/dev/null
}

listed=false
ensure_lists() {
  $listed && return
  apt_get update
  listed=true
}

for name in "${sources[@]}"; do
  [ -n "$(unpacked "$name")" ] && continue
  ensure_lists
  mkdir -p "$cache/src"
  # apt-get source checks the .dsc and the tarballs against the signed Sources index, and
  # dpkg-source unpacks them with Debian's patches applied.
  (cd "$cache/src" && apt_get source "$name")
  [ -n "$(unpacked "$name")" ] || { echo "error: the source of $name was not unpacked" >&2; exit 1; }
done

faces_dir=$cache/$faces
if [ ! -d "$faces_dir" ]; then
  ensure_lists
  mkdir -p "$cache/debs"
  rm -f "$cache/debs/$faces"_*.deb
  (cd "$cache/debs" && apt_get download "$faces")
  dpkg-deb -x "$cache/debs/$faces"_*.deb "$faces_dir.new"
  mv "$faces_dir.new" "$faces_dir"
fi

for name in "${sources[@]}"; do
  echo "$name=$(unpacked "$name")"
done
echo "liberation=$(dirname "$(find "$faces_dir" -name 'LiberationSans-Regular.ttf' -print -quit)")"
