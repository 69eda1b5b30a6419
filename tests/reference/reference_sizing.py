#!/usr/bin/env python3
"""An independent model of one air-cooler sizing, written from the method
alone and not from the module's code, to give the tests their expected
designs for whole cases.

    python3 tests/reference/reference_sizing.py examples/naphtha-cooler.json

prints the returned parameters (name, value text), the warnings, the errors
and the result as JSON, in the form of `aircooler-size --json`.

Python floats are IEEE doubles and math.log/pow/sqrt are the C library's, so
where the arithmetic is done in the same order the numbers agree to the bit.
"""

import json
import math
import struct
import sys

NOT_GIVEN = 1e-5

# --- Units: factor to SI (and offset for absolute temperatures) -----------
FT = 0.3048
IN = 0.0254
LB = 0.45359237
BTU = 1055.05585262
KCAL = 4186.8
HP = 745.69987158227022
H = 3600.0
DEG_F = 5.0 / 9.0  # K per deg F (a difference)

UNITS = {
    # heat rate, W
    "BTU/H": ("power", BTU / H), "MMBTU/H": ("power", 1e6 * BTU / H), "W": ("power", 1.0),
    "KW": ("power", 1e3), "MW": ("power", 1e6), "KCAL/H": ("power", KCAL / H),
    "GJ/H": ("power", 1e9 / H), "HP": ("power", HP),
    # length, m
    "FEET": ("length", FT), "FT": ("length", FT), "INCHES": ("length", IN), "IN": ("length", IN),
    "M": ("length", 1.0), "CM": ("length", 0.01), "MM": ("length", 0.001),
    # area, m2
    "SF": ("area", FT * FT), "FT2": ("area", FT * FT), "SQ FT": ("area", FT * FT), "M2": ("area", 1.0),
    # film and overall coefficients, W/m2/K
    "BTU/H/SF/DEG F": ("coefficient", BTU / H / (FT * FT) / DEG_F), "W/M2/K": ("coefficient", 1.0),
    "KCAL/H/M2/DEG C": ("coefficient", KCAL / H),
    # conductivity, W/m/K
    "BTU/H/FT/DEG F": ("conductivity", BTU / H / FT / DEG_F), "W/M/K": ("conductivity", 1.0),
    "KCAL/H/M/DEG C": ("conductivity", KCAL / H),
    # mass flow, kg/s
    "LB/H": ("massflow", LB / H), "KG/H": ("massflow", 1.0 / H), "KG/S": ("massflow", 1.0),
    "T/H": ("massflow", 1000.0 / H),
    # pressure, Pa
    "PSI": ("pressure", 4.4482216152605 / (IN * IN)), "PSIA": ("pressure", 4.4482216152605 / (IN * IN)),
    "KPA": ("pressure", 1e3), "BAR": ("pressure", 1e5), "MPA": ("pressure", 1e6), "PA": ("pressure", 1.0),
    # density, kg/m3
    "PCF": ("density", LB / FT ** 3), "LB/FT3": ("density", LB / FT ** 3), "KG/M3": ("density", 1.0),
    # viscosity, Pa s
    "LB/FT/H": ("viscosity", LB / FT / H), "CP": ("viscosity", 1e-3), "PA*S": ("viscosity", 1.0),
    "MPA*S": ("viscosity", 1e-3),
    # heat capacity, J/kg/K
    "BTU/LB/DEG F": ("heatcapacity", BTU / LB / DEG_F), "KJ/KG/K": ("heatcapacity", 1e3),
    "J/KG/K": ("heatcapacity", 1.0), "KCAL/KG/DEG C": ("heatcapacity", KCAL),
}
ALIASES = {"FT": "FEET", "IN": "INCHES", "FT2": "SF", "SQ FT": "SF", "PSIA": "PSI", "LB/FT3": "PCF"}
TEMPERATURES = {"DEG F", "DEG C", "K", "DEG R"}


def canonical(text):
    name = " ".join(text.strip().upper().split())
    return ALIASES.get(name, name)


def to_kelvin(value, unit):
    if unit == "K":
        return value
    if unit == "DEG C":
        return value + 273.15
    if unit == "DEG R":
        return value * 5.0 / 9.0
    return (value + 459.67) * 5.0 / 9.0


