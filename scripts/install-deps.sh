#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need.
set -euo pipefail

packages=(
    cmake g++ make pkg-config clang-format
    qtbase5-dev libqt5sql5-sqlite libqt5sql5-psql libqt5svg5-dev libqt5webkit5-dev
    qt5-style-plugins qttranslations5-l10n
    libqrencode-dev libxlsxwriter-dev libzip-dev libsqlite3-dev sqlite3
    postgresql postgresql-client poppler-utils zbar-tools
    fonts-liberation fonts-dejavu-core xvfb xauth valgrind openbox x11-utils libxtst6
    cups-client locales
)

# Any LibreOffice Calc already there is kept (the headless build and the desktop one conflict);
# where none is, the one that opens windows, which runs headless for the tests too.
if ! dpkg-query -W -f='${Status}' libreoffice-calc libreoffice-calc-nogui 2>/dev/null \
        | grep -q "install ok installed"; then
    packages+=(libreoffice-calc)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done

# The .xlsx copy is tested under a locale that writes a decimal comma.
need_locale=0
locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' || need_locale=1

[ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=sudo
    else
        echo "These packages are missing: ${missing[*]}" >&2
        [ $need_locale -eq 1 ] && echo "The locale ru_RU.UTF-8 is missing." >&2
        echo "Run this script as root (or install sudo) so that it can install them." >&2
        exit 1
    fi
else
    SUDO=
fi
if [ ${#missing[@]} -ne 0 ]; then
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-remove --no-install-recommends "${missing[@]}"
fi
if [ $need_locale -eq 1 ]; then
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
