#!/usr/bin/env bash
# fresh-root.sh: shows that the README holds on a machine just installed. It builds two minimal
# Debian 12 roots with mmdebstrap, from the apt sources this machine uses, and in them:
#   1. a developer's root: a clean copy of the checkout; the run command as a user with sudo and
#      no display (it must save a first view of 534 by 409); the test command as root; the
#      Debian package built there; the Windows build with its tests under Wine;
#   2. a user's root: that package installed with apt-get, the program started from its desktop
#      entry on a virtual display, its first view compared with the one from step 1 outside the
#      cells (placed by the file step 1's build wrote), started from its desktop entry under a
#      headless sway (its window there with the entry's id as app_id and its caption as title,
#      then closed), and the package purged without a trace.
# Each root is entered in private mount and process namespaces, so whatever is mounted or left
# running in it ends with it, also on failure. Needs root.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "fresh-root.sh: needs root (it builds and enters chroots)" >&2; exit 1; }
"$src/scripts/install-deps.sh" fresh-root

work=$(mktemp -d /var/tmp/fresh-root.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The host's apt sources, and the settings that decide whether its mirror is trusted and how it
# is reached.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || { echo "fresh-root.sh: this machine has no apt sources" >&2; exit 1; }
apt_options=()
while IFS= read -r line; do
  apt_options+=(--aptopt="$line")
done < <(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ')

# make_root DIR [PACKAGE...]: a minimal Debian 12 (essential packages and apt) with the
# packages named; its package lists are left empty, as on a new machine.
make_root() {
  local dir=$1 includes
  shift
  includes=$(IFS=,; echo "$*")
  mmdebstrap --quiet --variant=minbase --mode=root ${includes:+--include="$includes"} \
    "${apt_options[@]}" bookworm "$dir" "${sources[@]}"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  # A person who uses the machine, and who may install packages where it has sudo.
  chroot "$dir" useradd --create-home --shell /bin/bash teacher
  if [ -d "$dir/etc/sudoers.d" ]; then
    echo 'teacher ALL=(ALL) NOPASSWD: ALL' >"$dir/etc/sudoers.d/teacher"
    chmod 0440 "$dir/etc/sudoers.d/teacher"
  fi
}

# enter DIR COMMAND...: runs COMMAND inside the root, with /proc, /dev and /sys, in namespaces
# of its own. The environment is the one a login gives: no LANG, no DISPLAY.
enter() {
  local dir=$1
  shift
  # shellcheck disable=SC2016 # the script is expanded by the shell inside the namespaces
  unshare --mount --pid --fork --kill-child bash -euc '
    dir=$1; shift
    mount -t proc proc "$dir/proc"
    mount --rbind /dev "$dir/dev"
    mount --rbind /sys "$dir/sys"
    exec chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin \
      HOME=/root TERM=dumb "$@"' enter "$dir" "$@"
}

started=$SECONDS
echo "== fresh root: the developer's machine"
make_root "$work/develop" sudo
checkout=/home/teacher/evens
mkdir -p "$work/develop$checkout"
# The tracked files as they stand, without build folders or anything else left around.
git -C "$src" ls-files -z | tar -C "$src" --null -T - -cf - | tar -C "$work/develop$checkout" -xf -
chroot "$work/develop" chown -R teacher:teacher "$checkout"
enter "$work/develop" /bin/bash "$checkout/.ci/in-fresh-root.sh" develop "$checkout"

echo "== fresh root: the user's machine"
make_root "$work/user"
mkdir -p "$work/user/srv/check"
cp "$work/develop$checkout"/build/package/*.deb "$work/develop$checkout/build/drill-first-view.png" \
  "$work/develop$checkout/build/tests/support/cell-geometry.sh" \
  "$src/.ci/in-fresh-root.sh" "$src/scripts/with-xvfb.sh" "$src/scripts/with-wayland.sh" \
  "$src/scripts/run-drill.sh" \
  "$work/user/srv/check/"
enter "$work/user" /bin/bash /srv/check/in-fresh-root.sh install /srv/check
echo "== fresh roots passed in $((SECONDS - started)) s"