def from_kelvin(kelvin, unit):
    if unit == "K":
        return kelvin
    if unit == "DEG C":
        return kelvin - 273.15
    if unit == "DEG R":
        return kelvin * 9.0 / 5.0
    return kelvin * 9.0 / 5.0 - 459.67


def convert(value, source, target):
    """The value in target units, or None when the units are unknown or differ in kind."""
    source, target = canonical(source), canonical(target)
    if source == target and (source in UNITS or source in TEMPERATURES):
        return value
    if source in TEMPERATURES and target in TEMPERATURES:
        return from_kelvin(to_kelvin(value, source), target)
    if source not in UNITS or target not in UNITS or UNITS[source][0] != UNITS[target][0]:
        return None
    return value * UNITS[source][1] / UNITS[target][1]


# --- Value texts -------------------------------------------------------------
def parse_slot(text):
    """(valid, number or None, units text)."""
    text = text.strip()
    if not text:
        return False, None, ""
    import re
    match = re.match(r"[+-]?((\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|nan|inf(inity)?)", text, re.IGNORECASE)
    if not match:
        return True, None, ""
    return True, float(match.group(0)), text[match.end():].strip()


# --- Inputs ------------------------------------------------------------------
PARAMETERS = [
    ("DUTY", "converted", "BTU/H", "duty"), ("CpNumberBays", "count", None, "numberOfBays"),
    ("CpBayWidth", "converted", "FEET", "bayWidth"), ("CpNumberTubeRows", "count", None, "tubeRows"),
    ("CpTubeLength", "converted", "FEET", "tubeLength"),
    ("CpTubeOutsideDiameterFirstService", "converted", "INCHES", "tubeOutsideDiameter"),
    ("CpTubeWallThicknessFirstService", "converted", "INCHES", "tubeWallThickness"),
    ("CpBareTubeAreaFirstService", "converted", "SF", "bareTubeArea"),
    ("HX Overdesign Factor", "factor", None, "overdesignFactor"),
    ("OVERALL HEAT TRANSFER COEFFICIENT", "converted", "BTU/H/SF/DEG F", "specifiedU"),
    ("OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT", "converted", "BTU/H/SF/DEG F", "uLowerLimit"),
    ("OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT", "converted", "BTU/H/SF/DEG F", "uUpperLimit"),
    ("TEMPERATURE CORRECTION FACTOR", "plain", None, "correctionFactor"),
    ("CpTubePitch", "converted", "INCHES", "tubePitch"), ("CpFinPitch", "count", None, "finsPerInch"),
    ("FIN THICKNESS", "converted", "INCHES", "finThickness"),
    ("CpTubeFinHeight", "converted", "INCHES", "finHeight"), ("FIN EFFICIENCY", "plain", None, "finEfficiency"),
    ("ASPECT RATIO", "plain", None, "aspectRatio"), ("CpPowerPerFan", "converted", "HP", "powerPerFan"),
    ("TUBE MATERIAL CONDUCTIVITY", "converted", "BTU/H/FT/DEG F", "tubeConductivity"),
]

PROPERTIES = [
    ("LIQUID MASS FLOW", "LB/H", 0.0, 0.0, "liquidFlow"), ("VAPOR MASS FLOW", "LB/H", 0.0, 0.0, "vaporFlow"),
    ("TEMPERATURE", "DEG F", 368.33, 260.33, "temperature"), ("PRESSURE", "PSI", 169.88, 35.824, "pressure"),
    ("LIQUID MASS DENSITY", "PCF", 54.9, 58.526, "liquidDensity"),
    ("LIQUID VISCOSITY", "LB/FT/H", 0.3562, 0.5295, "liquidViscosity"),
    ("LIQUID CONDUCTIVITY", "BTU/H/FT/DEG F", 0.3882, 0.3965, "liquidConductivity"),
    ("LIQUID SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", 1.0629, 1.0128, "liquidHeatCapacity"),
    ("VAPOR MASS DENSITY", "PCF", 0.373, 0.08553, "vaporDensity"),
    ("VAPOR VISCOSITY", "LB/FT/H", 0.03837, 0.03283, "vaporViscosity"),
    ("VAPOR CONDUCTIVITY", "BTU/H/FT/DEG F", 0.021166, 0.01625, "vaporConductivity"),
    ("VAPOR SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", 0.6449, 0.5159, "vaporHeatCapacity"),
]
CLASS_CODES = [3305, 3105, 3005, 3205]
INT_MAX = 2147483647


