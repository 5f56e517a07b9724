#!/usr/bin/env bash
# Writes the demo databases "vt_demo" (main) and "fias_demo" (FIAS) into the folder DIR from the
# SQL in db/, each only where the folder holds no database of that name: a database already there
# is the user's and is opened as it is. With --fresh both are written anew, the user's data in
# them lost. Any SQL error stops with a non-zero exit and leaves no half-built database behind.
# Usage: make-demo-db.sh [--fresh] DIR
set -euo pipefail

usage() {
    echo "usage: $0 [--fresh] DIR" >&2
    exit 2
}

fresh=0
if [ "${1:-}" = --fresh ]; then
    fresh=1
    shift
fi
[ $# -eq 1 ] && [ -n "$1" ] || usage
if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "$0: sqlite3 is not installed (Debian package sqlite3)" >&2
    exit 1
fi

db=$(cd "$(dirname "$0")/../db" && pwd)
dir=$1
mkdir -p "$dir"

build() {
    local target=$1
    shift
    # An empty file is what opening a missing database leaves behind: it holds nothing to keep.
    if [ "$fresh" -eq 0 ] && [ -s "$target" ]; then
        return
    fi
    local tmp="$target.building.$$"
    rm -f "$tmp"
    for sql in "$@"; do
        if ! sqlite3 -bail "$tmp" <"$db/$sql"; then
            rm -f "$tmp"
            echo "$0: $sql failed, $target not built" >&2
            exit 1
        fi
    done
    # A journal left beside the old file would be played back into the new one.
    rm -f "$target-journal" "$target-wal" "$target-shm"
    mv "$tmp" "$target"
}

build "$dir/vt_demo" main_schema.sql demo_main.sql
build "$dir/fias_demo" fias_schema.sql demo_fias.sql
