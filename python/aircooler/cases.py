"""Cases in Python's terms: ``Stream`` and ``Case`` take keyword arguments in
SI units (K, Pa, kg/s, W, m, m2, W/m2/K, W/m/K, kg/m3, Pa*s, J/kg/K) and
convert to the case dict that every other function takes. Both are frozen
dataclasses: ``dataclasses.replace(case, tube_length=12.0)`` is the case
with one input changed, and a property or parameter set to None is not
given to the module.
"""

import dataclasses
import difflib
import warnings
from typing import Optional

from . import _native
from .units import HOST_KEYS, SI_UNITS, STREAM_PROPERTIES

__all__ = ["Stream", "Case", "CaseNoteWarning"]


class CaseNoteWarning(UserWarning):
    """A case note: what the module will not read as the case means (an unknown
    units text, a misspelt name, a missing stream, a built-in value used), or
    an SI keyword whose value looks typed in other units.
    ``size`` warns one per note; with ``strict=True`` the notes raise CaseError."""


CaseNoteWarning.__module__ = "aircooler"

# The class code under which a stream is looked for first.
_FIRST_CLASS_CODE = 3305
_AIR_CATEGORY = "DHE AIR COOLER"
_AIR_INLET = "Air Cooler Inlet Temperature"
_AIR_OUTLET = "Air Cooler Exit Temperature"
_TEMPERATURE = SI_UNITS["temperature"]

# The design parameters the module reads (not the results it only returns),
# by Python name: the host key, and the SI units text of a converted value
# (None for a count or a plain number).
_RULES = {key: (rule, target) for key, rule, target, _ in _native.design_inputs()}
_DESIGN = {name: key for name, key in HOST_KEYS.items() if key in _RULES and name != "duty"}


def _number_text(value):
    """A number as the host reads it, to the last bit (the shortest text that reads back)."""
    return repr(float(value))


# Below these, an absolute temperature (K) or pressure (Pa) is most likely a
# figure in deg C or bar typed where SI units are read: no air cooler's
# stream or air is colder than 150 K, and 1000 Pa is a hundredth of an
# atmosphere.
_LEAST_TEMPERATURE = 150.0
_LEAST_PRESSURE = 1000.0


def _warn_if_not_si(where, name, value):
    """Warns (CaseNoteWarning, at the caller's line) for an absolute temperature
    below 150 K or a pressure below 1000 Pa; a value not given (None) is not
    warned."""
    if value is None:
        return
    if name in ("temperature", "air_in", "air_out") and value < _LEAST_TEMPERATURE:
        warnings.warn(CaseNoteWarning(
            f"{where}: {name}={value!r} is below {_LEAST_TEMPERATURE:g} K; temperatures are in kelvin: "
            f"for {value!r} deg C give {value + 273.15!r}"), stacklevel=4)
    elif name == "pressure" and value < _LEAST_PRESSURE:
        warnings.warn(CaseNoteWarning(
            f"{where}: {name}={value!r} is below {_LEAST_PRESSURE:g} Pa; pressures are absolute, in pascals: "
            f"for {value!r} bar give {value * 1e5!r}"), stacklevel=4)


def _si_units(key):
    """The SI units text in which a design parameter is written, "" for a
    count or a plain number."""
    rule, target = _RULES[key]
    return SI_UNITS[_native.units_kind(target)] if rule == "converted" else ""


def _unknown(kind, name, known):
    close = difflib.get_close_matches(name, known, n=1)
    hint = f"; did you mean {close[0]}?" if close else ""
    return TypeError(f"{kind}: unknown keyword argument {name!r}{hint}")


