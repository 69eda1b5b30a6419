#!/usr/bin/env python3
"""Checks the limits of aircooler-size that need a real run of the program.

    check_tool_limits.py AIRCOOLER_SIZE WORK_FOLDER EXAMPLE.json CHECK

CHECK is one of:
  sweep    a 10,000-value --vary of a 1 MB case: every row, in memory that
           does not grow with the number of values (a copy of the case per
           value would take 10 GB; one at a time takes a few MB, and the
           bound leaves room for a sanitizer's own memory)
  symlink  --svg at a symbolic link: refused with exit 2, and neither the
           link nor the file it names is changed
  empty    --svg "" and --svg=, --plot "" and --plot= are usage errors: exit 2,
           nothing sized, and the argument after --svg= or --plot= is not
           taken as the file name
  control  a case file whose name holds an escape sequence: the messages on
           standard error name it with the control bytes written as \\xHH
  outputs  a table of command lines: a sketch or chart over a case file, a
           target refused only after sizing, standard output on a full
           device (help and version too), texts of the case with control
           bytes in the table, CSV cells that a spreadsheet would run as
           formulas, and more threads than a batch may ask for
  threads  a batch whose threads the system will not start (each thread's
           stack, sized by the stack limit, larger than the address space):
           exit 2 with the reason, nothing printed, no abort
"""

import json
import os
import resource
import shutil
import subprocess
import sys

MOST_PEAK_KIB = 512 * 1024
VALUES = 10000
NOTE_BYTES = 1 << 20


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def large_case(example, work):
    with open(example) as file:
        case = json.load(file)
    # A parameter that no rule reads, a megabyte long.
    case["parameters"].append(["CASE NOTES", "x" * NOTE_BYTES])
    path = os.path.join(work, "one-megabyte.json")
    with open(path, "w") as file:
        json.dump(case, file)
    return path


