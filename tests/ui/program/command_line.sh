#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line: --help and --version answer on standard output with status 0,
# with no window system to reach; an unknown option or a second save is refused in one line on
# standard error with status 2, whether or not there is a display; a save named loads as the
# requester loads a typed path, so "Bottle Cap Mod" patches it at once, and one that does not load
# says so in a box and the program goes on. Needs Xvfb, xauth and xdotool.
# Usage: command_line.sh PATH_TO_VORBEL VERSION
set -uo pipefail
vorbel="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
version="$2"
source "$(dirname "$0")/../../support/real_program/xvfb_session.sh"

passed=0
failed=0
out="$xvfb_workdir/out"
err="$xvfb_workdir/err"
fault() {
    echo "$*" >&2
    failed=$((failed + 1))
}

# The row: the status, what standard output must match (a grep pattern, or empty for nothing),
# how many lines standard error holds, then the arguments. Each run has nothing in its
# environment: no display, no bus.
answers() {
    local status="$1" said="$2" lines="$3" got=0
    shift 3
    env -i "${kept_settings[@]}" "$vorbel" "$@" >"$out" 2>"$err" || got=$?
    if ((got != status)) || [[ "$(wc -l <"$err")" != "$lines" ]] ||
        { [[ -z "$said" ]] && [[ -s "$out" ]]; } ||
        { [[ -n "$said" ]] && ! grep -q -- "$said" "$out"; }; then
        fault "with $*: status $got, said:" "$(cat "$out")" "and on standard error:" "$(cat "$err")"
        return
    fi
    passed=$((passed + 1))
}

answers 0 '^Usage: .*vorbel \[options\] \[save\]$' 0 --help
answers 0 '^  save  *The save.dat to load at start-up' 0 -h
answers 0 "^vorbel $version\$" 0 --version
answers 0 "^vorbel $version\$" 0 -platform offscreen -v

save="$xvfb_workdir/slot01/save.dat"
new_save "$save" 'Ada'
put 149 '\x00\x00\x00\x07' "$save"
put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$save"
cp "$save" "$save.expected"
put 149 '\x00\x00\xc3\x50' "$save.expected"

# Qt's own options and their values are passed over before the display is looked for: one save
# is left, and the program goes on to find no display.
answers 1 '' 1 -style Fusion -qwindowtitle Title -platformtheme=none "$save"

xvfb_start
runtime="$xvfb_workdir/runtime"
mkdir -m 700 "$runtime"
# The environments a command line is refused in, the same with or without a display: none at
# all, a Wayland compositor that is not there, and an X display that answers.
environments=(
    ""
    "WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=wayland"
    "DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY"
)
# Refused in one line on standard error, with status 2 and nothing on standard output, before
# anything looks for a display, in each environment.
refused() {
    local got settings
    for settings in "${environments[@]}"; do
        got=0
        # shellcheck disable=SC2086 # the settings are words of their own
        env -i "${kept_settings[@]}" $settings "$vorbel" "$@" >"$out" 2>"$err" || got=$?
        if ((got != 2)) || [[ "$(wc -l <"$err")" != 1 ]] || [[ -s "$out" ]] ||
            ! grep -q '^vorbel: .* See vorbel --help\.$' "$err"; then
            fault "with $* and ${settings:-no display}: status $got, said:" "$(cat "$out")" \
                "and on standard error:" "$(cat "$err")"
            continue
        fi
        passed=$((passed + 1))
    done
}
refused --bogus
refused -x
refused -x "$save"
refused a b
refused "$save" "$save.expected"
# A Qt option that takes a value, with none.
refused "$save" -display

quit() { keys_to "$1" alt+q && program_ended; }

# A save named, relative to the working directory as a typed name is, is loaded at start-up.
(cd "$(dirname "$save")" && exec env -i "${kept_settings[@]}" DISPLAY="$DISPLAY" \
    XAUTHORITY="$XAUTHORITY" HOME="$xvfb_workdir" "$vorbel" save.dat) 2>"$err" &
app_pid=$!
main="$(window_named 'Vorbel v1.09')"
keys_to "$main" alt+b
notice="$(focused_window 'Vorbel')"
press Return
wait_until eval '! focus_on "$notice"'
focused_window 'Vorbel' >/dev/null
press Return
if wait_until cmp -s "$save" "$save.expected" && quit "$main" && [[ ! -s "$err" ]]; then
    passed=$((passed + 1))
else
    fault "a save named at start-up was not patched:" "$(cat "$err")"
fi

# A path that does not load: the load's message, over the window, and the program goes on.
env -i "${kept_settings[@]}" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" HOME="$xvfb_workdir" \
    "$vorbel" "$xvfb_workdir/none/save.dat" 2>"$err" &
app_pid=$!
main="$(window_named 'Vorbel v1.09')"
focused_window 'Vorbel' >/dev/null
press Return
if wait_until window_gone 'Vorbel' && quit "$main" && [[ ! -s "$err" ]]; then
    passed=$((passed + 1))
else
    fault "a save named that does not load:" "$(cat "$err")"
fi

echo "$passed passed, $failed failed"
((failed == 0))
