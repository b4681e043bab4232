#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a private X server, loads a save through the file requester with
# real key presses, runs "&Bottle Cap Mod" and checks the file's bytes afterwards.
# Usage: end_to_end.sh PATH_TO_VORBEL
set -euo pipefail
vorbel="$1"
source "$(dirname "$0")/xvfb_session.sh"

# 400 zero bytes holding the name "Ada" and a bottle caps record whose key byte is at position
# 200 with 7 caps in its count field, 51 bytes before the key.
save="$xvfb_workdir/slot01/save.dat"
new_save "$save" 'Ada'
put 149 '\x00\x00\x00\x07' "$save"
put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$save"
expected="$xvfb_workdir/expected.dat"
cp "$save" "$expected"
put 149 '\x00\x00\xc3\x50' "$expected"

# The next message box (titled "Vorbel") other than the one with id $1, answered with Enter.
ok_next_box() {
    local previous="$1" box
    other_box() { xdotool search --onlyvisible --name '^Vorbel$' 2>/dev/null | grep -vx "$previous"; }
    wait_until other_box >/dev/null
    box="$(other_box | tail -n 1)"
    keys_to "$box" Return
    echo "$box"
}

xvfb_start
# In a home of its own, where the file requester opens, so the run sees nothing of the caller's.
HOME="$xvfb_workdir" "$vorbel" &
app_pid=$!

main="$(window_named 'Vorbel v1.09')"
keys_to "$main" alt+o
requester="$(window_named 'Open File')"
type_to "$requester" "$save"
keys_to "$requester" alt+l
wait_until window_gone 'Open File'

# Right after the requester closes, the main window may still be leaving its modal state and
# miss a key: the command key goes again until its busy notice shows.
busy_shown() { xdotool search --onlyvisible --name '^Vorbel$' >/dev/null 2>&1; }
for attempt in 1 2 3; do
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
status=0
wait "$app_pid" || status=$?
app_pid=
if ((status != 0)); then
    echo "vorbel ended with status $status" >&2
    exit 1
fi
echo "1 passed, 0 failed"
