#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo working folder build/demo and starts the
# program there. The folder's databases are kept from start to start; --fresh writes the demo
# databases anew (prepare-workdir.sh).
# Usage: run.sh [--fresh]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "$1" != --fresh ]; }; then
    echo "usage: $0 [--fresh]" >&2
    exit 2
fi
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
work=$("$top/scripts/prepare-workdir.sh" "$@" | tail -n 1)
cd "$work"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on." >&2
    echo "Start it under a virtual display instead:" >&2
    echo "  cd '$work' && xvfb-run -a -s '-screen 0 1600x1000x24' '$top/build/veltrana'" >&2
    exit 2
fi
exec "$top/build/veltrana"
