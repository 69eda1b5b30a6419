#!/usr/bin/env python3
"""Checks the cooler simulated at other air inlet temperatures against one
worked out here from the formulas: each point rated by the formulas of
check_rating_worked.py, with

- the fans' volume held: the air mass flow the design's (duty / (cp dT_air))
  times (t_design + 459.67) / (t + 459.67), the ideal gas at one pressure;
- the process outlet on the straight line at the duty fraction phi:
  T_out(phi) = T_in - phi (T_in - T_out), x_out(phi) = x_in - phi (x_in -
  x_out) of the case's whole outlet flow, each property inlet + phi (outlet -
  inlet); the air outlet t + phi Q / (m cp);
- phi_max the largest phi of at most 2 with the outlet above t, 0 <= x <= 1
  and the properties of the service's phases positive, by bisection to 1e-12
  keeping the admissible end; phi the root of capacity(phi) = phi Q on
  (0, phi_max] by bisection to 1e-12 (the midpoint), or phi_max, capped, when
  the capacity there still exceeds phi_max Q;
- the hottest air: the t of capacity = Q with the case's own ends, by
  bisection from t_design - 100 F up to the process outlet to 1e-9 F.

A liquid cooler and a partial condenser at two air temperatures each, and a
total condenser with more area than its duty needs (capped at phi = 1, where
its outlet is all liquid), through RATE_CHECK_CLI, to 1e-9 relative.

    simulation_worked.py RATE_CHECK_CLI
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_rating_worked as worked  # noqa: E402

CP_AIR = worked.CP_AIR
PROPERTIES = {"liquid": ["liquidDensity", "liquidViscosity", "liquidConductivity", "liquidHeatCapacity"],
              "vapour": ["vaporDensity", "vaporViscosity", "vaporConductivity", "vaporHeatCapacity"]}


def capacity_of(geometry, inlet, outlet, duty, air_in, air_out):
    """The worked capacity, BTU/h; not a number where the temperatures cross
    (no LMTD), as the check's own arithmetic gives."""
    try:
        return worked.rate(geometry, inlet, outlet, duty, air_in, air_out)
    except (ValueError, ZeroDivisionError):
        return {"capacityBtuH": math.nan}


def fraction(state):
    return state["vaporFlow"] / (state["liquidFlow"] + state["vaporFlow"])


def outlet_at(inlet, outlet, phi):
    at = {name: inlet[name] + phi * (outlet[name] - inlet[name]) for name in sum(PROPERTIES.values(), [])}
    at["temperature"] = inlet["temperature"] - phi * (inlet["temperature"] - outlet["temperature"])
    x = fraction(inlet) - phi * (fraction(inlet) - fraction(outlet))
    flow = outlet["liquidFlow"] + outlet["vaporFlow"]
    at["vaporFlow"] = x * flow
    at["liquidFlow"] = flow - at["vaporFlow"]
    return at


def phases(inlet, outlet):
    x_in, x_out = fraction(inlet), fraction(outlet)
    if x_in <= 1e-5 and x_out <= 1e-5:
        return ["liquid"]
    if x_in >= 0.99999 and x_out >= 0.99999:
        return ["vapour"]
    return ["liquid", "vapour"]


def air_flow(service, t):
    """The air mass flow, lb/h, of the design's fans at the air inlet t: the
    design's flow at the volume it moves, the ideal gas at one pressure."""
    _, _, duty, air_in, air_out, _ = service
    design_flow = duty / (CP_AIR * (air_out - air_in))
    return design_flow * (air_in + 459.67) / (t + 459.67)


def last_holding(holds, low, high, tolerance):
    """(low, high) within ``tolerance`` of the edge where ``holds``, true at
    low, turns false, by bisection."""
    while high - low > tolerance:
        mid = (low + high) / 2
        if holds(mid):
            low = mid
        else:
            high = mid
    return low, high


