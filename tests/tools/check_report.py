#!/usr/bin/env python3
"""Checks aircooler-size --report on case files against a rating worked out
here from the method's formulas.

The accepted design (bays, width, length, rows) and the prepared inputs
(converted stream values, standard geometry, corrected LMTD) come from the
independent model in tests/reference; every number of the report is then
computed below from the formulas themselves: tube count, areas on the
working length (twice the tube length), the air free-flow area on the tube
length, Briggs and Young on the air side, Dittus-Boelter with the homogeneous
two-phase multiplier on the tube side, UA from the two film resistances, and
the per-bay and whole-cooler values. The "rating" object of --report --json
is checked against the same worked values, unrounded.

    check_report.py AIRCOOLER_SIZE CASE.json...
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import reference_sizing  # noqa: E402

PI = 3.141592654  # the method's ten-digit pi


def accepted_design(case):
    """The reference model's case record after the sizing."""
    parameters = case.get("parameters", [])
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    c = reference_sizing.Case()
    reference_sizing.read_parameters(parameters, c)
    c.inlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT INLET STREAM"), "inlet")
    c.outlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT OUTLET STREAM"), "outlet")
    c.airIn, c.airOut = reference_sizing.read_air(case)
    reference_sizing.size(c, case.get("applyFlag", False), case.get("metric", False))
    return c


def dittus_boelter(mass_flux, di_ft, viscosity, conductivity, heat_capacity):
    reynolds = mass_flux * di_ft / viscosity
    prandtl = viscosity * heat_capacity / conductivity
    return 0.023 * reynolds ** 0.8 * prandtl ** 0.4 * conductivity / di_ft, reynolds


def tube_end(end, mass_flux, di_ft, process_flow):
    """(film coefficient, Reynolds number) at one end of the tubes."""
    x = end["vaporFlow"] / process_flow
    if x >= 0.99999:
        return dittus_boelter(mass_flux, di_ft, end["vaporViscosity"], end["vaporConductivity"],
                              end["vaporHeatCapacity"])
    liquid, reynolds = dittus_boelter(mass_flux, di_ft, end["liquidViscosity"], end["liquidConductivity"],
                                      end["liquidHeatCapacity"])
    if x <= 1e-5:
        return liquid, reynolds
    mixture = 1.0 / ((1.0 - x) / end["liquidDensity"] + x / end["vaporDensity"])
    return liquid * math.sqrt(end["liquidDensity"] / mixture), reynolds


