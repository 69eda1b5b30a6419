#!/usr/bin/env bash
# Builds the module and runs the whole test suite through ctest.
set -euo pipefail
source "$(dirname "$0")/common.sh"
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}"
aircooler_build release
ctest --preset release -j "$(nproc)"
