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

``Stream`` and ``Case`` build a case from keyword arguments in SI units, and
an outcome's ``design`` gives the results as a dataclass in SI units. The
sizing calls release the interpreter lock; ``size_many`` sizes a batch on
every core.
"""

import itertools
import json
import os
import warnings
from typing import Iterable, List, Optional

from . import _native
from .cases import Case, CaseNoteWarning, Cooler, Stream
from .cases import vary_name as _vary_name
from .outcome import (Advisory, AdvisoryDesign, Check, Design, Finding, Frontier, FrontierPoint, Outcome, Rated,
                      Simulation, SimulationPoint, frame, table)

__all__ = ["CaseError", "CaseNoteWarning", "Outcome", "Design", "Check", "Advisory", "AdvisoryDesign", "Finding",
           "Frontier", "FrontierPoint", "Rated", "Simulation", "SimulationPoint", "Stream", "Case", "Cooler", "size",
           "size_many", "rate",
           "vary", "example", "table", "frame", "__version__"]

__version__ = _native.__version__

CaseError = _native.CaseError
CaseError.__module__ = __name__
CaseError.__doc__ = """A case that cannot be used. The message names the problem as the tool does:
the key path (``streams[0].properties.TEMPERATURE: unknown key "unit"``), or
where the JSON text breaks; for a file, the file's name comes first. Control
bytes of the case are written as \\xHH."""


def _entry(case):
    """The case as the extension takes it: ("dict", dict), ("text", bytes) or ("path", bytes)."""
    if isinstance(case, Case):
        return "dict", case.to_dict()
    if isinstance(case, dict):
        return "dict", case
    if isinstance(case, (bytes, bytearray)):
        return "text", _limited(bytes(case))
    if isinstance(case, str) and case.lstrip().startswith("{"):
        # A str longer than the limit in characters is longer in bytes too.
        return "text", _limited(case if len(case) > _native.LARGEST_CASE_TEXT else
                                case.encode("utf-8", "surrogatepass"))
    if isinstance(case, (str, os.PathLike)):
        return "path", os.fsencode(case)
    raise TypeError(f"a case is a dict, a Case, a JSON text or a path, not {type(case).__name__}")


def _limited(text):
    if len(text) > _native.LARGEST_CASE_TEXT:
        raise CaseError("cannot read the text (it is larger than 64 MiB)")
    return text


def _read(case):
    """The case as the case-file reader reads it."""
    kind, source = _entry(case)
    if kind == "dict":
        return _native.build(source)
    return _native.parse(source) if kind == "text" else _native.load(source)


def _noted(sized, strict, name=None, varied=None):
    """The Outcome of a call, its case notes warned (or, with ``strict``, raised)."""
    rendered = sized.notes()
    notes = [tuple(note) for note in json.loads(rendered)] if rendered != b"[]" else []
    if notes and strict:
        where = f"{name}: " if name else ""
        raise CaseError(where + "; ".join(f"{path}: {text}" for path, text in notes))
    for path, text in notes:
        warnings.warn(CaseNoteWarning(f"{path}: {text}"), stacklevel=3)
    return Outcome._of(sized, notes, varied)


def size(case, strict: bool = False) -> Outcome:
    """Sizes one case: a Case, a dict in the case-file format, a JSON text or a path.

    A str whose first character other than white space is "{" is the JSON
    text of a case, any other str (and any os.PathLike) a path; bytes are
    always JSON text. A text may hold at most 64 MiB, as a file may. Each
    case note is warned as a CaseNoteWarning; with ``strict`` a case with
    notes raises CaseError. Raises CaseError when the case cannot be used.

    >>> outcome = size(example())
    >>> outcome.result, outcome.values["CpBayWidth"]
    (1, (7.0, 'FEET'))
    """
    return _noted(_native.size(_read(case)), strict)


def rate(case, cooler: Cooler, strict: bool = False) -> Outcome:
    """Sizes the case (as ``size`` takes it) and rates the cooler given in
    place of the case's own "rate": the outcome's ``rated`` (SI units) and
    ``rated_english`` hold its check figures and findings, capacity ratio,
    excess area, each limit's use, the limit that holds it and its priced
    quantities. Raises CaseError, naming the key (``rate.bayWidth: ...``),
    for a value out of its range or rows and passes the check does not rate.

    >>> outcome = rate(example(), Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4,
    ...                                  tube_passes=4, face_velocity=2.54))
    >>> outcome.rated.number_of_bays, outcome.rated.fans_per_bay, round(outcome.rated_english.air_flow)
    (2, 2, 2142000)
    """
    return _noted(_native.size(_native.with_rate(_read(case), cooler._values())), strict)


def _default_threads():
    """One thread per processor that this process may run on: its CPU
    affinity where the system keeps one (a process confined by taskset or a
    container's CPU set gets no more threads than it has processors), else
    every processor."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return _native.DEFAULT_THREADS


def _threads(threads):
    if threads is None:
        return min(_default_threads(), _native.MOST_THREADS)
    if not 1 <= threads <= _native.MOST_THREADS:
        raise ValueError(f"threads must be from 1 to {_native.MOST_THREADS}, got {threads}")
    return threads


def size_many(cases: Iterable, threads: Optional[int] = None, strict: bool = False) -> List[Outcome]:
    """Sizes a batch of cases (each as ``size`` takes it) on ``threads``
    threads, by default one per processor that the process may run on (its
    CPU affinity, ``os.sched_getaffinity``; at most 256); the outcomes in
    order, as a loop of ``size`` gives them. Raises RuntimeError, with
    nothing left running, when the system will not start that many threads.

    The batch runs without the interpreter lock and can be stopped with
    Ctrl-C (KeyboardInterrupt). A case that cannot be used raises the
    CaseError that ``size`` raises, after its place in the batch
    (``cases[3]: ...``); nothing of the batch is returned then. For a study
    too large to keep every outcome, size it in chunks and keep what you need
    of each outcome.

    >>> [outcome.result for outcome in size_many([example(), example()], threads=2)]
    [1, 1]
    """
    entries = [_entry(case) for case in cases]
    sized = _native.size_many(entries, _threads(threads))
    outcomes = []  # a loop, not a comprehension, so that a warning names the caller's line
    for i, one in enumerate(sized):
        outcomes.append(_noted(one, strict, f"cases[{i}]"))
    return outcomes


def vary(case, name: str, values: Iterable[float], threads: Optional[int] = None,
         strict: bool = False) -> List[Outcome]:
    """Sizes the case once for each value of one input, in order, on ``threads`` threads (as size_many).

    ``name`` takes the forms of the tool's ``--vary``: a design parameter key
    (``DUTY``), ``criterion:NAME`` for a design criterion of "DHE AIR COOLER",
    ``criterion:CATEGORY/NAME`` naming the category too (the module reads only
    the two air temperatures of that one), ``stream:NAME/PROPERTY`` for a
    property of one stream, each optionally followed by ``[UNITS]``; or a
    keyword of ``Case`` (``tube_length``, ``number_of_tube_rows``, ``duty``,
    ``air_in``), whose values are in the SI units that ``Case`` takes them in
    unless ``[UNITS]`` names others. Without units a value keeps the units text the case gives that input; an
    input that the case lacks needs them (``[]`` for a bare number), unless
    the module takes it as a bare number (a count, a plain number). Each value
    is given as the tool gives it, in 12 significant digits. A study takes at
    most 10,000 values, as the tool's does; Ctrl-C stops it. Each outcome's
    ``varied`` is (name, value). Raises CaseError for a case that cannot be
    used and ValueError for a name that does not read or that the module does
    not read, an input that the case lacks without units, a value that is not
    finite, or too many values.

    >>> [outcome.values["DUTY"] for outcome in vary(example(), "DUTY[MMBTU/H]", [9.9, 12])]
    [(9900000.0, 'BTU/H'), (12000000.0, 'BTU/H')]
    """
    numbers = [float(value) for value in itertools.islice(values, _native.MOST_VARY_VALUES + 1)]
    sized = _native.vary(_read(case), _vary_name(name), numbers, _threads(threads))
    outcomes = []
    for one, value in zip(sized, numbers):
        outcomes.append(_noted(one, strict, f"{name}={value!r}", (name, value)))
    return outcomes


def example() -> dict:
    """The shipped example case, a naphtha cooler, as a dict.

    >>> example()["streams"][0]["name"]
    'NAPHTHA TO AIR COOLER'
    """
    return json.loads(_native.example())
