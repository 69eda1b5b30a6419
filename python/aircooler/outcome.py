"""What one sizing call gives back: the Outcome, its design as a dataclass in
SI and in the host's units, the check rating and the advisory design as
dataclasses, and the rows of ``table`` and ``frame``.

An outcome made by the package keeps its lists and its finished case record
in the extension, compactly; each list, the values and the report are made
into Python objects only when first read.
"""

import dataclasses
import json
import math
import re
from dataclasses import dataclass
from typing import Dict, Iterable, List, Optional, Tuple

from . import _native
from .units import HOST_KEYS, to_si

__all__ = ["Outcome", "Design", "Finding", "Check", "Advisory", "AdvisoryDesign", "FrontierPoint", "Frontier",
           "Quantities", "CostBasis", "Rated", "Simulation", "SimulationPoint", "FIGURES", "table", "frame"]

# The figures of the report's objects, as the tool names them once:
# {"rating": [...], "check": [...], "advisory": [...], "frontier": [...],
# "quantities": [...], "costBasis": [...]}, each figure a dict of
# its key, label, English units, SI units, factor and offset (SI = English x
# siFactor + siOffset; None where the SI view leaves the units), the module's
# figure beside an advisory one (moduleFigure) and whether it is a
# temperature on its scale (onScale).
FIGURES = json.loads(_native.figure_schema())

# The SI units of the tool's views that are multiples of the coherent SI unit
# a dataclass field holds (as Design holds W and m): the unit and the factor.
_COHERENT = {"kW": ("W", 1e3), "mm": ("m", 1e-3), "kPa": ("Pa", 1e3)}

# The English units words that end a figure's key (bareAreaFt2 -> bare_area_ft2),
# left out of its dataclass field, which holds SI or English units as the
# object does.
_UNITS_WORD = re.compile(r"_(?:ft2|ft_min|ft_s|ft|in|lb_h|lb|psi|hp|kw|btu_h_f|btu_h|pa|f)$")


def _snake(key):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", key).lower()


def field_name(figure):
    """The dataclass field of a figure: its key in snake_case without the
    English units word that ends it (bareAreaFt2 -> bare_area,
    airOutletTemperatureF -> air_outlet_temperature, capacityRatio ->
    capacity_ratio)."""
    name = _snake(figure["key"])
    return _UNITS_WORD.sub("", name) if figure["units"] else name


def si_figure(figure, value):
    """A figure's JSON value in coherent SI units (m, m2, W, kg/s, Pa, K,
    W/m2/K, m/s, m2 K/W; a temperature on its scale in K), a count, a ratio, a
    text or None as it is.

    >>> bay_width = next(f for f in FIGURES["advisory"] if f["key"] == "bayWidthFt")
    >>> air_out = next(f for f in FIGURES["advisory"] if f["key"] == "airOutletTemperatureF")
    >>> round(si_figure(bay_width, 12.0), 6), round(si_figure(air_out, 140.0), 6)
    (3.6576, 333.15)
    """
    if figure["siFactor"] is None or isinstance(value, bool) or not isinstance(value, (int, float)):
        return value
    return (value * figure["siFactor"] + figure["siOffset"]) * _coherent(figure)[1]


def si_units(figure):
    """The coherent SI units of a figure's dataclass field (W for the tool's
    kW), its own where SI views leave them, "" for none."""
    if figure["siUnits"] is None:
        return figure["units"]
    return _coherent(figure)[0]


def _coherent(figure):
    """(coherent SI unit, factor from the unit of the tool's SI view) of a figure that has an SI view."""
    return _COHERENT.get(figure["siUnits"], (figure["siUnits"], 1.0))


def _shown(value):
    """A field's value as a person reads it: a float to 6 significant digits
    (3.6576 for the 3.6576000000000004 m of 12 ft), anything else as repr
    gives it."""
    if isinstance(value, float) and math.isfinite(value):
        return repr(float(f"{value:.6g}"))
    return repr(value)


def _rounded_repr(self):
    """The dataclass as a person reads it, each float to 6 significant
    digits; the fields themselves keep the full double."""
    shown = ", ".join(f"{field.name}={_shown(getattr(self, field.name))}" for field in dataclasses.fields(self))
    return f"{type(self).__name__}({shown})"


@dataclass(frozen=True, repr=False)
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

    __repr__ = _rounded_repr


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


