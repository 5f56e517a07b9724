#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests.
#   pg-test-server.sh start DIR PORT   cluster in DIR/data, socket in DIR, 127.0.0.1:PORT
#   pg-test-server.sh stop DIR
#   pg-test-server.sh restart DIR      as an administrator does: every connection is ended
#   pg-test-server.sh away DIR         stopped for a while, its data kept
#   pg-test-server.sh back DIR PORT    started again after away
#   pg-test-server.sh status DIR       exit code 0 while the server runs
# Authentication is trust, for local and loopback connections only. Run as root, the server
# runs as the user postgres (PostgreSQL refuses to run as root); otherwise as the caller.
# A test server skips the disk flushes; VT_PG_DURABLE=1 makes a server that keeps its data over
# a power cut as an ordinary server does (the demo server of make-demo-server.sh).
set -euo pipefail

usage() {
    echo "usage: $0 start DIR PORT | stop DIR | restart DIR | away DIR | back DIR PORT" \
        "| status DIR" >&2
    exit 2
}

[ $# -ge 2 ] || usage
action=$1
dir=$(cd "$2" && pwd)

bindir=${PG_BINDIR:-}
if [ -z "$bindir" ]; then
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
fi
[ -x "$bindir/pg_ctl" ] || { echo "pg_ctl not found (set PG_BINDIR)" >&2; exit 1; }

as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

serve() {
    local options="-p $1 -k $dir -c listen_addresses=127.0.0.1"
    if [ "${VT_PG_DURABLE:-0}" != 1 ]; then
        options+=" -c fsync=off -c full_page_writes=off"
    fi
    as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
}

case $action in
start)
    [ $# -eq 3 ] || usage
    port=$3
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres "$dir"
    fi
    no_sync=(--no-sync)
    [ "${VT_PG_DURABLE:-0}" != 1 ] || no_sync=()
    as_server "$bindir/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
        "${no_sync[@]}" >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    serve "$port"
    ;;
stop)
    [ -d "$dir/data" ] || exit 0
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
restart)
    # The options of the start are kept by the server and used again.
    as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 \
        restart >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    ;;
away)
    as_server "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
back)
    [ $# -eq 3 ] || usage
    serve "$3"
    ;;
status)
    [ -d "$dir/data" ] || exit 3
    as_server "$bindir/pg_ctl" -D "$dir/data" status >/dev/null
    ;;
*)
    usage
    ;;
esac
