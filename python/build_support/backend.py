"""The package's build backend: setuptools' own, after a check that the
interpreter running the build has what it needs.

pip, with --no-build-isolation, builds with the interpreter's own setuptools
and wheel; without wheel, setuptools fails late with "invalid command
'bdist_wheel'". Here a missing one stops the build at once, with one line
that says what to install.
"""

import importlib.util
import sys

_NEEDED = ("setuptools", "wheel")
_missing = [name for name in _NEEDED if importlib.util.find_spec(name) is None]
if _missing:
    _names = " and ".join(_missing)
    _debian = " ".join(f"python3-{name}" for name in _missing)
    raise SystemExit(
        f"aircooler: cannot build with {sys.executable}: it has no {_names}. On Debian: apt-get install "
        f"{_debian}, then build with /usr/bin/python3 (a venv made with --system-site-packages sees them), "
        f"or install {_names} into this interpreter.")

from setuptools.build_meta import *  # noqa: E402,F401,F403  (the hooks of PEP 517)