def _figures_type(name, table, doc, extra=()):
    """A frozen dataclass with a field for each figure of a table of FIGURES,
    then the fields named in ``extra``."""
    fields = [(field_name(figure), object) for figure in FIGURES[table]] + [(field, object) for field in extra]
    made = dataclasses.make_dataclass(name, fields, frozen=True, repr=False,
                                      namespace={"__module__": __name__, "__repr__": _rounded_repr})
    made.__doc__ = doc + "\n\nFields (SI units; the English twin's in the units of the report):\n" + "\n".join(
        f"    {field_name(figure)}: {si_units(figure) or '-'} ({figure['units'] or '-'}), {figure['label']}"
        for figure in FIGURES[table])
    return made


Quantities = _figures_type("Quantities", "quantities", """The quantities an estimator prices of one design (bundles, tube and fin
mass, fans and motors, installed and input power, plot area, sound power)
and its capital, evaluated power and total evaluated cost at the prices of
``Outcome.advisory.cost_basis`` (docs/method.md, section 15).""")

CostBasis = _figures_type("CostBasis", "costBasis", """The prices the costs were worked at: the case's check options, else the
placeholder defaults, and the power evaluation and present-worth factor
they give.""")

Check = _figures_type("Check", "check", """The check rating of the returned cooler, one field per figure of the tool's
report. ``Outcome.check`` holds it in SI units (W, m, m2, kg/s, Pa, K, ...),
its findings' texts in SI units too; ``Outcome.check_english`` in the report's
English units; then the design's priced ``quantities``.""", extra=("quantities",))

AdvisoryDesign = _figures_type("AdvisoryDesign", "advisory", """One advisory design, one field per figure of the tool's report:
``Outcome.advisory.least_cost`` in SI units, ``Outcome.advisory_english.least_cost`` in the
report's English units; then its priced ``quantities`` and its hotter days,
``simulation`` (a Simulation at the module's air inlets). ``limit_use`` maps
each limit's name ("capacity", "tube-pressure-drop", ...) to the share of
its bound the design takes (1 at the bound), ``binding_limit`` names the
limit of the highest use that can hold it, ``grid_edges`` the ends of the
search's grid it stands at ("faceVelocity-max", ...).""", extra=("quantities", "simulation"))

FrontierPoint = _figures_type("FrontierPoint", "frontier", """One design of the area-power frontier: an acceptable cooler that no
other has both less bare area and less fan power than.""")


class Frontier(list):
    """The area-power frontier, its FrontierPoint in ascending bare area:
    the first is the least-area design, the last the least-power one.
    ``table()`` and ``frame()`` give one row each, every field under its
    name with its units in brackets ("bare_area [m2]", "bare_area [ft2]"
    for the English twin; a count has none)."""

    def __init__(self, points=(), si=True):
        super().__init__(points)
        self.si = si

    def table(self) -> List[dict]:
        """One plain dict per point, the rows of ``frame``."""
        columns = [(field_name(figure), _column(field_name(figure), si_units(figure) if self.si else figure["units"]))
                   for figure in FIGURES["frontier"]]
        return [{column: getattr(point, name) for name, column in columns} for point in self]

    def frame(self):
        """A pandas DataFrame of the points, one row each (pandas is optional: ImportError without it)."""
        return _pandas("Frontier.frame").DataFrame(self.table())


Rated = _figures_type("Rated", "rated", """A cooler the engineer gave to rate (the case's "rate", or ``aircooler.rate``),
one field per figure of the tool's report: ``Outcome.rated`` in SI units,
``Outcome.rated_english`` in the report's English units; then its ``check``
(a Check, with the same ``quantities``), ``limit_use`` (each limit's use by
its name, 1 at the bound and above 1 past it), its priced ``quantities`` and
its hotter days, ``simulation`` (a Simulation at the module's air inlets).""",
                      extra=("check", "limit_use", "quantities", "simulation"))


SimulationPoint = _figures_type("SimulationPoint", "simulation", """The cooler at one air inlet temperature on a hotter day: its fans move
the design's volume of air, the process outlet lies on the straight line
between the case's two ends at the duty fraction it carries (docs/method.md,
the hotter days); ``capped`` when it could carry more than the largest
admissible duty fraction.""")

Simulation = _figures_type("Simulation", "hotterDays", """A design on hotter days: the hottest air inlet at which it carries its
duty (None when even 100 F below the design's is not enough) and its margin
over the design's air inlet, the design's air inlet and the target outlet;
then its ``points``, one SimulationPoint per air inlet.""", extra=("points",))


