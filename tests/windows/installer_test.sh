#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by tests/windows/run_under_wine.sh once Wine's prefix (WINEPREFIX) is ready.
# Usage: installer_test.sh INSTALLER
#
# Runs the NSIS installer silently, checks that it put vorbel.exe with its libraries into Program
# Files and a Start-menu entry with an uninstaller beside it, then runs the uninstaller silently
# and checks that all of it is gone again.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_session.sh"

installed="$WINEPREFIX/drive_c/Program Files/Vorbel"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vorbel 1.09"
wine "$(winepath -w "$1")" /S
for file in "$installed/vorbel.exe" "$installed/Qt6Widgets.dll" \
    "$installed/platforms/qwindows.dll" "$installed/fonts/DejaVuSansCondensed.ttf" \
    "$installed/LICENSE.txt" "$installed/Uninstall.exe" "$menu/Vorbel.lnk" \
    "$menu/Uninstall.lnk"; do
    if [[ ! -f "$file" ]]; then
        echo "the installer did not install $file" >&2
        exit 1
    fi
done
# The uninstaller runs from a copy of itself and returns at once.
wine "$(winepath -w "$installed/Uninstall.exe")" /S
gone() { [[ ! -e "$installed" && ! -e "$menu" ]]; }
wait_until gone
echo "the installer installed Vorbel with its Start-menu entry, and its uninstaller removed it"
