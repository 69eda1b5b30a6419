#!/usr/bin/env python3
"""Times the hardest cases as whole processes: aircooler-size on the case with
no fit within 100 bays and on the case that fits at 100 bays, each against
the independent Python model of the same method
(tests/reference/reference_sizing.py) on the same case, the tool on the one
that just fails there, and the tool on a one-candidate case for scale.
Prints the medians and their ratios. With a second tool (another build, such
as the one before a change), the one-candidate runs of both alternate, so
that the two are measured side by side under the same load.

    bench/whole_process.py [AIRCOOLER_SIZE [OTHER_AIRCOOLER_SIZE]]
                                    (default build/release/tools/aircooler-size)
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


def side_by_side(tools, command, runs, exit_code):
    """The median time of each tool's runs of the command, the runs of the
    tools alternating."""
    times = {tool: [] for tool in tools}
    for _ in range(runs):
        for tool in tools:
            times[tool].append(median_seconds([tool] + command, 1, exit_code))
    return [statistics.median(times[tool]) for tool in tools]


def main(tool, other=None):
    # The tool exits with 1 when no design is found, the model with 0 whatever
    # its result.
    worst = median_seconds([tool, "--json", WORST], TOOL_RUNS, 1)
    hundred = median_seconds([tool, "--json", HUNDRED_BAYS], TOOL_RUNS, 0)
    just_fails = median_seconds([tool, "--json", JUST_FAILS], TOOL_RUNS, 1)
    one = median_seconds([tool, "--json", ONE_CANDIDATE], TOOL_RUNS, 0)
    model = median_seconds([sys.executable, MODEL, WORST], MODEL_RUNS, 0)
    model_hundred = median_seconds([sys.executable, MODEL, HUNDRED_BAYS], MODEL_RUNS, 0)
    print(f"tool, worst case:         {worst * 1e3:8.2f} ms")
    print(f"tool, fit at 100 bays:    {hundred * 1e3:8.2f} ms")
    print(f"tool, just fails at 100:  {just_fails * 1e3:8.2f} ms")
    print(f"tool, one candidate:      {one * 1e3:8.2f} ms")
    print(f"Python model, worst case: {model * 1e3:8.0f} ms")
    print(f"Python model, 100 bays:   {model_hundred * 1e3:8.0f} ms")
    print(f"model / tool, worst case: {model / worst:8.0f}")
    print(f"model / tool, 100 bays:   {model_hundred / hundred:8.0f}")
    print(f"worst / one candidate:    {worst / one:8.2f}")
    print(f"100 bays / one candidate: {hundred / one:8.2f}")
    print(f"just fails / one:         {just_fails / one:8.2f}")
    if other is not None:
        mine, theirs = side_by_side([tool, other], ["--json", ONE_CANDIDATE], TOOL_RUNS, 0)
        print(f"one candidate, side by side: {mine * 1e3:6.2f} ms against {theirs * 1e3:6.2f} ms "
              f"({mine / theirs:4.2f} times) for {other}")
    return 0


if __name__ == "__main__":
    default = os.path.join(ROOT, "build", "release", "tools", "aircooler-size")
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else default, sys.argv[2] if len(sys.argv) > 2 else None))
