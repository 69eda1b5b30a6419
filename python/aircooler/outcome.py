"""What one sizing call gives back: the Outcome, its design as a dataclass in
SI and in the host's units, the check rating and the advisory design as
dataclasses, and the rows of ``table`` and ``frame``.

An outcome made by the package keeps its lists and its finished case record
in the extension, compactly; each list, the values and the report are made
into Python objects only when first read.
"""

import dataclasses
import functools
import json
import re
from dataclasses import dataclass
from typing import Dict, Iterable, List, Optional, Tuple

from . import _native
from .units import HOST_KEYS, to_si

__all__ = ["Outcome", "Design", "Finding", "FIGURES", "table", "frame"]

# The figures of the report's objects, as the tool names them once:
# {"rating": [...], "check": [...], "advisory": [...], "quantities": [...],
# "costBasis": [...]}, each figure a dict of
# its key, label, English units, SI units and factor (None where the SI view
# leaves the units), the module's figure beside an advisory one
# (moduleFigure) and whether it is a temperature on its scale (onScale).
FIGURES = json.loads(_native.figure_schema())


@dataclass(frozen=True)
class Design:
    """The 19 results of a sized design. ``Outcome.design`` gives them in SI
    units, ``Outcome.design_english`` in the host's (FEET, INCHES, SF, BTU/H,
    HP, BTU/H/SF/DEG F, BTU/H/FT/DEG F, DEG F); counts are ints.

    >>> import aircooler
    >>> design = aircooler.size(aircooler.example()).design
    >>> design.number_of_bays, round(design.bay_width, 4), round(design.bare_area, 2)
    (1, 2.1336, 231.35)
    """

    duty: float                           # W
    number_of_bays: int
    fans_per_bay: int
    bay_width: float                      # m
    number_of_tube_rows: int
    tube_length: float                    # m
    tube_outside_diameter: float          # m
    tube_wall_thickness: float            # m
    bare_area: float                      # m2
    u: float                              # W/m2/K, the design overall coefficient
    temperature_correction_factor: float
    tube_pitch: float                     # m
    fins_per_inch: int
    fin_thickness: float                  # m
    fin_height: float                     # m
    aspect_ratio: float                   # tube length over bay width
    power_per_fan: float                  # W
    tube_conductivity: float              # W/m/K
    lmtd: float                           # K, a temperature difference


_COUNTS = {field.name for field in dataclasses.fields(Design) if field.type is int}
_LMTD = "lmtd"


# The number at the start of a value text that is not finite ("inf FEET"),
# as the extension reads it: JSON carries it as null.
_NOT_FINITE = re.compile(r"\s*\+?(-?(?:inf(?:inity)?|nan))", re.IGNORECASE)


def _number(number, text):
    """A returned number; one the extension sends as null is read again from its value text."""
    if number is not None:
        return float(number)
    match = _NOT_FINITE.match(text)
    return float(match.group(1)) if match else float("nan")


def _design(values, si):
    """The Design of an outcome's values, or None when one of the 19 is missing."""
    numbers = {}
    for field in dataclasses.fields(Design):
        found = values.get(HOST_KEYS[field.name])
        if found is None:
            return None
        number, units = found
        if field.name in _COUNTS:
            numbers[field.name] = int(number)
        elif si and units:
            numbers[field.name] = to_si(number, units, difference=field.name == _LMTD)
        else:
            numbers[field.name] = number
    return Design(**numbers)


@dataclass(frozen=True)
class Finding:
    """One finding of the check rating or the advisory design: a code and its text."""

    code: str
    text: str


def _snake(key):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", key).lower()


@functools.lru_cache(maxsize=None)
def _record_type(name, fields):
    return dataclasses.make_dataclass(name, [(field, object) for field in fields], frozen=True)


def _record(name, found, figures=None, nested=None, extra=None):
    """A frozen dataclass over one object of the report: its keys (the
    ``figures`` of FIGURES when given, else the object's) in snake_case, its
    ``findings`` as Finding objects, each member named in ``nested`` read by
    the function given for it, then the ``extra`` fields (snake_case name to
    value); None for no object."""
    if found is None:
        return None
    nested = nested or {}
    keys = [figure["key"] for figure in figures] if figures is not None else list(found)
    values = {}
    for key in keys:
        value = found[key]
        if key == "findings":
            value = tuple(Finding(finding.get("code", ""), finding.get("text", "")) for finding in value)
        elif key in nested:
            value = nested[key](value)
        values[_snake(key)] = value
    values.update(extra or {})
    return _record_type(name, tuple(values))(**values)


def _quantities(found):
    """A design's priced quantities (the report's "quantities"), or None."""
    return _record("Quantities", found, FIGURES["quantities"])