@dataclass(frozen=True)
class Advisory:
    """The advisory designs, each the first acceptable cooler of every bay
    count under its own key: the least total evaluated cost (the recommended
    design), the least bare area and the least fan power; the area-power
    frontier between the last two; and the prices the costs were worked at.

    >>> import aircooler
    >>> advisory = aircooler.size(aircooler.example()).advisory
    >>> advisory.least_cost.total_evaluated_cost <= advisory.least_area.total_evaluated_cost
    True
    >>> advisory.frontier[-1].bare_area == advisory.least_power.bare_area
    True
    """

    least_cost: AdvisoryDesign
    least_area: AdvisoryDesign
    least_power: AdvisoryDesign
    frontier: Frontier = dataclasses.field(default_factory=Frontier)
    cost_basis: Optional[CostBasis] = None


def _findings(found, si):
    return tuple(Finding(finding.get("code", ""),
                         _native.check_text_in_si(finding.get("text", "")) if si else finding.get("text", ""))
                 for finding in found)


def _figures_record(kind, table, found, si, extra=None):
    """The dataclass ``kind`` over one object of the report, each figure of
    ``table`` in SI units or as the report gives it, then the ``extra``
    fields (name to value); None for no object."""
    if found is None:
        return None
    values = {}
    for figure in FIGURES[table]:
        value = found[figure["key"]]
        if figure["key"] == "findings":
            value = _findings(value, si)
        elif isinstance(value, list):  # the names of the grid's ends
            value = tuple(value)
        elif isinstance(value, dict):  # the limits' uses, ratios: the same in either units
            value = dict(value)
        elif si:
            value = si_figure(figure, value)
        values[field_name(figure)] = value
    values.update(extra or {})
    return kind(**values)


def _quantities(found, si):
    """A design's priced quantities (the report's "quantities"), or None."""
    return _figures_record(Quantities, "quantities", found, si)


def _check(found, quantities, si):
    """A check rating (the report's "check", or a rated cooler's) with the
    design's priced ``quantities``, or None."""
    return _figures_record(Check, "check", found, si, extra={"quantities": quantities})


def _simulation(found, si):
    """A design's hotter days (the report's "simulation"), or None."""
    if found is None:
        return None
    points = tuple(_figures_record(SimulationPoint, "simulation", point, si) for point in found["points"])
    return _figures_record(Simulation, "hotterDays", found, si, extra={"points": points})


def _advisory_design(found, si):
    """One advisory design: its figures, then its ``quantities`` and ``simulation``."""
    if found is None:
        return None
    return _figures_record(AdvisoryDesign, "advisory", found, si,
                           extra={"quantities": _quantities(found.get("quantities"), si),
                                  "simulation": _simulation(found.get("simulation"), si)})


