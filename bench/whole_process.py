#!/usr/bin/env python3
"""Times the hardest cases as whole processes: aircooler-size on the case with
no fit within 100 bays, against the independent Python model of the same
method (tests/reference/reference_sizing.py) on the same case, the tool on
the case that fits at 100 bays and the one that just fails there, and the
tool on a one-candidate case for scale. Prints the medians and their ratios.

    bench/whole_process.py [AIRCOOLER_SIZE]     (default build/release/tools/aircooler-size)
"""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORST = os.path.join(ROOT, "bench", "cases", "no-design-within-100-bays.json")
ONE_CANDIDATE = os.path.join(ROOT, "bench", "cases", "given-geometry.json")
HUNDRED_BAYS = os.path.join(ROOT, "bench", "cases", "hundred-bays.json")
JUST_FAILS = os.path.join(ROOT, "bench", "cases", "just-fails-at-100-bays.json")
MODEL = os.path.join(ROOT, "tests", "reference", "reference_sizing.py")
TOOL_RUNS = 101
MODEL_RUNS = 5


def median_seconds(command, runs, exit_code):
    """The median time of the runs; stops the script when a run does not exit
    with exit_code, so that a program which fails early is not timed as fast."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        code = subprocess.run(command, stdout=subprocess.DEVNULL).returncode
        times.append(time.perf_counter() - start)
        if code != exit_code:
            sys.exit(f"{' '.join(command)} exited with {code}, not {exit_code}")
    return statistics.median(times)


def main(tool):
    # The tool exits with 1 when no design is found, the model with 0 whatever
    # its result.
    worst = median_seconds([tool, "--json", WORST], TOOL_RUNS, 1)
    hundred = median_seconds([tool, "--json", HUNDRED_BAYS], TOOL_RUNS, 0)
    just_fails = median_seconds([tool, "--json", JUST_FAILS], TOOL_RUNS, 1)
    one = median_seconds([tool, "--json", ONE_CANDIDATE], TOOL_RUNS, 0)
    model = median_seconds([sys.executable, MODEL, WORST], MODEL_RUNS, 0)
    print(f"tool, worst case:         {worst * 1e3:8.2f} ms")
    print(f"tool, fit at 100 bays:    {hundred * 1e3:8.2f} ms")
    print(f"tool, just fails at 100:  {just_fails * 1e3:8.2f} ms")
    print(f"tool, one candidate:      {one * 1e3:8.2f} ms")
    print(f"Python model, worst case: {model * 1e3:8.0f} ms")
    print(f"model / tool, worst case: {model / worst:8.0f}")
    print(f"worst / one candidate:    {worst / one:8.2f}")
    print(f"100 bays / one candidate: {hundred / one:8.2f}")
    print(f"just fails / one:         {just_fails / one:8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "tools",
                                                                        "aircooler-size")))
