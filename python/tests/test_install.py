"""The package installs as a Python user installs it: pip into a fresh virtual
environment that sees the system's site packages (where Debian's setuptools,
wheel and pybind11 build tools live), offline, and imports from outside the
source tree; an interpreter without wheel is told so at once."""

import json
import os
import subprocess
import sys

import pytest

import aircooler
from conftest import ROOT, as_tool_object

CHECK = """
import json, sys, aircooler, aircooler.web
outcome = aircooler.size(aircooler.example())
page = aircooler.web.create_app().test_client().get("/")
print(json.dumps({"file": aircooler.__file__, "outcome": [outcome.result, outcome.parameters,
                  outcome.warnings, outcome.errors], "page": [page.status_code, len(page.data)]}))
"""


def test_pip_install_into_a_fresh_virtual_environment(tmp_path):
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = venv / "bin" / "python"
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    install = subprocess.run([str(python), "-m", "pip", "install", "-v", "--no-build-isolation", "--no-index",
                              str(ROOT / "python")], capture_output=True, text=True, env=environment)
    assert install.returncode == 0, install.stdout + install.stderr
    assert "aircooler: compiling the extension" in install.stderr  # progress, shown by pip -v

    run = subprocess.run([str(python), "-c", CHECK], capture_output=True, text=True, cwd=tmp_path,
                         env=environment)
    assert run.returncode == 0, run.stderr
    installed = json.loads(run.stdout)
    assert installed["file"].startswith(str(venv))
    expected = as_tool_object(aircooler.size(aircooler.example()))
    result, parameters, warnings, errors = installed["outcome"]
    assert {"result": result, "parameters": parameters, "warnings": warnings, "errors": errors} == expected
    # The web page's files are installed with it.
    shipped = ROOT / "python" / "aircooler" / "web" / "static" / "index.html"
    assert installed["page"] == [200, len(shipped.read_bytes())]


def test_an_interpreter_without_wheel_is_told_what_to_install(tmp_path):
    # A venv without the system's site packages has setuptools but no wheel.
    venv = tmp_path / "bare"
    subprocess.run([sys.executable, "-m", "venv", str(venv)], check=True)
    python = venv / "bin" / "python"
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    if subprocess.run([str(python), "-c", "import wheel"], env=environment).returncode == 0:
        pytest.skip("this venv has wheel")
    install = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index",
                              str(ROOT / "python")], capture_output=True, text=True, env=environment)
    output = install.stdout + install.stderr
    assert install.returncode != 0
    assert f"aircooler: cannot build with {python}3: it has no wheel. On Debian: apt-get install python3-wheel" \
        in output or f"aircooler: cannot build with {python}: it has no wheel. On Debian: apt-get install " \
        "python3-wheel" in output, output
    assert "bdist_wheel" not in output and "compiling" not in output  # before anything is built
