#!/usr/bin/env bash
# Lays out a working folder the program starts from: settings file, demo databases and the
# folders it reads and writes. The user guide (help) and the legal texts (docs) are not among
# them: the program reads those beside itself, where the build puts them.
# Laid out again, the folder keeps what the user made in it: its databases, its settings file,
# its own templates (Templates/Local, Reports/Local) and documents; the templates and the
# sample the build ships are brought up to the build. --fresh writes the demo databases anew
# (make-demo-db.sh).
# Usage: prepare-workdir.sh [--fresh] [working folder] [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fresh=()
if [ "${1:-}" = --fresh ]; then
    fresh=(--fresh)
    shift
fi
work=${1:-"$top/build/demo"}
build=${2:-"$top/build"}

mkdir -p "$work/Reports" "$work/Reesters" "$work/Templates"
"$top/scripts/make-demo-db.sh" "${fresh[@]}" "$work"
if [ -d "$top/site/Templates" ]; then
    cp -r "$top/site/Templates/." "$work/Templates/"
fi
# Sample files the build writes (the state register's extract for the demo house) lie in the
# working folder itself, where the program's file dialogs open.
if [ -d "$build/samples" ]; then
    cp -r "$build/samples/." "$work/"
fi
if [ ! -f "$work/Veltrana.ini" ]; then
    cat > "$work/Veltrana.ini" <<'INI'
[Main]
AutoUnload=0
UnloadPath=
DumpPath=
Server=
ServerPG=
User=
Password=
Base=vt_demo
ColorScheme=:/files/res/starter.qss
INI
fi
echo "$work"
