#!/usr/bin/env python3
"""Checks aircooler-size --report --json: one object per case that parses,
holds every key of the check and of the advisory designs (each within the
limits and first in its own order), and for the naphtha cooler the bare tube area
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
    "tubePressureDropPsi", "allowedTubePressureDropPsi", "bindingLimit",
]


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

    # The advisory designs: every key; each meets the limits, and each comes
    # first in its own order (least area, least power).
    for outcome in outcomes[:-1]:
        advisory = outcome["advisory"]
        area, power = advisory["leastArea"], advisory["leastPower"]
        for design in (area, power):
            missing = [key for key in ADVISORY_KEYS if key not in design]
            assert not missing, missing
            assert design["capacityRatio"] >= max(1.0, outcome["rating"]["overdesignFactor"]) * (1 - 1e-12), design
            assert design["airPressureDropPa"] <= 250.0, design
            assert design["tubePressureDropPsi"] <= design["allowedTubePressureDropPsi"], design
            assert design["correctionFactor"] >= 0.8 and design["fansPerBay"] <= 3, design
            assert design["bindingLimit"] in ("capacity", "tube-pressure-drop", "tube-velocity",
                                              "air-pressure-drop", "correction-factor", "fans", "none"), design
        assert area["bareAreaFt2"] <= power["bareAreaFt2"] * (1 + 1e-12), (area, power)
        assert power["totalFanPowerHp"] <= area["totalFanPowerHp"], (area, power)

    # A call that sized nothing: no figures, and the reason.
    last = outcomes[-1]
    assert last["check"] is None and last["rating"] is None, last
    assert last["checkNote"].startswith("No design was checked: "), last["checkNote"]
    assert last["advisory"] is None and last["advisoryNote"].startswith("No advisory design: "), last
    print("ok:", len(outcomes), "cases")


if __name__ == "__main__":
    main()