def simulate(geometry, service, t):
    inlet, outlet, duty, _, _, _ = service
    flow = air_flow(service, t)

    def admissible(phi):
        end = outlet_at(inlet, outlet, phi)
        x = fraction(end)
        return end["temperature"] > t and 0 <= x <= 1 and \
            all(end[name] > 0 for phase in phases(inlet, outlet) for name in PROPERTIES[phase])

    def capacity(phi):
        q = phi * duty
        return capacity_of(geometry, inlet, outlet_at(inlet, outlet, phi), q, t, t + q / (flow * CP_AIR))

    phi_max = 2.0 if admissible(2.0) else last_holding(admissible, 0.0, 2.0, 1e-12)[0]
    capped = capacity(phi_max)["capacityBtuH"] > phi_max * duty
    phi = phi_max
    if not capped:
        low, high = last_holding(lambda mid: capacity(mid)["capacityBtuH"] > mid * duty, 0.0, phi_max, 1e-12)
        phi = (low + high) / 2
    end = outlet_at(inlet, outlet, phi)
    rated = capacity(phi)
    return {"airInletF": t, "dutyFraction": phi, "dutyBtuH": phi * duty, "processOutletF": end["temperature"],
            "outletVapourFraction": fraction(end) if len(phases(inlet, outlet)) == 2 else None,
            "airOutletF": t + phi * duty / (flow * CP_AIR), "airFlowLbH": flow, "serviceU": rated["serviceU"],
            "correctionFactor": rated["correctionFactor"], "capped": capped}


def hottest_air(geometry, service):
    inlet, outlet, duty, air_in, _, _ = service

    def carries(t):
        flow = air_flow(service, t)
        return capacity_of(geometry, inlet, outlet, duty, t, t + duty / (flow * CP_AIR))["capacityBtuH"] >= duty
    low, high = air_in - 100.0, outlet["temperature"]
    if not carries(low):
        return None
    low, high = last_holding(carries, low, high, 1e-9)
    return (low + high) / 2


# (service of check_rating_worked, its duty over the one given there, the air
# temperatures): the crude cooler and the partial condenser near their duty,
# the total condenser at 0.6 of its duty, which its area carries with room to
# spare.
CASES = [("crude cooler", 0.45, [95.0, 113.0]), ("partial condenser", 0.6, [95.0, 113.0]),
         ("total condenser", 0.2, [95.0])]


def main():
    cli = sys.argv[1]
    failures = []
    capped_seen = False
    for name, scale, temperatures in CASES:
        inlet, outlet, duty, air_in, air_out, _ = worked.SERVICES[name]
        service = (inlet, outlet, duty * scale, air_in, air_out, None)
        geometry = dict(worked.SERVICE_GEOMETRY, rows=4, passes=1)
        args = worked.cli_args(geometry, inlet, outlet, duty * scale, air_in, air_out)
        args.append("simulate.airInlets=" + ":".join(repr(t) for t in temperatures))
        got = json.loads(subprocess.run([cli, *args], capture_output=True, text=True, check=True).stdout)
        for point, t in zip(got["points"], temperatures):
            expected = simulate(geometry, service, t)
            capped_seen = capped_seen or expected["capped"]
            for key, want in expected.items():
                value = point[key]
                same = value == want if want is None or isinstance(want, bool) else \
                    value is not None and math.isclose(value, want, rel_tol=1e-9)
                if not same:
                    failures.append(f"{name} at {t} F: {key}: {value} against {want}")
        want = hottest_air(geometry, service)
        value = got["hottestAirInletF"]
        if (want is None) != (value is None) or (want is not None and not math.isclose(value, want, rel_tol=1e-9)):
            failures.append(f"{name}: hottest air {value} against {want}")
        print(name, json.dumps(got))
    if not capped_seen:
        failures.append("no case is capped")
    worked.finish(failures, len(CASES), "services")


if __name__ == "__main__":
    main()
