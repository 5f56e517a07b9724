#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need.
set -euo pipefail

packages=(
    cmake g++ make pkg-config clang-format
    qtbase5-dev libqt5sql5-sqlite libqt5sql5-psql libqt5svg5-dev libqt5webkit5-dev
    qt5-style-plugins qttranslations5-l10n
    libqrencode-dev libxlsxwriter-dev libzip-dev libsqlite3-dev sqlite3
    postgresql postgresql-client poppler-utils zbar-tools
    fonts-liberation fonts-dejavu-core xvfb xauth valgrind
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=sudo
    else
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Run this script as root (or install sudo) so that it can install them." >&2
        exit 1
    fi
else
    SUDO=
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
