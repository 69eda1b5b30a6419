"""Size air-cooled heat exchangers from Python with the air-cooler sizing module.

A case is what one sizing call is given, in the case-file format of the
command-line tool ``aircooler-size``: a dict, the JSON text of a case file, or
the path of one. Every call goes through the tool's own case-file reader and
the module's own code path, so an outcome here is the tool's ``--json``
outcome, text for text, with the tool's ``--report --json`` object of the call
beside it.

    >>> import aircooler
    >>> outcome = aircooler.size(aircooler.example())
    >>> outcome.result, outcome.values["CpNumberBays"]
    (1, (1.0, ''))

The sizing calls release the interpreter lock: a thread pool sizes many cases
in parallel.
"""

import json
import math
import os
from dataclasses import dataclass
from typing import Dict, Iterable, List, Tuple

from . import _native

__all__ = ["CaseError", "Outcome", "size", "vary", "example", "table"]

CaseError = _native.CaseError
CaseError.__module__ = __name__
CaseError.__doc__ = """A case that cannot be used. The message names the problem as the tool does:
the key path (``streams[0].properties.TEMPERATURE: unknown key "unit"``), or
where the JSON text breaks; for a file, the file's name comes first."""


@dataclass(frozen=True)
class Outcome:
    """One sizing call: its result and the host's four lists after it.

    ``parameters`` holds (name, text) pairs as the host holds them (the 19
    results after a sizing, the parameters as passed after most failures);
    ``values`` maps each returned name whose text starts with a number to
    (number, units), the first entry of a name counting, as the host's lookup
    reads it. ``notes`` holds the tool's case notes, (key path, text) pairs:
    what the module will not read as the case means (an unknown units text, a
    misspelt name, a missing stream, a built-in value used), found before the
    call. ``report`` is the tool's ``--report --json`` object of the
    call: the four lists again, ``rating`` (the module's own rating of the
    accepted design) and ``check`` (the check rating: figures and findings),
    both None with the reason in ``checkNote`` for a call that sized no
    design, and ``advisory`` (the least-area and least-power coolers of the
    same tube and fin that the check rating says carry the duty within its
    limits, under ``leastArea`` and ``leastPower``), None with the reason in
    ``advisoryNote`` when there is none.
    """

    result: int
    parameters: List[Tuple[str, str]]
    warnings: List[str]
    errors: List[str]
    values: Dict[str, Tuple[float, str]]
    notes: List[Tuple[str, str]]
    report: dict


def _outcome(rendered):
    lists, values, notes, report = (json.loads(text) for text in rendered)
    return Outcome(
        result=lists["result"],
        parameters=[tuple(pair) for pair in lists["parameters"]],
        warnings=lists["warnings"],
        errors=lists["errors"],
        values={name: (float(number), units) for name, number, units in values},
        notes=[tuple(note) for note in notes],
        report=report,
    )


def _key_path(path, key):
    if isinstance(key, int):
        return f"{path}[{key}]"
    return key if path == "the case" else f"{path}.{key}"


def _not_json(value, path):
    """The key path and kind of the first value that JSON cannot hold, or None."""
    if isinstance(value, dict):
        for key, member in value.items():
            if not isinstance(key, str):
                return path, f"a key must be a string, got {type(key).__name__} {key!r}"
            found = _not_json(member, _key_path(path, key))
            if found:
                return found
        return None
    if isinstance(value, (list, tuple)):
        for index, member in enumerate(value):
            found = _not_json(member, _key_path(path, index))
            if found:
                return found
        return None
    if isinstance(value, float) and not math.isfinite(value):
        return path, f"the number {value} is not finite"
    if value is None or isinstance(value, (str, int, float)):
        return None
    return path, f"expected a JSON value, got {type(value).__name__}"


def _read(case):
    """The case as the case-file reader reads it."""
    if isinstance(case, dict):
        # A dict nested deeper than Python recurses (or one that holds itself)
        # is refused as a case, as the reader refuses deep nesting in a text.
        try:
            found = _not_json(case, "the case")
            text = None if found else json.dumps(case)
        except RecursionError:
            raise CaseError("the case: nested too deeply to read, or holds itself") from None
        if found:
            raise CaseError("%s: %s" % found)
        return _native.parse(text.encode("utf-8"))
    if isinstance(case, (bytes, bytearray)):
        return _native.parse(bytes(case))
    if isinstance(case, str) and case.lstrip().startswith("{"):
        return _native.parse(case.encode("utf-8", "surrogatepass"))
    if isinstance(case, (str, os.PathLike)):
        return _native.load(os.fsencode(case))
    raise TypeError(f"a case is a dict, a JSON text or a path, not {type(case).__name__}")


def size(case) -> Outcome:
    """Sizes one case: a dict in the case-file format, a JSON text or a path.

    A str whose first character other than white space is "{" is the JSON
    text of a case, any other str (and any os.PathLike) a path; bytes are
    always JSON text. Raises CaseError when the case cannot be used.
    """
    return _outcome(_native.size(_read(case)))


def vary(case, name: str, values: Iterable[float]) -> List[Outcome]:
    """Sizes the case once for each value of one input, in order.

    ``name`` takes the forms of the tool's ``--vary``: a design parameter key
    (``DUTY``), ``criterion:NAME`` for a design criterion of "DHE AIR COOLER",
    ``criterion:CATEGORY/NAME`` naming the category too (the module reads only
    the two air temperatures of that one), ``stream:NAME/PROPERTY`` for a
    property of one stream, each optionally followed by ``[UNITS]``.
    Without units a value keeps the units text the case gives that input; an
    input that the case lacks needs them (``[]`` for a bare number). Each value
    is given as the tool gives it, in 12 significant digits. Raises CaseError
    for a case that cannot be used and ValueError for a name that does not
    read or that the module does not read, an input that the case lacks
    without units, or a value that is not finite.
    """
    numbers = [float(value) for value in values]
    return [_outcome(rendered) for rendered in _native.vary(_read(case), name, numbers)]


def example() -> dict:
    """The shipped example case, a naphtha cooler, as a dict."""
    return json.loads(_native.example())


def _column(name, units):
    return f"{name} [{units}]" if units else name


def table(outcomes: Iterable[Outcome]) -> List[dict]:
    """One plain dict per outcome, ready for ``pandas.DataFrame(rows)``.

    Each row holds ``result``, then each returned value as a number under its
    name with its units in brackets (``"CpBayWidth [FEET]"``; a count or a
    ratio has no units), then ``warning count`` and ``error count``. A call
    that did not return 1 has no values: its lists hold no design.
    """
    rows = []
    for outcome in outcomes:
        row = {"result": outcome.result}
        if outcome.result == 1:
            for name, (number, units) in outcome.values.items():
                row[_column(name, units)] = number
        row["warning count"] = len(outcome.warnings)
        row["error count"] = len(outcome.errors)
        rows.append(row)
    return rows
