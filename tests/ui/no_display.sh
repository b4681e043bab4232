#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program with an empty environment, so with no display and no platform chosen:
# it must say so in one line and end with status 1, rather than abort inside Qt.
# Usage: no_display.sh PATH_TO_VORBEL
set -uo pipefail
vorbel="$1"
said="$(mktemp)"
trap 'rm -f "$said"' EXIT

env -i "$vorbel" >/dev/null 2>"$said"
status=$?
lines="$(wc -l <"$said")"
failed=0
if ((status != 1)); then
    echo "ended with status $status, not 1" >&2
    failed=1
fi
if ((lines != 1)) || ! grep -q 'display' "$said"; then
    echo "said, in $lines lines:" >&2
    cat "$said" >&2
    failed=1
fi
((failed == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$failed"
