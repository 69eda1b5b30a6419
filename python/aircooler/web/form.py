"""What the page's form offers: the module's inputs from its own catalogue,
the units texts of the host layer for each kind of quantity, and the check
rating's options.

The units texts are the host layer's own, from its units table (one
spelling of each unit).
"""

import json

from .. import _native, example

# The host layer's units texts by the kind it names (units_kind), in the
# order of its table; the first text of a kind is the English one the module
# reads.
def _units_texts():
    texts = {}
    for text, kind, _ in _native.units_texts():
        texts.setdefault(kind, []).append(text)
    return texts


UNITS_TEXTS = _units_texts()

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
    # The prices of the total evaluated cost, in the host's currency (the
    # defaults are placeholders), and the figures of the priced quantities.
    {"name": "areaCost", "label": "Price of bare tube area (per ft2 when no units)", "units": ["", "1/FT2", "1/M2"]},
    {"name": "fanCost", "label": "Price of a fan with its motor and drive", "units": [""]},
    {"name": "bayCost", "label": "Price of a bay (structure, plenum, headers)", "units": [""]},
    {"name": "powerEvaluation", "label": "Power evaluation (per kW when no units; else from the next four)",
     "units": ["", "1/KW", "1/HP"]},
    {"name": "energyPrice", "label": "Energy price (per kWh)", "units": ["", "1/KWH"]},
    {"name": "operatingHours", "label": "Operating hours a year", "units": [""]},
    {"name": "interestRate", "label": "Interest rate (fraction)", "units": [""]},
    {"name": "evaluationYears", "label": "Years evaluated", "units": [""]},
    {"name": "maxBundleWidth", "label": "Widest bundle shipped", "kind": "length"},
    {"name": "tubeDensity", "label": "Tube density", "kind": "density"},
    {"name": "finDensity", "label": "Fin density", "kind": "density"},
    {"name": "fanTipSpeed", "label": "Fan tip speed (ft/min when no units)", "units": ["", "FT/MIN", "M/S"]},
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
