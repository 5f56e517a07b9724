#!/usr/bin/env bash
# A PostgreSQL server of its own for the program's server start-up (veltrana --server), serving
# the demo database "vt_demo" built from the same SQL in db/ as the demo files:
#   make-demo-server.sh [--fresh] DIR [PORT]  makes it: a cluster in DIR/data on 127.0.0.1:PORT
#                                             (55432); where DIR holds a server already, only
#                                             --fresh replaces it, its databases lost, running
#                                             or not, on its port unless PORT is given
#   make-demo-server.sh start DIR             starts the server made in DIR again, with its data
#                                             and on its port (after a restart of the machine or
#                                             a crash); exit code 0 once it answers
#   make-demo-server.sh stop DIR              stops it; its data is kept
# The server trusts local and loopback connections (scripts/pg-test-server.sh), so the role
# "postgres" logs in with any password. Unlike the tests' servers it writes its data to disk as
# an ordinary server does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
server="$top/scripts/pg-test-server.sh"
export VT_PG_DURABLE=1

usage() {
    echo "usage: $0 [--fresh] DIR [PORT] | start DIR | stop DIR" >&2
    exit 2
}

# The folder of a server made before; it ends the script when there is none.
made_server() {
    if [ ! -d "$1/data" ]; then
        echo "$0: no demo server was made in $1 (make one: $0 $1)" >&2
        exit 1
    fi
    cd "$1" && pwd
}

# The folder's server runs: the process its lock file names works in its data folder. After a
# reboot the file may name another program's process, even one of the server's own user, which
# is neither waited for nor stopped.
running() {
    local pid data
    pid=$(head -n 1 "$1/data/postmaster.pid" 2>/dev/null) || return 1
    data=$(cd "$1/data" && pwd -P) || return 1
    [[ $pid =~ ^[0-9]+$ ]] && [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$data" ]
}

# The server of the folder takes a connection over its socket.
answers() {
    PGCONNECT_TIMEOUT=5 psql -X -q -h "$1" -p "$2" -U postgres -d postgres -c "SELECT 1" \
        >/dev/null 2>&1
}

# A server that crashed leaves its processes behind for a moment, and its lock file for good:
# each step below is tried again until the state it waits for comes, for a minute at most.
patience=120

# Waits until no server runs in the folder.
gone() {
    local tries=0
    while running "$1"; do
        [ $((tries += 1)) -le $patience ] || return 1
        sleep 0.5
    done
}

# Starts the server of the folder unless it runs; true once it answers.
serve_again() {
    local tries=0
    until answers "$1" "$2"; do
        if ! running "$1"; then
            # A lock file no server holds would keep the server from starting.
            rm -f "$1/data/postmaster.pid"
            "$server" back "$1" "$2" 2>"$1/start.log" || true
            answers "$1" "$2" && break
        fi
        if [ $((tries += 1)) -gt $patience ]; then
            cat "$1/start.log" >&2 2>/dev/null || true
            return 1
        fi
        sleep 0.5
    done
    rm -f "$1/start.log"
}

[ $# -ge 1 ] || usage
case $1 in
start)
    [ $# -eq 2 ] || usage
    dir=$(made_server "$2")
    port=$(cat "$dir/port" 2>/dev/null || echo 55432)
    if answers "$dir" "$port"; then
        echo "vt_demo is served already on 127.0.0.1:$port"
        exit 0
    fi
    if ! serve_again "$dir" "$port"; then
        echo "$0: the demo server in $dir does not start; its data is kept" >&2
        exit 1
    fi
    echo "vt_demo is served on 127.0.0.1:$port (stop: $0 stop $dir)"
    exit 0
    ;;
stop)
    [ $# -eq 2 ] || usage
    dir=$(made_server "$2")
    if running "$dir"; then
        "$server" away "$dir" 2>/dev/null || true
    fi
    if ! gone "$dir"; then
        echo "$0: the demo server in $dir does not stop" >&2
        exit 1
    fi
    echo "the demo server in $dir is stopped, its data kept (start: $0 start $dir)"
    exit 0
    ;;
esac

fresh=0
if [ "$1" = --fresh ]; then
    fresh=1
    shift
fi
[ $# -ge 1 ] && [ $# -le 2 ] && [ -n "$1" ] || usage
[ $# -lt 2 ] || [[ $2 =~ ^[1-9][0-9]{0,4}$ ]] || usage
mkdir -p "$1"
dir=$(cd "$1" && pwd)
port=${2:-55432}
if [ -d "$dir/data" ]; then
    if [ "$fresh" -eq 0 ]; then
        echo "$0: $dir holds a demo server already, with its data." >&2
        echo "Start it again: $0 start $dir" >&2
        echo "Make it anew, its databases lost: $0 --fresh $dir${2:+ $2}" >&2
        exit 1
    fi
    # Asked for anew: the old server goes whether it runs, was stopped or crashed.
    port=${2:-$(cat "$dir/port" 2>/dev/null || echo 55432)}
    if running "$dir"; then
        "$server" stop "$dir" 2>/dev/null || true
    fi
    if ! gone "$dir"; then
        echo "$0: the demo server in $dir does not stop; nothing is changed" >&2
        exit 1
    fi
    rm -rf "$dir/data"
fi

# A server that could not be loaded holds nothing of the user's: it goes, and the next try starts
# from an empty folder.
discard() {
    "$server" stop "$dir" || true
    rm -rf "$dir/data" "$dir/port"
    echo "$0: the demo server was not made" >&2
    exit 1
}

# A crashed server's postmaster may still hold the socket's lock for a moment: the new cluster is
# started again until it answers.
"$server" start "$dir" "$port" || serve_again "$dir" "$port" || discard
echo "$port" >"$dir/port"
run_psql() {
    psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres "$@"
}
run_psql -d postgres -c "CREATE DATABASE vt_demo" || discard
run_psql -d vt_demo -f "$top/db/main_schema.sql" -f "$top/db/demo_main.sql" >/dev/null || discard
echo "vt_demo is served on 127.0.0.1:$port (stop: $0 stop $dir; start again: $0 start $dir)"
