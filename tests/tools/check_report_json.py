#!/usr/bin/env python3
"""Checks aircooler-size --report --json: one object per case that parses,
holds every key of the check and of the advisory designs (each within the
limits, its limits' uses and its cost worked out again from its figures, and
first in its own order) and of the area-power frontier, and for the naphtha cooler the bare tube area
of the returned tubes worked out here by hand, half the module's.

    check_report_json.py AIRCOOLER_SIZE NAPHTHA_COOLER.json OTHER_CASE.json... FAILED_CASE.json
"""

import json
import math
import subprocess
import sys

CHECK_KEYS = [
    "tubesPerRow", "bareAreaFt2", "moduleBareAreaFt2", "totalOutsideAreaFt2", "minFlowAreaFt2", "airFlowLbH",
    "faceVelocityFtMin", "airReynolds", "airFilmCoefficient", "finEfficiency", "airCoefficientBare",
    "tubeReynolds", "tubeRegime", "tubeCoefficient", "wallResistance", "cleanU", "serviceU", "correctionFactor",
    "lmtd", "capacityBtuH", "capacityRatio", "airPressureDropPa", "fanPowerHp", "motorHp", "fanDiameterFt",
    "tubeVelocityFtS", "tubePressureDropPsi", "findings", "tubePasses", "airRowFactor", "allowedTubePressureDropPsi",
    "erosionalVelocityFtS", "fanTotalPressurePa", "totalFanPowerHp", "driveEfficiency",
]

ADVISORY_KEYS = [
    "numberOfBays", "bayWidthFt", "tubeLengthFt", "tubeRows", "tubePasses", "fansPerBay", "fanDiameterFt",
    "faceVelocityFtMin", "airFlowLbH", "airOutletTemperatureF", "bareAreaFt2", "serviceU", "correctionFactor",
    "capacityRatio", "airPressureDropPa", "fanPowerHp", "totalFanPowerHp", "motorHp", "tubeVelocityFtS",
    "tubePressureDropPsi", "allowedTubePressureDropPsi", "totalEvaluatedCost", "limitUse", "bindingLimit",
    "gridEdges", "quantities",
]

FRONTIER_KEYS = [
    "numberOfBays", "bayWidthFt", "tubeRows", "tubePasses", "tubeLengthFt", "faceVelocityFtMin", "bareAreaFt2",
    "totalFanPowerHp", "totalEvaluatedCost",
]

# The limits in the order of their table; the last cannot hold a design.
LIMITS = ["capacity", "tube-pressure-drop", "tube-velocity", "air-pressure-drop", "correction-factor", "fans"]
GRID_EDGES = {"bays-max", "bayWidth-min", "bayWidth-max", "tubeRows-max", "tubeLength-min", "tubeLength-max",
              "faceVelocity-min", "faceVelocity-max", "fansPerBay-max"}
KW_PER_HP = 0.74569987158227022  # 550 ft lbf/s


def returned(outcome, key):
    for name, text in outcome["parameters"]:
        if name == key:
            return float(text.split("\n")[0])
    raise KeyError(key)


