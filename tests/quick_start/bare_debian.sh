#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's quick start on a bare Debian 12 or 13 (tests/bare_debian/bare_system.sh): the
# project copied in, and scripts/run there with no display. As root it must install what it needs,
# build, and end with the line that the program given here says when there is no display; a user
# who cannot install must be told in one line the command that installs what is missing.
# Needs root, debootstrap, wget, git and python3. Usage: bare_debian.sh RELEASE PATH_TO_VORBEL
set -euo pipefail
release="$1"
reference="$2"
project="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/bare_debian/bare_system.sh
source "$project/tests/bare_debian/bare_system.sh"

if (($(id -u) != 0)); then
    echo "skipped: making and entering a bare Debian $release (debootstrap, chroot) needs root"
    exit 77
fi

passed=0
failed=0
fault() {
    echo "$*" >&2
    failed=$((failed + 1))
}

# The line the program says with no display to start on, and its status.
status=0
expected="$(env -i "$reference" 2>&1 >/dev/null)" || status=$?
if ((status != 1)) || [[ -z "$expected" || "$expected" == *$'\n'* ]]; then
    echo "$reference with no display: status $status, and said: $expected" >&2
    exit 1
fi

bare_system "$release"
inside() { "${enter[@]}" "$@"; }
# The users' logins, put before a command inside.
nobody=(setpriv --reuid=nobody --regid=nogroup --init-groups --reset-env)
player=(setpriv --reuid=player --regid=player --init-groups --reset-env)
# setsid leaves a command no terminal that sudo could ask a password on.
no_terminal=(setsid --wait)

is_installed() {
    # shellcheck disable=SC2016 # dpkg-query expands the format's field.
    [[ "$(inside dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}
# The list of one package that install-deps is asked for below: none that Vorbel's lists bring in.
absent() { echo "$1" >"$root/srv/vorbel/scripts/packages-absent.txt"; }

said="$work/said"
# Checks the outcome of a command that could not install: status $1, and the one line in $said
# that gives the apt-get install command for exactly the packages $3...; keeps that command in
# $install_command.
install_command=()
told_to_install() {
    local status="$1" what="$2" line named
    shift 2
    line="$(cat "$said")"
    read -ra install_command <<<"apt-get install ${line##*apt-get install }"
    named="$(printf '%s\n' "${install_command[@]:2}" | grep -v '^-' | sort)"
    if ((status != 1)) || [[ "$line" == *$'\n'* || "$line" != *"apt-get install "* ]] ||
        [[ "$named" != "$(printf '%s\n' "$@" | sort)" ]]; then
        fault "$what: status $status, and said:" "$line"
        return 1
    fi
    passed=$((passed + 1))
}
# Checks that a command ended with status $1 having installed the package $3.
installed() {
    if (($1 == 0)) && is_installed "$3"; then
        passed=$((passed + 1))
    else
        fault "$2: status $1, and the end of what it said:" "$(tail -n 20 "$said")"
    fi
}

# On the bare system, a user without sudo: nothing is installed, and the line names all of the
# run list.
status=0
inside "${no_terminal[@]}" "${nobody[@]}" /srv/vorbel/scripts/run >"$said" 2>&1 || status=$?
mapfile -t run_packages < <(grep -v '^#' "$project/scripts/packages-run.txt" | grep .)
told_to_install "$status" "scripts/run as a user without sudo" "${run_packages[@]}" || true

# As root: scripts/run installs what it needs, builds and says why it cannot start.
status=0
inside /srv/vorbel/scripts/run >"$work/run.log" 2>"$said" || status=$?
if ((status == 1)) && [[ "$(tail -n 1 "$said")" == "$expected" ]]; then
    passed=$((passed + 1))
else
    fault "scripts/run as root, with no display: status $status, and the end of what it said:" \
        "$(tail -n 40 "$said")"
fi

# A user whom sudo asks for a password: with no terminal to ask it on, told what to run as root,
# which then installs it; on a terminal, asked, and the package installed through sudo.
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo \
    >"$said" 2>&1 || { cat "$said" >&2 && exit 1; }
inside useradd --create-home --groups sudo player
password="open sesame"
echo "player:$password" | inside chpasswd
absent hello
status=0
inside "${no_terminal[@]}" "${player[@]}" /srv/vorbel/scripts/install-deps absent >"$said" 2>&1 ||
    status=$?
if told_to_install "$status" "install-deps as a user that sudo asks for a password" hello; then
    status=0
    inside "${install_command[@]}" </dev/null >"$said" 2>&1 || status=$?
    installed "$status" "${install_command[*]}, as root" hello
fi
absent tree
status=0
python3 "$(dirname "$0")/on_terminal.py" "password for player" "$password" \
    "${enter[@]}" "${player[@]}" /srv/vorbel/scripts/install-deps absent >"$said" 2>&1 ||
    status=$?
installed "$status" "install-deps on a terminal, through sudo with a password" tree

# A user whom sudo lets in without a password.
echo "player ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/player"
chmod 440 "$root/etc/sudoers.d/player"
absent ed
status=0
inside "${no_terminal[@]}" "${player[@]}" /srv/vorbel/scripts/install-deps absent >"$said" 2>&1 ||
    status=$?
installed "$status" "install-deps through sudo without a password" ed

echo "$passed passed, $failed failed"
((failed == 0))
