#!/usr/bin/env bash
# Builds the module and runs the whole test suite through ctest, then the
# Python package's tests (pytest), the parallel calls under ThreadSanitizer
# (the tsan preset), the Windows tests (scripts/test-windows.sh) and the
# robustness stages (scripts/test-robustness.sh: sanitizers, valgrind,
# fuzzing).
set -euo pipefail
source "$(dirname "$0")/common.sh"
# librsvg2-bin: rsvg-convert renders the cooler sketch in the tool's tests;
# chromium, chromium-driver and python3-selenium run the web page's browser test.
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}" librsvg2-bin chromium chromium-driver python3-selenium
aircooler_decimal_comma_locale
passed=()
aircooler_build release
ctest --preset release -j "$(nproc)"
passed+=("the release build and its ctest suite")
# The Python package: its tests import it from the release build (Debian's
# interpreter, which the extension is built for) and compare it with the tool.
# The web page's browser test runs too, at 1280 x 800 and at 400 px wide
# among its cases: with AIRCOOLER_REQUIRE_BROWSER a missing Chromium fails it
# rather than skipping it.
AIRCOOLER_REQUIRE_BROWSER=1 PYTHONPATH="$PWD/build/release/python" /usr/bin/python3 -m pytest -q -p no:cacheprovider \
    python/tests
passed+=("the Python package's tests, the web page in Chromium at 1280 and 400 px wide among them")
# The sizing calls made from several threads at once, and a batch of the tool
# on eight threads, under ThreadSanitizer:
# any data race fails the run.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
aircooler_build tsan
ctest --preset tsan
passed+=("the parallel calls under ThreadSanitizer")
# The Windows DLLs, cross-built and run under Wine against the native output.
bash scripts/test-windows.sh
passed+=("the Windows DLLs under Wine")
# The suite under the sanitizers, the tool under valgrind, the fuzz targets.
bash scripts/test-robustness.sh
passed+=("the sanitizer suite, valgrind memcheck and the fuzz targets")
# One line that names every stage that passed (the script stops at the first
# that fails).
summary=$(printf '%s; ' "${passed[@]}")
echo "Passed: ${summary%; }."
