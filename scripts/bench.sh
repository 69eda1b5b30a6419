#!/usr/bin/env bash
# Builds the release preset and runs the sizing benchmarks: whole
# DoAirCoolerSizing calls and one rating alone, on one core; then the
# advisory design of each shipped example, and the hotter days of two
# coolers. Arguments go to
# the benchmark program, e.g. --benchmark_filter=WholeCall or
# --benchmark_repetitions=5.
set -euo pipefail
source "$(dirname "$0")/common.sh"
aircooler_need_packages "${AIRCOOLER_BUILD_PACKAGES[@]}"
aircooler_build release
# One core, the same one every run, when taskset is there.
pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c "${AIRCOOLER_BENCH_CPU:-0}")
fi
"${pin[@]}" build/release/bench/sizing_benchmark "$@"
"${pin[@]}" build/release/bench/advisory_benchmark "$@"
"${pin[@]}" build/release/bench/simulation_benchmark "$@"
