#!/usr/bin/env bash
# Builds the demo databases "vt_demo" (main) and "fias_demo" (FIAS) in the folder DIR from the
# SQL in db/. Old files of those names are removed first; any SQL error stops the build with a
# non-zero exit and leaves no half-built database behind.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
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
    local tmp="$target.building.$$"
    rm -f "$target" "$target-journal" "$target-wal" "$target-shm" "$tmp"
    for sql in "$@"; do
        if ! sqlite3 -bail "$tmp" <"$db/$sql"; then
            rm -f "$tmp"
            echo "$0: $sql failed, $target not built" >&2
            exit 1
        fi
    done
    mv "$tmp" "$target"
}

build "$dir/vt_demo" main_schema.sql demo_main.sql
build "$dir/fias_demo" fias_schema.sql demo_fias.sql
