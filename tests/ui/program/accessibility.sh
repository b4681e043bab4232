#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a private X server and a private session bus, where the
# accessibility bus starts on demand, and checks what a screen reader hears from it through the
# AT-SPI tree (accessibility_tree.py). Needs at-spi2-core, python3-pyatspi and dbus-daemon.
# Usage: accessibility.sh PATH_TO_VORBEL
set -euo pipefail
vorbel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../support/xvfb_session.sh"

# 400 zero bytes holding the name "Ada", the attribute marker at 101 and ST to LK from 201 on, in
# the home directory, where the file requester opens.
home="$xvfb_workdir/home"
save="$home/save.dat"
new_save "$save" 'Ada'
put 101 'FP' "$save"
put 201 '\0\0\0\5\0\0\0\6\0\0\0\4\0\0\0\7\0\0\0\5\0\0\0\10\0\0\0\6' "$save"
mkdir "$home/empty"

xvfb_start
# Qt otherwise waits for a screen reader to say it is listening.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$xvfb_workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The Debian interpreter, whose modules the packages install.
HOME="$home" dbus-run-session -- /usr/bin/python3 "$here/accessibility_tree.py" "$vorbel" "$save"
