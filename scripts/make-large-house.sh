#!/usr/bin/env bash
# Lays out the working folder DIR with the demo databases written anew
# (scripts/prepare-workdir.sh) and adds to its main database the large house of
# db/large_house.sql: house 900 with PREMISES premises (2000 unless given), one and a half owners
# per premises, and meeting 900 with twelve items voted by every owner. A folder that holds a
# main database already is refused unless --fresh asks to replace it.
# Usage: make-large-house.sh [--fresh] DIR [PREMISES] [build folder]
set -euo pipefail

fresh=0
if [ "${1:-}" = --fresh ]; then
    fresh=1
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 3 ] || [ -z "$1" ]; then
    echo "usage: $0 [--fresh] DIR [PREMISES] [build folder]" >&2
    exit 2
fi
if [ "$fresh" -eq 0 ] && [ -s "$1/vt_demo" ]; then
    echo "$0: $1 holds a main database (vt_demo) already; --fresh replaces it" >&2
    exit 1
fi
premises=${2:-2000}
if ! [[ $premises =~ ^[1-9][0-9]{0,5}$ ]]; then
    echo "$0: PREMISES must be a whole number from 1 to 999999" >&2
    exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
"$here/prepare-workdir.sh" --fresh "$1" "${3:-$here/../build}" >/dev/null
main="$1/vt_demo"
tmp="$main.large.$$"
cp "$main" "$tmp"
if ! { echo "CREATE TEMP TABLE large_house_size AS SELECT $premises AS premises;"
       cat "$here/../db/large_house.sql"; } | sqlite3 -bail "$tmp"; then
    rm -f "$tmp"
    echo "$0: db/large_house.sql failed, $main left without the large house" >&2
    exit 1
fi
mv "$tmp" "$main"
