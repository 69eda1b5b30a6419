#!/usr/bin/env bash
# The robustness stages of the test suite:
#   1. the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#      (the debug preset);
#   2. the command-line tool of the release build on every shipped example
#      under valgrind memcheck: no memory error and no leak (the valgrind
#      preset: the release build with the shared C++ runtime, since memcheck
#      cannot pair the allocations of the static copies that the release
#      preset links into the tool, the module and the host library);
#   3. the three fuzz targets for a bounded time each (scripts/fuzz.sh, 30 s
#      each unless AIRCOOLER_FUZZ_SECONDS says otherwise).
# The locale test needs de_DE.UTF-8, which the script generates.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# librsvg2-bin: rsvg-convert renders the cooler sketch in the tool's tests.
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}" librsvg2-bin valgrind clang-14 libclang-rt-14-dev
aircooler_decimal_comma_locale
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer" >&2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
aircooler_build debug
ctest --preset debug -j "$(nproc)"

echo "== aircooler-size on every shipped example under valgrind memcheck" >&2
aircooler_build valgrind
for example in examples/*.json; do
  valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    build/valgrind/tools/aircooler-size --json "$example" >/dev/null || {
      echo "valgrind: $example: memory errors or leaks (or the sizing failed)" >&2; exit 1; }
  echo "valgrind: $example: no error, no leak" >&2
done

echo "== The fuzz targets" >&2
bash scripts/fuzz.sh "${AIRCOOLER_FUZZ_SECONDS:-30}"
