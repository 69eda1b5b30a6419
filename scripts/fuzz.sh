#!/usr/bin/env bash
# Builds the three fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build/fuzz) and runs each for SECONDS
# (default 30):
#   fuzz_sizing_call  whole calls of DoAirCoolerSizing, contract checked after each
#   fuzz_value_text   the value-text slot and the units conversion
#   fuzz_case_file    a case file's text through the reader, the notes, the call
#                     and every renderer; JSON output must be valid UTF-8 JSON
# Each starts from its committed seeds (fuzz/corpus/<target>) and the inputs
# that earlier runs kept (build/fuzz/corpus/<target>). A crash, a contract
# violation, a leak, a timeout or running out of memory fails the script; the
# input that did it is left in build/fuzz/artifacts/ and the log names it.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:-30}
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

aircooler_need_packages cmake ninja-build clang-14 libclang-rt-14-dev nlohmann-json3-dev libcli11-dev
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The case-file target needs the tools' libraries (not the program, the
# Python extension or the benchmarks); a build configured before it is
# configured again.
build=build/fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DAIRCOOLER_BUILD_FUZZERS=ON -DAIRCOOLER_BUILD_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitizers -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers" >&2
fi
cmake -S . -B "$build" -DAIRCOOLER_BUILD_TOOLS=ON -DAIRCOOLER_BUILD_PYTHON=OFF -DAIRCOOLER_BUILD_BENCHMARKS=OFF >&2
cmake --build "$build" --target fuzz_sizing_call fuzz_value_text fuzz_case_file >&2

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# run_target NAME MAX_LEN : runs one target for $seconds and prints its count.
total=0
run_target() {
  local name=$1 max_len=$2
  local corpus="$build/corpus/$name" log="$build/$name.log"
  mkdir -p "$corpus"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len="$max_len" \
      -dict="fuzz/$name.dict" -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
      "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz_$name FAILED; the last lines of $log:" >&2
    grep -v '^m_printf\|^#[0-9]' "$log" | tail -40 >&2
    exit 1
  fi
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_$name: ${runs:-0} executions ran clean in ${seconds} s"
  total=$((total + ${runs:-0}))
}

# Long stream names and units texts (past 255 bytes) need room in the input.
run_target sizing_call 8192
run_target value_text 1024
# The shipped case files are 2 to 4 KB.
run_target case_file 16384
echo "fuzzing: $total executions ran clean"
