#!/usr/bin/env bash
# Lays out a working folder the program starts from: settings file, demo databases and the
# folders it reads and writes. Usage: prepare-workdir.sh [working folder] [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-"$top/build/demo"}
build=${2:-"$top/build"}

mkdir -p "$work/Reports" "$work/Reesters" "$work/Templates" "$work/help" "$work/docs"
"$top/scripts/make-demo-db.sh" "$work"
for folder in Templates help docs; do
    if [ -d "$top/site/$folder" ]; then
        cp -r "$top/site/$folder/." "$work/$folder/"
    fi
done
# The user guide is written by the build from its text in site/help-src.
if [ -f "$build/help/VT_help.docx" ]; then
    cp "$build/help/VT_help.docx" "$work/help/"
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
