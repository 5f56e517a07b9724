#!/usr/bin/env bash
# Runs the large-house benchmark on houses of 250, 1000, 4000 and 8000 premises and prints, for
# every figure, its times (or its peak memory) and the exponent k of its growth from 1000 to 8000
# premises (the figure grows as the premises to the power k; 1 is linear, 2 square).
# Usage: bench-exponents.sh [--runs N] [FOLDER] [build folder]
# The houses are made in FOLDER (default /tmp/vt-bench) once and kept; each run's table is kept
# there as bench-<premises>.txt.
set -euo pipefail

runs=3
if [ "${1:-}" = "--runs" ]; then
    runs=$2
    shift 2
fi
root=${1:-/tmp/vt-bench}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build}
sizes=(250 1000 4000 8000)

mkdir -p "$root"
for size in "${sizes[@]}"; do
    house="$root/house-$size"
    if [ ! -f "$house/vt_demo" ]; then
        "$here/make-large-house.sh" "$house" "$size" "$build"
    fi
    echo "house of $size premises ..." >&2
    # A figure that fails still writes its times; the table is read all the same.
    "$build/bench/vt_benchmark" --runs "$runs" "$house" > "$root/bench-$size.txt" || true
done

awk -v sizes="${sizes[*]}" '
    BEGIN { for (i = 1; i < ARGC; i++) fileIndex[ARGV[i]] = i }
    { file = fileIndex[FILENAME] }
    FNR == 1 { delete occurrences }
    # A figure timed against two floors is named twice: the second is told apart by "#2".
    /^[^ ]/ && !/^Medians/ && !/^House [0-9]+: / {
        name = $0
        if (++occurrences[name] > 1) name = name " #" occurrences[name]
        if (!(name in seen)) { seen[name] = 1; order[++count] = name }
        next
    }
    /^    [0-9.]+ ms;/ || /^    [0-9]+ MB at the peak/ { time[name, file] = $1 + 0 }
    END {
        n = split(sizes, size, " ")
        printf "%-90s", "figure (ms; memory in MB)"
        for (i = 1; i <= n; i++) printf " %10s", size[i]
        printf " %8s\n", "k"
        for (j = 1; j <= count; j++) {
            name = order[j]
            printf "%-90s", substr(name, 1, 90)
            for (i = 1; i <= n; i++) printf " %10s", ((name, i) in time) ? time[name, i] : "-"
            small = time[name, 2]; large = time[name, 4]
            if (small > 0 && large > 0) printf " %8.2f\n", log(large / small) / log(8)
            else printf " %8s\n", "-"
        }
    }' $(for size in "${sizes[@]}"; do echo "$root/bench-$size.txt"; done)
