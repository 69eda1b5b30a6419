"""SI units for the package's keyword arguments and results, and the Python
names of the module's design parameters and results.

The host converts every units text it knows; the package writes SI values
with the host's own SI texts and reads results back through the host's
conversion, so that there is one table of factors (the host's).
"""

import functools

from . import _native

# The host's units text of the SI unit of each kind of unit (units_kind's
# names), from the host's own units table.
SI_UNITS = {kind: text for text, kind, si in _native.units_texts() if si}

# The design parameters and results under their Python names: name -> the
# host's key. The fin pitch is a count of fins per inch (the module takes the
# number as it stands), so its name says so.
HOST_KEYS = {
    "duty": "DUTY",
    "number_of_bays": "CpNumberBays",
    "fans_per_bay": "Number of Fans Per Bay",
    "bay_width": "CpBayWidth",
    "number_of_tube_rows": "CpNumberTubeRows",
    "tube_length": "CpTubeLength",
    "tube_outside_diameter": "CpTubeOutsideDiameterFirstService",
    "tube_wall_thickness": "CpTubeWallThicknessFirstService",
    "bare_area": "CpBareTubeAreaFirstService",
    "overdesign_factor": "HX Overdesign Factor",
    "u": "OVERALL HEAT TRANSFER COEFFICIENT",
    "u_lower_limit": "OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT",
    "u_upper_limit": "OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT",
    "temperature_correction_factor": "TEMPERATURE CORRECTION FACTOR",
    "tube_pitch": "CpTubePitch",
    "fins_per_inch": "CpFinPitch",
    "fin_thickness": "FIN THICKNESS",
    "fin_height": "CpTubeFinHeight",
    "fin_efficiency": "FIN EFFICIENCY",
    "aspect_ratio": "ASPECT RATIO",
    "power_per_fan": "CpPowerPerFan",
    "tube_conductivity": "TUBE MATERIAL CONDUCTIVITY",
    "lmtd": "LMTD",
}

# The stream properties under their Python names: name -> the host's name.
STREAM_PROPERTIES = {
    "liquid_flow": "LIQUID MASS FLOW",
    "vapor_flow": "VAPOR MASS FLOW",
    "temperature": "TEMPERATURE",
    "pressure": "PRESSURE",
    "liquid_density": "LIQUID MASS DENSITY",
    "liquid_viscosity": "LIQUID VISCOSITY",
    "liquid_conductivity": "LIQUID CONDUCTIVITY",
    "liquid_heat_capacity": "LIQUID SPECIFIC HEAT CAPACITY",
    "vapor_density": "VAPOR MASS DENSITY",
    "vapor_viscosity": "VAPOR VISCOSITY",
    "vapor_conductivity": "VAPOR CONDUCTIVITY",
    "vapor_heat_capacity": "VAPOR SPECIFIC HEAT CAPACITY",
}


def si_units(units):
    """The host's SI units text of the kind of ``units``, or None for a text it does not know.

    >>> si_units("BTU/H/FT/DEG F")
    'W/M/K'
    """
    return SI_UNITS.get(_native.units_kind(units))


@functools.lru_cache(maxsize=None)
def _target(units):
    """The SI units text of ``units`` and whether its scale starts elsewhere
    than the SI one's zero (a temperature), found once per text."""
    target = si_units(units)
    return target, target is not None and _native.convert(0.0, units, target) != 0.0


@functools.lru_cache(maxsize=None)
def _scale(units, target):
    return _native.convert(1.0, units, target)


def to_si(value, units, difference=False):
    """``value`` in ``units`` converted to the SI unit of its kind (None when the host does not know them).

    A temperature ``difference`` converts without the scale's offset.

    >>> to_si(1.0, "FEET")
    0.3048
    >>> round(to_si(9.0, "DEG F", difference=True), 12), round(to_si(32.0, "DEG F"), 12)
    (5.0, 273.15)
    """
    target, offset = _target(units)
    if target is None:
        return None
    if not offset:
        return value * _scale(units, target)
    converted = _native.convert(value, units, target)
    return converted - _native.convert(0.0, units, target) if difference else converted