def _advisory_design(found):
    """One advisory design: its figures, then its ``quantities``."""
    if found is None:
        return None
    return _record("AdvisoryDesign", found, FIGURES["advisory"],
                   extra={"quantities": _quantities(found.get("quantities"))})


# The members of the report's advisory object read as dataclasses.
_ADVISORY_MEMBERS = {
    "leastArea": _advisory_design,
    "leastPower": _advisory_design,
    "costBasis": lambda found: _record("CostBasis", found, FIGURES["costBasis"]),
}


class Outcome:
    """One sizing call: its result and the host's four lists after it.

    ``parameters`` holds (name, text) pairs as the host holds them (the 19
    results after a sizing, the parameters as passed after most failures);
    ``values`` maps each returned name whose text starts with a number to
    (number, units), the first entry of a name counting, as the host's lookup
    reads it. ``notes`` holds the tool's case notes, (key path, text) pairs:
    what the module will not read as the case means (an unknown units text, a
    misspelt name, a missing stream, a built-in value used), found before the
    call. ``report`` is the tool's ``--report --json`` object of the call: the
    four lists again, ``rating`` (the module's own rating of the accepted
    design) and ``check`` (the check rating: figures and findings), both None
    with the reason in ``checkNote`` for a call that sized no design.
    ``varied`` is (name, value) for an outcome of ``vary``, else None.

    ``design`` and ``design_english`` are the results as a Design (None
    unless the call returned 1), ``check`` and ``advisory`` the report's
    check rating and advisory design as dataclasses (None when the report
    holds none).

    >>> import aircooler
    >>> outcome = aircooler.size(aircooler.example())
    >>> outcome.result, outcome.design.fans_per_bay, outcome.check.findings[0].code
    (1, 6, 'undersized')
    """

    __slots__ = ("result", "varied", "_sized", "_cache")

    def __init__(self, result, parameters, warnings, errors, values, notes, report, varied=None):
        self.result = result
        self.varied = varied
        self._sized = None
        self._cache = {"parameters": parameters, "warnings": warnings, "errors": errors, "values": values,
                       "notes": notes, "report": report}

    @classmethod
    def _of(cls, sized, notes, varied=None):
        outcome = cls.__new__(cls)
        outcome.result = sized.result
        outcome.varied = varied
        outcome._sized = sized
        outcome._cache = {"notes": notes}
        return outcome

    def _lists(self):
        lists = json.loads(self._sized.lists())
        self._cache["parameters"] = [tuple(pair) for pair in lists["parameters"]]
        self._cache["warnings"] = lists["warnings"]
        self._cache["errors"] = lists["errors"]

    def _read(self, name):
        if name not in self._cache:
            if name in ("parameters", "warnings", "errors"):
                self._lists()
            elif name == "values":
                texts = {}
                for key, text in self.parameters:
                    texts.setdefault(key, text)
                self._cache[name] = {key: (_number(number, texts[key]), units)
                                     for key, number, units in json.loads(self._sized.values())}
            elif name == "report":
                self._cache[name] = json.loads(self._sized.report())
            elif name == "check_report":
                # The report without the advisory design, whose search costs
                # far more than the rest: what the check and a table read.
                self._cache[name] = self._cache["report"] if "report" in self._cache else \
                    json.loads(self._sized.check_report())
            elif name in ("design", "design_english"):
                design = _design(self.values, si=name == "design") if self.result == 1 else None
                self._cache[name] = design
        return self._cache[name]

    parameters: List[Tuple[str, str]] = property(lambda self: self._read("parameters"))
    warnings: List[str] = property(lambda self: self._read("warnings"))
    errors: List[str] = property(lambda self: self._read("errors"))
    values: Dict[str, Tuple[float, str]] = property(lambda self: self._read("values"))
    notes: List[Tuple[str, str]] = property(lambda self: self._read("notes"))
    report: dict = property(lambda self: self._read("report"))
    design: Optional[Design] = property(lambda self: self._read("design"))
    design_english: Optional[Design] = property(lambda self: self._read("design_english"))

    @property
    def check(self):
        """The check rating's figures and findings, then the design's priced
        ``quantities``, or None for a call that sized no design."""
        report = self._read("check_report")
        return _record("Check", report.get("check"), FIGURES["check"],
                       extra={"quantities": _quantities(report.get("quantities"))})

    @property
    def advisory(self):
        """The report's advisory design, or None when the report holds none:
        ``least_area`` and ``least_power`` (each design's figures and its
        ``quantities``) and ``cost_basis`` (the prices used) as dataclasses."""
        return _record("Advisory", self.report.get("advisory"), nested=_ADVISORY_MEMBERS)

    def _advisory_sketches(self, name, si):
        """The SVG of the least-area and of the least-power advisory design as
        ``aircooler-size --svg --advisory`` draws the first: [(svg, ""), ...],
        (None, why) for one not drawn (none found, or the outcome keeps no
        record: it was pickled)."""
        if self._sized is None:
            return [(None, "the outcome keeps no case record to sketch from")] * 2
        return _native.advisory_sketches(self._sized, name, si)

    # Equal outcomes are equal calls, whatever study they came from.
    _FIELDS = ("result", "parameters", "warnings", "errors", "values", "notes", "report")

    def __eq__(self, other):
        if not isinstance(other, Outcome):
            return NotImplemented
        return all(getattr(self, name) == getattr(other, name) for name in self._FIELDS)

    __hash__ = None

    def __reduce__(self):
        # Pickled (for a process pool, say) with its lists and report read.
        return (Outcome, (self.result, self.parameters, self.warnings, self.errors, self.values, self.notes,
                          self.report, self.varied))

    def __repr__(self):
        return f"Outcome(result={self.result}, warnings={len(self.warnings)}, errors={len(self.errors)})"

    def to_dict(self) -> dict:
        """The outcome as plain data (lists, dicts, numbers, texts), ready for json.dumps.

        >>> import aircooler, json
        >>> data = aircooler.size(aircooler.example()).to_dict()
        >>> data["result"], data["design"]["number_of_bays"], len(json.dumps(data)) > 0
        (1, 1, True)
        """
        design = self.design
        return {
            "result": self.result,
            "varied": list(self.varied) if self.varied else None,
            "parameters": [list(pair) for pair in self.parameters],
            "warnings": list(self.warnings),
            "errors": list(self.errors),
            "values": {name: list(value) for name, value in self.values.items()},
            "notes": [list(note) for note in self.notes],
            "design": dataclasses.asdict(design) if design else None,
            "report": self.report,
        }


