#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by tests/windows/run_under_wine.sh when given the repository. Usage:
# reproducible_build.sh REPOSITORY
#
# Builds the repository's commit twice, each in a fresh clone in a folder of its own, as a
# packager would: scripts/windows (with the one Qt in the cache) and, for Linux, a Release build
# packed with `cpack -G DEB`. The two builds must make the same bytes: vorbel.exe, the zip, the
# installer, the sources archive and the Debian package.
set -euo pipefail
repository="$(realpath "$1")"
commit="$(git -C "$repository" rev-parse HEAD)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build() {
    local clone="$work/$1"
    git clone -q "$repository" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    (cd "$clone" && scripts/windows >"$work/$1-windows.log" 2>&1) ||
        { tail -30 "$work/$1-windows.log" >&2; return 1; }
    # The Debian package's times, and those of the files built into the program, are the
    # commit's when SOURCE_DATE_EPOCH says so, for the build and for CPack alike.
    (cd "$clone" && export SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" &&
        cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DVORBEL_BUILD_TESTS=OFF &&
        cmake --build build-deb --parallel "$(nproc)" &&
        cd build-deb && cpack -G DEB) >"$work/$1-deb.log" 2>&1 ||
        { tail -30 "$work/$1-deb.log" >&2; return 1; }
}

echo "== Two builds of $commit, each in a clone of its own"
build first
build second
status=0
for made in build-windows/vorbel/vorbel.exe build-windows/vorbel-*-windows-x64.zip \
    build-windows/vorbel-*-windows-x64.exe build-windows/vorbel-*-windows-x64-sources.tar \
    build-deb/vorbel_*_amd64.deb; do
    first=("$work"/first/$made)
    second="$work/second/${first[0]#"$work/first/"}"
    if [[ ! -f "${first[0]}" ]]; then
        echo "the build made no $made" >&2
        status=1
    elif ! cmp "${first[0]}" "$second" >&2; then
        status=1
    fi
done
((status == 0)) && echo "two builds of the commit made the same vorbel.exe, zip, installer, sources archive and Debian package"
exit "$status"