def expected_report(c):
    """Label -> (per bay, cooler or None)."""
    n = c.numberOfBays
    w, length, rows = c.bayWidth, c.tubeLength, c.tubeRows
    do, di, pitch = c.tubeOutsideDiameter, c.tubeInsideDiameter, c.tubePitch
    per_row = math.ceil(w * 12 * 0.85 / pitch)
    tubes = rows * per_row
    bundle = 0.85 * w

    duty = c.totals[0]
    air_in, air_out = reference_sizing.AIR_IN, reference_sizing.AIR_OUT
    air_cp = (air_in["heatCapacity"] + air_out["heatCapacity"]) / 2
    air_mu = (air_in["viscosity"] + air_out["viscosity"]) / 2
    air_k = (air_in["conductivity"] + air_out["conductivity"]) / 2
    air_pr = (air_in["viscosity"] * air_in["heatCapacity"] / air_in["conductivity"]
              + air_out["viscosity"] * air_out["heatCapacity"] / air_out["conductivity"]) / 2
    air_flow = duty / air_cp / (c.airOut - c.airIn)  # whole cooler, lb/h
    air_bay = air_flow / n

    # Areas of one bay on the working length, 2 L.
    tube_feet = tubes * 2 * length
    inside = PI * di / 12 * tube_feet
    bare = PI * do / 12 * tube_feet
    fin_od = do + 2 * c.finHeight
    fin_pitch = 1.0 / c.finsPerInch
    spacing = fin_pitch - c.finThickness
    area_ratio = (0.5 * (fin_od ** 2 - do ** 2) + spacing * do + c.finThickness * fin_od) / (fin_pitch * di)
    finned = area_ratio * inside

    # Air side: Briggs and Young on the free area between the tubes over L.
    free_area = (per_row + 2) * (pitch - do) / 12 * length
    mass_velocity = air_bay / free_area
    reynolds = mass_velocity * do / 12 / air_mu
    nusselt = (0.134 * reynolds ** 0.681 * air_pr ** (1 / 3) * (spacing / c.finHeight) ** 0.2
               * (spacing / c.finThickness) ** 0.1134)
    h_air = nusselt * air_k / (do / 12)

    # Tube side: one bay's flow through all its tubes (one pass).
    process_bay = c.processFlow / n
    mass_flux = (process_bay / tubes) / (PI / 4 * (di / 12) ** 2)
    ends = []
    for end in (c.inlet, c.outlet):
        bay_end = dict(end, vaporFlow=end["vaporFlow"] / n)
        ends.append(tube_end(bay_end, mass_flux, di / 12, process_bay))
    h_tube = (ends[0][0] + ends[1][0]) / 2

    efficiency = c.finEfficiency if c.finEfficiency > 1e-5 else 1.0
    ua = 1.0 / (1.0 / (h_air * finned * efficiency) + 1.0 / (h_tube * inside))
    u_calculated = ua / bare
    if c.specifiedU > 1e-5:
        u_design = c.specifiedU
    elif 10.0 <= u_calculated <= 1000.0:
        u_design = u_calculated
    else:
        u_design = 505.0
    capacity = u_design * bare * c.correctedLmtd
    return {
        "Tubes per row": (per_row, per_row * n),
        "Tubes": (tubes, tubes * n),
        "Bay width": (w, w * n),
        "Bundle width (0.85 of the bay width)": (bundle, bundle * n),
        "Tube length": (length, length),
        "Duty": (duty / n, duty),
        "Air flow": (air_bay, air_flow),
        "Bare tube area": (bare, bare * n),
        "Finned area": (finned, finned * n),
        "Tube inside area": (inside, inside * n),
        "Conductance UA": (ua, ua * n),
        "Capacity": (capacity, capacity * n),
        "Air face mass velocity": (air_bay / (bundle * length), None),
        "Air mass velocity in the free area": (mass_velocity, None),
        "Air Reynolds number": (reynolds, None),
        "Air-side film coefficient": (h_air, None),
        "Tube-side film coefficient, inlet end": (ends[0][0], None),
        "Tube-side film coefficient, outlet end": (ends[1][0], None),
        "Tube-side film coefficient, mean": (h_tube, None),
        "Calculated U": (u_calculated, None),
        "Design U": (u_design, None),
        "LMTD": (c.lmtd, None),
        "Corrected LMTD": (c.correctedLmtd, None),
        "Capacity ratio (capacity / duty)": (capacity / (duty / n), None),
    }, (ends[0][1], ends[1][1])


# A metric case's report is in SI units alone: the factor from the English
# value of each SI units text the report heads a row with, from the exact
# definitions (1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 BTU = 1055.05585262 J,
# a difference of 1 F = 5/9 K).
WATTS_PER_BTU_H = 1055.05585262 / 3600
SI_FACTORS = {
    "m": 0.3048, "m2": 0.3048 ** 2, "kW": WATTS_PER_BTU_H / 1e3, "kg/s": 0.45359237 / 3600,
    "kg/s/m2": 0.45359237 / 3600 / 0.3048 ** 2, "W/K": WATTS_PER_BTU_H * 1.8,
    "W/m2/K": WATTS_PER_BTU_H * 1.8 / 0.3048 ** 2, "K": 5 / 9,
}


def agrees(printed, expected, si_units=None):
    """The printed text is the expected value rounded to its decimals; in SI
    units (converted from the English value, which the tool rounds first),
    within one more part in a thousand."""
    decimals = len(printed.split(".")[1]) if "." in printed else 0
    if si_units is None:
        return abs(float(printed) - expected) <= 0.5 * 10 ** -decimals + 1e-9 * abs(expected)
    expected *= SI_FACTORS[si_units]
    return abs(float(printed) - expected) <= 0.5 * 10 ** -decimals + 1e-3 * abs(expected)