def _column(name, units):
    return f"{name} [{units}]" if units else name


def _joined(texts):
    return " | ".join(texts)


def table(outcomes: Iterable[Outcome]) -> List[dict]:
    """One plain dict per outcome, the rows of ``frame``.

    Each row holds the varied value under the varied name (an outcome of
    ``vary``), ``result``, each returned value as a number under its name
    with its units in brackets (``"CpBayWidth [FEET]"``; a count or a ratio
    has no units), each check figure under ``"check NAME"`` with the findings'
    codes under ``"check findings"``, then the warnings and the errors, each
    joined by " | ", and their counts. A call that did not return 1 has no
    values and no check: its lists hold no design.

    >>> import aircooler
    >>> rows = aircooler.table(aircooler.vary(aircooler.example(), "DUTY", [9.9e6, -1]))
    >>> [(row["DUTY"], row["result"], row.get("DUTY [BTU/H]"), row["errors"]) for row in rows]
    [(9900000.0, 1, 9900000.0, ''), (-1.0, 0, None, 'The duty must be greater than zero to size an air cooler')]
    """
    rows = []
    for outcome in outcomes:
        row = {}
        if outcome.varied:
            name, value = outcome.varied
            row[name] = value
        row["result"] = outcome.result
        if outcome.result == 1:
            for name, (number, units) in outcome.values.items():
                row[_column(name, units)] = number
            check = outcome._read("check_report").get("check")
            if check:
                for name, figure in check.items():
                    if name == "findings":
                        row["check findings"] = _joined(finding["code"] for finding in figure)
                    else:
                        row[f"check {name}"] = figure
        row["warnings"] = _joined(outcome.warnings)
        row["errors"] = _joined(outcome.errors)
        row["warning count"] = len(outcome.warnings)
        row["error count"] = len(outcome.errors)
        rows.append(row)
    return rows


def frame(outcomes: Iterable[Outcome]):
    """A pandas DataFrame of the outcomes, one row per outcome, with the columns of ``table``.

    pandas is an optional dependency (Debian: python3-pandas); without it
    this raises ImportError.

    >>> import aircooler
    >>> outcomes = aircooler.vary(aircooler.example(), "DUTY", [9.0e6, 9.9e6])
    >>> aircooler.frame(outcomes)[["DUTY", "result", "DUTY [BTU/H]"]].to_dict("list")
    {'DUTY': [9000000.0, 9900000.0], 'result': [1, 1], 'DUTY [BTU/H]': [9000000.0, 9900000.0]}
    """
    try:
        import pandas
    except ImportError:
        raise ImportError("aircooler.frame needs pandas (Debian: apt-get install python3-pandas)") from None
    return pandas.DataFrame(table(outcomes))
