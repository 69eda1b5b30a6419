#!/usr/bin/env python3
"""Checks a batch of aircooler-size on several threads (--jobs).

    check_jobs.py AIRCOOLER_SIZE WORK_FOLDER EXAMPLE.json CHECK

CHECK is one of:
  same  a generated folder of 60 cases (duties from a fraction of the
        example's to beyond 100 bays, metric and English, some with a case
        note) sized with --jobs 1 and --jobs 8 in each output form: the same
        standard output, standard error and exit status, byte for byte, and
        the table names the files in their order; with --apply every call
        needs the same host applyFlag, so the threads are kept
  bad   the folder with one file that is not JSON and one whose check
        options do not fit, both after good ones: refused with exit 2 before
        anything is sized (nothing on standard output), each named on
        standard error, the unreadable file first; and under --strict a case
        note refuses the batch in the same way
"""

import json
import os
import random
import shutil
import subprocess
import sys

CASES = 60
FORMS = [[], ["--json"], ["--csv", "--counts", "--check"], ["--report"], ["--json", "--report"], ["--json", "--apply"]]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def generate(example, folder):
    """The cases of the folder: the example at a random multiple of its duty
    and flows (up to about 200 bays, so that some find no design), one in
    five metric, one in six with a misspelt parameter key (a case note)."""
    with open(example) as file:
        base = json.load(file)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    draw = random.Random(2026)
    for i in range(CASES):
        case = json.loads(json.dumps(base))
        multiple = 10 ** draw.uniform(-1.0, 4.0)
        for stream in case["streams"]:
            stream["properties"]["LIQUID MASS FLOW"]["value"] *= multiple
        for pair in case["parameters"]:
            if pair[0] == "DUTY":
                pair[1] = "%.6g\nBTU/H" % (9.9e6 * multiple * draw.uniform(0.8, 1.2))
        case["metric"] = draw.random() < 0.2
        if i % 6 == 5:
            case["parameters"].append(["CpTubeLenght", "30\nFEET"])
        with open(os.path.join(folder, "case-%03d.json" % i), "w") as file:
            json.dump(case, file)


def run(tool, arguments):
    done = subprocess.run([tool] + arguments, capture_output=True)
    return done.returncode, done.stdout, done.stderr


def check_same(tool, work, example):
    folder = os.path.join(work, "cases")
    generate(example, folder)
    for form in FORMS:
        one = run(tool, form + ["--jobs", "1", folder])
        eight = run(tool, form + ["--jobs", "8", folder])
        if one != eight:
            fail("%s: --jobs 8 differs from --jobs 1 (exit %d and %d)" % (" ".join(form), one[0], eight[0]))
        if one[0] != 1:
            fail("%s: expected exit 1 (some cases find no design), got %d" % (" ".join(form), one[0]))
        if b"CpTubeLenght" not in one[2]:
            fail("%s: the case notes are missing from standard error" % " ".join(form))
    # The table heads each case with its file: all of them, in order.
    table = run(tool, ["--jobs", "8", folder])[1].decode()
    named = [os.path.basename(line.split()[-1]) for line in table.splitlines() if "case-" in line]
    expected = ["case-%03d.json" % i for i in range(CASES)]
    if [name for name in named if name in expected] != expected:
        fail("the table does not name the cases in their order")


def check_bad(tool, work, example):
    folder = os.path.join(work, "cases")
    generate(example, folder)
    with open(os.path.join(folder, "case-041.json"), "w") as file:
        file.write("{ not json")
    with open(os.path.join(folder, "case-022.json")) as file:
        case = json.load(file)
    case["check"] = {"fanEfficiency": {"value": 2.0}}
    with open(os.path.join(folder, "case-022.json"), "w") as file:
        json.dump(case, file)
    status, out, err = run(tool, ["--json", "--jobs", "8", folder])
    lines = err.decode().splitlines()
    if status != 2 or out or len(lines) != 2:
        fail("a bad file: expected exit 2, no output and two messages, got %d, %d bytes, %r"
             % (status, len(out), lines))
    if "case-041.json" not in lines[0] or "case-022.json" not in lines[1] or "check.fanEfficiency" not in lines[1]:
        fail("a bad file: the messages do not name the unreadable file, then the bad check option: %r" % lines)

    generate(example, folder)
    status, out, err = run(tool, ["--strict", "--jobs", "8", folder])
    if status != 2 or out or err.decode().count("CpTubeLenght") != CASES // 6:
        fail("--strict: expected exit 2, no output and every case's note, got %d, %d bytes" % (status, len(out)))


def main(tool, work, example, check):
    os.makedirs(work, exist_ok=True)
    {"same": check_same, "bad": check_bad}[check](tool, work, example)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
