#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a private X server and drives it with real key presses alone, as a
# user without a mouse would: Cancel and Load pressed with Return, a path that does not load, a
# save loaded by typing its path and pressing Return, "&Bottle Cap Mod" run on two saves, and the
# attribute editor opened twice. Past the first key, every key goes wherever the X server has its
# focus, so it reaches the program only if the window the user expects took the focus.
# Usage: end_to_end.sh PATH_TO_VORBEL
set -euo pipefail
vorbel="$1"
source "$(dirname "$0")/../../support/real_program/xvfb_session.sh"

# Two saves of 400 zero bytes holding the name "Ada" and a bottle caps record whose key byte is at
# position 200 with 7 caps in its count field, 51 bytes before the key; the second one also holds
# the attribute marker at 250 and ST to LK as big-endian 32-bit values from 261 on.
first="$xvfb_workdir/slot01/save.dat"
second="$xvfb_workdir/slot02/save.dat"
for save in "$first" "$second"; do
    new_save "$save" 'Ada'
    put 149 '\x00\x00\x00\x07' "$save"
    put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$save"
done
put 250 'FP' "$second"
put 261 '\0\0\0\5\0\0\0\6\0\0\0\4\0\0\0\7\0\0\0\5\0\0\0\10\0\0\0\6' "$second"
for save in "$first" "$second"; do
    cp "$save" "$save.expected"
    put 149 '\x00\x00\xc3\x50' "$save.expected"
done

gone() { wait_until window_gone "$1"; }

xvfb_start
# In a home of its own, where the file requester opens, so the run sees nothing of the caller's.
HOME="$xvfb_workdir" "$vorbel" &
app_pid=$!

main="$(window_named 'Vorbel v1.09')"
# Nothing gives the first window the focus without a window manager: the user clicks it.
keys_to "$main" alt+o

# From the name box past the file list to "Cancel".
focused_window 'Open File' >/dev/null
press Tab Tab Return
gone 'Open File'
wait_until focus_on "$main"

# A path that does not load: its message, then the main window again.
press alt+o
focused_window 'Open File' >/dev/null
typed "$xvfb_workdir/none/save.dat"
press Return
focused_window 'Vorbel' >/dev/null
press Return
gone 'Open File'
wait_until focus_on "$main"

# "&Bottle Cap Mod" on the save loaded: its busy notice, then its message.
bottle_caps() {
    press alt+b
    local notice
    notice="$(focused_window 'Vorbel')"
    press Return
    wait_until eval '! focus_on "$notice"'
    focused_window 'Vorbel' >/dev/null
    press Return
    gone 'Vorbel'
    wait_until focus_on "$main"
}

# The first save typed with Return in the name box, the second with "Load" pressed by Return.
press alt+o
focused_window 'Open File' >/dev/null
typed "$first"
press Return
gone 'Open File'
wait_until focus_on "$main"
bottle_caps
wait_until cmp -s "$first" "$first.expected"

press alt+o
focused_window 'Open File' >/dev/null
typed "$second"
press Tab Tab Tab Return
gone 'Open File'
wait_until focus_on "$main"
bottle_caps
wait_until cmp -s "$second" "$second.expected"

# The main window's focus has stayed on its first button, as access keys leave it; eight Tabs on
# lies "Modify Attributes". The editor's focus starts at "Modify ST"; six Tabs on lies
# "Modify LK", whose box takes its value as it is.
open_editor() {
    press Return
    focused_window 'Vorbel' >/dev/null
    press Return
    focused_window 'Attribute Mods'
}
press Tab Tab Tab Tab Tab Tab Tab Tab
editor="$(open_editor)"
press Tab Tab Tab Tab Tab Tab Return
focused_window 'LucK Change' >/dev/null
press Return
gone 'LucK Change'
wait_until focus_on "$editor"
press Escape
gone 'Attribute Mods'
wait_until focus_on "$main"

# Shown again, the editor starts at "Modify ST" once more.
editor="$(open_editor)"
press Return
focused_window 'Strength Change' >/dev/null
press Return
gone 'Strength Change'
wait_until focus_on "$editor"
press Escape
gone 'Attribute Mods'
wait_until focus_on "$main"
cmp "$second" "$second.expected"

press alt+q
status=0
program_ended || status=$?
if ((status != 0)); then
    echo "vorbel ended with status $status" >&2
    exit 1
fi
echo "1 passed, 0 failed"
