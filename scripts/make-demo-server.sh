#!/usr/bin/env bash
# Starts a PostgreSQL server for the program's server start-up (veltrana --server) with the demo
# database "vt_demo" built from the same SQL in db/ as the demo files:
#   make-demo-server.sh DIR [PORT]   a new cluster in DIR/data on 127.0.0.1:PORT (55432)
#   make-demo-server.sh stop DIR
# The server is the tests' throw-away one (scripts/pg-test-server.sh): it trusts local and
# loopback connections, so the role "postgres" logs in with any password.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: $0 DIR [PORT] | stop DIR" >&2
    exit 2
}

[ $# -ge 1 ] || usage
if [ "$1" = stop ]; then
    [ $# -eq 2 ] || usage
    exec "$top/scripts/pg-test-server.sh" stop "$2"
fi
dir=$1
port=${2:-55432}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ -d "$dir/data" ]; then
    "$top/scripts/pg-test-server.sh" stop "$dir"
    rm -rf "$dir/data"
fi
"$top/scripts/pg-test-server.sh" start "$dir" "$port"

run_psql() {
    psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres "$@"
}
run_psql -d postgres -c "CREATE DATABASE vt_demo"
run_psql -d vt_demo -f "$top/db/main_schema.sql" -f "$top/db/demo_main.sql" >/dev/null
echo "vt_demo is served on 127.0.0.1:$port (stop: $0 stop $dir)"
