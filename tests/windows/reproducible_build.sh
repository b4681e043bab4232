#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by tests/windows/run_under_wine.sh when given the repository. Usage:
# reproducible_build.sh REPOSITORY
#
# Builds the repository's commit three times, as three packagers would, and compares the bytes
# of everything shipped: the zip, the installer (and every file inside them), the sources archive
# and the Debian package.
# - first: a clone in a folder on disk, as scripts/windows runs today, with the Qt in the cache;
# - second: a clone on a tmpfs, under umask 002, with another HOME (the same Qt cache, named by
#   XDG_CACHE_HOME);
# - third: the second's sources archive unpacked into a fresh folder on a tmpfs under umask 002
#   and built by the one command its SOURCES.txt gives, with a HOME and a cache of its own, empty:
#   Qt is built afresh from the archive's source package alone. Where the run has no network
#   (scripts/test-windows cuts it off for root), it has none either.
# No shipped file of a build may hold the paths of its clone, its HOME or its cache.
set -euo pipefail
repository="$(realpath "$1")"
commit="$(git -C "$repository" rev-parse HEAD)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}"
disk="$(mktemp -d)"
shm="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$disk" "$shm"' EXIT
if [[ "$(stat -f -c %T "$shm")" != tmpfs ]]; then
    echo "/dev/shm is no tmpfs here: the builds on a tmpfs cannot be tried" >&2
    exit 77
fi

# Runs scripts/windows in a clone at $2 under the umask $3 and with HOME $4, then the Debian
# package's build; its logs go beside the clone.
build_clone() {
    local name="$1" clone="$2"
    git clone -q "$repository" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    (umask "$3" && cd "$clone" && HOME="$4" XDG_CACHE_HOME="$cache" scripts/windows) \
        >"$clone.windows.log" 2>&1 || { tail -30 "$clone.windows.log" >&2; return 1; }
    # The Debian package's times, and those of the files built into the program, are the
    # commit's when SOURCE_DATE_EPOCH says so, for the build and for CPack alike.
    (umask "$3" && cd "$clone" && export SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" &&
        cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DVORBEL_BUILD_TESTS=OFF &&
        cmake --build build-deb --parallel "$(nproc)" &&
        cd build-deb && umask 022 && cpack -G DEB) >"$clone.deb.log" 2>&1 ||
        { tail -30 "$clone.deb.log" >&2; return 1; }
    echo "$name: built in $clone"
}

echo "== Three builds of $commit"
first="$disk/first"
second="$shm/second"
mkdir -p "$shm/home"
build_clone first "$first" 022 "$HOME"
build_clone second "$second" 002 "$shm/home"

third="$shm/third"
mkdir -p "$third/home"
archive=("$second"/build-windows/vorbel-*-windows-x64-sources.tar)
(umask 002 && tar -xf "${archive[0]}" -C "$third")
unpacked=("$third"/vorbel-*-windows-x64-sources)
command="$(sed -n 's/^    \(tar -xzf .* --qt-source \.\)$/\1/p' "${unpacked[0]}/SOURCES.txt")"
if [[ -z "$command" ]]; then
    echo "SOURCES.txt gives no command that builds the release" >&2
    exit 1
fi
offline=" (with the network)"
# This network namespace's own interfaces: lo alone where the run has no network.
[[ "$(awk 'NR > 2 { print $1 }' /proc/net/dev)" == lo: ]] && offline=" (without a network)"
(umask 002 && cd "${unpacked[0]}" && env -u XDG_CACHE_HOME HOME="$third/home" bash -c "$command") \
    >"$third.log" 2>&1 || { tail -30 "$third.log" >&2; exit 1; }
echo "third: built from the sources archive alone$offline: $command"
built_again=("${unpacked[0]}"/vorbel-*/build-windows)

status=0
# Every file of $2 against the same in $1, and of the zip's files each one.
same() {
    local what="$1" one="$2" other="$3"
    if ! cmp -s "$one" "$other"; then
        echo "$what: $one and $other differ" >&2
        status=1
        if [[ "$one" == *.zip ]]; then
            mkdir -p "$shm/a" "$shm/b"
            unzip -q -o "$one" -d "$shm/a" && unzip -q -o "$other" -d "$shm/b"
            diff -r --brief "$shm/a" "$shm/b" >&2 || true
            rm -rf "$shm/a" "$shm/b"
        fi
    fi
}
for made in build-windows/vorbel-*-windows-x64.zip build-windows/vorbel-*-windows-x64.exe \
    build-windows/vorbel-*-windows-x64-sources.tar build-deb/vorbel_*_amd64.deb; do
    ours=("$first"/$made)
    if [[ ! -f "${ours[0]}" ]]; then
        echo "the build made no $made" >&2
        status=1
        continue
    fi
    relative="${ours[0]#"$first/"}"
    same "second build" "${ours[0]}" "$second/$relative"
    [[ "$relative" != *-sources.tar && "$relative" != build-deb/* ]] &&
        same "build from the sources archive" "${ours[0]}" "${built_again[0]}/${relative#build-windows/}"
done

# The builders' paths: the clones, the homes and the cache, in any file the zip holds.
for build in "$first" "$second"; do
    zip=("$build"/build-windows/vorbel-*-windows-x64.zip)
    mkdir -p "$shm/unzipped"
    unzip -q -o "${zip[0]}" -d "$shm/unzipped"
    for path in "$build" "$HOME/" "$shm/home" "$cache"; do
        if grep -rlF "$path" "$shm/unzipped" >&2; then
            echo "these files of ${zip[0]} hold the path $path" >&2
            status=1
        fi
    done
    rm -rf "$shm/unzipped"
done
((status == 0)) &&
    echo "three builds of the commit made the same zip, installer, sources archive and Debian package, with no builder's path in them"
exit "$status"
