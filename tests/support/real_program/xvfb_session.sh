# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end test and the screenshot script: starts a private X server with its
# own cookie, and helpers to wait for Vorbel's windows and drive them with real key presses.
# Needs Xvfb, xauth and xdotool.

xvfb_workdir="$(mktemp -d)"
xvfb_pid=
app_pid=
# What a run of the program from an environment emptied with `env -i` keeps: the leak checker's
# suppressions, which the sanitizer build's tests set.
kept_settings=(${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"})

xvfb_stop() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    app_pid= xvfb_pid=
    rm -rf "$xvfb_workdir"
}
# Keeps the status the script ends with, whatever stopping the servers returns.
trap 'status=$?; xvfb_stop; exit $status' EXIT

# Makes the save file $1: 400 zero bytes with the character's name $2 at position 30.
new_save() {
    mkdir -p "$(dirname "$1")"
    head -c 400 /dev/zero >"$1"
    put 30 "$2" "$1"
}

# Writes the bytes of the printf format $2 into the file $3 from the 1-based position $1 on.
put() { printf "$2" | dd of="$3" bs=1 seek="$(($1 - 1))" conv=notrunc status=none; }

# Starts Xvfb on the first free display, with a screen of $1 (1024x768x24 unless given), and
# exports DISPLAY and XAUTHORITY for it.
xvfb_start() {
    local screen="${1:-1024x768x24}"
    export XAUTHORITY="$xvfb_workdir/Xauthority"
    local cookie
    cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    # The server takes every cookie in its file, whatever display the entry names.
    touch "$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    mkfifo "$xvfb_workdir/display"
    exec {display_fd}<>"$xvfb_workdir/display"
    Xvfb -displayfd "$display_fd" -noreset -nolisten tcp -auth "$XAUTHORITY" \
        -screen 0 "$screen" >"$xvfb_workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local number=
    read -r -t 30 number <&"$display_fd" || true
    exec {display_fd}<&-
    [[ -n "$number" ]] || { cat "$xvfb_workdir/xvfb.log" >&2; return 1; }
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
    export DISPLAY=":$number"
    # On that server, even where the caller runs Qt offscreen (as the window tests do).
    export QT_QPA_PLATFORM=xcb
}

# Polls for a condition, at most 30 seconds: a window appearing or going.
wait_until() {
    local tries=300
    until "$@"; do
        ((--tries > 0)) || { echo "timed out waiting for: $*" >&2; return 1; }
        sleep 0.1
    done
}

# The id of the visible window titled exactly $1, once it is shown.
window_named() {
    local id
    wait_until xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 1
    id="$(xdotool search --onlyvisible --name "^$1\$" | tail -n 1)"
    echo "$id"
}

window_gone() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# There is no window manager: focus the window, then send it keys. xdotool waits for the focus
# without end, so at most 30 seconds.
focus() {
    timeout 30 xdotool windowfocus --sync "$1" ||
        { echo "timed out waiting for the focus on window $1" >&2; return 1; }
}

keys_to() {
    local window="$1"
    shift
    focus "$window" && xdotool key --clearmodifiers "$@"
}

type_to() {
    focus "$1" && xdotool type --delay 5 "$2"
}

# Keys and text to the window that has the X server's focus.
press() { xdotool key --clearmodifiers "$@"; }
typed() { xdotool type --delay 5 "$1"; }
focus_on() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
# Waits at most 30 seconds for the program started as $app_pid to end, and returns its status.
program_ended() {
    wait_until eval '! kill -0 "$app_pid" 2>/dev/null' || return 124
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    return "$status"
}

# The window titled $1 once it is shown and has the focus.
focused_window() {
    local id
    id="$(window_named "$1")"
    wait_until focus_on "$id"
    echo "$id"
}
