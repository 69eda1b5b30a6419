#!/usr/bin/env bash
# Builds what the example needs (the module, the host layer and the tool, not
# the tests) and sizes the shipped example air cooler.
set -euo pipefail
source "$(dirname "$0")/common.sh"
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}"
aircooler_build release aircooler-size
./build/release/tools/aircooler-size "${@:-examples/naphtha-cooler.json}"
