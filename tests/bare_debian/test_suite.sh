#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The everyday test command, scripts/test --quick, in a bare Debian 12 or 13
# (tests/bare_debian/bare_system.sh), as root, the way a contributor on that release starts: it
# installs what it needs, checks the formatting, builds the Release build warning-free and runs all
# of its tests, under a private X server there. CI passes through, so that a test that skips there
# fails the run as it does here. What it said goes to standard output.
# Needs root, debootstrap, wget and git. Usage: test_suite.sh RELEASE
set -euo pipefail
release="$1"
# shellcheck source=tests/bare_debian/bare_system.sh
source "$(dirname "$0")/bare_system.sh"

if (($(id -u) != 0)); then
    echo "skipped: making and entering a bare Debian $release (debootstrap, chroot) needs root"
    exit 77
fi

bare_system "$release"
# The formatting check lists the files as git has them: the copy becomes a repository that holds
# them all, as a clone with this work tree's changes added would.
git -C "$root/srv/vorbel" init -q
git -C "$root/srv/vorbel" add -A
"${enter[@]}" env CI="${CI:-}" /srv/vorbel/scripts/test --quick