class Case:
    pass


def lookup(parameters, key):
    for name, text in parameters:
        if name == key:
            return text
    return ""


def read_parameters(parameters, c):
    for key, rule, target, field in PARAMETERS:
        valid, number, units = parse_slot(lookup(parameters, key))
        number = number if (valid and number is not None) else 0.0
        positive = number > 0  # False for NaN
        if rule == "converted":
            value = 0.0
            if valid and positive and units and len(units) <= 255:
                converted = convert(number, units, target)
                value = converted if converted is not None else 0.0
        elif rule == "count":
            value = 0
            if valid and positive:
                value = INT_MAX if number >= 2147483648.0 else int(number)
        elif rule == "plain":
            value = number if (valid and positive) else 0.0
        else:
            value = number if (valid and positive) else 1.0
        setattr(c, field, value)


def read_stream(case, name, end):
    streams = case.get("streams", [])
    for code in CLASS_CODES:
        found = [s for s in streams if s["name"] == name and s.get("class", 3305) == code]
        if found:
            break
    else:
        return None
    properties = found[0].get("properties", {})
    state = {}
    for prop, units, inlet_default, outlet_default, field in PROPERTIES:
        value = inlet_default if end == "inlet" else outlet_default
        if prop in properties and properties[prop].get("units", ""):
            converted = convert(properties[prop]["value"], properties[prop]["units"], units)
            if converted is not None:
                value = converted
        state[field] = value
    return state


def read_air(case):
    temperatures = []
    criteria = case.get("criteria", {}).get("DHE AIR COOLER", {})
    for name, default in (("Air Cooler Inlet Temperature", 80.33), ("Air Cooler Exit Temperature", 170.33)):
        value = default
        if name in criteria and criteria[name].get("units", ""):
            converted = convert(criteria[name]["value"], criteria[name]["units"], "DEG F")
            if converted is not None:
                value = converted
        temperatures.append(value)
    return temperatures


# --- The sizing ----------------------------------------------------------------
PI = 3.141592654
AIR_IN = dict(density=0.0725, viscosity=0.04466, conductivity=0.01521, heatCapacity=0.24052)
AIR_OUT = dict(density=0.06243, viscosity=0.04751, conductivity=0.01626, heatCapacity=0.24076)


def finite_positive(x):
    return math.isfinite(x) and x > 0


