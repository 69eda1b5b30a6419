#!/usr/bin/env bash
# Builds the module and sizes the shipped example air cooler.
set -euo pipefail
source "$(dirname "$0")/common.sh"
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}"
aircooler_build release
./build/release/tools/aircooler-size "${@:-examples/naphtha-cooler.json}"
