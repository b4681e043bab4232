#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times vorbel.exe's start-up under Wine against the same two floors as on Linux, a bare Qt
# Widgets window and the same with one label, all three cross-built as the zip's vorbel.exe is
# and started from the unpacked zip, beside its libraries and plugins, as a new Windows user
# would: no library of the build machine's on the way and its fonts hidden. Builds the Windows
# probes and the benchmark, starts a private X server and a Wine prefix of its own, then runs
# `vorbel_startup_bench --wine`. Run by hand after scripts/windows; it is not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
windows=build-windows/vorbel
if [[ ! -f "$windows/CMakeCache.txt" ]]; then
    echo "no Windows build in $windows: run scripts/windows first" >&2
    exit 1
fi
qt="$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$windows/CMakeCache.txt")"

echo "== The probes for Windows and the benchmark"
cmake -S . -B build-windows/bench -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DCMAKE_BUILD_TYPE=Release -DVORBEL_BUILD_TESTS=OFF -DVORBEL_BUILD_BENCH=ON >/dev/null
nice cmake --build build-windows/bench --parallel "$(nproc)" \
    --target first_window_vorbel first_window_bare first_window_text >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORBEL_BUILD_BENCH=ON \
    -DVORBEL_BUILD_TESTS=OFF >/dev/null
nice cmake --build build-bench --parallel "$(nproc)" --target vorbel_startup_bench >/dev/null

source tests/support/real_program/xvfb_session.sh
trap 'status=$?; wineserver -k 2>/dev/null || true; xvfb_stop; exit $status' EXIT
zip=(build-windows/vorbel-*-windows-x64.zip)
unzip -q "${zip[0]}" -d "$xvfb_workdir"
probes="$(dirname "$(find "$xvfb_workdir" -name vorbel.exe)")"
cp build-windows/bench/first_window_{vorbel,bare,text}.exe "$probes/"

export WINEPREFIX="$xvfb_workdir/wine-prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export WINEPATH=
mkdir "$WINEPREFIX"
# Wine shows the build machine's fonts to Windows programs; with these hidden they have Wine's
# own and the one the zip brings, as in the smoke test.
cat >"$xvfb_workdir/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$xvfb_workdir/fontconfig-cache</cachedir></fontconfig>
FONTS
export FONTCONFIG_FILE="$xvfb_workdir/fonts.conf"
xvfb_start
unset QT_QPA_PLATFORM
# Wine's server and prefix are up before the first start, as on a desktop where Wine runs.
wineserver -p
wineboot -i >/dev/null 2>&1
build-bench/bench/vorbel_startup_bench --wine "$probes"
