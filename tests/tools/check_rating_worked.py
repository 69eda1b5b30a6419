#!/usr/bin/env python3
"""Checks the check rating of aircooler-size --report --json against a rating
of the returned cooler worked out here from the formulas, figure by figure.

The process data are those the module reads (the stream values and air
temperatures converted by the independent model in tests/reference); the
geometry is the one the tool returned. Everything else is computed below in
SI units and converted back: the geometry of the finned bank, dry air by the
ideal gas and Sutherland's law, Briggs and Young with the ESDU row factor,
the Kern and Kraus fin efficiency (the Bessel functions by their power
series), ESDU 86022, the tube side by its regime (Colebrook solved by
bisection) or by Boyko and Kruzhilin with the gas-phase resistance and
Mueller-Steinhagen and Heck (its mean over the vapour fraction from the
gradient's antiderivative), the velocity heads, the wall, Roetzel and
Nicole's F, the capacity, the fans with their velocity pressure. A liquid's
wall temperature is found here by bisection on its own equation (the tool
takes successive substitution), with the viscosity on Andrade's line through
the two ends and Kays and Crawford's factors.

Five services (a partial and a total condenser, a viscous oil cooler, a
crude cooler and a gas cooler) are rated as well by RATE_CHECK_CLI for one
and for several tube passes, as the module never returns passes.

    check_rating_worked.py AIRCOOLER_SIZE RATE_CHECK_CLI CASE.json...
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
CP_AIR = 1006.0 / (BTU / LB / DEG)      # BTU/lb/F, the check's dry air
EULER = 0.57721566490153286

# Roetzel and Nicole (1975), a[k][i], by (rows, passes): the tables that the
# cases below use, copied from ../shared/reference/roetzel-nicole.md.
TABLES = {
    (4, 1): [[-0.0414, -0.0139, -0.00723, 0.0061], [0.615, 0.123, 0.0566, -0.0468],
             [-1.2, -0.345, -0.0437, 0.107], [2.06, 0.318, 0.0111, -0.0757]],
    (4, 2): [[-0.605, 0.0231, 0.294, 0.0198], [4.34, 0.0059, -1.99, -0.305],
             [-9.72, -0.248, 4.32, 0.897], [7.54, 0.287, -3.0, -0.731]],
    (3, 1): [[-0.0874, -0.0318, -0.0183, 0.0071], [1.05, 0.274, 0.123, -0.0499],
             [-2.45, -0.746, -0.156, 0.109], [3.21, 0.668, 0.0617, -0.0746]],
    (3, 3): [[-0.843, 0.0302, 0.48, 0.0812], [5.85, -0.00964, -3.28, -0.834],
             [-12.8, -0.228, 7.11, 2.19], [9.24, 0.266, -4.9, -1.69]],
    (4, 4): [[-0.339, 0.0277, 0.179, -0.0199], [2.38, -0.0999, -1.21, 0.04],
             [-5.26, 0.0904, 2.62, 0.0494], [3.9, -0.000845, -1.81, -0.0981]],
}
ROW_FACTORS = {1: 0.76, 2: 0.84, 3: 0.92}   # ESDU, 1 from four rows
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


def nusselt(re, pr, d_over_l, f_laminar=1.0, f_turbulent=1.0):
    """One-phase Nu: developing laminar (VDI G1), Gnielinski from 1e4, and
    Gnielinski's 2013 interpolation between; the laminar end times
    f_laminar, the turbulent end times f_turbulent (the wall's factors)."""
    def laminar(r):
        return (3.66 ** 3 + 0.7 ** 3 + (1.615 * (r * pr * d_over_l) ** (1 / 3) - 0.7) ** 3) ** (1 / 3)

    def turbulent(r):
        f = (0.790 * math.log(r) - 1.64) ** -2
        return f / 8 * (r - 1000) * pr / (1 + 12.7 * math.sqrt(f / 8) * (pr ** (2 / 3) - 1))
    if re < 2300:
        return "laminar", laminar(re) * f_laminar
    if re >= 1e4:
        return "turbulent", turbulent(re) * f_turbulent
    gamma = (re - 2300) / (1e4 - 2300)
    return "transitional", (1 - gamma) * laminar(2300) * f_laminar + gamma * turbulent(1e4) * f_turbulent


def msh_mean(a, b, x_in, x_out):
    """The mean of the Mueller-Steinhagen and Heck gradient
    (a + 2 (b - a) x)(1 - x)^(1/3) + b x^3 over x from x_out to x_in, by its
    antiderivative; the gradient at the mean fraction within 1e-6."""
    def gradient(x):
        return (a + 2 * (b - a) * x) * (1 - x) ** (1 / 3) + b * x ** 3

    def antiderivative(x):
        u = 1 - x
        return b * x ** 4 / 4 - (2 * b - a) * 0.75 * u ** (4 / 3) + 2 * (b - a) * 3 / 7 * u ** (7 / 3)
    if abs(x_in - x_out) <= 1e-6:
        return gradient((x_in + x_out) / 2)
    return (antiderivative(x_in) - antiderivative(x_out)) / (x_in - x_out)


def bisect(function, low, high):
    """The root of `function` between low and high, where it changes sign."""
    f_low = function(low)
    for _ in range(200):
        mid = (low + high) / 2
        if (function(mid) > 0) == (f_low > 0):
            low, f_low = mid, function(mid)
        else:
            high = mid
    return (low + high) / 2


def fan_diameter_ft(width, length, fans):
    """The fan diameter, ft, of a bay W ft by L ft: each of its fans sweeps
    40 % of its share of the 0.85 W L bundle face."""
    return math.sqrt(4 * 0.4 * (0.85 * width * length) / fans / math.pi)


def finish(failures, *done):
    """Prints each failure and exits with 1, or prints "ok:" with ``done``."""
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print("ok:", *done)


def darcy(re, relative_roughness):
    return 64 / re if re < 2300 else colebrook(re, relative_roughness)


def returned(outcome):
    values = {}
    for name, text in outcome["parameters"]:
        values[name] = float(text.split("\n")[0])
    return values


def rate(g, inlet, outlet, duty_btuh, air_in, air_out, roughness_in=0.0018, allowed_psi=10.0):
    """The check rating of one cooler from the formulas. `g` the geometry
    (English units, as the tool returns it, with "passes"); the ends as
    reference_sizing reads them (whole-cooler flows)."""
    bays, rows, fans, passes = g["bays"], g["rows"], g["fans"], g["passes"]
    width, length_ft = g["width"], g["length"]
    d_in, wall_in, pitch_in = g["od"], g["wall"], g["pitch"]
    fpi, t_in, fin_h_in = g["fpi"], g["finThickness"], g["finHeight"]
    duty = duty_btuh * BTU / H  # W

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
    row_factor = ROW_FACTORS.get(rows, 1.0)
    film = row_factor * 0.134 * re_air ** 0.681 * (1006.0 * mu / k_air) ** (1 / 3) * (b / hf) ** 0.2 * \
        (b / t) ** 0.1134 * k_air / d
    eta = fin_efficiency(d, df, t, 118.0 * CONDUCTIVITY, film)
    h_bare = film * (eta * fins + exposed) / bare
    v_max = m_air / (rho * a_min)
    k_f = 4.567 * re_air ** -0.242 * (total / bare) ** 0.504 * (pn / d) ** -0.376 * (pl / d) ** -0.546
    sigma = a_min / (pn * length * (per_row + 0.5))
    dp_air = (1 + sigma ** 2 + rows * k_f) * rho * v_max ** 2 / 2
    face_ft2 = 0.85 * width * length_ft
    fan_d_ft = fan_diameter_ft(width, length_ft, fans)
    rho_in = 101325.0 / (287.05 * (air_in + 459.67) * DEG)
    fan_flow = m_air / rho_in / fans
    v_fan = fan_flow / (math.pi / 4 * (fan_d_ft * FT) ** 2)
    fan_total = dp_air + rho_in * v_fan ** 2 / 2
    fan_power = fan_flow * fan_total / 0.65 / HP

    # The tube side: the bay's flow through the tubes of one pass.
    g_tube = (inlet["liquidFlow"] + inlet["vaporFlow"]) * LB / H / bays / (tubes / passes) / (math.pi / 4 * di ** 2)
    x_in = inlet["vaporFlow"] / (inlet["liquidFlow"] + inlet["vaporFlow"])
    x_out = outlet["vaporFlow"] / (outlet["liquidFlow"] + outlet["vaporFlow"])
    e = roughness_in * IN

    def mean(name, factor):
        return (inlet[name] + outlet[name]) / 2 * factor

    liquid = [mean("liquidDensity", LB / FT ** 3), mean("liquidViscosity", LB / FT / H),
              mean("liquidConductivity", CONDUCTIVITY), mean("liquidHeatCapacity", BTU / LB / DEG)]
    vapour = [mean("vaporDensity", LB / FT ** 3), mean("vaporViscosity", LB / FT / H),
              mean("vaporConductivity", CONDUCTIVITY), mean("vaporHeatCapacity", BTU / LB / DEG)]
    all_liquid, all_vapour = x_in <= 1e-5 and x_out <= 1e-5, min(x_in, x_out) >= 0.99999
    one_phase = liquid if all_liquid else vapour if all_vapour else None
    k_wall = (g["wallConductivity"] if g["wallConductivity"] > 0 else 26.0) * CONDUCTIVITY
    r_wall = d / 2 * math.log(d / di) / k_wall

    def overall(h):
        return 1 / (1 / h_bare + r_wall + (d / di) / h)
    t_bulk = ((inlet["temperature"] + outlet["temperature"]) / 2 + 459.67) * DEG
    factors = (1.0, 1.0)    # on the tube-side coefficient and the friction
    if one_phase:
        rho_t, mu_t, k_t, cp_t = one_phase
        re_t = g_tube * di / mu_t
        regime, nu = nusselt(re_t, cp_t * mu_t / k_t, di / length)
        h_tube = nu * k_t / di

        # The wall: the tube film's share (d/di)/h of the resistance 1/U of
        # the fall from the bulk to the mean air temperature.
        def wall_at(h):
            return t_bulk - (t_bulk - t_air) * (d / di) / h * overall(h)
        t_wall = wall_at(h_tube)
        mu_wall = mu_t
        ends = [((state["temperature"] + 459.67) * DEG, state["liquidViscosity"] * LB / FT / H)
                for state in (inlet, outlet)]
        if all_liquid and ends[0][0] != ends[1][0] and ends[0][1] != ends[1][1] and min(ends[0][1], ends[1][1]) > 0:
            # Andrade: ln mu = a + b/T through the two ends.
            slope = math.log(ends[0][1] / ends[1][1]) / (1 / ends[0][0] - 1 / ends[1][0])
            intercept = math.log(ends[1][1]) - slope / ends[1][0]

            def mu_line(t):
                return math.exp(intercept + slope / t)

            def corrected(t):
                """h and the friction factor with the wall at t: Kays and
                Crawford for a liquid cooled at the wall."""
                if not t < t_bulk:
                    return h_tube, 1.0, 1.0
                ratio = mu_line(t_bulk) / mu_line(t)
                _, nu_wall = nusselt(re_t, cp_t * mu_t / k_t, di / length, ratio ** 0.14, ratio ** 0.25)
                return nu_wall * k_t / di, nu_wall / nu, ratio ** (-0.5 if re_t < 2300 else -0.25)
            if t_wall < t_bulk:
                # T_w = wall_at(h(T_w)) between the air and the bulk.
                t_wall = bisect(lambda t: t - wall_at(corrected(t)[0]), t_air, t_bulk)
            h_tube, *factors = corrected(t_wall)
            mu_wall = mu_line(t_wall)
        rho_mix = rho_t
        dp_friction = factors[1] * darcy(re_t, e / di) * passes * length / di * g_tube ** 2 / (2 * rho_t)
        rho_inlet = (inlet["liquidDensity"] if all_liquid else inlet["vaporDensity"]) * LB / FT ** 3
    else:
        rho_l, mu_l, k_l, cp_l = liquid
        rho_v, mu_v, k_v, cp_v = vapour
        regime, re_t = "two-phase", g_tube * di / mu_l
        t_wall, mu_wall = t_bulk, mu_l
        h_lo = 0.021 * k_l / di * re_t ** 0.8 * (cp_l * mu_l / k_l) ** 0.43
        ratio = rho_l / rho_v - 1
        h_bk = h_lo * (math.sqrt(1 + x_in * ratio) + math.sqrt(1 + x_out * ratio)) / 2
        x = (x_in + x_out) / 2
        # Silver, Bell and Ghaly: the vapour alone at x G, Z = x cp_v dT m / Q.
        z = x * cp_v * (inlet["temperature"] - outlet["temperature"]) * DEG * \
            (inlet["liquidFlow"] + inlet["vaporFlow"]) * LB / H / duty
        h_tube = h_bk
        if x > 0 and z > 0:
            _, nu_g = nusselt(x * g_tube * di / mu_v, cp_v * mu_v / k_v, di / length)
            h_tube = 1 / (1 / h_bk + z / (nu_g * k_v / di))
        rho_mix = 1 / (x / rho_v + (1 - x) / rho_l)
        # Mueller-Steinhagen and Heck, its exact mean over the vapour fraction.
        a_grad = darcy(g_tube * di / mu_l, e / di) * g_tube ** 2 / (2 * rho_l * di)
        b_grad = darcy(g_tube * di / mu_v, e / di) * g_tube ** 2 / (2 * rho_v * di)
        dp_friction = msh_mean(a_grad, b_grad, x_in, x_out) * passes * length
        rho_inlet = 1 / (x_in / (inlet["vaporDensity"] * LB / FT ** 3) +
                         (1 - x_in) / (inlet["liquidDensity"] * LB / FT ** 3))
    dp_tube = (dp_friction + 4 * passes * g_tube ** 2 / (2 * rho_mix)) / PSI

    u = overall(h_tube)
    hot_in, hot_out = inlet["temperature"], outlet["temperature"]
    dt1, dt2 = hot_in - air_out, hot_out - air_in
    lmtd = (dt1 - dt2) / math.log(dt1 / dt2)
    r_ratio = (hot_in - hot_out) / (air_out - air_in)
    reduced = lmtd / (hot_in - air_in)
    table = TABLES[(min(rows, 4), 1 if passes == 1 else min(passes, 4) if passes == rows else 2)]
    f_corr = 1 - sum(table[k][i] * (1 - reduced) ** (k + 1) * math.sin((i + 1) * 2 * math.atan(r_ratio))
                     for k in range(4) for i in range(4))
    capacity = u * bare * bays * f_corr * lmtd * DEG
    return {
        "tubePasses": passes,
        "tubesPerRow": per_row, "insideDiameterIn": di / IN, "bareAreaFt2": bare * bays / FT ** 2,
        "totalOutsideAreaFt2": total * bays / FT ** 2, "minFlowAreaFt2": a_min / FT ** 2,
        "airFlowLbH": m_air * bays / (LB / H), "faceVelocityFtMin": m_air / (LB / H) / 0.075 / 60 / face_ft2,
        "airReynolds": re_air, "airRowFactor": row_factor, "airFilmCoefficient": film / COEFFICIENT,
        "finEfficiency": eta, "airCoefficientBare": h_bare / COEFFICIENT, "tubeReynolds": re_t,
        "tubeRegime": regime, "tubeCoefficient": h_tube / COEFFICIENT, "wallResistance": r_wall * COEFFICIENT,
        "wallTemperatureF": t_wall / DEG - 459.67, "wallViscosityCp": mu_wall * 1e3,
        "wallHeatTransferFactor": factors[0], "wallFrictionFactor": factors[1],
        "cleanU": u / COEFFICIENT, "serviceU": u / COEFFICIENT, "correctionFactor": f_corr, "lmtd": lmtd,
        "capacityBtuH": capacity / (BTU / H), "capacityRatio": capacity / duty, "airPressureDropPa": dp_air,
        "fanTotalPressurePa": fan_total, "fanPowerHp": fan_power, "totalFanPowerHp": fan_power * fans * bays,
        "motorHp": next((m for m in MOTORS if fan_power / 0.95 <= m), None), "fanDiameterFt": fan_d_ft,
        "tubeVelocityFtS": g_tube / rho_mix / FT, "inletTubeVelocityFtS": g_tube / rho_inlet / FT,
        "erosionalVelocityFtS": 100 / math.sqrt(rho_inlet / (LB / FT ** 3)), "tubePressureDropPsi": dp_tube,
        "allowedTubePressureDropPsi": allowed_psi,
    }


def worked(case, outcome):
    """The tool's case, one pass, as the module sized it."""
    v = returned(outcome)
    parameters = case["parameters"]
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    inlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT INLET STREAM"), "inlet")
    outlet = reference_sizing.read_stream(case, reference_sizing.lookup(parameters, "HOT OUTLET STREAM"), "outlet")
    air_in, air_out = reference_sizing.read_air(case)
    geometry = {
        "bays": v["CpNumberBays"], "rows": int(v["CpNumberTubeRows"]), "fans": v["Number of Fans Per Bay"],
        "passes": 1, "width": v["CpBayWidth"], "length": v["CpTubeLength"],
        "od": v["CpTubeOutsideDiameterFirstService"], "wall": v["CpTubeWallThicknessFirstService"],
        "pitch": v["CpTubePitch"], "fpi": v["CpFinPitch"], "finThickness": v["FIN THICKNESS"],
        "finHeight": v["CpTubeFinHeight"], "wallConductivity": v["TUBE MATERIAL CONDUCTIVITY"],
    }
    # The allowed drop: inlet less outlet pressure when both were read and it
    # is positive, else 10 psi.
    read = [reference_sizing.read_stream(case, reference_sizing.lookup(parameters, key), end)["pressure"]
            for key, end in (("HOT INLET STREAM", "inlet"), ("HOT OUTLET STREAM", "outlet"))]
    defaults = (169.88, 35.824)
    allowed = read[0] - read[1] if read[0] != defaults[0] and read[1] != defaults[1] and read[0] > read[1] else 10.0
    return rate(geometry, inlet, outlet, v["DUTY"], air_in, air_out, allowed_psi=allowed)


# Five services rated by rate_check_cli for one and for several passes: a
# partial condenser (vapour at both ends), a total condenser (all vapour to
# all liquid, where the slope of the friction's (1 - x)^(1/3) is infinite), a
# viscous oil cooler (laminar in every arrangement, at Graetz numbers where the
# developing-flow term counts, its wall factor far below 1), a crude cooler
# (transitional in one pass, turbulent in two and four) and a gas cooler (no
# wall factor). The tool's cases reach the turbulent and, with two bays, the
# transitional regime.
SERVICE_GEOMETRY = {"bays": 1, "fans": 2, "width": 10.0, "length": 30.0, "od": 1.0, "wall": 0.083, "pitch": 2.5,
                    "fpi": 10, "finThickness": 0.016, "finHeight": 0.625, "wallConductivity": 26.0}


def end(liquid, vapour, temperature, rho_l, mu_l, k_l, cp_l, rho_v, mu_v, k_v, cp_v):
    return {"liquidFlow": liquid, "vaporFlow": vapour, "temperature": temperature, "liquidDensity": rho_l,
            "liquidViscosity": mu_l, "liquidConductivity": k_l, "liquidHeatCapacity": cp_l, "vaporDensity": rho_v,
            "vaporViscosity": mu_v, "vaporConductivity": k_v, "vaporHeatCapacity": cp_v}


SERVICES = {
    # An overhead condenser: 60000 lb/h from 80 % to 20 % vapour, 250 F to 180 F.
    "partial condenser": (end(12000, 48000, 250, 38, 0.6, 0.07, 0.58, 0.45, 0.025, 0.012, 0.5),
                          end(48000, 12000, 180, 40, 0.75, 0.075, 0.55, 0.40, 0.023, 0.011, 0.48),
                          60000 * (0.6 * 140 + 0.5 * 70), 95, 150, [(4, 1), (4, 2), (4, 4)]),
    # A total condenser: 30000 lb/h of vapour at 220 F to liquid at 200 F.
    "total condenser": (end(0, 30000, 220, 42, 0.5, 0.08, 0.55, 0.30, 0.022, 0.011, 0.45),
                        end(30000, 0, 200, 43, 0.55, 0.08, 0.54, 0.28, 0.021, 0.011, 0.44),
                        30000 * 150.0, 95, 140, [(4, 1), (3, 3)]),
    # A lube-oil cooler: 40000 lb/h of a viscous oil from 180 F to 130 F.
    "viscous liquid cooler": (end(40000, 0, 180, 55, 30.0, 0.075, 0.48, 0.4, 0.03, 0.015, 0.45),
                              end(40000, 0, 130, 56, 60.0, 0.076, 0.47, 0.4, 0.03, 0.015, 0.45),
                              40000 * 0.475 * 50, 95, 115, [(3, 1), (3, 3), (4, 2)]),
    # A crude cooler: 300000 lb/h from 250 F to 200 F, 1.2 to 3.3 cP.
    "crude cooler": (end(300000, 0, 250, 52, 3.0, 0.07, 0.55, 0.4, 0.03, 0.015, 0.45),
                     end(300000, 0, 200, 53, 8.0, 0.071, 0.53, 0.4, 0.03, 0.015, 0.45),
                     300000 * 0.54 * 50, 95, 140, [(4, 1), (4, 2), (4, 4)]),
    # A gas cooler: 20000 lb/h of a hydrocarbon gas from 300 F to 150 F.
    "gas cooler": (end(0, 20000, 300, 40, 0.5, 0.08, 0.55, 0.9, 0.03, 0.018, 0.55),
                   end(0, 20000, 150, 42, 0.6, 0.08, 0.54, 1.1, 0.027, 0.015, 0.52),
                   20000 * 0.535 * 150, 95, 140, [(4, 1), (4, 4)]),
}

CLI_NAMES = {"liquidFlow": "liquidFlow", "vaporFlow": "vapourFlow", "temperature": "temperature",
             "liquidDensity": "liquidDensity", "liquidViscosity": "liquidViscosity",
             "liquidConductivity": "liquidConductivity", "liquidHeatCapacity": "liquidHeatCapacity",
             "vaporDensity": "vapourDensity", "vaporViscosity": "vapourViscosity",
             "vaporConductivity": "vapourConductivity", "vaporHeatCapacity": "vapourHeatCapacity"}


def cli_args(geometry, inlet, outlet, duty, air_in, air_out):
    """The name=value pairs of RATE_CHECK_CLI for one cooler."""
    args = [f"bays={geometry['bays']}", f"fansPerBay={geometry['fans']}", f"bayWidth={geometry['width']}",
            f"tubeRows={geometry['rows']}", f"tubePasses={geometry['passes']}", f"tubeLength={geometry['length']}",
            f"outsideDiameter={geometry['od']}", f"wallThickness={geometry['wall']}",
            f"tubePitch={geometry['pitch']}", f"finsPerInch={geometry['fpi']}",
            f"finThickness={geometry['finThickness']}", f"finHeight={geometry['finHeight']}",
            f"tubeConductivity={geometry['wallConductivity']}", f"duty={duty!r}",
            f"airInletTemperature={air_in}", f"airOutletTemperature={air_out}"]
    for prefix, state in (("inlet", inlet), ("outlet", outlet)):
        args += [f"{prefix}.{CLI_NAMES[key]}={value!r}" for key, value in state.items()]
    return args


def rate_services(cli):
    """Each service for each of its (rows, passes), through rate_check_cli
    against the formulas; the failures as texts, and the regimes reached."""
    failures, regimes = [], set()
    for name, (inlet, outlet, duty, air_in, air_out, arrangements) in SERVICES.items():
        for rows, passes in arrangements:
            geometry = dict(SERVICE_GEOMETRY, rows=rows, passes=passes)
            expected = rate(geometry, inlet, outlet, duty, air_in, air_out)
            args = cli_args(geometry, inlet, outlet, duty, air_in, air_out)
            got = json.loads(subprocess.run([cli, *args], capture_output=True, text=True, check=True).stdout)
            regimes.add(got["tubeRegime"])
            for key, value in got.items():
                if key == "rated":
                    continue
                want = expected[key]
                same = got[key] == want if isinstance(want, str) else math.isclose(value, want, rel_tol=1e-9)
                if not same:
                    failures.append(f"{name}, {rows} rows, {passes} passes: {key}: {value} against {want}")
    return failures, regimes


def main():
    tool, cli, *paths = sys.argv[1:]
    # The series against the published Kern and Kraus value (D 0.0254 m, fin
    # diameter 0.05715 m, t 3.8e-4 m, k_fin 200, h 58: 0.8412588620231153).
    efficiency = fin_efficiency(0.0254, 0.05715, 3.8e-4, 200.0, 58.0)
    assert math.isclose(efficiency, 0.8412588620231153, rel_tol=1e-12), efficiency
    failures = []
    tool_regimes = set()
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
        tool_regimes.add(check["tubeRegime"])
        for key, expected in worked(case, outcome).items():
            got = check[key]
            same = got == expected if not isinstance(expected, float) else math.isclose(got, expected, rel_tol=tolerance)
            if not same:
                failures.append(f"{os.path.basename(path)}: {key}: the tool gives {got}, worked out {expected}")
    service_failures, regimes = rate_services(cli)
    failures += service_failures
    # Each regime of the tube side is reached by a case or a service.
    for regime in ("laminar", "transitional", "turbulent", "two-phase"):
        if regime not in regimes and not any(worked_regime == regime for worked_regime in tool_regimes):
            failures.append(f"no case reaches the {regime} tube side")
    finish(failures, len(paths), "cases and", len(SERVICES), "services")


if __name__ == "__main__":
    main()
