#!/usr/bin/env bash
# X11ShmNamespaceTest.sh PROBE SEND_DELETE
# Run through scripts/with-xvfb.sh --foreign-segment BYTES: the server sits in an IPC namespace
# of its own that already holds another program's segment. The probe (x11_probe) starts in a
# new IPC namespace too, where the first segment made gets the same number as that one, so a
# segment handed to the server by its id would name the other program's memory. All the checks
# of X11ProbeTest.sh must pass: the window shows the probe's own colours, takes input and
# closes cleanly.
set -u
probe=$1 send_delete=$2

[ -n "${XVFB_FOREIGN_SEGMENT:-}" ] ||
  { echo "FAIL: run this through scripts/with-xvfb.sh --foreign-segment BYTES" >&2; exit 2; }
# Without the collision the test would prove nothing.
first=$(unshare --ipc ipcmk -M 4096 | sed -n 's/^Shared memory id: //p')
if [ "$first" != "$XVFB_FOREIGN_SEGMENT" ]; then
  echo "FAIL: a new IPC namespace's first segment is number '$first', not the server's" \
    "$XVFB_FOREIGN_SEGMENT: the ids do not collide"
  exit 1
fi

# The probe as X11ProbeTest.sh starts it, in a new IPC namespace; unshare becomes the probe, so
# the window's _NET_WM_PID is the process the script started.
work=$(mktemp -d "${TMPDIR:-/tmp}/x11-shm-namespace.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '#!/usr/bin/env bash\nexec unshare --ipc %q "$@"\n' "$probe" >"$work/probe"
chmod +x "$work/probe"
"$(dirname "$0")/X11ProbeTest.sh" "$work/probe" "$send_delete" bare
