#!/usr/bin/env python3
"""Times folder batches of aircooler-size on one thread and on --jobs
threads, with the peak memory of each run, all in one run of this script:

  generated  generate_cases.py's cases (the naphtha cooler at random duties
             and air temperatures), sized with --csv
  mixed      the same cases, one in ten asking for the host's applyFlag
             (sized in turns, each turn on every thread)
  check      the generated folder followed by a file that is not JSON: every
             file is checked, the last refused, nothing sized (exit 2), so
             that the check pass is timed alone

    bench/batch_jobs.py [--cases N] [--jobs N] [--runs N] [--folder DIR] [AIRCOOLER_SIZE]

Defaults: 20,000 cases, --jobs 8, the median of 3 runs (one thread and
--jobs alternating), the folders under /tmp, build/release/tools/aircooler-size.
The folders are written once and kept; the output goes to /dev/null.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import generate_cases  # noqa: E402

MIXED_APPLY_SHARE = 0.1


def timed_run(command, expected_codes):
    """Seconds, user CPU seconds and peak resident memory (MiB) of one run of
    the command. The figures are GNU time's (Debian's package time): a child
    forked from this script would count the script's own memory as its peak."""
    with tempfile.NamedTemporaryFile("r") as figures:
        start = time.perf_counter()
        code = subprocess.run(["/usr/bin/time", "-q", "-f", "%U %M", "-o", figures.name] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        user, kib = figures.read().split()[-2:]
    if code not in expected_codes:
        sys.exit(f"{' '.join(command)} exited with {code}")
    return seconds, float(user), int(kib) / 1024.0


def folder_of(base, cases, apply_share):
    folder = f"{base}-{cases}" + (f"-apply{apply_share:g}" if apply_share else "")
    if not os.path.isdir(folder) or len(os.listdir(folder)) != cases:
        generate_cases.write_folder(folder, cases, apply_share=apply_share)
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cases", type=int, default=20000)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--folder", default="/tmp/aircooler-batch", help="the folders' names start so")
    parser.add_argument("tool", nargs="?", default=os.path.join(ROOT, "build", "release", "tools", "aircooler-size"))
    arguments = parser.parse_args()
    generated = folder_of(arguments.folder, arguments.cases, 0.0)
    mixed = folder_of(arguments.folder, arguments.cases, MIXED_APPLY_SHARE)
    not_json = os.path.join(tempfile.mkdtemp(prefix="aircooler-batch-"), "not-json.json")
    with open(not_json, "w") as file:
        file.write("{ not json")
    batches = [
        ("generated", [generated], (0, 1)),  # 1: some case finds no design
        ("mixed", [mixed], (0, 1)),
        ("check", [generated, not_json], (2,)),
    ]

    print(f"{arguments.cases} cases, --jobs 1 against --jobs {arguments.jobs}, median of {arguments.runs} runs")
    print(f"{'batch':10} {'jobs':>4} {'seconds':>8} {'user s':>7} {'cases/s':>9} {'peak MiB':>9} {'speed-up':>9}")
    for name, paths, codes in batches:
        runs = {1: [], arguments.jobs: []}
        for _ in range(arguments.runs):
            for jobs in runs:
                runs[jobs].append(timed_run([arguments.tool, "--csv", "--jobs", str(jobs)] + paths, codes))
        one = statistics.median(r[0] for r in runs[1])
        for jobs, results in runs.items():
            seconds = statistics.median(r[0] for r in results)
            user = statistics.median(r[1] for r in results)
            peak = max(r[2] for r in results)
            print(f"{name:10} {jobs:4} {seconds:8.3f} {user:7.2f} {arguments.cases / seconds:9.0f} {peak:9.1f} "
                  f"{one / seconds:9.2f}")
    os.remove(not_json)
    os.rmdir(os.path.dirname(not_json))
    return 0


if __name__ == "__main__":
    sys.exit(main())