def size(c, apply_flag, metric):
    c.errors, c.warnings, c.status = [], [], 1
    c.fansPerBay, c.designU, c.lmtd = 0, 0.0, 0.0

    def error(text):
        c.errors.append(text)
        c.status = 0

    def warning(text):
        c.warnings.append(text)

    c.maxBayWidth = 29.52 if metric else 30.0
    c.maxTubeLength = c.maxBayWidth * 7.0
    i, o = c.inlet, c.outlet

    # Process checks.
    def checks():
        tin = i["liquidFlow"] + i["vaporFlow"]
        tout = o["liquidFlow"] + o["vaporFlow"]
        c.xi = i["vaporFlow"] / tin if tin != 0 else math.nan
        c.xo = o["vaporFlow"] / tout if tout != 0 else math.nan
        if not (finite_positive(tin) and finite_positive(tout)):
            error("Process fluid mass flow rate must be greater than zero")
        elif abs(1 - tout / tin) > 0.001:
            error("Process fluid mass flow rates at the inlet and outlet are not the same")
        else:
            c.processFlow = (tin + tout) / 2
        tpi, tpo, tai, tao = i["temperature"], o["temperature"], c.airIn, c.airOut
        xi, xo = c.xi, c.xo
        if ((xi <= 1e-5 and xo <= 1e-5) or (xi >= 0.99999 and xo >= 0.99999)) and abs(tpi - tpo) < 0.001:
            error("Process fluid inlet temperature cannot be equal to the process fluid outlet temperature in sensible cooling")
        if tpo > tpi:
            error("Process fluid inlet temperature cannot be less than the process fluid outlet temperature")
        if tao >= tpi:
            error("Process fluid inlet temperature cannot be less than or equal to the air outlet temperature")
        if tai >= tpi:
            error("Process fluid inlet temperature cannot be less than or equal to the air inlet temperature")
        if tai >= tao:
            error("Air inlet temperature cannot be greater than or equal to the air outlet temperature")
        if tai >= tpo:
            error("Air inlet temperature cannot be greater than or equal to the process fluid outlet temperature")
        c.uUpperLimit, c.uLowerLimit = 1000.0, 10.0
        if c.overdesignFactor < 1.0:
            warning("Specified heat exchnager overdesign factor is less than unity")
        elif c.overdesignFactor > 2.0:
            warning("Specified heat exchnager overdesign factor is greater than 2.0, and looks high!")
        if c.numberOfBays > 0 and not apply_flag:
            c.numberOfBays = 0
            warning("Number of Bays shall not be specfied. Specified number of bays are overriden.")

    def temperature_difference():
        dt1 = i["temperature"] - c.airOut
        dt2 = o["temperature"] - c.airIn
        c.lmtd = (dt1 + dt2) / 2 if abs(dt1 - dt2) < 1e-5 else (dt1 - dt2) / math.log(dt1 / dt2)
        f = c.correctionFactor
        if f < 1e-5:
            f = 0.8
        elif f < 0.5:
            f = 0.65
        elif f > 1.0:
            f = 0.8
        c.correctionFactor = f
        c.correctedLmtd = c.lmtd * f

    checks()
    if c.status == 1:
        temperature_difference()

    if c.bareTubeArea >= 1e-5 and not apply_flag:
        if c.status == 1:
            c.errors.append("To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.")
        else:
            c.status = 1
    else:
        if c.status == 1:
            standardise(c, warning, error)
        if c.status == 1:
            prepare(c, warning, error)
        if c.status == 1:
            search(c, error)
        if c.status == 1:
            n = float(c.numberOfBays)
            c.duty = c.duty * n
            c.airFlow = c.duty / c.airHeatCapacity / (c.airOut - c.airIn)
            c.processFlow *= n
            for s in (i, o):
                s["vaporFlow"] *= n
                s["liquidFlow"] *= n
            c.bareTubeArea *= n
    if c.tubeLength > 0 and c.bayWidth > 0:
        c.aspectRatio = c.tubeLength / c.bayWidth
        a = c.aspectRatio
        for limit, fans in ((1.5, 1), (2.5, 2), (3.5, 3), (4.5, 4), (5.5, 5), (6.5, 6), (7.5, 7), (8.5, 8)):
            if a <= limit:
                c.fansPerBay = fans
                break
        else:
            c.fansPerBay = 8
            if a > 9.0:
                warning("Aspect ratio of the air cooler has exceeded its limit. Try a lower tube length or higher bay width.")