@dataclasses.dataclass(frozen=True, init=False, repr=False)
class Stream:
    """A process stream: its name and properties in SI units.

    Properties: temperature (K), pressure (Pa, absolute), liquid_flow and
    vapor_flow (kg/s), liquid_density and vapor_density (kg/m3),
    liquid_viscosity and vapor_viscosity (Pa*s), liquid_conductivity and
    vapor_conductivity (W/m/K), liquid_heat_capacity and vapor_heat_capacity
    (J/kg/K). A property left out (or None) is not given to the module; the
    case dict lists the given ones in the order of the fields.

    >>> Stream("FEED", temperature=394.26, liquid_flow=18.9).to_dict()["properties"]["TEMPERATURE"]
    {'value': 394.26, 'units': 'K'}
    """

    name: str
    class_code: int = _FIRST_CLASS_CODE
    liquid_flow: Optional[float] = None           # kg/s
    vapor_flow: Optional[float] = None            # kg/s
    temperature: Optional[float] = None           # K
    pressure: Optional[float] = None              # Pa, absolute
    liquid_density: Optional[float] = None        # kg/m3
    liquid_viscosity: Optional[float] = None      # Pa*s
    liquid_conductivity: Optional[float] = None   # W/m/K
    liquid_heat_capacity: Optional[float] = None  # J/kg/K
    vapor_density: Optional[float] = None         # kg/m3
    vapor_viscosity: Optional[float] = None       # Pa*s
    vapor_conductivity: Optional[float] = None    # W/m/K
    vapor_heat_capacity: Optional[float] = None   # J/kg/K

    _UNITS = {"flow": "mass flow", "temperature": "temperature", "pressure": "pressure", "density": "density",
              "viscosity": "viscosity", "conductivity": "thermal conductivity",
              "heat_capacity": "heat capacity"}

    # Written by hand so that a misspelt property names the closest one.
    def __init__(self, name: str, *, class_code: int = _FIRST_CLASS_CODE, **properties: Optional[float]):
        for key in properties:
            if key not in STREAM_PROPERTIES:
                raise _unknown("Stream", key, list(STREAM_PROPERTIES))
        for key, value in properties.items():
            _warn_if_not_si(f"Stream {name!r}", key, value)
        object.__setattr__(self, "name", name)
        object.__setattr__(self, "class_code", class_code)
        for key in STREAM_PROPERTIES:
            object.__setattr__(self, key, properties.get(key))

    @property
    def properties(self) -> dict:
        """The given properties by Python name, in the order of the fields."""
        return {key: getattr(self, key) for key in STREAM_PROPERTIES if getattr(self, key) is not None}

    @classmethod
    def _units(cls, name):
        for ending, kind in cls._UNITS.items():
            if name.endswith(ending):
                return SI_UNITS[kind]
        raise AssertionError(name)

    def to_dict(self) -> dict:
        """The stream as an entry of a case dict's "streams"."""
        properties = {STREAM_PROPERTIES[name]: {"value": float(value), "units": self._units(name)}
                      for name, value in self.properties.items()}
        return {"name": self.name, "class": self.class_code, "properties": properties}

    def __repr__(self):
        given = "".join(f", {name}={value!r}" for name, value in self.properties.items())
        return f"Stream({self.name!r}{given})"


