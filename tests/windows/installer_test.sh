#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by tests/windows/run_under_wine.sh once Wine's prefix (WINEPREFIX) is ready.
# Usage: installer_test.sh INSTALLER
#
# Checks what the installer declares to Windows (its manifest and version details), runs it
# silently, checks that it put vorbel.exe with its libraries into Program Files, a Start-menu
# entry with an uninstaller beside it and its keys into the registry, then runs the uninstaller
# silently and checks that all of it is gone again, the registry as it was before the install.
set -euo pipefail
here="$(dirname "$0")"
source "$here/../support/real_program/xvfb_session.sh"

installer="$(realpath "$1")"
version="$(basename "$installer" | sed -n 's/^vorbel-\(.*\)-windows-x64\.exe$/\1/p')"
python3 "$here/check_windows_binary.py" installer "$installer" "$version"

# The keys programs keep under Software, for the machine and the user: each value a line after
# its key's name, sorted, so that the order Wine exports them in does not matter. Wine's own
# settings are left out, and so are the keys Wine fills in itself the first time any program
# asks for them (the network cards; the services to run at start-up).
wines_own='\\Software\\Wine[]\\]|\\NetworkCards[]\\]|\\RunServices(Once)?\]'
registry() {
    local root export="$xvfb_workdir/export.reg"
    for root in 'HKEY_LOCAL_MACHINE\Software' 'HKEY_CURRENT_USER\Software'; do
        wine reg export "$root" "$(winepath -w "$export")" /y >/dev/null
        iconv -f UTF-16 -t UTF-8 "$export" | tr -d '\r' |
            awk '/^\[/ { key = $0; print key; next } NF && !/^Windows Registry/ { print key "\t" $0 }'
    done | grep -Ev "$wines_own" | sort
}

installed="$WINEPREFIX/drive_c/Program Files/Vorbel"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vorbel $version"
registry >"$xvfb_workdir/before"
wine "$(winepath -w "$installer")" /S
for file in "$installed/vorbel.exe" "$installed/Qt6Widgets.dll" \
    "$installed/platforms/qwindows.dll" "$installed/fonts/DejaVuSansCondensed.ttf" \
    "$installed/LICENSE.txt" "$installed/Uninstall.exe" "$menu/Vorbel.lnk" \
    "$menu/Uninstall.lnk"; do
    if [[ ! -f "$file" ]]; then
        echo "the installer did not install $file" >&2
        exit 1
    fi
done
# The snapshot sees what the installer writes: the program's folder and its uninstaller's entry.
registry >"$xvfb_workdir/installed"
for key in 'Software\Vorbel developers\Vorbel]' 'CurrentVersion\Uninstall\Vorbel]'; do
    if ! grep -qF "$key" "$xvfb_workdir/installed"; then
        echo "the installer wrote no key ending in $key" >&2
        exit 1
    fi
done

# The uninstaller runs from a copy of itself and returns at once; the copy removes the folder
# first and the last of its keys after it.
wine "$(winepath -w "$installed/Uninstall.exe")" /S
gone() { [[ ! -e "$installed" && ! -e "$menu" ]]; }
wait_until gone
restored() {
    local tries=10
    until registry >"$xvfb_workdir/after" && cmp -s "$xvfb_workdir/before" "$xvfb_workdir/after"; do
        ((--tries > 0)) || return 1
        sleep 1
    done
}
if ! restored; then
    echo "the uninstaller left the registry changed:" >&2
    diff "$xvfb_workdir/before" "$xvfb_workdir/after" | grep '^[<>]' >&2
    exit 1
fi
echo "the installer installed Vorbel with its Start-menu entry and its keys, and its uninstaller removed them all"
