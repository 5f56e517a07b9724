#!/usr/bin/env bash
# Lays out a working folder the program starts from: settings file, demo databases and the
# folders it reads and writes. The user guide (help) and the legal texts (docs) are not among
# them: the program reads those beside itself, where the build puts them.
# Usage: prepare-workdir.sh [working folder] [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-"$top/build/demo"}
build=${2:-"$top/build"}

mkdir -p "$work/Reports" "$work/Reesters" "$work/Templates"
"$top/scripts/make-demo-db.sh" "$work"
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
