#!/usr/bin/env bash
# Cross-builds the Windows DLLs (cvxhost.dll, aircooler.dll) and the Windows
# test host with MinGW-w64, and runs the Windows tests through ctest: the DLLs'
# export and import tables, and the test host under Wine, whose output must
# match the native aircooler-size over the same case files.
#
# Wine runs in a fresh prefix in a temporary folder, without a display and
# with its debug output off. The native aircooler-size of the release preset
# is built first: it is what the Windows output is compared with.
set -euo pipefail
source "$(dirname "$0")/common.sh"

aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64 wine64
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The native tool only; scripts/test.sh builds and tests the rest.
[ -f build/release/CMakeCache.txt ] || cmake --preset release >&2
cmake --build --preset release --target aircooler-size >&2

# A preset configured before the native tool existed keeps its cache; the
# path is set on every run so that it always names this tree's native build.
[ -f build/windows/CMakeCache.txt ] || cmake --preset windows >&2
cmake -S . -B build/windows -DAIRCOOLER_NATIVE_SIZE_TOOL="$root/build/release/tools/aircooler-size" >/dev/null
cmake --build --preset windows >&2

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/aircooler-wine.XXXXXX")
export WINEPREFIX
cleanup() {
  # Ends the wineserver of this prefix only, then removes the prefix.
  "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
export WINEDEBUG=-all DISPLAY=

ctest --preset windows