def standardise(c, warning, error):
    i, o = c.inlet, c.outlet
    c.totals = (c.duty, c.processFlow, i["vaporFlow"], o["vaporFlow"], i["liquidFlow"], o["liquidFlow"])
    d = c.tubeOutsideDiameter
    if d <= 1e-5:
        d = 1.0
    for limit, outside, inside in ((1.1, 1.0, 0.93), (1.35, 1.25, 1.18), (1.6, 1.5, 1.37), (2.2, 2.0, 1.834)):
        if d <= limit:
            c.tubeOutsideDiameter, c.tubeInsideDiameter = outside, inside
            break
    else:
        c.tubeOutsideDiameter = d
        error("Specified tube outside diameter is outside the 1-2 inch range")
    p = c.tubePitch
    if p <= 1e-5:
        c.tubePitch = 2.375
    else:
        for limit, standard in ((2.26, 2.25), (2.385, 2.375), (2.51, 2.5), (2.635, 2.625), (2.76, 2.75)):
            if p <= limit:
                c.tubePitch = standard
                break
        else:
            error("Specified tube pitch is outside the 2.250-2.750 inch range")
    h = c.finHeight
    if h <= 1e-5:
        if c.tubePitch <= 2.26:
            c.finHeight = 0.5
        elif c.tubePitch <= 2.76:
            c.finHeight = 0.625
    elif h <= 0.376:
        c.finHeight = 0.375
    elif h <= 0.501:
        c.finHeight = 0.5
    elif h <= 0.626:
        c.finHeight = 0.625
    else:
        c.finHeight = 0.625
        warning("Specified fin height is outside the 0.375-0.625 inch range, 0.625 inch assumed")
    if c.finsPerInch <= 0:
        c.finsPerInch = 11
    elif c.finsPerInch < 7:
        c.finsPerInch = 7
        warning("Specified fins per inch is less than 7; 7 fins per inch assumed")
    elif c.finsPerInch > 11:
        c.finsPerInch = 11
        warning("Specified fins per inch is greater than 11; 11 fins per inch assumed")
    if c.finThickness <= 1e-5:
        c.finThickness = 0.02
    elif c.finThickness < 0.018:
        c.finThickness = 0.018
        warning("Specified fin thickness is less than 0.018; 0.018 inch fin thickness assumed")
    elif c.finThickness > 0.024:
        c.finThickness = 0.024
        warning("Specified fin thickness is greater than than 0.024; 0.024 inch fin thickness assumed")

    def clamp(value, low, high, what):
        if value >= 1e-5 and value <= low - 1e-5:
            warning("Specified %s is less than the minimum allowed; the minimum %s is assumed" % (what, what))
            return low
        if value >= high + 1e-5:
            warning("Specified %s exceeds the maximum allowed; the maximum %s is assumed" % (what, what))
            return high
        r = math.floor(value + 0.5) if value >= 0 else -math.floor(-value + 0.5)
        return float(r) if abs(r - value) < 0.01 else value

    c.bayWidth = c.givenBayWidth = clamp(c.bayWidth, 1.0, c.maxBayWidth, "bay width")
    c.tubeLength = c.givenTubeLength = clamp(c.tubeLength, 1.0, c.maxTubeLength, "tube length")
    if 0 < c.tubeRows < 1:
        c.tubeRows = 1
    elif c.tubeRows > 13:
        c.tubeRows = 13
        warning("Specified number of rows exceeds the maximum allowed; the maximum number of rows is assumed")
    c.givenTubeRows = c.tubeRows
    if c.specifiedU > 1e-5:
        if c.specifiedU < 5:
            warning("Specified U-value seems low; the smallest value experienced is about 5 Btu/hr/ft^2/F.")
        elif c.specifiedU > 200:
            warning("Specified U-value seems high; the largest value experienced is about 200 Btu/hr/ft^2/F.")


def prepare(c, warning, error):
    i, o = c.inlet, c.outlet
    clearance = (c.tubePitch - c.tubeOutsideDiameter) - 2 * c.finHeight
    if clearance <= 0:
        c.tubePitch = (c.tubeOutsideDiameter + 2 * c.finHeight) + 0.125
        warning("Computed clearance b/w adjacent finned-tubes is less than or equal to zero; Tube pitch is revised assuming a 1/8 inch clearance.")
    c.finPitch = 1 / float(c.finsPerInch)
    c.finSpacing = c.finPitch - c.finThickness
    if c.finSpacing <= 0:
        error("Computed fin spacing is less than or equal to zero")
    df = c.tubeOutsideDiameter + 2 * c.finHeight
    d = c.tubeOutsideDiameter
    c.areaRatio = (0.5 * (df * df - d * d) + c.finSpacing * d + c.finThickness * df) / (c.finPitch * c.tubeInsideDiameter)
    for phase in ("liquid", "vapor"):
        key = phase + "Density"
        if i[key] <= 1e-5:
            i[key] = o[key]
        if o[key] <= 1e-5:
            o[key] = i[key]
    c.prandtl = {}
    for end, s in (("inlet", i), ("outlet", o)):
        for phase in ("liquid", "vapor"):
            c.prandtl[end + phase] = s[phase + "Viscosity"] * s[phase + "HeatCapacity"] / s[phase + "Conductivity"]
    pr_in = AIR_IN["viscosity"] * AIR_IN["heatCapacity"] / AIR_IN["conductivity"]
    pr_out = AIR_OUT["viscosity"] * AIR_OUT["heatCapacity"] / AIR_OUT["conductivity"]
    c.airPrandtl = (pr_in + pr_out) / 2
    c.airHeatCapacity = (AIR_IN["heatCapacity"] + AIR_OUT["heatCapacity"]) / 2
    c.airViscosity = (AIR_IN["viscosity"] + AIR_OUT["viscosity"]) / 2
    c.airConductivity = (AIR_IN["conductivity"] + AIR_OUT["conductivity"]) / 2


def dittus_boelter(c, viscosity, conductivity, prandtl):
    di = c.tubeInsideDiameter / 12
    reynolds = c.tubeMassFlux * di / viscosity
    nusselt = 0.023 * reynolds ** 0.8 * prandtl ** 0.4
    return nusselt * conductivity / di


