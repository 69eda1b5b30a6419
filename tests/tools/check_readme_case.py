#!/usr/bin/env python3
"""Checks the newcomer's path: the minimal case file of README.md, copied out
of the README (the first ```json block under "## A minimal case"), sizes with
result 1, exit 0 and no case notes, in the default table and under --strict.

    check_readme_case.py AIRCOOLER_SIZE README.md WORK_DIR
"""

import os
import re
import subprocess
import sys


def minimal_case(readme_text):
    section = readme_text.split("\n## A minimal case\n", 1)
    if len(section) != 2:
        sys.exit("README.md has no section \"## A minimal case\"")
    block = re.search(r"```json\n(.*?)\n```", section[1], re.S)
    if block is None:
        sys.exit("the README's minimal case has no ```json block")
    return block.group(1)


def main(tool, readme, work):
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "minimal.json")
    with open(readme, encoding="utf-8") as source, open(path, "w", encoding="utf-8") as case:
        case.write(minimal_case(source.read()))
    for options in ([], ["--strict"]):
        run = subprocess.run([tool, *options, path], capture_output=True, text=True)
        failures = []
        if run.returncode != 0:
            failures.append("exit status %d" % run.returncode)
        if run.stderr:
            failures.append("standard error is not empty:\n" + run.stderr)
        if not run.stdout.endswith("Errors:\n  none\nResult: 1\n"):
            failures.append("the table does not end in no errors and result 1")
        if "\nNotes:\n  none\nWarnings:\n" not in run.stdout:
            failures.append("the table shows notes")
        if failures:
            sys.exit("%s %s:\n%s\n%s" % (tool, " ".join(options), "\n".join(failures), run.stdout))


if __name__ == "__main__":
    main(*sys.argv[1:])
