#!/usr/bin/env python3
"""Checks the check rating of aircooler-size --report --json against a rating
of the returned cooler worked out here from the formulas, figure by figure.

The process data are those the module reads (the stream values and air
temperatures converted by the independent model in tests/reference); the
geometry is the one the tool returned. Everything else is computed below in
SI units and converted back: the geometry of the finned bank, dry air by the
ideal gas and Sutherland's law, Briggs and Young, the Kern and Kraus fin
efficiency (the Bessel functions by their power series), ESDU 86022, the tube
side by its regime (Colebrook solved by bisection) or by Boyko and Kruzhilin,
the wall, Roetzel and Nicole's F, the capacity, the fans.

    check_rating_worked.py AIRCOOLER_SIZE CASE.json...
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import reference_sizing  # noqa: E402

FT, IN, LB, H = 0.3048, 0.0254, 0.45359237, 3600.0
BTU = 1055.05585262            # J, International Table
DEG = 5.0 / 9.0                # K per deg F difference
HP = 745.69987158227022        # W, mechanical horsepower
PSI = 4.4482216152605 / IN ** 2
COEFFICIENT = BTU / H / FT ** 2 / DEG   # W/(m2 K) per BTU/h/ft2/F
CONDUCTIVITY = BTU / H / FT / DEG       # W/(m K) per BTU/h/ft/F
EULER = 0.57721566490153286

# Roetzel and Nicole (1975), 4 rows and 1 pass, a[k][i]: every case here has 4 rows.
FOUR_ROWS = [[-0.0414, -0.0139, -0.00723, 0.0061], [0.615, 0.123, 0.0566, -0.0468],
             [-1.2, -0.345, -0.0437, 0.107], [2.06, 0.318, 0.0111, -0.0757]]
MOTORS = [5, 7.5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100]


def bessel(x):
    """I0, I1, K0, K1 of x by their power series (Abramowitz and Stegun 9.6.10,
    9.6.13, 9.6.11), for the small arguments of air-cooler fins."""
    q = x * x / 4.0
    i0 = i1 = k0 = k1 = 0.0
    term = 1.0          # q^k / (k!)^2
    harmonic = 0.0      # H_k
    for k in range(60):
        if k > 0:
            term *= q / (k * k)
            harmonic += 1.0 / k
        i0 += term
        i1 += term * (x / 2.0) / (k + 1)
        k0 += term * harmonic
        # psi(k+1) + psi(k+2) = -2 gamma + 2 H_k + 1/(k+1)
        k1 += term / (k + 1) * (-2.0 * EULER + 2.0 * harmonic + 1.0 / (k + 1))
    k0 = -(math.log(x / 2.0) + EULER) * i0 + k0
    k1 = 1.0 / x + math.log(x / 2.0) * i1 - (x / 4.0) * k1
    return i0, i1, k0, k1


def fin_efficiency(d, df, t, k_fin, h):
    m = math.sqrt(2.0 * h / (k_fin * t))
    ro, re = d / 2.0, df / 2.0
    i0o, i1o, k0o, k1o = bessel(m * ro)
    _, i1e, _, k1e = bessel(m * re)
    return 2.0 * ro / (m * (re ** 2 - ro ** 2)) * (i1e * k1o - k1e * i1o) / (i0o * k1e + i1e * k0o)


def colebrook(re, relative_roughness):
    """Darcy f from 1/sqrt(f) = -2 log10(e/3.7D + 2.51/(Re sqrt f)), by bisection."""
    low, high = 1.0, 30.0   # bounds of 1/sqrt(f)
    for _ in range(200):
        mid = (low + high) / 2.0
        if mid + 2.0 * math.log10(relative_roughness / 3.7 + 2.51 * mid / re) > 0.0:
            high = mid
        else:
            low = mid
    return 1.0 / mid ** 2


def returned(outcome):
    values = {}
    for name, text in outcome["parameters"]:
        values[name] = float(text.split("\n")[0])
    return values


def worked(case, outcome):
    v = returned(outcome)
    parameters = case["parameters"]
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    inlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT INLET STREAM"), "inlet")
    outlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT OUTLET STREAM"), "outlet")
    air_in, air_out = reference_sizing.read_air(case)
    bays, rows, fans = v["CpNumberBays"], int(v["CpNumberTubeRows"]), v["Number of Fans Per Bay"]
    width, length_ft = v["CpBayWidth"], v["CpTubeLength"]
    d_in, wall_in, pitch_in = v["CpTubeOutsideDiameterFirstService"], v["CpTubeWallThicknessFirstService"], v["CpTubePitch"]
    fpi, t_in, fin_h_in = v["CpFinPitch"], v["FIN THICKNESS"], v["CpTubeFinHeight"]
    duty = v["DUTY"] * BTU / H  # W

    per_row = math.ceil(width * 12 * 0.85 / pitch_in)
    di = (d_in - 2 * wall_in) * IN
    d, df, t, s, hf = d_in * IN, (d_in + 2 * fin_h_in) * IN, t_in * IN, IN / fpi, fin_h_in * IN
    length = length_ft * FT
    pn = pitch_in * IN
    pl = pn * math.sqrt(3) / 2
    tubes = per_row * rows
    bare = tubes * math.pi * d * length
    exposed = bare * (1 - t / s)
    fins = tubes * (length / s) * (2 * math.pi / 4 * (df ** 2 - d ** 2) + math.pi * df * t)
    total = exposed + fins
    gap = min(pn - d - 2 * hf * t / s, 2 * (math.hypot(pl, pn / 2) - d - 2 * hf * t / s))
    a_min = per_row * length * gap

    m_air = duty / (1006.0 * (air_out - air_in) * DEG) / bays
    t_air = ((air_in + air_out) / 2 + 459.67) * DEG
    rho = 101325.0 / (287.05 * t_air)
    mu = 1.716e-5 * (t_air / 273.15) ** 1.5 * (273.15 + 110.4) / (t_air + 110.4)
    k_air = 0.0241 * (t_air / 273.15) ** 1.5 * (273.15 + 194.0) / (t_air + 194.0)
    re_air = m_air / a_min * d / mu
    b = s - t
    film = 0.134 * re_air ** 0.681 * (1006.0 * mu / k_air) ** (1 / 3) * (b / hf) ** 0.2 * (b / t) ** 0.1134 * k_air / d
    eta = fin_efficiency(d, df, t, 118.0 * CONDUCTIVITY, film)
    h_bare = film * (eta * fins + exposed) / bare
    v_max = m_air / (rho * a_min)
    k_f = 4.567 * re_air ** -0.242 * (total / bare) ** 0.504 * (pn / d) ** -0.376 * (pl / d) ** -0.546
    sigma = a_min / (pn * length * (per_row + 0.5))
    dp_air = (1 + sigma ** 2 + rows * k_f) * rho * v_max ** 2 / 2
    rho_in = 101325.0 / (287.05 * (air_in + 459.67) * DEG)
    fan_power = m_air / rho_in * dp_air / 0.65 / fans / HP
    face_ft2 = width * length_ft

    flow = (inlet["liquidFlow"] + inlet["vaporFlow"]) * LB / H / bays / tubes  # kg/s in one tube
    g = flow / (math.pi / 4 * di ** 2)
    x_in = inlet["vaporFlow"] / (inlet["liquidFlow"] + inlet["vaporFlow"])
    x_out = outlet["vaporFlow"] / (outlet["liquidFlow"] + outlet["vaporFlow"])

    def mean(name, factor):
        return (inlet[name] + outlet[name]) / 2 * factor

    liquid = [mean("liquidDensity", LB / FT ** 3), mean("liquidViscosity", LB / FT / H),
              mean("liquidConductivity", CONDUCTIVITY), mean("liquidHeatCapacity", BTU / LB / DEG)]
    vapour = [mean("vaporDensity", LB / FT ** 3), mean("vaporViscosity", LB / FT / H),
              mean("vaporConductivity", CONDUCTIVITY), mean("vaporHeatCapacity", BTU / LB / DEG)]
    one_phase = liquid if x_in <= 1e-5 and x_out <= 1e-5 else vapour if min(x_in, x_out) >= 0.99999 else None
    if one_phase:
        rho_t, mu_t, k_t, cp_t = one_phase
        re_t = g * di / mu_t
        pr = cp_t * mu_t / k_t
        if re_t < 2300:
            regime, nu = "laminar", 3.66
        elif re_t < 1e4:
            f = (0.790 * math.log(re_t) - 1.64) ** -2
            regime = "transitional"
            nu = f / 8 * (re_t - 1000) * pr / (1 + 12.7 * math.sqrt(f / 8) * (pr ** (2 / 3) - 1))
        else:
            regime, nu = "turbulent", 0.023 * re_t ** 0.8 * pr ** 0.3
        h_tube = nu * k_t / di
        velocity = g / rho_t
        friction = 64 / re_t if re_t < 2300 else colebrook(re_t, 0.0018 * IN / di)
        dp_tube = friction * length / di * rho_t * velocity ** 2 / 2 / PSI
    else:
        rho_l, mu_l, k_l, cp_l = liquid
        regime, re_t = "two-phase", g * di / mu_l
        h_lo = 0.021 * k_l / di * re_t ** 0.8 * (cp_l * mu_l / k_l) ** 0.43
        ratio = rho_l / vapour[0] - 1
        h_tube = h_lo * (math.sqrt(1 + x_in * ratio) + math.sqrt(1 + x_out * ratio)) / 2
        x = (x_in + x_out) / 2
        velocity = g * (x / vapour[0] + (1 - x) / rho_l)
        dp_tube = None

    k_wall = (v["TUBE MATERIAL CONDUCTIVITY"] if v["TUBE MATERIAL CONDUCTIVITY"] > 0 else 26.0) * CONDUCTIVITY
    r_wall = d / 2 * math.log(d / di) / k_wall
    u = 1 / (1 / h_bare + r_wall + (d / di) / h_tube)
    hot_in, hot_out = inlet["temperature"], outlet["temperature"]
    dt1, dt2 = hot_in - air_out, hot_out - air_in
    lmtd = (dt1 - dt2) / math.log(dt1 / dt2)
    r_ratio = (hot_in - hot_out) / (air_out - air_in)
    reduced = lmtd / (hot_in - air_in)
    f_corr = 1 - sum(FOUR_ROWS[k][i] * (1 - reduced) ** (k + 1) * math.sin((i + 1) * 2 * math.atan(r_ratio))
                     for k in range(4) for i in range(4))
    capacity = u * bare * bays * f_corr * lmtd * DEG
    return {
        "tubesPerRow": per_row, "insideDiameterIn": di / IN, "bareAreaFt2": bare * bays / FT ** 2,
        "totalOutsideAreaFt2": total * bays / FT ** 2, "minFlowAreaFt2": a_min / FT ** 2,
        "airFlowLbH": m_air * bays / (LB / H), "faceVelocityFtMin": m_air / (LB / H) / 0.075 / 60 / face_ft2,
        "airReynolds": re_air, "airFilmCoefficient": film / COEFFICIENT, "finEfficiency": eta,
        "airCoefficientBare": h_bare / COEFFICIENT, "tubeReynolds": re_t, "tubeRegime": regime,
        "tubeCoefficient": h_tube / COEFFICIENT, "wallResistance": r_wall * COEFFICIENT,
        "cleanU": u / COEFFICIENT, "serviceU": u / COEFFICIENT, "correctionFactor": f_corr, "lmtd": lmtd,
        "capacityBtuH": capacity / (BTU / H), "capacityRatio": capacity / duty, "airPressureDropPa": dp_air,
        "fanPowerHp": fan_power, "motorHp": next((m for m in MOTORS if fan_power <= m), None),
        "fanDiameterFt": math.sqrt(4 * 0.4 * face_ft2 / fans / math.pi),
        "tubeVelocityFtS": velocity / FT, "tubePressureDropPsi": dp_tube,
    }


def main():
    tool, *paths = sys.argv[1:]
    # The series against the published Kern and Kraus value (D 0.0254 m, fin
    # diameter 0.05715 m, t 3.8e-4 m, k_fin 200, h 58: 0.8412588620231153).
    efficiency = fin_efficiency(0.0254, 0.05715, 3.8e-4, 200.0, 58.0)
    assert math.isclose(efficiency, 0.8412588620231153, rel_tol=1e-12), efficiency
    failures = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            case = json.load(f)
        run = subprocess.run([tool, "--report", "--json", path], capture_output=True, text=True)
        outcome = json.loads(run.stdout)
        check = outcome["check"]
        # A metric project's returned geometry texts are its sizes converted to
        # inches and rounded to 6 decimals, while the tool rates the unrounded
        # sizes: they agree to about 1e-6 only.
        tolerance = 1e-5 if case.get("metric") else 1e-9
        for key, expected in worked(case, outcome).items():
            got = check[key]
            same = got == expected if not isinstance(expected, float) else math.isclose(got, expected, rel_tol=tolerance)
            if not same:
                failures.append(f"{os.path.basename(path)}: {key}: the tool gives {got}, worked out {expected}")
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("ok:", len(paths), "cases")


if __name__ == "__main__":
    main()