def tube_end(c, s, end):
    x = s["vaporFlow"] / c.processFlow
    if x <= 1e-5:
        return dittus_boelter(c, s["liquidViscosity"], s["liquidConductivity"], c.prandtl[end + "liquid"])
    if x >= 0.99999:
        return dittus_boelter(c, s["vaporViscosity"], s["vaporConductivity"], c.prandtl[end + "vapor"])
    liquid_only = dittus_boelter(c, s["liquidViscosity"], s["liquidConductivity"], c.prandtl[end + "liquid"])
    mixture = 1 / ((1 - x) / s["liquidDensity"] + x / s["vaporDensity"])
    return liquid_only * math.sqrt(s["liquidDensity"] / mixture)


def rate(c):
    c.tubesPerRow = math.ceil(c.bayWidth * 12 * 0.85 / c.tubePitch)
    total_length = (c.tubeRows * c.tubesPerRow) * c.tubeLength
    inside = PI * (c.tubeInsideDiameter / 12) * total_length
    finned = c.areaRatio * inside
    c.bareTubeArea = PI * (c.tubeOutsideDiameter / 12) * total_length
    gap = (c.tubePitch - c.tubeOutsideDiameter) / 12
    free_area = (c.tubesPerRow + 2) * gap * c.tubeLength / 2
    mass_velocity = c.airFlow / free_area
    reynolds = mass_velocity * (c.tubeOutsideDiameter / 12) / c.airViscosity
    nusselt = (0.134 * reynolds ** 0.681 * c.airPrandtl ** (1.0 / 3.0) * (c.finSpacing / c.finHeight) ** 0.2
               * (c.finSpacing / c.finThickness) ** 0.1134)
    air = nusselt * c.airConductivity / (c.tubeOutsideDiameter / 12)
    if c.finEfficiency <= 1e-5:
        c.finEfficiency = 1.0
    tubes = c.tubeRows * c.tubesPerRow
    per_pass = math.floor(tubes / 1)
    di = c.tubeInsideDiameter / 12
    c.tubeMassFlux = (c.processFlow / per_pass) / ((PI / 4) * (di * di))
    h_in = tube_end(c, c.inlet, "inlet")
    h_out = tube_end(c, c.outlet, "outlet")
    mean = (h_in + h_out) / 2
    conductance = 1 / (1 / (air * finned * c.finEfficiency) + 1 / (mean * inside))
    c.calculatedU = conductance / c.bareTubeArea
    if c.specifiedU > 1e-5:
        c.designU = c.specifiedU
    elif math.isnan(c.calculatedU):
        c.designU = math.nan
    elif c.uLowerLimit <= c.calculatedU <= c.uUpperLimit:
        c.designU = c.calculatedU
    else:
        c.designU = (c.uLowerLimit + c.uUpperLimit) / 2
    capacity = c.designU * c.bareTubeArea * c.correctedLmtd
    c.capacityRatio = capacity / c.duty if c.duty != 0 else math.inf
    return c.capacityRatio >= c.overdesignFactor


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def length_bound(c, value, ceiling):
    bound = single(math.ceil(value) if ceiling else math.floor(value))
    return c.maxTubeLength if bound > c.maxTubeLength else bound


def widths(c):
    w = 1.0
    while True:
        yield w
        w += 0.5
        if not c.maxBayWidth > w:
            return


def lengths(c):
    low = length_bound(c, 4.0 * c.bayWidth * 0.85 * 2, False)
    high = length_bound(c, 7.0 * c.bayWidth * 0.85 * 2, True)
    length = low
    while True:
        yield length
        length += 1.0
        if not high > length:
            return


def rows():
    return range(1, 5)


