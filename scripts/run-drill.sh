#!/usr/bin/env bash
# Starts the drill built in the given folder.
set -euo pipefail
build=${1:-build}
drill="$build/app/drill"
if [ ! -x "$drill" ]; then
    echo "The drill's window does not exist yet: only the exercise logic and its tests are built."
    echo "Run 'make test' to check them."
    exit 0
fi
exec "$drill"
