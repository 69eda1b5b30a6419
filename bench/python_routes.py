#!/usr/bin/env python3
"""The Python package's routes, timed and measured: a serial loop of
aircooler.size against size_many on 1 to 8 threads over generated cases, and
over the same cases mixed as two studies would mix them (every third wants
the host's applyFlag, every fifth shows the module's messages);
size of the naphtha cooler (a dict) against the extension's own call of the
same case, read beforehand; and the memory an outcome keeps when its report is
never read. Prints the medians and the ratios; checks nothing.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_routes.py [CASES]

CASES is the number of generated cases (default 4000).
"""

import json
import os
import statistics
import sys
import time
import warnings

import aircooler
from aircooler import _native

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
THREADS = (1, 2, 4, 8)
RUNS = 5


def generated_cases(count):
    """The naphtha cooler at other duties, air inlet temperatures, tube rows
    and fin pitches: every case sizes, few of them alike."""
    base = aircooler.example()
    cases = []
    for i in range(count):
        case = json.loads(json.dumps(base))
        parameters = dict(case["parameters"])
        parameters["DUTY"] = f"{6e6 + 1500 * i:.0f}\nBTU/H"
        parameters["CpFinPitch"] = str(8 + i % 4)
        if i % 3 == 1:
            parameters["CpNumberTubeRows"] = str(3 + i % 4)
        case["parameters"] = list(parameters.items())
        case["criteria"]["DHE AIR COOLER"]["Air Cooler Inlet Temperature"]["value"] = 70 + i % 35
        cases.append(case)
    return cases


def mixed(cases):
    """The cases with every third wanting the apply flag and every fifth
    showing the module's messages."""
    return [dict(case, applyFlag=i % 3 == 0, showMessages=int(i % 5 == 0)) for i, case in enumerate(cases)]


def median_seconds(run, runs=RUNS):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def main(count):
    warnings.simplefilter("ignore", aircooler.CaseNoteWarning)
    uniform = generated_cases(count)
    for label, cases in (("generated cases", uniform), ("generated cases, mixed", mixed(uniform))):
        loop = median_seconds(lambda: [aircooler.size(case) for case in cases])
        print(f"{count} {label}, medians of {RUNS} runs")
        print(f"  serial size loop:        {loop / count * 1e6:8.1f} us a case")
        for threads in THREADS:
            batch = median_seconds(lambda: aircooler.size_many(cases, threads=threads))
            print(f"  size_many, {threads} threads:    {batch / count * 1e6:8.1f} us a case, "
                  f"{loop / batch:5.2f} times the loop")

    example = aircooler.example()
    read = _native.parse(json.dumps(example).encode("utf-8"))
    calls = 2000
    native = median_seconds(lambda: [_native.size(read) for _ in range(calls)]) / calls
    size = median_seconds(lambda: [aircooler.size(example) for _ in range(calls)]) / calls
    print("naphtha cooler")
    print(f"  native call (read case): {native * 1e6:8.1f} us")
    print(f"  aircooler.size(dict):    {size * 1e6:8.1f} us, {size / native:5.2f} times the native call")

    kept = 20000
    before = resident_bytes()
    outcomes = aircooler.size_many([example] * kept)
    assert all(outcome.result == 1 for outcome in outcomes)
    after = resident_bytes()
    print(f"  outcome, report never read: {(after - before) / kept / 1024:5.2f} KiB each ({kept} kept)")
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]) if len(sys.argv) > 1 else 4000))
