#!/usr/bin/env bash
# A PostgreSQL server of its own for the program's server start-up (veltrana --server), serving
# the demo database "vt_demo" built from the same SQL in db/ as the demo files:
#   make-demo-server.sh [--fresh] DIR [PORT]  makes it: a cluster in DIR/data on 127.0.0.1:PORT
#                                             (55432); where DIR holds a server already, only
#                                             --fresh replaces it, its databases lost, running
#                                             or not, on its port unless PORT is given (the old
#                                             data stays until the new server serves the demo);
#                                             a port another program holds is refused before
#                                             anything changes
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

# Another program takes connections on the port of 127.0.0.1 (a connection that hangs is taken
# for one too): the server could never listen there.
port_taken() {
    local status=0
    timeout 5 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$0"' "$1" 2>/dev/null || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 124 ]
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
            if port_taken "$2"; then
                echo "$0: port $2 of 127.0.0.1 is taken by another program, so the server in" \
                    "$1 cannot listen there; its data is kept" >&2
                return 1
            fi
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
lowest=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)
if [ $# -eq 2 ] && ! { [[ $2 =~ ^[1-9][0-9]{0,4}$ ]] && [ "$2" -le 65535 ] && [ "$2" -ge "$lowest" ]; }; then
    # Below the lowest the system keeps the ports to its administrator.
    echo "$0: \"$2\" is no port the server may take: give a number from $lowest to 65535;" \
        "nothing is changed" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
port=${2:-55432}
old_port=
if [ -d "$dir/data" ]; then
    if [ "$fresh" -eq 0 ]; then
        echo "$0: $dir holds a demo server already, with its data." >&2
        echo "Start it again: $0 start $dir" >&2
        echo "Make it anew, its databases lost: $0 --fresh $dir${2:+ $2}" >&2
        exit 1
    fi
    old_port=$(cat "$dir/port" 2>/dev/null || echo 55432)
    port=${2:-$old_port}
fi
# The old server's own port is no other program's.
if port_taken "$port" && ! { [ "$port" = "$old_port" ] && running "$dir"; }; then
    echo "$0: port $port of 127.0.0.1 is taken by another program; nothing is changed." >&2
    echo "Choose a free port: $0${old_port:+ --fresh} $dir PORT" >&2
    exit 1
fi

# Asked for anew, the new server is made and loaded beside the old one, and takes its place
# only once it serves the demo: until then the old server's data stays as it was. The old server
# stops first, whether it runs, was stopped or crashed.
new=$dir
was_running=0
if [ -n "$old_port" ]; then
    new="$dir/new"
    if running "$dir"; then
        was_running=1
        "$server" away "$dir" 2>/dev/null || true
    fi
    if ! gone "$dir"; then
        echo "$0: the demo server in $dir does not stop; nothing is changed" >&2
        exit 1
    fi
fi

# A new server left over from a try that was cut short holds nothing of the user's.
discard_new() {
    if running "$new"; then
        "$server" stop "$new" 2>/dev/null || true
    fi
    gone "$new" || true
    rm -rf "$new/data"
    [ "$new" = "$dir" ] || rm -rf "$new"
}

# A server that could not be loaded holds nothing of the user's: it goes, and the next try starts
# from an empty folder; an old one stays, serving again when it served before.
discard() {
    discard_new
    echo "$0: the demo server was not made" >&2
    [ -n "$old_port" ] || exit 1
    if [ "$was_running" -eq 1 ] && serve_again "$dir" "$old_port"; then
        echo "The old demo server in $dir is kept with its data and serves on" \
            "127.0.0.1:$old_port" >&2
    else
        echo "The old demo server in $dir is kept with its data (start: $0 start $dir)" >&2
    fi
    exit 1
}

[ "$new" = "$dir" ] || discard_new
mkdir -p "$new"
# A crashed server's postmaster may still hold the socket's lock for a moment: the new cluster is
# started again until it answers.
"$server" start "$new" "$port" || serve_again "$new" "$port" || discard
run_psql() {
    psql -X -q -v ON_ERROR_STOP=1 -h "$new" -p "$port" -U postgres "$@"
}
run_psql -d postgres -c "CREATE DATABASE vt_demo" || discard
run_psql -d vt_demo -f "$top/db/main_schema.sql" -f "$top/db/demo_main.sql" >/dev/null || discard
if [ "$new" != "$dir" ]; then
    { "$server" away "$new" 2>/dev/null && gone "$new"; } || discard
    mv "$dir/data" "$dir/old"
    mv "$new/data" "$dir/data"
    rm -rf "$dir/old" "$new"
    if ! serve_again "$dir" "$port"; then
        echo "$port" >"$dir/port"
        echo "$0: the demo server was made anew in $dir but does not start (start: $0 start" \
            "$dir)" >&2
        exit 1
    fi
fi
echo "$port" >"$dir/port"
echo "vt_demo is served on 127.0.0.1:$port (stop: $0 stop $dir; start again: $0 start $dir)"