# The designs whose hotter days Outcome.simulation gives, as the report names them.
DESIGNS = tuple(_native.SIMULATED_DESIGNS)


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
    ``varied`` is (name, value) for an outcome of ``vary``, else None;
    ``metric`` whether the case is a metric project's (then ``table`` and
    ``frame`` give SI units unless told otherwise).

    ``design`` and ``design_english`` are the results as a Design (None
    unless the call returned 1), ``check`` and ``check_english`` the check
    rating as a Check, ``advisory`` and ``advisory_english`` the advisory
    designs as an Advisory of three AdvisoryDesign and the frontier (None
    when the report holds none): the first of each pair in SI units, the second in English units.

    >>> import aircooler
    >>> outcome = aircooler.size(aircooler.example())
    >>> outcome.result, outcome.design.fans_per_bay, outcome.check.findings[0].code
    (1, 6, 'undersized')
    >>> round(outcome.check.bare_area, 3), round(outcome.check_english.bare_area, 2)
    (115.675, 1245.12)
    """

    __slots__ = ("result", "varied", "metric", "_sized", "_cache")

    def __init__(self, result, parameters, warnings, errors, values, notes, report, varied=None, metric=False):
        self.result = result
        self.varied = varied
        self.metric = metric
        self._sized = None
        self._cache = {"parameters": parameters, "warnings": warnings, "errors": errors, "values": values,
                       "notes": notes, "report": report}

    @classmethod
    def _of(cls, sized, notes, varied=None):
        outcome = cls.__new__(cls)
        outcome.result = sized.result
        outcome.varied = varied
        outcome.metric = sized.metric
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

    def _check(self, si):
        report = self._read("check_report")
        return _check(report.get("check"), _quantities(report.get("quantities"), si), si)

    @property
    def check(self) -> Optional[Check]:
        """The check rating's figures and findings in SI units, or None for a call that sized no design."""
        return self._check(si=True)

    @property
    def check_english(self) -> Optional[Check]:
        """The check rating's figures and findings in the report's English units, or None."""
        return self._check(si=False)

    def _rated(self, si):
        found = self._read("check_report").get("rated")
        if not isinstance(found, dict):
            return None
        quantities = _quantities(found.get("quantities"), si)
        return _figures_record(Rated, "rated", found, si, extra={"check": _check(found["check"], quantities, si),
                                                                 "limit_use": dict(found["limitUse"]),
                                                                 "quantities": quantities,
                                                                 "simulation": _simulation(found.get("simulation"), si)})

    @property
    def rated(self) -> Optional[Rated]:
        """The cooler the case gave to rate, in SI units; None when it gave none or it was not rated
        (the report's ``ratedNote`` says why)."""
        return self._rated(si=True)

    @property
    def rated_english(self) -> Optional[Rated]:
        """The rated cooler in the report's English units, or None."""
        return self._rated(si=False)

    def simulation(self, design: str = "module", air_inlet: Optional[Iterable[float]] = None,
                   english: bool = False) -> Optional[Simulation]:
        """The design on hotter days, in SI units (K; W, kg/s, W/m2/K) or
        with ``english`` in the report's English units: at the air inlet
        temperatures ``air_inlet`` (K, or deg F with ``english``), else at
        the case's check option simulateAirInlet or the module's design air
        inlet, + 5 K and + 10 K. ``design`` names the design: "module", the
        module's design as the check rates it; "leastCost", "leastArea" or
        "leastPower", an advisory design; "rated", the cooler the case gave
        to rate. None when the call has no such design (no design the check
        rates, no advisory design, no cooler rated).

        >>> import aircooler
        >>> days = aircooler.size(aircooler.example()).simulation(air_inlet=[308.15])
        >>> round(days.points[0].air_inlet, 2), days.points[0].capped
        (308.15, False)
        """
        if design not in DESIGNS:
            raise ValueError(f"no design {design!r}: the designs are: {', '.join(DESIGNS)}")
        if air_inlet is None:
            found = self._default_days(design)
        elif self._sized is None:
            raise ValueError("the outcome keeps no case record to simulate from")
        else:
            inlets = [float(t) if english else float(t) * 9.0 / 5.0 - 459.67 for t in (air_inlet or [])]
            found = json.loads(self._sized.simulation(design, inlets))
        return _simulation(found, si=not english)

    def _default_days(self, design):
        """The report's "simulation" of a design, at the module's air inlets, or None."""
        if design == "module":
            return self._read("check_report").get("simulation")
        if design == "rated":
            found = self._read("check_report").get("rated")
        else:
            found = (self.report.get("advisory") or {}).get(design)
        return found.get("simulation") if isinstance(found, dict) else None

    def _advisory(self, si):
        found = self.report.get("advisory")
        if not isinstance(found, dict):
            return None
        frontier = Frontier((_figures_record(FrontierPoint, "frontier", point, si) for point in found["frontier"]),
                            si=si)
        return Advisory(*(_advisory_design(found[name], si) for name in ("leastCost", "leastArea", "leastPower")),
                        frontier, _figures_record(CostBasis, "costBasis", found.get("costBasis"), si))

    @property
    def advisory(self) -> Optional[Advisory]:
        """The advisory designs in SI units, or None when the report holds none."""
        return self._advisory(si=True)

    @property
    def advisory_english(self) -> Optional[Advisory]:
        """The advisory designs in the report's English units, or None when the report holds none."""
        return self._advisory(si=False)

    def _advisory_sketches(self, name, si):
        """The SVG of the least-cost, the least-area and the least-power
        advisory design as ``aircooler-size --svg --advisory`` draws one:
        [(svg, ""), ...], (None, why) for one not drawn (none found, or the
        outcome keeps no record: it was pickled)."""
        if self._sized is None:
            return [(None, "the outcome keeps no case record to sketch from")] * 3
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
                          self.report, self.varied, self.metric))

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


