#!/usr/bin/env python3
"""Runs every case through the command-line host and through the independent
model, and fails unless the two agree byte for byte.

    compare_with_module.py AIRCOOLER_SIZE CASE.json...
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_sizing  # noqa: E402


def main(tool, cases):
    failures = 0
    for path in cases:
        with open(path) as f:
            expected = json.dumps(reference_sizing.run(json.load(f)))
        run = subprocess.run([tool, "--json", path], capture_output=True, text=True)
        actual = run.stdout.rstrip("\n")
        if actual != expected:
            failures += 1
            print(f"{path}: the module and the independent model differ\n  module: {actual}\n  model:  {expected}")
        else:
            print(f"{path}: agrees")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
