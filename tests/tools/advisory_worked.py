#!/usr/bin/env python3
"""Checks the advisory designs against ones worked out here: a small grid of
bays, widths, rows and passes, lengths and face velocities enumerated
candidate by candidate over every bay count, each rated by the formulas of
check_rating_worked.py, with the air flow and air outlet temperature of its
face velocity, its fans, the limits, the total evaluated cost at the default
prices, the three orders, the holding limit and the area-power frontier
written out below.

    advisory_worked.py RATE_CHECK_CLI
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_rating_worked as worked  # noqa: E402

GRID = {"bays": 3, "widths": [8.0, 10.0, 12.0], "arrangements": [(3, 1), (4, 1), (3, 3), (4, 2), (4, 4)],
        "lengths": [30.0, 40.0, 50.0], "velocities": [400.0, 550.0, 700.0]}
LIMITS = ["capacity", "tube-pressure-drop", "tube-velocity", "air-pressure-drop", "correction-factor", "fans"]
# Two powers or costs within this part of the larger are equal.
TOLERANCE = 1e-9
# The default prices: per ft2 of bare area, per fan, per bay; the power
# evaluation per kW of motor input = energy price x hours x the present-worth
# factor ((1 + i)^n - 1) / (i (1 + i)^n) at 10 % over 15 years.
AREA_COST, FAN_COST, BAY_COST = 100.0, 20000.0, 30000.0
POWER_EVALUATION = 0.10 * 8000 * ((1.1 ** 15 - 1) / (0.1 * 1.1 ** 15))
KW_PER_HP, DRIVE_EFFICIENCY = 0.745699872, 0.95

# The services of check_rating_worked (a partial condenser and a viscous
# liquid cooler) with the allowed drops of each case here.
CASES = [
    ("viscous liquid cooler", 1.1, 10.0, 250.0),
    ("viscous liquid cooler, 0.5 psi allowed", 1.1, 0.5, 250.0),
    ("partial condenser", 1.0, 10.0, 250.0),
    ("partial condenser, 60 Pa allowed", 1.0, 10.0, 60.0),
]


def fewest_fans(width, length):
    """At least 2, each fan's diameter within the bay width."""
    fans = 2
    while worked.fan_diameter_ft(width, length, fans) > width:
        fans += 1
    return fans


def candidates(service, bays):
    inlet, outlet, duty, air_in, _, _ = service
    for wi, width in enumerate(GRID["widths"]):
        for ai, (rows, passes) in enumerate(GRID["arrangements"]):
            for li, length in enumerate(GRID["lengths"]):
                for vi, velocity in enumerate(GRID["velocities"]):
                    bay_air = velocity * 0.85 * width * length * 0.075 * 60   # lb/h
                    air_out = air_in + duty / bays / (bay_air * worked.CP_AIR)
                    fans = fewest_fans(width, length)
                    geometry = dict(worked.SERVICE_GEOMETRY, bays=bays, rows=rows, passes=passes, width=width,
                                    length=length, fans=fans)
                    index = ((wi * len(GRID["arrangements"]) + ai) * len(GRID["lengths"]) + li) * \
                        len(GRID["velocities"]) + vi
                    yield index, geometry, air_out


def failed_limits(r, geometry, air_out, service, required, allowed_air):
    inlet = service[0]
    failed = set()
    if not r["capacityBtuH"] >= required:
        failed.add("capacity")
    if not r["tubePressureDropPsi"] <= r["allowedTubePressureDropPsi"]:
        failed.add("tube-pressure-drop")
    if not r["inletTubeVelocityFtS"] <= r["erosionalVelocityFtS"]:
        failed.add("tube-velocity")
    if not r["airPressureDropPa"] <= allowed_air:
        failed.add("air-pressure-drop")
    if not (air_out < inlet["temperature"] and math.isfinite(r["correctionFactor"]) and r["correctionFactor"] >= 0.8):
        failed.add("correction-factor")
    if geometry["fans"] > 3:
        failed.add("fans")
    return failed


def uses(r, air_out, service, required, allowed_air, fans):
    """Each limit's use: figure / bound, or bound / figure for capacity and F."""
    f = r["correctionFactor"] if air_out < service[0]["temperature"] else math.nan
    return [required / r["capacityBtuH"], r["tubePressureDropPsi"] / r["allowedTubePressureDropPsi"],
            r["inletTubeVelocityFtS"] / r["erosionalVelocityFtS"], r["airPressureDropPa"] / allowed_air,
            0.8 / f, fans / 3]


def holding(use):
    """The highest use of the first five limits (fans never hold), ties in the order of LIMITS."""
    best = 0
    for k in range(1, 5):
        if use[k] > use[best]:
            best = k
    return LIMITS[best]


def compare(a, b):
    """-1, 0 or 1: a before, equal to (within TOLERANCE of the larger) or after b."""
    if a == b or abs(a - b) <= TOLERANCE * max(abs(a), abs(b)):
        return 0
    return -1 if a < b else 1


def before(a, b, keys):
    """Whether candidate a comes strictly before b under keys: 'cost' and
    'power' compared with TOLERANCE, 'area' and 'index' exactly."""
    for key in keys:
        order = compare(a[key], b[key]) if key in ("cost", "power") else (a[key] > b[key]) - (a[key] < b[key])
        if order != 0:
            return order < 0
    return False


def first_under(acceptable, keys):
    """One scan in the grid order, the kept one replaced by each later one strictly before it."""
    kept = acceptable[0]
    for candidate in acceptable[1:]:
        if before(candidate, kept, keys):
            kept = candidate
    return kept


