#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by tests/windows/run_under_wine.sh once its X server (DISPLAY) is up and Wine's prefix
# (WINEPREFIX, holding nothing else) is ready. Usage: smoke_test.sh ZIP
#
# Unpacks the portable zip into an empty folder and starts its vorbel.exe with no library of the
# build machine's on the way and without the build machine's fonts, as on a Windows machine with
# nothing installed: the main window must appear, a save on drive Z: is
# loaded through the file requester by typing its path, and "&Bottle Cap Mod" must write the
# right bytes. The pictures of the main window and of the requester go to $SMOKE_SCREENSHOTS
# when it names a folder.
set -euo pipefail
source "$(dirname "$0")/../support/real_program/xvfb_session.sh"

# The next message box (titled "Vorbel") other than the one with id $1, answered with Enter.
ok_next_box() {
    local previous="$1" box
    other_box() { xdotool search --onlyvisible --name '^Vorbel$' 2>/dev/null | grep -vx "$previous"; }
    wait_until other_box >/dev/null
    box="$(other_box | tail -n 1)"
    keys_to "$box" Return
    echo "$box"
}

shoot() {
    [[ -n "${SMOKE_SCREENSHOTS:-}" ]] || return 0
    # Wine draws a window a moment after it is shown.
    sleep 2
    import -window "$1" "$SMOKE_SCREENSHOTS/$2"
}

status=0
zip="$(realpath "$1")"
folder="$xvfb_workdir/unpacked"
mkdir "$folder"
(cd "$folder" && unzip -q "$zip")
vorbel="$(find "$folder" -name vorbel.exe)"

# The same save as the Linux end-to-end test: "Ada", 7 bottle caps in the record whose key
# byte is at position 200; afterwards 50,000.
save="$xvfb_workdir/slot01/save.dat"
new_save "$save" 'Ada'
put 149 '\x00\x00\x00\x07' "$save"
put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$save"
expected="$xvfb_workdir/expected.dat"
cp "$save" "$expected"
put 149 '\x00\x00\xc3\x50' "$expected"

# Wine shows the build machine's fonts to Windows programs; with these hidden the program
# has Wine's own and the one it brings.
cat >"$xvfb_workdir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$xvfb_workdir/fontconfig-cache</cachedir></fontconfig>
EOF

FONTCONFIG_FILE="$xvfb_workdir/fonts.conf" WINEPATH= wine "$vorbel" &
app_pid=$!

main="$(window_named 'Vorbel v1.09')"
shoot "$main" windows-main-window.png
keys_to "$main" alt+o
requester="$(window_named 'Open File')"
shoot "$requester" windows-file-requester.png
type_to "$requester" "$(winepath -w "$save")"
keys_to "$requester" alt+l
wait_until window_gone 'Open File'

# As in the Linux test: the first key may come while the main window leaves its modal state.
busy_shown() { xdotool search --onlyvisible --name '^Vorbel$' >/dev/null 2>&1; }
for _ in 1 2 3; do
    keys_to "$main" alt+b
    tries=50
    until busy_shown || ((--tries == 0)); do sleep 0.1; done
    busy_shown && break
done
busy="$(ok_next_box none)"
ok_next_box "$busy" >/dev/null
wait_until cmp -s "$save" "$expected"

keys_to "$main" alt+q
wait_until eval '! kill -0 "$app_pid" 2>/dev/null'
wait "$app_pid" || status=$?
app_pid=
if ((status != 0)); then
    echo "vorbel.exe ended with status $status" >&2
    exit 1
fi
echo "vorbel.exe from the zip: loaded a save on drive Z: and changed its bottle caps"
