#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in an X session with no session bus and no XDG_RUNTIME_DIR, traced from its
# start to its end while it loads a save named on its command line, opens the file requester,
# patches the save and quits: it starts no other program, so nothing outlives it (Qt's
# accessibility bridge would start a bus of its own through dbus-launch), it writes no file but
# the save (neither that bus's address under ~/.dbus nor Qt's /tmp/runtime-<user>), and it prints
# nothing. Needs Xvfb, xauth, xdotool and strace.
# Usage: no_session_bus.sh PATH_TO_VORBEL
set -uo pipefail
vorbel="$1"
source "$(dirname "$0")/../../support/real_program/xvfb_session.sh"

failed=0
fault() {
    echo "$*" >&2
    failed=$((failed + 1))
}

home="$xvfb_workdir/home"
save="$home/slot01/save.dat"
new_save "$save" 'Ada'
put 149 '\x00\x00\x00\x07' "$save"
put 197 '\x00\x00\x00\x29\xff\xff\xff\xff' "$save"
cp "$save" "$xvfb_workdir/expected"
put 149 '\x00\x00\xc3\x50' "$xvfb_workdir/expected"

xvfb_start
# Every process the program starts inherits this, whatever becomes of its parent.
marker="VORBEL_TRACED=$$.$RANDOM"
trace="$xvfb_workdir/trace"
# One file a thread, so that no line is split by another thread's. LeakSanitizer cannot run
# under a tracer.
env -i DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" HOME="$home" PATH=/usr/bin:/bin "$marker" \
    ASAN_OPTIONS=detect_leaks=0 \
    strace -f -ff -qq -o "$trace" -e trace=%process,%file "$vorbel" "$save" \
    2>"$xvfb_workdir/said" &
app_pid=$!

main="$(window_named 'Vorbel v1.09')"
keys_to "$main" alt+o
focused_window 'Open File' >/dev/null
press Escape
wait_until window_gone 'Open File'
wait_until focus_on "$main"
press alt+b
notice="$(focused_window 'Vorbel')"
press Return
wait_until eval '! focus_on "$notice"'
focused_window 'Vorbel' >/dev/null
press Return
wait_until cmp -s "$save" "$xvfb_workdir/expected" || fault "the save was not patched"
wait_until window_gone 'Vorbel'
press alt+q
# The processes of the run still there, by their ids.
left() { grep -l -a -- "$marker" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3; }
# The tracer ends once the last process it follows has ended.
if ! wait_until eval '! kill -0 "$app_pid" 2>/dev/null'; then
    fault "the program, or a process it started, is still running:" $(left)
    for pid in $(left); do
        kill -KILL "$pid" 2>/dev/null
    done
fi
wait "$app_pid" || fault "the program ended with status $?"
app_pid=
[[ -z "$(left)" ]] || fault "processes left running:" $(left)

started="$(grep -h '^execve(' "$trace".* | grep -v -F "execve(\"$vorbel\"")"
[[ -z "$started" ]] || fault "programs started:" "$started"

# Calls that changed the file system, and opens for writing, that succeeded.
written="$(grep -h -E \
    '^(open|openat|openat2|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC).*\) += [0-9]|^(mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|chmod|fchmodat|chown|lchown|fchownat|truncate|utime|utimes|utimensat|mknod|mknodat|setxattr|lsetxattr|removexattr|lremovexattr)\(.*\) += 0' \
    "$trace".*)"
# The save is opened through its folder's handle and written as a whole new file made there
# without a name, which gets a name of its own only once it is whole and is renamed over the save,
# as the trace shows; nothing of it is left beside the save.
name="$(basename "$save")"
new_file='\.vorbel-[0-9a-f]{16}\.new'
grep -q -E "^openat\([0-9]+, \"$name\", O_RDWR" <<<"$written" || fault "the trace shows no open of the save"
grep -q -E "^renameat\([0-9]+, \"$new_file\", [0-9]+, \"$name\"\)" <<<"$written" ||
    fault "the trace shows no new save put in the save's place"
written="$(grep -v -E -e "^openat\([0-9]+, \"($name|\.)\", " \
    -e "^linkat\(AT_FDCWD, \"/proc/self/fd/[0-9]+\", [0-9]+, \"$new_file\"" \
    -e "^renameat\([0-9]+, \"$new_file\", [0-9]+, \"$name\"\)" <<<"$written")"
[[ -z "$written" ]] || fault "files written besides the save:" "$written"
[[ "$(ls -A "$(dirname "$save")")" == "$(basename "$save")" ]] ||
    fault "files left beside the save:" "$(ls -A "$(dirname "$save")")"

[[ ! -s "$xvfb_workdir/said" ]] || fault "the program said:" "$(cat "$xvfb_workdir/said")"

if ((failed == 0)); then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
((failed == 0))