def main():
    tool, naphtha, *others, failed = sys.argv[1:]
    run = subprocess.run([tool, "--report", "--json", naphtha, *others, failed], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    assert run.returncode == 1, run.returncode  # the failed case returns 0
    assert len(lines) == 2 + len(others), lines
    outcomes = [json.loads(line) for line in lines]

    for outcome in outcomes[:-1]:
        check = outcome["check"]
        missing = [key for key in CHECK_KEYS if key not in check]
        assert not missing, missing
        assert check["tubeRegime"] in ("laminar", "transitional", "turbulent", "two-phase"), check["tubeRegime"]
        assert check["tubePressureDropPsi"] > 0, check
        for finding in check["findings"]:
            assert set(finding) == {"code", "text"} and finding["text"], finding
        for key in ("result", "parameters", "warnings", "errors", "rating"):
            assert key in outcome, key
        # The capacity ratio is the capacity over the returned duty.
        assert math.isclose(check["capacityRatio"], check["capacityBtuH"] / returned(outcome, "DUTY"), rel_tol=1e-12)

    # The naphtha cooler: 1 bay of 7 ft, 4 rows of 41 ft tubes, 1 in at 2.5 in
    # pitch. Tubes per row ceil(7 x 12 x 0.85 / 2.5) = ceil(28.56) = 29, so
    # 1 x 29 x 4 x pi x (1/12) ft x 41 ft = 1245.12 ft2; the module reports
    # 2490.24 ft2, the same tubes on twice their length.
    naphtha_check = outcomes[0]["check"]
    assert naphtha_check["tubesPerRow"] == 29, naphtha_check["tubesPerRow"]
    hand_area = 1 * 29 * 4 * math.pi * (1.0 / 12.0) * 41.0
    assert math.isclose(naphtha_check["bareAreaFt2"], hand_area, rel_tol=1e-9), naphtha_check["bareAreaFt2"]
    module_area = returned(outcomes[0], "CpBareTubeAreaFirstService")
    assert math.isclose(naphtha_check["moduleBareAreaFt2"], module_area, rel_tol=1e-6)
    assert math.isclose(module_area, 2 * hand_area, rel_tol=1e-6), module_area
    codes = [finding["code"] for finding in naphtha_check["findings"]]
    assert "undersized" in codes and "area-basis" in codes, codes
    assert naphtha_check["capacityRatio"] < 1.0

    # The advisory designs: every key; each meets the limits, its limits'
    # uses and its cost are its own figures over their bounds and prices, and
    # each comes first in its own order (least cost, least area, least power).
    for outcome in outcomes[:-1]:
        advisory = outcome["advisory"]
        basis, drive = advisory["costBasis"], outcome["check"]["driveEfficiency"]
        cost, area, power = advisory["leastCost"], advisory["leastArea"], advisory["leastPower"]
        for design in (cost, area, power):
            missing = [key for key in ADVISORY_KEYS if key not in design]
            assert not missing, missing
            required = max(1.0, outcome["rating"]["overdesignFactor"])
            assert design["capacityRatio"] >= required * (1 - 1e-12), design
            assert design["airPressureDropPa"] <= 250.0, design
            assert design["tubePressureDropPsi"] <= design["allowedTubePressureDropPsi"], design
            assert design["correctionFactor"] >= 0.8 and design["fansPerBay"] <= 3, design
            use = design["limitUse"]
            assert list(use) == LIMITS, use
            for limit, expected in (("capacity", required / design["capacityRatio"]),
                                    ("tube-pressure-drop",
                                     design["tubePressureDropPsi"] / design["allowedTubePressureDropPsi"]),
                                    ("air-pressure-drop", design["airPressureDropPa"] / 250.0),
                                    ("correction-factor", 0.8 / design["correctionFactor"]),
                                    ("fans", design["fansPerBay"] / 3.0)):
                assert math.isclose(use[limit], expected, rel_tol=1e-9), (limit, use[limit], expected)
            assert all(value <= 1.0 + 1e-12 for value in use.values()), use
            # The limit of the highest use among those that can hold a design.
            assert design["bindingLimit"] == max(LIMITS[:-1], key=lambda limit: use[limit]), design
            assert set(design["gridEdges"]) <= GRID_EDGES, design["gridEdges"]
            assert ("fansPerBay-max" in design["gridEdges"]) == (design["fansPerBay"] == 3), design
            # Capital and power evaluated: areaCost x bare area + fanCost x
            # fans + bayCost x bays + power evaluation x shaft kW / drive.
            bays = design["numberOfBays"]
            hand = (basis["areaCost"] * design["bareAreaFt2"] + basis["fanCost"] * bays * design["fansPerBay"] +
                    basis["bayCost"] * bays + basis["powerEvaluation"] * design["totalFanPowerHp"] * KW_PER_HP / drive)
            # (within the rating's 9-digit kW per hp, 0.745699872)
            assert math.isclose(design["totalEvaluatedCost"], hand, rel_tol=1e-9), (design["totalEvaluatedCost"], hand)
            assert design["quantities"]["totalEvaluatedCost"] == design["totalEvaluatedCost"]
        assert area["bareAreaFt2"] <= power["bareAreaFt2"] * (1 + 1e-12), (area, power)
        assert power["totalFanPowerHp"] <= area["totalFanPowerHp"], (area, power)
        assert cost["totalEvaluatedCost"] <= min(area["totalEvaluatedCost"], power["totalEvaluatedCost"])

        # The frontier: in ascending area and descending power, from the
        # least-area design to the least-power one, none cheaper than the
        # least-cost design.
        frontier = advisory["frontier"]
        assert all(list(point) == FRONTIER_KEYS for point in frontier), frontier[0]
        for end, design in ((frontier[0], area), (frontier[-1], power)):
            assert all(end[key] == design[key] for key in FRONTIER_KEYS), (end, design)
        for before, after in zip(frontier, frontier[1:]):
            assert before["bareAreaFt2"] < after["bareAreaFt2"], (before, after)
            assert before["totalFanPowerHp"] > after["totalFanPowerHp"], (before, after)
        assert min(point["totalEvaluatedCost"] for point in frontier) >= cost["totalEvaluatedCost"]

    # A call that sized nothing: no figures, and the reason.
    last = outcomes[-1]
    assert last["check"] is None and last["rating"] is None, last
    assert last["checkNote"].startswith("No design was checked: "), last["checkNote"]
    assert last["advisory"] is None and last["advisoryNote"].startswith("No advisory design: "), last
    print("ok:", len(outcomes), "cases")


if __name__ == "__main__":
    main()
