#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a test of what a screen reader hears from the real program (accessibility_tree.py,
# keyboard_walk.py, saves_given.py) on a private X server and a private session bus, where the accessibility bus
# starts on demand, in a home directory with the saves the tests load. Needs at-spi2-core,
# python3-pyatspi and dbus-daemon.
# Usage: accessibility.sh TEST_SCRIPT PATH_TO_VORBEL [WHAT_THE_TEST_NEEDS_BESIDES...]
set -euo pipefail
script="$1"
vorbel="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../support/real_program/xvfb_session.sh"

# In the home directory, where the file requester opens: 400 zero bytes holding the name "Ada",
# the attribute marker at 101 and ST to LK from 201 on; beside it a directory without a save.
home="$xvfb_workdir/home"
save="$home/save.dat"
new_save "$save" 'Ada'
put 101 'FP' "$save"
put 201 '\0\0\0\5\0\0\0\6\0\0\0\4\0\0\0\7\0\0\0\5\0\0\0\10\0\0\0\6' "$save"
mkdir "$home/empty"
# A slot as the game keeps it, its save named in capitals, holding the name "Wanderer", a bottle
# caps record whose key byte is at 200 with 7 caps 51 bytes before it, and the attributes.
slot="$home/GAME/DATA/SLOT01/SAVE.DAT"
new_save "$slot" 'Wanderer'
put 149 '\x00\x00\x00\x07' "$slot"
put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$slot"
put 250 'FP' "$slot"
put 261 '\0\0\0\5\0\0\0\6\0\0\0\4\0\0\0\7\0\0\0\5\0\0\0\10\0\0\0\6' "$slot"

xvfb_start
# Qt otherwise waits for a screen reader to say it is listening.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$xvfb_workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The Debian interpreter, whose modules the packages install.
HOME="$home" dbus-run-session -- /usr/bin/python3 "$here/$script" "$vorbel" "$home" "$@"
