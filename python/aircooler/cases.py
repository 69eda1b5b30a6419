"""Cases in Python's terms: ``Stream`` and ``Case`` take keyword arguments in
SI units (K, Pa, kg/s, W, m, m2, W/m2/K, W/m/K, kg/m3, Pa*s, J/kg/K) and
convert to the case dict that every other function takes.
"""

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
    below 150 K or a pressure below 1000 Pa."""
    if name in ("temperature", "air_in", "air_out") and value < _LEAST_TEMPERATURE:
        warnings.warn(CaseNoteWarning(
            f"{where}: {name}={value!r} is below {_LEAST_TEMPERATURE:g} K; temperatures are in kelvin: "
            f"for {value!r} deg C give {value + 273.15!r}"), stacklevel=4)
    elif name == "pressure" and value < _LEAST_PRESSURE:
        warnings.warn(CaseNoteWarning(
            f"{where}: {name}={value!r} is below {_LEAST_PRESSURE:g} Pa; pressures are absolute, in pascals: "
            f"for {value!r} bar give {value * 1e5!r}"), stacklevel=4)


def _unknown(kind, name, known):
    close = difflib.get_close_matches(name, known, n=1)
    hint = f"; did you mean {close[0]}?" if close else ""
    return TypeError(f"{kind}: unknown keyword argument {name!r}{hint}")


class Stream:
    """A process stream: its name and properties in SI units.

    Properties: temperature (K), pressure (Pa, absolute), liquid_flow and
    vapor_flow (kg/s), liquid_density and vapor_density (kg/m3),
    liquid_viscosity and vapor_viscosity (Pa*s), liquid_conductivity and
    vapor_conductivity (W/m/K), liquid_heat_capacity and vapor_heat_capacity
    (J/kg/K). A property left out is not given to the module.

    >>> Stream("FEED", temperature=394.26, liquid_flow=18.9).to_dict()["properties"]["TEMPERATURE"]
    {'value': 394.26, 'units': 'K'}
    """

    _UNITS = {"flow": "mass flow", "temperature": "temperature", "pressure": "pressure", "density": "density",
              "viscosity": "viscosity", "conductivity": "thermal conductivity",
              "heat_capacity": "heat capacity"}

    def __init__(self, name: str, *, class_code: int = _FIRST_CLASS_CODE, **properties: float):
        for key in properties:
            if key not in STREAM_PROPERTIES:
                raise _unknown("Stream", key, list(STREAM_PROPERTIES))
        for key, value in properties.items():
            _warn_if_not_si(f"Stream {name!r}", key, value)
        self.name = name
        self.class_code = class_code
        self.properties = dict(properties)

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


class Case:
    """One sizing case in SI units: the duty (W), the inlet and outlet
    streams, the design air inlet and outlet temperatures (K), and any design
    parameter under its Python name.

    Design parameters: number_of_bays, number_of_tube_rows and fins_per_inch
    (counts); bay_width, tube_length, tube_outside_diameter,
    tube_wall_thickness, tube_pitch, fin_thickness, fin_height (m); bare_area
    (m2); u, u_lower_limit, u_upper_limit (W/m2/K); power_per_fan (W);
    tube_conductivity (W/m/K); overdesign_factor, temperature_correction_factor,
    fin_efficiency, aspect_ratio (plain numbers). ``metric`` marks the project
    as metric, ``apply_flag`` sets the host's apply flag for the call, and
    ``check`` passes the case dict's "check" options as they stand.

    >>> import aircooler
    >>> feed = Stream("IN", temperature=394.26, pressure=586054.0, liquid_flow=18.9, liquid_density=679.2,
    ...               liquid_viscosity=0.00028, liquid_conductivity=0.109, liquid_heat_capacity=2428.0)
    >>> product = Stream("OUT", temperature=327.59, pressure=517107.0, liquid_flow=18.9, liquid_density=732.0,
    ...                  liquid_viscosity=0.00045, liquid_conductivity=0.118, liquid_heat_capacity=2177.0)
    >>> case = Case(duty=2.9e6, inlet=feed, outlet=product, air_in=308.15, air_out=333.15,
    ...             tube_outside_diameter=0.0254, fins_per_inch=10)
    >>> aircooler.size(case).design.tube_outside_diameter
    0.0254
    """

    def __init__(self, *, duty: float, inlet: Stream, outlet: Stream, air_in: float, air_out: float,
                 metric: bool = False, apply_flag: bool = False, check: Optional[dict] = None, **design: float):
        for name in design:
            if name not in _DESIGN:
                raise _unknown("Case", name, list(_DESIGN))
        _warn_if_not_si("Case", "air_in", air_in)
        _warn_if_not_si("Case", "air_out", air_out)
        self.duty = duty
        self.inlet = inlet
        self.outlet = outlet
        self.air_in = air_in
        self.air_out = air_out
        self.metric = metric
        self.apply_flag = apply_flag
        self.check = check
        self.design = dict(design)

    @staticmethod
    def _text(key, value):
        rule, target = _RULES[key]
        if rule == "count":
            return str(int(value))
        if rule == "converted":
            return _number_text(value) + "\n" + SI_UNITS[_native.units_kind(target)]
        return _number_text(value)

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