@dataclasses.dataclass(frozen=True, init=False, repr=False)
class Case:
    """One sizing case in SI units: the duty (W), the inlet and outlet
    streams, the design air inlet and outlet temperatures (K), and any design
    parameter under its Python name.

    Design parameters: number_of_bays, number_of_tube_rows and fins_per_inch
    (counts); bay_width, tube_length, tube_outside_diameter,
    tube_wall_thickness, tube_pitch, fin_thickness, fin_height (m); bare_area
    (m2); u, u_lower_limit, u_upper_limit (W/m2/K); power_per_fan (W);
    tube_conductivity (W/m/K); overdesign_factor, temperature_correction_factor,
    fin_efficiency, aspect_ratio (plain numbers). A parameter left out (or
    None) is left to the module; the case dict lists the given ones in the
    order of the fields. ``metric`` marks the project as metric,
    ``apply_flag`` sets the host's apply flag for the call, and ``check``
    passes the case dict's "check" options as they stand.

    >>> import aircooler
    >>> feed = Stream("IN", temperature=394.26, pressure=586054.0, liquid_flow=18.9, liquid_density=679.2,
    ...               liquid_viscosity=0.00028, liquid_conductivity=0.109, liquid_heat_capacity=2428.0)
    >>> product = Stream("OUT", temperature=327.59, pressure=517107.0, liquid_flow=18.9, liquid_density=732.0,
    ...                  liquid_viscosity=0.00045, liquid_conductivity=0.118, liquid_heat_capacity=2177.0)
    >>> case = Case(duty=2.9e6, inlet=feed, outlet=product, air_in=308.15, air_out=333.15,
    ...             tube_outside_diameter=0.0254, fins_per_inch=10)
    >>> aircooler.size(case).design.tube_outside_diameter
    0.0254
    >>> import dataclasses
    >>> aircooler.size(dataclasses.replace(case, number_of_tube_rows=6)).design.number_of_tube_rows
    6
    """

    duty: float                     # W
    inlet: Stream
    outlet: Stream
    air_in: float                   # K
    air_out: float                  # K
    metric: bool = False
    apply_flag: bool = False
    check: Optional[dict] = dataclasses.field(default=None, hash=False)
    number_of_bays: Optional[int] = None
    bay_width: Optional[float] = None                       # m
    number_of_tube_rows: Optional[int] = None
    tube_length: Optional[float] = None                     # m
    tube_outside_diameter: Optional[float] = None           # m
    tube_wall_thickness: Optional[float] = None             # m
    bare_area: Optional[float] = None                       # m2
    overdesign_factor: Optional[float] = None
    u: Optional[float] = None                               # W/m2/K
    u_lower_limit: Optional[float] = None                   # W/m2/K
    u_upper_limit: Optional[float] = None                   # W/m2/K
    temperature_correction_factor: Optional[float] = None
    tube_pitch: Optional[float] = None                      # m
    fins_per_inch: Optional[int] = None
    fin_thickness: Optional[float] = None                   # m
    fin_height: Optional[float] = None                      # m
    fin_efficiency: Optional[float] = None
    aspect_ratio: Optional[float] = None
    power_per_fan: Optional[float] = None                   # W
    tube_conductivity: Optional[float] = None               # W/m/K

    # Written by hand so that a misspelt parameter names the closest one.
    def __init__(self, *, duty: float, inlet: Stream, outlet: Stream, air_in: float, air_out: float,
                 metric: bool = False, apply_flag: bool = False, check: Optional[dict] = None,
                 **design: Optional[float]):
        for name in design:
            if name not in _DESIGN:
                raise _unknown("Case", name, list(_DESIGN))
        _warn_if_not_si("Case", "air_in", air_in)
        _warn_if_not_si("Case", "air_out", air_out)
        given = dict(duty=duty, inlet=inlet, outlet=outlet, air_in=air_in, air_out=air_out, metric=metric,
                     apply_flag=apply_flag, check=check)
        for name, value in given.items():
            object.__setattr__(self, name, value)
        for name in _DESIGN:
            object.__setattr__(self, name, design.get(name))

    @property
    def design(self) -> dict:
        """The given design parameters by Python name, in the order of the fields."""
        return {name: getattr(self, name) for name in _DESIGN if getattr(self, name) is not None}

    @staticmethod
    def _text(key, value):
        rule, _ = _RULES[key]
        if rule == "count":
            return str(int(value))
        units = _si_units(key)
        return _number_text(value) + "\n" + units if units else _number_text(value)

    def to_dict(self) -> dict:
        """The case dict of the case-file format, which every function of the package takes.

        >>> s = Stream("A", temperature=400.0)
        >>> Case(duty=1e6, inlet=s, outlet=Stream("B"), air_in=300.0, air_out=320.0).to_dict()["parameters"][2]
        ['DUTY', '1000000.0\\nW']
        """
        parameters = [["HOT INLET STREAM", self.inlet.name], ["HOT OUTLET STREAM", self.outlet.name],
                      ["DUTY", self._text("DUTY", self.duty)]]
        parameters += [[_DESIGN[name], self._text(_DESIGN[name], value)] for name, value in self.design.items()]
        case = {
            "metric": bool(self.metric),
            "applyFlag": bool(self.apply_flag),
            "streams": [self.inlet.to_dict(), self.outlet.to_dict()],
            "criteria": {_AIR_CATEGORY: {
                _AIR_INLET: {"value": float(self.air_in), "units": _TEMPERATURE},
                _AIR_OUTLET: {"value": float(self.air_out), "units": _TEMPERATURE},
            }},
            "parameters": parameters,
        }
        if self.check is not None:
            case["check"] = self.check
        return case

    def __repr__(self):
        given = "".join(f", {name}={value!r}" for name, value in self.design.items())
        return (f"Case(duty={self.duty!r}, inlet={self.inlet!r}, outlet={self.outlet!r}, air_in={self.air_in!r}, "
                f"air_out={self.air_out!r}{given})")


