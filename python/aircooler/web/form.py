"""What the page's form offers: the module's inputs from its own catalogue,
the units texts of the host layer for each kind of quantity, and the check
rating's options.

The host layer does not list its units texts, so the lists below are the
texts of its units table (one spelling of each unit); the tests hold every
text to the kind that the host itself gives it (``_native.units_kind``).
"""

import json

from .. import _native, example

# The host layer's units texts by the kind it names (units_kind); the first
# text of a kind is the English one the module reads.
UNITS_TEXTS = {
    "heat rate": ["BTU/H", "MMBTU/H", "W", "KW", "MW", "KCAL/H", "GJ/H", "HP"],
    "length": ["FEET", "INCHES", "M", "CM", "MM"],
    "area": ["SF", "M2"],
    "heat transfer coefficient": ["BTU/H/SF/DEG F", "W/M2/K", "KCAL/H/M2/DEG C"],
    "thermal conductivity": ["BTU/H/FT/DEG F", "W/M/K", "KCAL/H/M/DEG C"],
    "mass flow": ["LB/H", "KG/H", "KG/S", "T/H"],
    "temperature": ["DEG F", "DEG C", "K", "DEG R"],
    "pressure": ["PSI", "KPA", "BAR", "MPA", "PA"],
    "density": ["PCF", "KG/M3"],
    "viscosity": ["LB/FT/H", "CP", "PA*S", "MPA*S"],
    "heat capacity": ["BTU/LB/DEG F", "KJ/KG/K", "J/KG/K", "KCAL/KG/DEG C"],
}

# The metric text the form proposes for a kind when the project is metric.
METRIC_UNITS = {
    "heat rate": "KW", "length": "M", "area": "M2", "heat transfer coefficient": "W/M2/K",
    "thermal conductivity": "W/M/K", "mass flow": "KG/H", "temperature": "DEG C", "pressure": "KPA",
    "density": "KG/M3", "viscosity": "CP", "heat capacity": "KJ/KG/K",
}

# The fouling resistances' units, which the check reads itself (the host
# layer has no such kind).
FOULING_UNITS = ["H*FT2*F/BTU", "M2*K/W", "H*M2*C/KCAL"]

# The check rating's options ("check" of a case): name, label, the units
# offered ("" first: the rating's own units) and the kind of the host's texts
# among them, if any.
CHECK_OPTIONS = [
    {"name": "tubeFouling", "label": "Tube-side fouling resistance", "units": [""] + FOULING_UNITS},
    {"name": "airFouling", "label": "Air-side fouling resistance", "units": [""] + FOULING_UNITS},
    {"name": "finConductivity", "label": "Fin conductivity", "kind": "thermal conductivity"},
    {"name": "fanEfficiency", "label": "Fan efficiency (fraction)", "units": [""]},
    {"name": "driveEfficiency", "label": "Drive efficiency (fraction)", "units": [""]},
    {"name": "tubeRoughness", "label": "Tube roughness", "kind": "length"},
    {"name": "allowedTubePressureDrop", "label": "Allowed tube-side pressure drop (psi when no units)",
     "kind": "pressure"},
    {"name": "allowedAirPressureDrop", "label": "Allowed air pressure drop (Pa when no units)", "kind": "pressure"},
    {"name": "airPressure", "label": "Air pressure (Pa when no units)", "kind": "pressure"},
]


def form_model() -> dict:
    """Everything the form is built from, as one JSON-ready dict."""
    model = json.loads(_native.catalogue())
    model["units"] = UNITS_TEXTS
    model["metricUnits"] = METRIC_UNITS
    model["checkOptions"] = [
        {**option, "units": option.get("units") or [""] + UNITS_TEXTS[option["kind"]]} for option in CHECK_OPTIONS
    ]
    model["example"] = example()
    return model
