"""Shared by the package's tests: where the repository and the command-line
tool are, and how to run the tool.

The tests import the package from the build tree (scripts/test.sh puts
build/release/python on PYTHONPATH) and compare it with the tool of the same
build: AIRCOOLER_BUILD_DIR names another build folder.
"""

import json
import os
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("AIRCOOLER_BUILD_DIR", ROOT / "build" / "release"))
EXAMPLES = sorted((ROOT / "examples").glob("*.json"))


def run_tool(*arguments):
    """aircooler-size with the arguments: (exit status, standard output, standard error)."""
    tool = BUILD / "tools" / "aircooler-size"
    if not tool.exists():
        pytest.fail(f"{tool} is missing: build the release preset first")
    run = subprocess.run([str(tool), *map(str, arguments)], capture_output=True, text=True)
    return run.returncode, run.stdout, run.stderr


def tool_outcomes(*arguments):
    """The tool's --json outcome objects for the arguments, one per line."""
    _, out, _ = run_tool("--json", *arguments)
    return [json.loads(line) for line in out.splitlines()]


def as_tool_object(outcome):
    """An outcome in the form of the tool's --json object."""
    return {"result": outcome.result, "parameters": [list(pair) for pair in outcome.parameters],
            "warnings": outcome.warnings, "errors": outcome.errors}
