#!/usr/bin/env python3
"""Checks a batch of aircooler-size on several threads (--jobs).

    check_jobs.py AIRCOOLER_SIZE WORK_FOLDER EXAMPLE.json CHECK

CHECK is one of:
  same  a generated folder of 60 cases (duties from a fraction of the
        example's to beyond 100 bays, metric and English, some with a case
        note, some with a bare tube area given, one in three with applyFlag,
        which decides whether such an area is sized or reported back) sized
        with --jobs 1 and --jobs 8 in each output form: the same standard
        output, standard error and exit status, byte for byte, and the table
        names the files in their order; and each case with an area, sized
        among the others on eight threads, with its own applyFlag
  bad   the folder with one file that is not JSON and one whose check
        options do not fit, both after good ones: refused with exit 2 before
        anything is sized (nothing on standard output), each named on
        standard error, the unreadable file first; and under --strict a case
        note refuses the batch in the same way
  changed
        a folder of cases that give a bare tube area and want no applyFlag,
        rewritten to want it while the batch runs (after every file was
        checked, before most are sized), on one thread and on eight: the
        batch stops with exit 2 at the first rewritten file, naming it, and
        every outcome printed before it is that of its file unchanged (a
        call that set the flag would size the given area of the cases of
        the other threads, 1 bay where the unchanged case reports 0)
"""

import fcntl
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
    five metric, one in six with a misspelt parameter key (a case note), one
    in four with a bare tube area given and one in three with applyFlag."""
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
        if i % 4 == 1:
            case["parameters"].append(["CpBareTubeAreaFirstService", "%.6g\nSF" % (2500 * multiple)])
        case["applyFlag"] = i % 3 == 0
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
    # The cases that want applyFlag and those that do not are sized in turns
    # on the threads. A given area is sized with the flag and reported back
    # without it, with the module's warning to leave the area blank.
    lines = run(tool, ["--json", "--jobs", "8", folder])[1].decode().splitlines()
    for i in range(1, CASES, 4):
        if ("leave the Bare Tube Area field blank" in lines[i]) != (i % 3 != 0):
            fail("case-%03d.json (applyFlag %s) was sized on eight threads as if the flag were %s"
                 % (i, i % 3 == 0, i % 3 != 0))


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


def check_changed(tool, work, example):
    cases = 400  # far more than eight threads size ahead of the printed outcomes
    folder = os.path.join(work, "cases")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(os.path.dirname(example), "..", "bench", "cases", "bare-area.json")) as file:
        base = json.load(file)
    names = [os.path.join(folder, "case-%03d.json" % i) for i in range(cases)]
    for name in names:
        with open(name, "w") as file:
            json.dump(dict(base, applyFlag=False), file)
    unchanged = run(tool, ["--json", "--jobs", "1", folder])[1].splitlines(keepends=True)
    if len(unchanged) != cases or b'"CpNumberBays", "0' not in unchanged[0]:
        fail("changed: the unchanged folder does not report the given area back (0 bays) for every case")
    for jobs in ("1", "8"):
        for name in names:
            with open(name, "w") as file:
                json.dump(dict(base, applyFlag=False), file)
        # The smallest pipe holds the tool at its first outcomes; the first
        # byte says that every file was checked.
        output, tool_output = os.pipe()
        fcntl.fcntl(output, fcntl.F_SETPIPE_SZ, 4096)
        tool_run = subprocess.Popen([tool, "--json", "--jobs", jobs, folder], stdout=tool_output,
                                    stderr=subprocess.PIPE)
        os.close(tool_output)
        first = os.read(output, 1)
        for name in names:  # each file whole, old or new, whenever it is read
            with open(name + ".new", "w") as file:
                json.dump(dict(base, applyFlag=True), file)
            os.replace(name + ".new", name)
        with os.fdopen(output, "rb") as rest_of_output:
            rest = rest_of_output.read()
        err = tool_run.stderr.read()
        tool_run.wait()
        printed = (first + rest).splitlines(keepends=True)
        lines = err.decode().splitlines()
        label = "changed, --jobs %s" % jobs
        if tool_run.returncode != 2 or len(lines) != 1 or "changed after the batch checked it" not in lines[0]:
            fail("%s: expected exit 2 and one message of a changed file, got %d, %r"
                 % (label, tool_run.returncode, lines[:3]))
        stopped_at = names.index(lines[0].split(": ")[1])
        if printed != unchanged[:stopped_at]:
            fail("%s: the outcomes before %s are not those of the unchanged files" % (label, names[stopped_at]))
        if stopped_at >= cases - 1:
            fail("%s: the files were rewritten only after the batch had read them all" % label)


def main(tool, work, example, check):
    os.makedirs(work, exist_ok=True)
    {"same": check_same, "bad": check_bad, "changed": check_changed}[check](tool, work, example)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
