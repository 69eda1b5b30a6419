"""The package's build backend: setuptools' own, after a check that the
interpreter running the build has what it needs.

pip, with --no-build-isolation, builds with the interpreter's own setuptools
and wheel; without wheel, setuptools fails late with "invalid command
'bdist_wheel'". Here a missing one stops the build at once, with one line
that says what to install.
"""

import importlib.metadata
import importlib.util
import sys


def _has_bdist_wheel():
    """Whether setuptools will find the bdist_wheel command: the wheel
    distribution's (or a newer setuptools' own) distutils command."""
    found = importlib.metadata.entry_points()
    if hasattr(found, "select"):
        return bool(found.select(group="distutils.commands", name="bdist_wheel"))
    return any(point.name == "bdist_wheel" for point in found.get("distutils.commands", ()))  # Python 3.9


_missing = [name for name, present in (("setuptools", importlib.util.find_spec("setuptools") is not None),
                                       ("wheel", _has_bdist_wheel())) if not present]
if _missing:
    _names = " and ".join(_missing)
    _debian = " ".join(f"python3-{name}" for name in _missing)
    raise SystemExit(
        f"aircooler: cannot build with {sys.executable}: it has no {_names}. On Debian: apt-get install "
        f"{_debian}, then build with /usr/bin/python3 (a venv made with --system-site-packages sees them), "
        f"or install {_names} into this interpreter.")

from setuptools.build_meta import *  # noqa: E402,F401,F403  (the hooks of PEP 517)
