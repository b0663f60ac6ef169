#!/usr/bin/env bash
# PaintErrorTest.sh UNPAINTABLE FACE_FILE
# An error thrown while the window is painted ends the program: it says "Application Error"
# with the error's message and exits with code 1. UNPAINTABLE is the drill's entry point over
# its window definition with the button B1 set in the face "Unpaintable Strike", FACE_FILE that
# face: a bitmap face of one strike, 13 pixels, which cannot be set to B1's 24 pixels.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
unpaintable=$1 face_file=$2

readonly Message="the font 'Unpaintable Strike' cannot be set to 24 pixels"

# A private home where the face is installed for fontconfig, as a user installs a face, and let
# through: Debian's fontconfig leaves bitmap faces out unless they are asked for.
home="$scratch/home"
mkdir -p "$home/.local/share/fonts" "$home/.config/fontconfig"
cp "$face_file" "$home/.local/share/fonts/"
cat >"$home/.config/fontconfig/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <acceptfont>
      <pattern><patelt name="family"><string>Unpaintable Strike</string></patelt></pattern>
    </acceptfont>
  </selectfont>
</fontconfig>
EOF
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache"

start_drill "$unpaintable"
await_exit || give_up "the drill is still running $WaitSeconds s after it started"
[ "$drill_status" = 1 ] || fail "the drill ended with exit code $drill_status, not 1"
grep -Fxq "Application Error: $Message" "$drill_log" ||
  fail "the drill did not say 'Application Error: $Message'"
echo "the drill printed:"
sed 's/^/  | /' "$drill_log"
finish
