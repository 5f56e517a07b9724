#!/usr/bin/env bash
# Starts the program again and again on the demo data under a virtual display with a window
# manager (openbox), and checks each time that its main window is mapped, maximised, within a
# time limit. Usage: check-startup-window.sh [starts] [build folder]
# VT_STARTUP_LOAD=n keeps n busy processes running meanwhile, as on a loaded machine.
# Exit codes: 0 every start showed the main window; 1 some did not; 77 a tool is missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:-30}
build=$(cd "${2:-$top/build}" && pwd)
program="$build/veltrana"
limit=${VT_STARTUP_LIMIT:-30}

for tool in Xvfb openbox xwininfo xprop sqlite3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$0: $tool is not installed; the start-up check needs it" >&2
        exit 77
    fi
done
if [ ! -x "$program" ]; then
    echo "$0: $program is not built" >&2
    exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$top/scripts/prepare-workdir.sh" "$work/demo" "$build" >/dev/null

# A display of its own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
done
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager owns the display once it names itself on the root window.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

for _ in $(seq "${VT_STARTUP_LOAD:-0}"); do
    (while :; do :; done) &
    pids+=($!)
done

# The ids of the program's mapped top-level windows whose title names the program.
main_windows() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | awk '/Вельтрана/ {print $1}'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
        fi
    done
}

failed=0
for start in $(seq "$starts"); do
    (cd "$work/demo" && exec "$program") >"$work/run.log" 2>&1 &
    run=$!
    shown=""
    for _ in $(seq $((limit * 10))); do
        shown=$(main_windows | head -n 1)
        [ -n "$shown" ] && break
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$shown" ] && xprop -id "$shown" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT
    then
        echo "start $start: main window shown"
    elif [ -n "$shown" ]; then
        echo "start $start: main window shown, not maximised"
        failed=$((failed + 1))
    else
        echo "start $start: no main window within ${limit} s"
        xwininfo -root -tree >"$work/tree-$start.txt" 2>&1 || true
        sed 's/^/    /' "$work/run.log"
        failed=$((failed + 1))
    fi
    kill "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
done

echo "$((starts - failed)) of $starts starts showed the main window"
[ "$failed" -eq 0 ]
