#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ways the real program cannot reach a window system, as a table: what its environment and
# command line hold, and the one line it must say before it ends with status 1, never aborting.
# Then Qt's own options, which it must take as any Qt program does. Each run starts from an
# empty environment. Needs Xvfb, xauth, xdotool and Qt's Wayland plugin.
# Usage: start_up.sh PATH_TO_VORBEL
set -uo pipefail
vorbel="$1"
source "$(dirname "$0")/../../support/real_program/xvfb_session.sh"

passed=0
failed=0
said="$xvfb_workdir/said"
fault() {
    echo "$*" >&2
    failed=$((failed + 1))
}

# The row: the line expected, then what `env -i` is given, the settings and the program with its
# arguments.
refused() {
    local expected="$1" status=0
    shift
    env -i "${kept_settings[@]}" "$@" >/dev/null 2>"$said" || status=$?
    local lines
    lines="$(wc -l <"$said")"
    if ((status != 1)) || ((lines != 1)) || [[ "$(cat "$said")" != "$expected" ]]; then
        fault "with $*: status $status, and in $lines lines:" "$(cat "$said")"
        return
    fi
    passed=$((passed + 1))
}

# A display number with no X server: no socket, no lock file, nothing listening on its port.
free_display() {
    local number
    for number in $(seq 50 99); do
        [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]] && continue
        (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + number))") 2>/dev/null && continue
        echo "$number"
        return
    done
    return 1
}

# A server that lets in only those with its cookie.
xvfb_start
free="$(free_display)"
# A runtime directory with no compositor's socket in it.
runtime="$xvfb_workdir/runtime"
mkdir -m 700 "$runtime"
# The program beside a Qt configuration whose plugin directory holds no platform plugin.
lacking="$xvfb_workdir/lacking"
mkdir -p "$lacking/plugins"
cp "$vorbel" "$lacking/vorbel"
printf '[Paths]\nPlugins=%s\n' "$lacking/plugins" >"$lacking/qt.conf"

x_refused="none is there, or it refuses the connection"
no_compositor="cannot connect to the Wayland compositor at"
no_plugin="vorbel: Qt's Wayland platform plugin is not installed (Debian: qt6-wayland)"

refused "vorbel: no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" \
    "$vorbel"
refused "vorbel: cannot connect to the X server of display :$free: $x_refused" \
    DISPLAY=":$free" "$vorbel"
refused "vorbel: cannot connect to the X server of display 127.0.0.1:$free: $x_refused" \
    DISPLAY="127.0.0.1:$free" "$vorbel"
refused "vorbel: cannot connect to the X server of display $DISPLAY: $x_refused" \
    DISPLAY="$DISPLAY" XAUTHORITY=/dev/null "$vorbel"
refused "vorbel: cannot connect to the X server of display :$free: $x_refused" \
    "$vorbel" -display ":$free"
refused "vorbel: XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to connect to" \
    QT_QPA_PLATFORM=wayland "$vorbel"
refused "vorbel: $no_compositor $runtime/wayland-0: none is there, or it refuses the connection" \
    QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$runtime" "$vorbel"
refused "vorbel: $no_compositor $runtime/nowhere: none is there, or it refuses the connection; no X display is set (DISPLAY)" \
    WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR="$runtime" "$vorbel"
refused "$no_plugin" QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$runtime" "$lacking/vorbel"
refused "$no_plugin" "$lacking/vorbel" -platform wayland

# -platform offscreen, with nothing set: Qt loads the plugin, and the program goes on running.
env -i "${kept_settings[@]}" "$vorbel" -platform offscreen >/dev/null 2>"$said" &
offscreen=$!
loaded() { grep -q 'libqoffscreen\.so' "/proc/$offscreen/maps" 2>/dev/null || ! kill -0 "$offscreen"; }
wait_until loaded
if kill -0 "$offscreen" 2>/dev/null && ! grep -q '^vorbel:' "$said"; then
    passed=$((passed + 1))
else
    fault "with -platform offscreen:" "$(cat "$said")"
fi
kill "$offscreen" 2>/dev/null
wait "$offscreen" 2>/dev/null

# -display in place of DISPLAY, and -style: the window shows on that server, and Alt+Q ends it.
env -i "${kept_settings[@]}" XAUTHORITY="$XAUTHORITY" "$vorbel" -display "$DISPLAY" -style windows \
    >/dev/null 2>"$said" &
app_pid=$!
status=0
if main="$(window_named 'Vorbel v1.09')"; then
    keys_to "$main" alt+q
    wait "$app_pid" || status=$?
else
    kill "$app_pid" 2>/dev/null
    status=timeout
fi
app_pid=
if [[ "$status" == 0 ]]; then
    passed=$((passed + 1))
else
    fault "with -display $DISPLAY -style windows: status $status, and said:" "$(cat "$said")"
fi

echo "$passed passed, $failed failed"
((failed == 0))