def _units_system(outcomes, units):
    """True for SI: ``units`` "si" or "english", or None for SI when every
    outcome is a metric project's, as the tool's --csv of a batch."""
    if units is None:
        return bool(outcomes) and all(outcome.metric for outcome in outcomes)
    if units not in ("si", "english"):
        raise ValueError(f'units must be "si" or "english", got {units!r}')
    return units == "si"


def _result_cell(name, number, units, si):
    """(column, value) of a returned result, in SI units as the tool's --csv --si gives them."""
    converted = _native.to_si(number, units) if si and units else None
    return (_column(name, converted[1]), converted[0]) if converted else (_column(name, units), number)


def _check_cell(figure, value, si):
    """(column, value) of a check figure: "check FIELD [UNITS]", its units
    the report's, or with ``si`` the tool's SI view's (as --csv --si)."""
    name = f"check {field_name(figure)}"
    if si and figure["siUnits"] is not None and isinstance(value, (int, float)) and not isinstance(value, bool):
        return _column(name, figure["siUnits"]), value * figure["siFactor"] + figure["siOffset"]
    return _column(name, figure["units"]), value


def table(outcomes: Iterable[Outcome], units: Optional[str] = None) -> List[dict]:
    """One plain dict per outcome, the rows of ``frame``, in one unit system.

    ``units`` is "english" (the module's units), "si" (the units of the
    tool's ``--csv --si``: m, mm, m2, kW, W/m2/K, K, ...) or None: SI when every
    outcome is a metric project's, else English. Each row holds the varied
    value under the varied name (an outcome of ``vary``; as the case gives
    it), ``result``, each returned value as a number under its name with its
    units in brackets (``"CpBayWidth [FEET]"``, ``"CpBayWidth [m]"``; a
    count or a ratio has no units), each check figure under ``"check FIELD
    [UNITS]"`` (FIELD as the Check dataclass names it) with the findings'
    codes under ``"check findings"``, then the warnings and the errors, each
    joined by " | ", and their counts. A call that did not return 1 has no
    values and no check: its lists hold no design.

    >>> import aircooler
    >>> rows = aircooler.table(aircooler.vary(aircooler.example(), "DUTY", [9.9e6, -1]))
    >>> [(row["DUTY"], row["result"], row.get("DUTY [BTU/H]"), row["errors"]) for row in rows]
    [(9900000.0, 1, 9900000.0, ''), (-1.0, 0, None, 'The duty must be greater than zero to size an air cooler')]
    >>> round(aircooler.table([aircooler.size(aircooler.example())], units="si")[0]["DUTY [kW]"], 3)
    2901.404
    """
    outcomes = list(outcomes)
    si = _units_system(outcomes, units)
    figures = {figure["key"]: figure for figure in FIGURES["check"]}
    rows = []
    for outcome in outcomes:
        row = {}
        if outcome.varied:
            name, value = outcome.varied
            row[name] = value
        row["result"] = outcome.result
        if outcome.result == 1:
            for name, (number, units_text) in outcome.values.items():
                column, value = _result_cell(name, number, units_text, si)
                row[column] = value
            check = outcome._read("check_report").get("check")
            if check:
                for key, value in check.items():
                    if key == "findings":
                        row["check findings"] = _joined(finding["code"] for finding in value)
                    elif key in figures:
                        column, shown = _check_cell(figures[key], value, si)
                        row[column] = shown
        row["warnings"] = _joined(outcome.warnings)
        row["errors"] = _joined(outcome.errors)
        row["warning count"] = len(outcome.warnings)
        row["error count"] = len(outcome.errors)
        rows.append(row)
    return rows


def frame(outcomes: Iterable[Outcome], units: Optional[str] = None):
    """A pandas DataFrame of the outcomes, one row per outcome, with the columns of ``table`` (and its ``units``).

    pandas is an optional dependency (Debian: python3-pandas); without it
    this raises ImportError.

    >>> import aircooler
    >>> outcomes = aircooler.vary(aircooler.example(), "DUTY", [9.0e6, 9.9e6])
    >>> aircooler.frame(outcomes)[["DUTY", "result", "DUTY [BTU/H]"]].to_dict("list")
    {'DUTY': [9000000.0, 9900000.0], 'result': [1, 1], 'DUTY [BTU/H]': [9000000.0, 9900000.0]}
    """
    return _pandas("aircooler.frame").DataFrame(table(outcomes, units))


def _pandas(needed_by):
    try:
        import pandas
    except ImportError:
        raise ImportError(f"{needed_by} needs pandas (Debian: apt-get install python3-pandas)") from None
    return pandas