def check_case(tool, path):
    with open(path) as f:
        case = json.load(f)
    c = accepted_design(case)
    if c.status != 1:
        return ["the independent model sized nothing"]
    expected, tube_reynolds = expected_report(c)
    run = subprocess.run([tool, "--report", path], capture_output=True, text=True)
    report = run.stdout[run.stdout.index("Design rating"):]
    problems = []
    for label, (per_bay, cooler) in expected.items():
        line = next((l for l in report.splitlines() if l.startswith("  " + label + "  ")), None)
        if line is None:
            problems.append("no line " + label)
            continue
        columns = line[2 + len(label):].split()
        si_units = columns[2] if case.get("metric", False) and len(columns) > 2 else None
        if si_units is not None and si_units not in SI_FACTORS:
            problems.append("%s: units %s in a metric case's report" % (label, si_units))
            continue
        if not agrees(columns[0], per_bay, si_units):
            problems.append("%s per bay: printed %s, worked out %r" % (label, columns[0], per_bay))
        if cooler is None:
            if columns[1] != "same":
                problems.append("%s: the cooler column should read same" % label)
        elif not agrees(columns[1], cooler, si_units):
            problems.append("%s cooler: printed %s, worked out %r" % (label, columns[1], cooler))
    for name, value in zip(("inlet", "outlet"), tube_reynolds):
        if ", Reynolds number %.0f, " % value not in report:
            problems.append("%s tube Reynolds number %.0f not in the report" % (name, value))
    # --report --json: the same figures unrounded, each per bay or for the
    # cooler as its key says.
    run = subprocess.run([tool, "--report", "--json", path], capture_output=True, text=True)
    rating = json.loads(run.stdout)["rating"]
    for key, (label, column) in JSON_RATING.items():
        value = expected[label][column]
        if not math.isclose(rating[key], value, rel_tol=1e-9):
            problems.append("--json %s: %r, worked out %r" % (key, rating[key], value))
    for key, value in zip(("inletTubeReynolds", "outletTubeReynolds"), tube_reynolds):
        if not math.isclose(rating[key], value, rel_tol=1e-9):
            problems.append("--json %s: %r, worked out %r" % (key, rating[key], value))
    return problems


PER_BAY, COOLER = 0, 1
# The keys of the "rating" object of --report --json: (report line, column).
JSON_RATING = {
    "tubesPerRow": ("Tubes per row", PER_BAY), "tubesPerBay": ("Tubes", PER_BAY),
    "bayWidthFt": ("Bay width", PER_BAY), "bundleWidthFt": ("Bundle width (0.85 of the bay width)", PER_BAY),
    "tubeLengthFt": ("Tube length", PER_BAY), "dutyBtuH": ("Duty", COOLER), "airFlowLbH": ("Air flow", COOLER),
    "bareAreaFt2": ("Bare tube area", COOLER), "finnedAreaFt2": ("Finned area", COOLER),
    "insideAreaFt2": ("Tube inside area", COOLER), "conductanceBtuHF": ("Conductance UA", COOLER),
    "capacityBtuH": ("Capacity", COOLER), "faceMassVelocity": ("Air face mass velocity", PER_BAY),
    "airMassVelocity": ("Air mass velocity in the free area", PER_BAY),
    "airReynolds": ("Air Reynolds number", PER_BAY), "airFilmCoefficient": ("Air-side film coefficient", PER_BAY),
    "inletTubeCoefficient": ("Tube-side film coefficient, inlet end", PER_BAY),
    "outletTubeCoefficient": ("Tube-side film coefficient, outlet end", PER_BAY),
    "tubeCoefficient": ("Tube-side film coefficient, mean", PER_BAY), "calculatedU": ("Calculated U", PER_BAY),
    "designU": ("Design U", PER_BAY), "lmtd": ("LMTD", PER_BAY), "correctedLmtd": ("Corrected LMTD", PER_BAY),
    "capacityRatio": ("Capacity ratio (capacity / duty)", PER_BAY),
}


def main(tool, cases):
    failures = 0
    for path in cases:
        problems = check_case(tool, path)
        failures += bool(problems)
        print("%s: %s" % (path, "; ".join(problems) if problems else "the report agrees with the worked rating"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