def dominates(a, b):
    """a dominates b: no more area, no more power (within TOLERANCE), one of them less; of equals the first."""
    power = compare(a["power"], b["power"])
    if a["area"] > b["area"] or power > 0:
        return False
    if a["area"] < b["area"] or power < 0:
        return True
    return a["index"] < b["index"]


def design_by_hand(service, overdesign, allowed_psi, allowed_air):
    inlet, outlet, duty, air_in, _, _ = service
    required = duty * max(1.0, overdesign)
    acceptable = []
    cells = len(GRID["widths"]) * len(GRID["arrangements"]) * len(GRID["lengths"]) * len(GRID["velocities"])
    for bays in range(1, GRID["bays"] + 1):
        for index, geometry, air_out in candidates(service, bays):
            r = worked.rate(geometry, inlet, outlet, duty, air_in, air_out, allowed_psi=allowed_psi)
            if failed_limits(r, geometry, air_out, service, required, allowed_air):
                continue
            power = r["totalFanPowerHp"]
            cost = (AREA_COST * r["bareAreaFt2"] + FAN_COST * bays * geometry["fans"] + BAY_COST * bays +
                    POWER_EVALUATION * power / DRIVE_EFFICIENCY * KW_PER_HP)
            acceptable.append({"index": (bays - 1) * cells + index, "geometry": geometry, "rating": r,
                               "area": bays * r["tubesPerRow"] * geometry["rows"] * round(geometry["length"]),
                               "power": power, "cost": cost,
                               "use": uses(r, air_out, service, required, allowed_air, geometry["fans"])})
    if not acceptable:
        return None
    designs = {name: first_under(acceptable, keys) for name, keys in (
        ("leastCost", ("cost", "area", "index")), ("leastArea", ("area", "power", "index")),
        ("leastPower", ("power", "area", "index")))}
    frontier = sorted((c for c in acceptable if not any(dominates(o, c) for o in acceptable if o is not c)),
                      key=lambda c: (c["area"], c["index"]))
    return designs, frontier


def main():
    cli = sys.argv[1]
    failures = []
    for name, overdesign, allowed_psi, allowed_air in CASES:
        service = worked.SERVICES[name.split(",")[0]]
        inlet, outlet, duty, air_in, _, _ = service
        expected = design_by_hand(service, overdesign, allowed_psi, allowed_air)
        g = worked.SERVICE_GEOMETRY
        args = [f"outsideDiameter={g['od']}", f"wallThickness={g['wall']}", f"tubePitch={g['pitch']}",
                f"finsPerInch={g['fpi']}", f"finThickness={g['finThickness']}", f"finHeight={g['finHeight']}",
                f"tubeConductivity={g['wallConductivity']}", f"duty={duty!r}", f"airInletTemperature={air_in}",
                f"allowedTubePressureDrop={allowed_psi}", f"allowedAirPressureDrop={allowed_air}",
                f"advise.bays={GRID['bays']}", "advise.widths=" + ":".join(map(str, GRID["widths"])),
                "advise.arrangements=" + ":".join(f"{r}x{p}" for r, p in GRID["arrangements"]),
                "advise.lengths=" + ":".join(map(str, GRID["lengths"])),
                "advise.velocities=" + ":".join(map(str, GRID["velocities"])), f"advise.overdesign={overdesign}"]
        for prefix, state in (("inlet", inlet), ("outlet", outlet)):
            args += [f"{prefix}.{worked.CLI_NAMES[key]}={value!r}" for key, value in state.items()]
        got = json.loads(subprocess.run([cli, *args], capture_output=True, text=True, check=True).stdout)
        if (expected is None) != (not got["found"]):
            failures.append(f"{name}: found {got['found']}, worked out {expected is not None}")
            continue
        if expected is None:
            continue
        designs, frontier = expected
        for design_name, design in designs.items():
            tool = got[design_name]
            g = design["geometry"]
            hand = {"bays": g["bays"], "width": g["width"], "rows": g["rows"], "passes": g["passes"],
                    "length": g["length"], "velocity": GRID["velocities"][design["index"] % len(GRID["velocities"])],
                    "fans": g["fans"], "binding": holding(design["use"])}
            for key, value in hand.items():
                if tool[key] != value:
                    failures.append(f"{name}: {design_name}: {key}: the search gives {tool[key]}, worked out {value}")
            for key, value in (("capacityBtuH", design["rating"]["capacityBtuH"]),
                               ("totalFanPowerHp", design["power"]), ("totalEvaluatedCost", design["cost"])):
                if not math.isclose(tool[key], value, rel_tol=1e-9):
                    failures.append(f"{name}: {design_name}: {key}: {tool[key]} against {value}")
        hand_frontier = [[c["geometry"]["bays"], c["geometry"]["width"], c["geometry"]["rows"],
                          c["geometry"]["passes"], c["geometry"]["length"],
                          GRID["velocities"][c["index"] % len(GRID["velocities"])]] for c in frontier]
        if got["frontier"] != hand_frontier:
            failures.append(f"{name}: frontier: the search gives {got['frontier']}, worked out {hand_frontier}")
        print(f"{name}: least cost {designs['leastCost']['geometry']}, held by {holding(designs['leastCost']['use'])}; "
              f"{len(frontier)} frontier points from {len({c[0] for c in hand_frontier})} bay counts")
    worked.finish(failures, len(CASES), "cases")


if __name__ == "__main__":
    main()
