#!/usr/bin/env bash
# Cross-builds the Windows DLLs (cvxhost.dll, aircooler.dll) and the Windows
# test host with MinGW-w64, and runs the Windows tests through ctest: the DLLs'
# export and import tables, and the test host under Wine, whose output must
# match the native aircooler-size over the same case files.
#
# Wine runs in a fresh prefix in a temporary folder, without a display and
# with its debug output off. The native release build is made first (it is
# what the Windows output is compared with); scripts/test.sh has built it
# already when it calls this script.
set -euo pipefail
source "$(dirname "$0")/common.sh"

aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64 wine64
aircooler_build release
root=$(pwd)

# A preset configured before the native tool existed keeps its cache; the
# path is set on every run so that it always names this tree's native build.
[ -f build/windows/CMakeCache.txt ] || cmake --preset windows >&2
cmake -S . -B build/windows -DAIRCOOLER_NATIVE_SIZE_TOOL="$root/build/release/tools/aircooler-size" >/dev/null
cmake --build --preset windows >&2

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/aircooler-wine.XXXXXX")
export WINEPREFIX
cleanup() {
  # Ends the wineserver of this prefix only, then removes the prefix.
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
export WINEDEBUG=-all DISPLAY=

ctest --preset windows