def check_sweep(tool, work, example):
    case = large_case(example, work)
    run = subprocess.run([tool, "--csv", "--vary", "DUTY=1000000:%d:1000" % (1000000 + 1000 * (VALUES - 1)), case],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("the sweep exited with %d: %s" % (run.returncode, run.stderr[:500]))
    rows = run.stdout.splitlines()
    if len(rows) != VALUES + 1:
        fail("expected a header and %d rows, got %d lines" % (VALUES, len(rows)))
    if not rows[-1].startswith("%d,1," % (1000000 + 1000 * (VALUES - 1))):
        fail("the last row is not the last value: " + rows[-1][:200])
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss  # KiB on Linux
    if peak > MOST_PEAK_KIB:
        fail("the sweep's peak memory was %d KiB, more than %d" % (peak, MOST_PEAK_KIB))


def check_symlink(tool, work, example):
    victim = os.path.join(work, "victim.txt")
    with open(victim, "w") as file:
        file.write("keep me")
    link = os.path.join(work, "sketch.svg")
    os.symlink(victim, link)
    run = subprocess.run([tool, "--svg", link, example], capture_output=True, text=True)
    if run.returncode != 2:
        fail("--svg at a link exited with %d" % run.returncode)
    if "symbolic link" not in run.stderr:
        fail("the refusal does not say why: " + run.stderr)
    with open(victim) as file:
        if file.read() != "keep me":
            fail("the file behind the link was changed")
    if not os.path.islink(link) or os.readlink(link) != victim:
        fail("the link was changed")
    if sorted(os.listdir(work)) != ["sketch.svg", "victim.txt"]:
        fail("files were left behind: %s" % os.listdir(work))


def check_empty(tool, work, example):
    # "--svg=" before two case files must not take the first as the sketch's
    # target, nor "--plot=" as the chart's: the copy of the example stays as
    # it was.
    copy = os.path.join(work, "copy.json")
    shutil.copy(example, copy)
    sweep = ["--vary", "DUTY=9000000:10000000:500000"]
    for flag, arguments in (("--svg", ["--svg", "", example]),
                            ("--svg", ["--svg=", copy, example]),
                            ("--plot", sweep + ["--plot", "", example]),
                            ("--plot", sweep + ["--plot=", copy, example])):
        run = subprocess.run([tool] + arguments, capture_output=True, text=True)
        if run.returncode != 2 or run.stdout != "":
            fail("%r exited with %d and printed %r" % (arguments, run.returncode, run.stdout[:200]))
        if flag + ": the file name is empty" not in run.stderr:
            fail("the usage error does not say why: " + run.stderr)
    with open(copy) as file, open(example) as original:
        if file.read() != original.read():
            fail("the case file after --svg= was overwritten")


def check_control(tool, work, example):
    # ESC [ 3 1 m would turn a terminal's text red; a line feed would forge a
    # second message line.
    named = os.path.join(work, "cooler\x1b[31m\nred.json")
    with open(named, "w") as file:
        file.write("{")
    missing = os.path.join(work, "gone\x07.json")
    for case, shown in ((named, "cooler\\x1b[31m\\x0ared.json: invalid JSON"),
                        (missing, "gone\\x07.json: ")):
        run = subprocess.run([tool, case], capture_output=True, text=True)
        if run.returncode != 2:
            fail("%r exited with %d" % (case, run.returncode))
        if shown not in run.stderr or any(c in run.stderr for c in "\x1b\x07") or run.stderr.count("\n") != 1:
            fail("the name is not escaped in %r" % run.stderr)


def check_outputs(tool, work, example):
    tool = os.path.abspath(tool)
    case = os.path.join(work, "case.json")
    alias = os.path.join(work, "alias.json")  # the same file under a second name
    link = os.path.join(work, "link.svg")
    os.symlink(os.path.join(work, "elsewhere.svg"), link)
    with open(example) as file:
        original = file.read()
        naphtha = json.loads(original)
    # A call that returns 0 leaves the lists as passed: the case's texts reach
    # the table and the CSV as they stand.
    raw = os.path.join(work, "@raw.json")
    with open(raw, "w") as file:
        json.dump({"project": None, "parameters": [["NOTE", "1\r\x1b[2K\nBTU/H"]],
                   "warnings": ["=HYPERLINK(\"x\")", "\x1b]0;owned\x07\x1b[2J"], "errors": ["\tcmd", "+1+1"]}, file)
    naphtha["streams"][0]["properties"]["TEMPERATURE"]["units"] = "DEG F\x1b[31m"
    red = os.path.join(work, "red-units.json")
    with open(red, "w") as file:
        json.dump(naphtha, file)
    sweep = ["--vary", "DUTY=1e6:1e8:1e4"]
    # name, arguments, standard output to /dev/full, exit status, texts that
    # standard output must hold, texts it must not hold, text on standard error
    rows = [
        ("sketch over its case", ["--svg", case, case], False, 2, [], [], "it is the case file"),
        ("chart over its case", ["--vary", "DUTY=9e6:1e7:1e5", "--plot", case, case], False, 2, [], [],
         "it is the case file"),
        ("sketch over a hard link of its case", ["--svg", alias, case], False, 2, [], [], "it is the case file"),
        ("chart at a link, refused before sizing", sweep + ["--plot", link, case], False, 2, [], ["BTU/H"],
         "symbolic link"),
        ("chart in no folder, refused before sizing", sweep + ["--plot", os.path.join(work, "none", "c.svg"), case],
         False, 2, [], ["BTU/H"], "cannot write"),
        ("table to a full device", [case], True, 2, [], [], "cannot write the standard output"),
        ("study CSV to a full device", ["--csv"] + sweep + [case], True, 2, [], [], "cannot write the standard output"),
        ("help to a full device", ["--help"], True, 2, [], [], "cannot write the standard output"),
        ("version to a full device", ["--version"], True, 2, [], [], "cannot write the standard output"),
        ("more threads than a batch takes", ["--jobs", "257", case, case], False, 2, [], [], "not in range 1 to 256"),
        ("control bytes in the table", [raw], False, 1,
         ["\\x1b]0;owned\\x07\\x1b[2J", "1\\x0d\\x1b[2K"], ["\x1b", "\x07", "\r"], ""),
        ("control bytes in a study's table", ["--vary", "stream:NAPHTHA TO AIR COOLER/TEMPERATURE=240:250:10", red],
         False, 0, ["240 DEG F\\x1b[31m"], ["\x1b"], ""),
        ("formulas in CSV text cells", ["--csv", os.path.basename(raw)], False, 1,
         ['"\'@raw.json"', '"\'=HYPERLINK(""x"") | \x1b]0;owned', '"\'\tcmd | +1+1"'], [], ""),
        ("a negative number stays a number", ["--csv", "--vary", "DUTY=-1e6:0:1e6", case], False, 1,
         ["\n-1000000,0,"], ["'-"], ""),
    ]
    failures = []
    for name, arguments, full, status, present, absent, error in rows:
        for made in (case, alias):
            if os.path.exists(made):
                os.remove(made)
        shutil.copy(example, case)
        os.link(case, alias)
        if full:
            with open("/dev/full", "w") as out:
                run = subprocess.run([tool] + arguments, stdout=out, stderr=subprocess.PIPE, text=True)
            stdout = ""
        else:
            run = subprocess.run([tool] + arguments, capture_output=True, text=True, cwd=work)
            stdout = run.stdout
        problems = []
        if run.returncode != status:
            problems.append("exit status %d, not %d" % (run.returncode, status))
        problems += ["standard output lacks %r" % text for text in present if text not in stdout]
        problems += ["standard output holds %r" % text for text in absent if text in stdout]
        if error not in run.stderr:
            problems.append("standard error lacks %r: %r" % (error, run.stderr[:300]))
        with open(case) as file:
            if file.read() != original:
                problems.append("the case file was overwritten")
        if problems:
            failures.append("%s: %s" % (name, "; ".join(problems)))
    if failures:
        fail("\n".join(failures))


def huge_thread_stacks():
    # A new thread's stack is as large as the stack limit at the program's
    # start: a tebibyte is more than the machine can give.
    resource.setrlimit(resource.RLIMIT_STACK, (1 << 40, resource.getrlimit(resource.RLIMIT_STACK)[1]))


def check_threads(tool, work, example):
    run = subprocess.run([tool, "--jobs", "4", example, example], capture_output=True, text=True,
                         preexec_fn=huge_thread_stacks)
    if run.returncode != 2 or run.stdout or "cannot start thread 1 of 2" not in run.stderr:
        fail("exit %d, standard output %r, standard error %r" % (run.returncode, run.stdout[:200], run.stderr[:300]))


def main(tool, work, example, check):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    {"sweep": check_sweep, "symlink": check_symlink, "empty": check_empty,
     "control": check_control, "outputs": check_outputs, "threads": check_threads}[check](tool, work, example)
    print("ok: " + check)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