def search(c, error):
    if not finite_positive(c.totals[0]):
        error("The duty must be greater than zero to size an air cooler")
        return
    for bays in range(1, 101):
        c.numberOfBays = bays
        n = float(bays)
        c.duty = c.totals[0] / n
        c.airFlow = c.duty / c.airHeatCapacity / (c.airOut - c.airIn)
        c.processFlow = c.totals[1] / n
        c.inlet["vaporFlow"], c.outlet["vaporFlow"] = c.totals[2] / n, c.totals[3] / n
        c.inlet["liquidFlow"], c.outlet["liquidFlow"] = c.totals[4] / n, c.totals[5] / n
        c.bayWidth, c.tubeLength, c.tubeRows = c.givenBayWidth, c.givenTubeLength * 2, c.givenTubeRows
        w_given, l_given, r_given = c.bayWidth > 1e-5, c.tubeLength > 1e-5, c.tubeRows > 0
        if c.tubeRows < 0 or math.isnan(c.bayWidth) or math.isnan(c.tubeLength):
            error("The specified combination of bay width, tube length, and number of rows is impractical")
            c.tubeLength /= 2
            return
        fitted = False
        for _ in candidates(c, w_given, l_given, r_given):
            if rate(c):
                fitted = True
                break
        if fitted:
            c.tubeLength /= 2
            c.status = 1
            return
        if math.isnan(c.capacityRatio):
            error("The capacity of the air cooler could not be computed from the given process data")
            c.tubeLength /= 2
            return
    error("No practical air cooler design was found with up to 100 bays")
    c.tubeLength /= 2


def candidates(c, w_given, l_given, r_given):
    """Sets each candidate on the record in the search order and yields."""
    def over_lengths():
        for length in lengths(c):
            c.tubeLength = length
            yield

    def over_rows(inner):
        for r in rows():
            c.tubeRows = r
            yield from inner()

    if w_given and l_given and r_given:
        yield
        return
    if w_given:
        if r_given:
            yield from over_lengths()
        elif l_given:
            for r in rows():
                c.tubeRows = r
                yield
        else:
            yield from over_rows(over_lengths)
        return
    for w in widths(c):
        c.bayWidth = w
        if l_given and r_given:
            yield
        elif l_given:
            for r in rows():
                c.tubeRows = r
                yield
        elif r_given:
            yield from over_lengths()
        else:
            yield from over_rows(over_lengths)


# --- Results -------------------------------------------------------------------
RESULTS = [
    ("DUTY", "duty", "BTU/H"), ("CpNumberBays", "numberOfBays", None), ("Number of Fans Per Bay", "fansPerBay", None),
    ("CpBayWidth", "bayWidth", "FEET"), ("CpNumberTubeRows", "tubeRows", None), ("CpTubeLength", "tubeLength", "FEET"),
    ("CpTubeOutsideDiameterFirstService", "tubeOutsideDiameter", "INCHES"),
    ("CpTubeWallThicknessFirstService", "tubeWallThickness", "INCHES"),
    ("CpBareTubeAreaFirstService", "bareTubeArea", "SF"), ("OVERALL HEAT TRANSFER COEFFICIENT", "designU", "BTU/H/SF/DEG F"),
    ("TEMPERATURE CORRECTION FACTOR", "correctionFactor", None), ("CpTubePitch", "tubePitch", "INCHES"),
    ("CpFinPitch", "finsPerInch", None), ("FIN THICKNESS", "finThickness", "INCHES"),
    ("CpTubeFinHeight", "finHeight", "INCHES"), ("ASPECT RATIO", "aspectRatio", None),
    ("CpPowerPerFan", "powerPerFan", "HP"), ("TUBE MATERIAL CONDUCTIVITY", "tubeConductivity", "BTU/H/FT/DEG F"),
    ("LMTD", "lmtd", "DEG F"),
]


def number_text(value):
    value = float(value)
    if value == int(value) and abs(value) < 1e16:
        return str(int(value))
    return repr(value)


def run(case):
    parameters = case.get("parameters", [])
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    inlet_name, outlet_name = lookup(parameters, "HOT INLET STREAM"), lookup(parameters, "HOT OUTLET STREAM")
    c = Case()
    read_parameters(parameters, c)
    c.inlet = read_stream(case, inlet_name, "inlet")
    c.outlet = read_stream(case, outlet_name, "outlet")
    c.airIn, c.airOut = read_air(case)
    size(c, case.get("applyFlag", False), case.get("metric", False))
    out = {"result": 0, "parameters": parameters, "warnings": c.warnings, "errors": c.errors}
    if c.status:
        out["parameters"] = [
            [key, "%f\n%s" % (getattr(c, field), units) if units else number_text(getattr(c, field))]
            for key, field, units in RESULTS]
        out["result"] = 1 if c.bareTubeArea > 0 else 0
    return out


if __name__ == "__main__":
    for path in sys.argv[1:]:
        with open(path) as f:
            print(json.dumps(run(json.load(f))))
