#!/usr/bin/env python3
"""Times a folder batch of aircooler-size on one thread and on every
processor, with the peak memory of each run, and writes the folder with
generate_cases.py's cases (the naphtha cooler at random duties).

    bench/batch_jobs.py [--cases N] [--jobs N] [--runs N] [--folder DIR] [AIRCOOLER_SIZE]

Defaults: 10,000 cases, --jobs the number of processors, the median of 3
runs, the folder under /tmp, build/release/tools/aircooler-size. The folder
is written once and kept; the output (--csv) goes to /dev/null.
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


def timed_run(command):
    """Seconds and peak resident memory (MiB) of one run of the command. The
    peak is GNU time's (Debian's package time): a child forked from this
    script would count the script's own memory as its peak."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        code = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name] + command,
                              stdout=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        kib = int(peak.read().split()[-1])
    if code not in (0, 1):  # 1: some case found no design
        sys.exit(f"{' '.join(command)} exited with {code}")
    return seconds, kib / 1024.0


def measure(tool, folder, jobs, runs):
    results = [timed_run([tool, "--csv", "--jobs", str(jobs), folder]) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cases", type=int, default=10000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--folder")
    parser.add_argument("tool", nargs="?", default=os.path.join(ROOT, "build", "release", "tools", "aircooler-size"))
    arguments = parser.parse_args()
    folder = arguments.folder or f"/tmp/aircooler-batch-{arguments.cases}"
    if not os.path.isdir(folder) or len(os.listdir(folder)) != arguments.cases:
        generate_cases.write_folder(folder, arguments.cases)

    print(f"{arguments.cases} cases in {folder}")
    seconds = {}
    for jobs in (1, arguments.jobs):
        seconds[jobs], memory = measure(arguments.tool, folder, jobs, arguments.runs)
        label = f"--jobs {jobs}:"
        rate = arguments.cases / seconds[jobs]
        print(f"{label:11} {seconds[jobs]:8.2f} s {rate:9.0f} cases/s  peak {memory:6.1f} MiB")
    print(f"speed-up:   {seconds[1] / seconds[arguments.jobs]:8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
