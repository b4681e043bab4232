# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that run the project in a bare Debian: a base system that debootstrap makes
# from a mirror of this machine's apt sources, kept in the cache, one for each date of the mirror's
# package lists, with the packages apt fetches into it, and a fresh copy of it for every run, the
# project copied in as a fresh clone with this work tree's changes would hold it.
#
#   bare_system RELEASE   (12 or 13) makes the copy: its folder is $root, in the folder $work,
#                         where the test may keep what it needs, and "${enter[@]}" COMMAND... runs a
#                         command in it. Ends the script with status 77 where no mirror of this
#                         machine's apt sources serves that release.
# Needs root, debootstrap, wget, git, flock and unshare. Every copy goes when the script ends.

bare_project="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
declare -A bare_codenames=([12]=bookworm [13]=trixie)
# The copies made, undone when the script ends.
bare_roots=()
trap bare_remove_copies EXIT

bare_remove_copies() {
    local status=$? root
    for root in "${bare_roots[@]}"; do
        umount --recursive "$root" 2>/dev/null || true
        rm -rf --one-file-system "$(dirname "$root")"
    done
    return "$status"
}

# The mirror that serves the release's codename $1: one that this machine's apt sources name for it,
# or else one they name for another Debian release that serves it too. Prints nothing if none does.
bare_mirror() {
    local codename="$1" mirror
    # shellcheck disable=SC2016 # apt expands the format's fields.
    apt-get indextargets --format '$(TARGET_OF) $(CODENAME) $(RELEASE) $(REPO_URI)' \
        'Identifier: Packages' |
        awk -v codename="$codename" '$1 == "deb" && ($2 == codename || $3 == codename) {
            print $4 }
            $1 == "deb" && ($2 == "bookworm" || $2 == "trixie") { others[$4] = 1 }
            END { for (mirror in others) print mirror }' |
        while read -r mirror; do
            if wget -q --spider "${mirror}dists/$codename/InRelease"; then
                echo "$mirror"
                break
            fi
        done
}

bare_system() {
    local release="$1"
    local codename="${bare_codenames[$release]}" mirror lists_date bare_name cache lock
    mirror="$(bare_mirror "$codename")"
    if [[ -z "$mirror" ]]; then
        echo "skipped: no apt source of this machine serves Debian $release ($codename)"
        exit 77
    fi
    lists_date="$(wget -qO- "${mirror}dists/$codename/InRelease" | sed -n 's/^Date: //p')" || true
    if [[ -z "$lists_date" ]]; then
        echo "cannot read the date of the package lists at $mirror for $codename" >&2
        exit 1
    fi
    bare_name="$codename-$(date -u -d "$lists_date" +%Y%m%dT%H%M%SZ)"

    # One run at a time, as they share the cache: the first that finds no bare system makes it.
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/vorbel/bare-debian-$release"
    mkdir -p "$cache"
    exec {lock}>"$cache/lock"
    flock "$lock"
    # What a run that was killed left behind.
    local left
    for left in "$cache"/run.*; do
        [[ -e "$left" ]] || continue
        umount --recursive "$left/root" 2>/dev/null || true
        rm -rf --one-file-system "$left"
    done
    if [[ ! -d "$cache/$bare_name" ]]; then
        echo "Making a bare Debian $release from $mirror ($lists_date)"
        # --one-file-system: a debootstrap that was killed may have left /proc mounted inside. The
        # packages fetched for the lists before go with them.
        rm -rf --one-file-system "$cache/$codename"-* "$cache/archives"
        if ! debootstrap --variant=minbase "$codename" "$cache/$codename-partial" "$mirror" \
            >"$cache/debootstrap.log" 2>&1; then
            tail -n 20 "$cache/debootstrap.log" >&2
            exit 1
        fi
        mv "$cache/$codename-partial" "$cache/$bare_name"
    fi
    mkdir -p "$cache/archives/partial"

    work="$(mktemp -d "$cache/run.XXXXXX")"
    root="$work/root"
    bare_roots+=("$root")
    cp -a "$cache/$bare_name" "$root"
    # The machine's names and name servers, as an installed system has them, where it has them: a
    # bare system's chroot has no /etc/hosts.
    local file
    for file in /etc/hosts /etc/resolv.conf; do
        if [[ -e "$file" ]]; then cp -L "$file" "$root/etc/"; fi
    done
    mkdir "$root/srv/vorbel"
    git -C "$bare_project" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            if [[ -e "$bare_project/$file" ]]; then printf '%s\0' "$file"; fi
        done | tar -C "$bare_project" --null -T - -cf - | tar -C "$root/srv/vorbel" -xf -

    # The copy is a mount point of its own, so that a namespace can keep its mounts under it from
    # the machine's even where / is none, as in a bare system's chroot, where unshare cannot change
    # the propagation of /.
    mount --bind "$root" "$root"
    mount --make-private "$root"
    # A command runs in the copy as root with nothing but PATH and HOME set (so no display), in a
    # mount and a process namespace of its own, so that its /proc, the machine's terminals that
    # sudo and apt open, and the cache of fetched packages are unmounted when the command ends.
    # shellcheck disable=SC2016,SC2034 # sh expands the folders given; the tests run it.
    enter=(unshare --mount --propagation unchanged --pid --fork
        sh -c 'mount --make-rprivate "$1" && mount -t proc proc "$1/proc" &&
            mount --bind /dev/pts "$1/dev/pts" && mount -t tmpfs tmpfs "$1/dev/shm" &&
            mount --bind "$2" "$1/var/cache/apt/archives" && root="$1" && shift 2 &&
            exec chroot "$root" "$@"' sh
        "$root" "$cache/archives" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root)
}
