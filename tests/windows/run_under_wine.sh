#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine on a private X server, in a Wine prefix made afresh in
# the build folder (a test that only Linux can run is not registered there); then the smoke test
# of the zip's vorbel.exe and the installer's; given the repository too, whether two builds of its
# commit make the same bytes (reproducible_build.sh).
# Its last line is "Windows: N passed, N failed". Under CI=true a test that skips fails the run,
# as in the Linux suites.
# Usage: run_under_wine.sh BUILD_FOLDER [REPOSITORY]   (build-windows, as scripts/windows leaves it)
set -euo pipefail
folder="$(realpath "$1")"
build="$folder/vorbel"
here="$(dirname "$0")"
source "$here/../support/real_program/xvfb_session.sh"

export WINEPREFIX="$folder/wine-prefix"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# No .NET or browser engine to install into the prefix, and none of Wine's own chatter.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
# Qt's libraries and the MinGW runtime for the test programs; the zip brings its own.
qt="$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")"
runtime=("$qt/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    runtime+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")")")
done
WINEPATH="$(IFS=';' && echo "${runtime[*]}")"
export WINEPATH
# The paths of the tests hold letters beyond ASCII; QtTest writes to the console only when told.
export LANG=C.UTF-8 QT_FORCE_STDERR_LOGGING=1
# The offscreen platform draws with FreeType from this folder, as it does on Linux from the
# system's fonts.
export QT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu

stop_wine() {
    wineserver -k 2>/dev/null || true
}
trap 'status=$?; stop_wine; xvfb_stop; exit $status' EXIT

xvfb_start
unset QT_QPA_PLATFORM
# Wine starts once, before the first test, rather than in the first few.
wineserver -p
wineboot -i >/dev/null 2>&1

log="$build/ctest-wine.log"
ctest_status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error \
    --parallel "$(nproc)" --timeout 600 >"$log" 2>&1 || ctest_status=$?
cat "$log"
total="$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log")"
failed="$(sed -n 's/.*, \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$log")"
mapfile -t skipped < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
if [[ -z "$total" ]]; then
    echo "ctest ran no test (status $ctest_status)" >&2
    total=0 failed=1
fi
passed=$((total - failed - ${#skipped[@]}))

echo "== The zip's vorbel.exe and the installer under Wine"
counted() {
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}
zip=("$folder"/vorbel-*-windows-x64.zip)
installer=("$folder"/vorbel-*-windows-x64.exe)
counted bash "$here/smoke_test.sh" "${zip[0]}"
counted bash "$here/installer_test.sh" "${installer[0]}"
if [[ -n "${2:-}" ]]; then
    counted bash "$here/reproducible_build.sh" "$2"
fi

status=0
((failed == 0)) || status=1
line="Windows: $passed passed, $failed failed"
if ((${#skipped[@]} > 0)); then
    printf '   skipped: %s\n' "${skipped[@]}"
    line+=", ${#skipped[@]} skipped"
    [[ "${CI:-}" == true ]] && status=1
fi
echo "$line"
exit "$status"