# The keys of a case's "rate" object by Cooler's fields, with the SI units
# each is given in ("" for a count).
_RATE_KEYS = {"bays": ("bays", ""), "bay_width": ("bayWidth", "M"), "tube_length": ("tubeLength", "M"),
              "tube_rows": ("tubeRows", ""), "tube_passes": ("tubePasses", ""),
              "face_velocity": ("faceVelocity", "M/S"), "air_flow": ("airFlow", "KG/S"),
              "fans_per_bay": ("fansPerBay", "")}


@dataclasses.dataclass(frozen=True)
class Cooler:
    """A cooler the engineer gives to rate (``aircooler.rate``), in SI units:
    its bays, bay width (m), tube length (m), tube rows and passes (1, one
    row per pass, or 2 passes in 4 rows), and its air as either the face
    velocity of standard air over the bundle face (m/s) or the air mass flow
    of the whole cooler (kg/s); ``fans_per_bay`` left out is the fewest, at
    least 2, whose 40 % coverage diameter fits the bay width. Its tube and
    fin, process data, duty and check options are the case's design's.

    >>> Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4,
    ...        face_velocity=2.54).to_dict()["faceVelocity"]
    {'value': 2.54, 'units': 'M/S'}
    """

    bays: int
    bay_width: float                       # m
    tube_length: float                     # m
    tube_rows: int
    tube_passes: int
    face_velocity: Optional[float] = None  # m/s of standard air over the bundle face
    air_flow: Optional[float] = None       # kg/s, whole cooler
    fans_per_bay: Optional[int] = None

    def _values(self):
        """(key, value, units) of each given field, as the case's "rate" holds it."""
        return [(key, float(getattr(self, name)), units) for name, (key, units) in _RATE_KEYS.items()
                if getattr(self, name) is not None]

    def to_dict(self) -> dict:
        """The case's "rate" object: each count a number, each quantity with its SI units."""
        return {key: {"value": value, "units": units} if units else value for key, value, units in self._values()}


def vary_name(name):
    """A name of ``vary`` given as a keyword of ``Case`` (``tube_length``,
    ``air_in``, ``duty``; optionally with ``[UNITS]``) as the tool's --vary
    name, in the SI units the keyword takes unless units are named; any other
    name as it stands.

    >>> vary_name("tube_length"), vary_name("number_of_tube_rows"), vary_name("air_in[DEG C]")
    ('CpTubeLength[M]', 'CpNumberTubeRows[]', 'criterion:Air Cooler Inlet Temperature[DEG C]')
    """
    keyword, units = name, None
    if name.endswith("]") and "[" in name:
        at = name.rindex("[")
        keyword, units = name[:at], name[at + 1:-1]
    air = {"air_in": _AIR_INLET, "air_out": _AIR_OUTLET}
    if keyword in air:
        target, si = f"criterion:{air[keyword]}", _TEMPERATURE
    elif keyword == "duty" or keyword in _DESIGN:
        target = "DUTY" if keyword == "duty" else _DESIGN[keyword]
        si = _si_units(target)
    else:
        return name
    return f"{target}[{si if units is None else units}]"
