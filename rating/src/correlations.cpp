#include "rating/correlations.h"

#include "bessel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rating {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Dry air: specific gas constant (J/(kg K)) and the reference points of Sutherland's law (White, Viscous Fluid Flow,
// 3rd ed., table 1-2 and 1-3).
constexpr double kAirGasConstant = 287.05;
constexpr double kSutherlandReference = 273.15;             // K
constexpr double kAirViscosityAtReference = 1.716e-5;       // Pa s
constexpr double kAirViscositySutherland = 110.4;           // K
constexpr double kAirConductivityAtReference = 0.0241;      // W/(m K)
constexpr double kAirConductivitySutherland = 194.0;        // K

// Colebrook's equation is solved by fixed-point iteration on 1/sqrt(f), which
// contracts strongly; it stops when a step changes the value by less than
// this fraction, and after this many steps at most.
constexpr double kColebrookTolerance = 1e-15;
constexpr int kColebrookSteps = 100;

// The largest argument at which the fin efficiency evaluates the Bessel
// functions: I1(x) is about 1e300 at x = 700 and overflows a double soon after.
constexpr double kLargestBesselArgument = 600.0;

// Sutherland's law for a transport property of a gas:
//     q = q0 (T / T0)^1.5 (T0 + S) / (T + S)
// T in K. Within a few per cent for air from about 170 K to well above any
// cooler's temperatures (White).
double Sutherland(double temperature, double atReference, double sutherlandConstant) {
    const double ratio = temperature / kSutherlandReference;
    return atReference * (ratio * std::sqrt(ratio)) *
           (kSutherlandReference + sutherlandConstant) / (temperature + sutherlandConstant);
}

}  // namespace

// Areas of a bank of circular finned tubes, per tube of length L:
//     bare          pi D L
//     exposed tube  pi D L (1 - t/s)                (s the fin interval)
//     fins          (L/s) (2 (pi/4)(Df^2 - D^2) + pi Df t)
// and the minimum free-flow area of a staggered bank, the smaller of the
// gaps across one row and of the two diagonal gaps to the next row, each less
// the fins' blockage 2 h t / s per metre of tube (h the fin height):
//     n L min(p_n - D - 2 h t/s, 2 (p_d - D - 2 h t/s)),  p_d = sqrt(p_l^2 + (p_n/2)^2)
// Lengths in m. Kays and London, Compact Heat Exchangers, 3rd ed. (1984),
// chapter 9; the usual geometry of the Briggs and Young data.
BankAreas FinnedBankAreas(const FinnedTubeBank& b) {
    const double tubes = static_cast<double>(b.tubesPerRow) * b.rows;
    const double finsPerTube = b.tubeLength / b.finInterval;
    const double finHeight = (b.finDiameter - b.outsideDiameter) / 2.0;
    BankAreas a;
    a.bare = tubes * kPi * b.outsideDiameter * b.tubeLength;
    a.exposedTube = a.bare * (1.0 - b.finThickness / b.finInterval);
    a.fins = tubes * finsPerTube *
             (2.0 * (kPi / 4.0) * (b.finDiameter * b.finDiameter - b.outsideDiameter * b.outsideDiameter) +
              kPi * b.finDiameter * b.finThickness);
    a.total = a.exposedTube + a.fins;
    a.areaIncrease = a.total / a.bare;
    const double blockage = 2.0 * finHeight * b.finThickness / b.finInterval;  // m of gap per m of tube
    const double diagonalPitch =
        std::sqrt(b.pitchParallel * b.pitchParallel + (b.pitchNormal / 2.0) * (b.pitchNormal / 2.0));
    const double rowGap = b.pitchNormal - b.outsideDiameter - blockage;
    const double diagonalGap = 2.0 * (diagonalPitch - b.outsideDiameter - blockage);
    a.minimumFlow = b.tubesPerRow * b.tubeLength * std::min(rowGap, diagonalGap);
    return a;
}

// Ideal-gas density of dry air: rho = p / (R T), p in Pa, T in K, kg/m3.
double DryAirDensity(double temperature, double pressure) { return pressure / (kAirGasConstant * temperature); }

// Viscosity of dry air by Sutherland's law, Pa s (White: 1.716e-5 Pa s at
// 273.15 K, S = 110.4 K).
double DryAirViscosity(double temperature) {
    return Sutherland(temperature, kAirViscosityAtReference, kAirViscositySutherland);
}

// Thermal conductivity of dry air by Sutherland's law, W/(m K) (White: 0.0241
// W/(m K) at 273.15 K, S = 194 K).
double DryAirConductivity(double temperature) {
    return Sutherland(temperature, kAirConductivityAtReference, kAirConductivitySutherland);
}

// Reynolds number of the Briggs and Young correlation: Re = G D / mu, with G
// the air mass velocity in the minimum free-flow area (kg/(m2 s)) and D the
// bare tube outside diameter (m).
double BriggsYoungReynolds(const FinnedTubeBank& bank, const BankAreas& areas, double airFlow, double viscosity) {
    return (airFlow / areas.minimumFlow) * bank.outsideDiameter / viscosity;
}

// Air-side film coefficient of a staggered bank of circular finned tubes,
// after Briggs and Young:
//     Nu = h D / k = 0.134 Re^0.681 Pr^(1/3) (b/h_f)^0.2 (b/t)^0.1134
// Re as BriggsYoungReynolds; b the bare length between fins (fin interval
// less thickness), h_f the fin height, t the fin thickness; W/(m2 K) on the
// total outside area. Range of the data: 1100 < Re < 18000. D. E. Briggs and
// E. H. Young, Chem. Eng. Prog. Symp. Ser. 59 (41), 1963, 1-10.
// The fins' factor (b/h_f)^0.2 (b/t)^0.1134 depends on the fins alone
// (BriggsYoungFinFactor), so a caller that rates many flows takes it once.
double BriggsYoungCoefficient(const FinnedTubeBank& bank, const BankAreas& areas, double finFactor, double airFlow,
                              double heatCapacity, double viscosity, double conductivity) {
    const double reynolds = BriggsYoungReynolds(bank, areas, airFlow, viscosity);
    const double prandtl = heatCapacity * viscosity / conductivity;
    const double nusselt = 0.134 * std::pow(reynolds, 0.681) * std::cbrt(prandtl) * finFactor;
    return nusselt * conductivity / bank.outsideDiameter;
}

double BriggsYoungFinFactor(const FinnedTubeBank& bank) {
    const double finHeight = (bank.finDiameter - bank.outsideDiameter) / 2.0;
    const double bareLength = bank.finInterval - bank.finThickness;
    return std::pow(bareLength / finHeight, 0.2) * std::pow(bareLength / bank.finThickness, 0.1134);
}

// Tube-row factor of the film coefficient of a high-finned bank of fewer than
// four rows: 0.76, 0.84, 0.92 for 1, 2, 3 rows, 1 from four rows (ESDU
// 86022, the row correction of its heat-transfer method).
double EsduRowFactor(int rows) {
    constexpr double kFactors[] = {0.76, 0.84, 0.92};
    return rows >= 1 && rows <= 3 ? kFactors[rows - 1] : 1.0;
}

// Efficiency of an annular fin of constant thickness with an adiabatic tip,
// after Kern and Kraus:
//     eta = 2 r_o / (m (r_e^2 - r_o^2))
//           (I1(m r_e) K1(m r_o) - K1(m r_e) I1(m r_o)) / (I0(m r_o) K1(m r_e) + I1(m r_e) K0(m r_o))
//     m = sqrt(2 h / (k_fin t))
// r_o the tube radius, r_e the fin tip radius, t the fin thickness (m), h the
// film coefficient (W/(m2 K)), k_fin the fin conductivity (W/(m K)). D. Q.
// Kern and A. D. Kraus, Extended Surface Heat Transfer, McGraw-Hill (1972).
// I0, I1, K0, K1 from ModifiedBesselFunctions (bessel.h: power series,
// integral and asymptotic expansions of Abramowitz and Stegun, to a few units
// in the last place, without shared state), once at m r_o and once at m r_e.
// Beyond m r_e = kLargestBesselArgument the Bessel functions soon overflow a
// double; the ratio of the Bessel terms then tends to K1(m r_o) / K0(m r_o),
// whose large-argument expansion 1 + 1/(2 m r_o) + O((m r_o)^-2) is used
// (Abramowitz and Stegun 9.7.2): a fin so long or so thin that it hardly
// conducts. Not a number for
// an m that is not a positive number.
double KernKrausFinEfficiency(double tubeDiameter, double finDiameter, double finThickness, double finConductivity,
                              double filmCoefficient) {
    const double m = std::sqrt(2.0 * filmCoefficient / (finConductivity * finThickness));  // 1/m
    if (!(m > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    const double ro = tubeDiameter / 2.0;
    const double re = finDiameter / 2.0;
    const double leading = 2.0 * ro / (m * (re * re - ro * ro));
    if (!(m * re <= kLargestBesselArgument)) return leading * (1.0 + 1.0 / (2.0 * m * ro));
    const ModifiedBessel base = ModifiedBesselFunctions(m * ro);
    const ModifiedBessel tip = ModifiedBesselFunctions(m * re);
    const double numerator = tip.i1 * base.k1 - tip.k1 * base.i1;
    const double denominator = base.i0 * tip.k1 + tip.i1 * base.k0;
    return leading * numerator / denominator;
}

// The air side on the bare-tube basis: the heat that the film coefficient h
// (on the total outside area) carries through the exposed tube and the fins
// at efficiency eta, per unit of bare area:
//     h_bare = h (eta A_fin + A_exposed) / A_total x (A_total / A_bare)
double BareTubeBasisCoefficient(double filmCoefficient, double finEfficiency, const BankAreas& areas) {
    return filmCoefficient * (finEfficiency * areas.fins + areas.exposedTube) / areas.total *
           (areas.total / areas.bare);
}

// Pressure drop of air across a staggered bank of high-finned tubes, ESDU
// 86022 (Engineering Sciences Data Unit, "High-fin staggered tube banks: heat
// transfer and pressure drop for turbulent single phase gas flow", 1986):
//     dP = (K_acc + N K_f) rho v_max^2 / 2
//     K_f = 4.567 Re^-0.242 (A/A_bare)^0.504 (p_n/D)^-0.376 (p_l/D)^-0.546
//     K_acc = 1 + sigma^2
// v_max = m / (rho A_min), Re = rho v_max D / mu on the bare diameter, N the
// rows, sigma the minimum free-flow area over the frontal area of the bank.
// SI units. Fitted to banks of high-finned tubes in turbulent gas flow (the
// data item states its ranges). The bank's factor (A/A_bare)^0.504
// (p_n/D)^-0.376 (p_l/D)^-0.546 depends on its geometry alone
// (EsduBankFactor), so a caller that rates many flows takes it once.
double EsduHighFinPressureDrop(double airFlow, double minimumFlowArea, double bankFactor, double contractionRatio,
                               double outsideDiameter, int rows, double density, double viscosity) {
    const double maximumVelocity = airFlow / (density * minimumFlowArea);  // m/s
    const double reynolds = density * maximumVelocity * outsideDiameter / viscosity;
    const double friction = 4.567 * std::pow(reynolds, -0.242) * bankFactor;
    const double acceleration = 1.0 + contractionRatio * contractionRatio;
    return (acceleration + rows * friction) * density * maximumVelocity * maximumVelocity / 2.0;
}

double EsduBankFactor(double areaIncrease, double pitchFactor) { return std::pow(areaIncrease, 0.504) * pitchFactor; }

double EsduPitchFactor(double outsideDiameter, double pitchNormal, double pitchParallel) {
    return std::pow(pitchNormal / outsideDiameter, -0.376) * std::pow(pitchParallel / outsideDiameter, -0.546);
}

// Mean Nusselt number of thermally developing laminar flow in a tube at
// constant wall temperature, Re < 2300:
//     Nu = (3.66^3 + 0.7^3 + (1.615 (Re Pr Di/L)^(1/3) - 0.7)^3)^(1/3)
// Di/L the inside diameter over the heated length. The thermal-entrance form
// of Gnielinski in the VDI Heat Atlas (2nd ed., 2010), section G1, eq. 12,
// without the hydrodynamic-development term and the entrance factor.
double LaminarDevelopingNusselt(double reynolds, double prandtl, double diameterOverLength) {
    constexpr double kFullyDeveloped = 3.66;
    constexpr double kBlend = 0.7;
    const double developing = 1.615 * std::cbrt(reynolds * prandtl * diameterOverLength) - kBlend;
    return std::cbrt(kFullyDeveloped * kFullyDeveloped * kFullyDeveloped + kBlend * kBlend * kBlend +
                     developing * developing * developing);
}

// Gnielinski's equation for the transitional and turbulent range:
//     Nu = (f/8)(Re - 1000) Pr / (1 + 12.7 sqrt(f/8) (Pr^(2/3) - 1))
// f the Darcy friction factor. 2300 < Re < 5e6, 0.5 < Pr < 2000.
// V. Gnielinski, Int. Chem. Eng. 16 (1976) 359-368.
double GnielinskiNusselt(double reynolds, double prandtl, double darcyFriction) {
    const double eighth = darcyFriction / 8.0;
    return eighth * (reynolds - 1000.0) * prandtl /
           (1.0 + 12.7 * std::sqrt(eighth) * (std::pow(prandtl, 2.0 / 3.0) - 1.0));
}

// Darcy friction factor of a smooth tube after Petukhov, the one that
// Gnielinski's equation was fitted with:
//     f = (0.790 ln Re - 1.64)^-2,  3000 < Re < 5e6
// B. S. Petukhov, Adv. Heat Transfer 6 (1970) 503-564.
double SmoothTubeFriction(double reynolds) {
    const double root = 0.790 * std::log(reynolds) - 1.64;
    return 1.0 / (root * root);
}

// Gnielinski's equation with Petukhov's smooth-tube friction factor, for
// Re >= 1e4.
double TurbulentNusselt(double reynolds, double prandtl) {
    return GnielinskiNusselt(reynolds, prandtl, SmoothTubeFriction(reynolds));
}

// One-phase Nusselt number in a tube by its regime: laminar
// (LaminarDevelopingNusselt) below Re 2300, turbulent (TurbulentNusselt) from
// 1e4, and between them Gnielinski's linear interpolation
//     Nu = (1 - g) Nu_lam(2300) + g Nu_turb(1e4),  g = (Re - 2300) / (1e4 - 2300)
// V. Gnielinski, Int. J. Heat Mass Transfer 63 (2013) 134-140, as in the VDI
// Heat Atlas; uncertain by about 20 % in that range. The two ends are kept
// apart (OnePhaseNusseltEnds) so that each can carry its own wall factor.
OnePhaseNusseltEnds OnePhaseNusseltEndsOf(double reynolds, double prandtl, double diameterOverLength) {
    OnePhaseNusseltEnds ends;
    ends.reynolds = reynolds;
    if (reynolds < kLaminarLimit) {
        ends.laminar = LaminarDevelopingNusselt(reynolds, prandtl, diameterOverLength);
    } else if (reynolds >= kTurbulentLimit) {
        ends.turbulent = TurbulentNusselt(reynolds, prandtl);
    } else {
        ends.share = (reynolds - kLaminarLimit) / (kTurbulentLimit - kLaminarLimit);
        ends.laminar = LaminarDevelopingNusselt(kLaminarLimit, prandtl, diameterOverLength);
        ends.turbulent = TurbulentNusselt(kTurbulentLimit, prandtl);
    }
    return ends;
}

double OnePhaseNusseltEnds::With(double laminarFactor, double turbulentFactor) const {
    if (reynolds < kLaminarLimit) return laminar * laminarFactor;
    if (reynolds >= kTurbulentLimit) return turbulent * turbulentFactor;
    return (1.0 - share) * laminar * laminarFactor + share * turbulent * turbulentFactor;
}

double OnePhaseNusselt(double reynolds, double prandtl, double diameterOverLength) {
    return OnePhaseNusseltEndsOf(reynolds, prandtl, diameterOverLength).With(1.0, 1.0);
}

// The viscosity of a liquid on Andrade's line through two points (T in K,
// mu in Pa s, mu > 0, T1 != T2):
//     ln mu = a + b / T,  b = ln(mu1 / mu2) / (1/T1 - 1/T2)
// E. N. da C. Andrade, Nature 125 (1930) 309-310; the usual two-point
// interpolation of a liquid's viscosity between its measured temperatures.
AndradeLine AndradeLineThrough(double temperature1, double viscosity1, double temperature2, double viscosity2) {
    AndradeLine line;
    line.temperature = temperature2;
    line.viscosity = viscosity2;
    line.slope = std::log(viscosity1 / viscosity2) / (1.0 / temperature1 - 1.0 / temperature2);
    return line;
}

double AndradeLine::At(double t) const { return viscosity * std::exp(slope * (1.0 / t - 1.0 / temperature)); }

// The viscosity-ratio exponents of a liquid: Nu x (mu_b/mu_w)^n and
// f x (mu_b/mu_w)^m, with (n, m) = laminar (0.14, -0.58) heated and (0.14,
// -0.50) cooled, turbulent (0.11, -0.25) heated and (0.25, -0.25) cooled.
// W. M. Kays and M. E. Crawford, Convective Heat and Mass Transfer, 3rd ed.
// (1993), the property-ratio method (as tabulated by the open-source ht
// library's wall_factor_Nu and wall_factor_fd); fitted for liquids of
// viscosity ratio up to about 10 in either sense.
WallExponents KaysCrawfordLiquidExponents(bool turbulent, bool heated) {
    if (turbulent) return {heated ? 0.11 : 0.25, -0.25};
    return {0.14, heated ? -0.58 : -0.5};
}

// Condensing (or two-phase) film coefficient inside a tube, after Boyko and
// Kruzhilin:
//     h_lo = 0.021 (k_l / D) Re_lo^0.8 Pr_l^0.43,  Re_lo = G D / mu_l
//     h = h_lo (sqrt(1 + x_in (rho_l/rho_v - 1)) + sqrt(1 + x_out (rho_l/rho_v - 1))) / 2
// G the whole mass flux taken as liquid (kg/(m2 s)), D the inside diameter
// (m), x the vapour mass fraction at each end; W/(m2 K). L. D. Boyko and G.
// N. Kruzhilin, Int. J. Heat Mass Transfer 10 (1967) 361-373.
double BoykoKruzhilinCoefficient(double massFlow, double diameter, double liquidDensity, double vapourDensity,
                                 double liquidConductivity, double liquidViscosity, double liquidHeatCapacity,
                                 double vapourFractionIn, double vapourFractionOut) {
    const double massFlux = massFlow / (kPi / 4.0 * diameter * diameter);
    const double reynolds = massFlux * diameter / liquidViscosity;
    const double prandtl = liquidHeatCapacity * liquidViscosity / liquidConductivity;
    const double liquidOnly = 0.021 * (liquidConductivity / diameter) * std::pow(reynolds, 0.8) *
                              std::pow(prandtl, 0.43);
    const double densityRatio = liquidDensity / vapourDensity - 1.0;
    return liquidOnly *
           (std::sqrt(1.0 + vapourFractionIn * densityRatio) + std::sqrt(1.0 + vapourFractionOut * densityRatio)) /
           2.0;
}

// Condensing coefficient with the resistance of the vapour to sensible heat
// transfer, after Silver and after Bell and Ghaly:
//     1/h = 1/h_c + Z/h_g
// h_c the condensing coefficient, h_g the one-phase coefficient of the vapour
// flowing alone, Z the share of the duty that cools the vapour,
// x cp_v dT m / Q (dimensionless). No correction for Z <= 0. L. Silver,
// Trans. Inst. Chem. Eng. 25 (1947) 30-42; K. J. Bell and M. A. Ghaly, AIChE
// Symp. Ser. 69 (131) (1973) 72-79.
double SilverBellGhalyCoefficient(double condensingCoefficient, double vapourCoefficient, double resistanceShare) {
    if (!(resistanceShare > 0.0)) return condensingCoefficient;
    return 1.0 / (1.0 / condensingCoefficient + resistanceShare / vapourCoefficient);
}

// Darcy friction factor of a straight tube: 64/Re for laminar flow (Hagen-
// Poiseuille), else the Colebrook equation
//     1/sqrt(f) = -2 log10(e/(3.7 D) + 2.51/(Re sqrt(f)))
// solved to convergence; e/D the relative roughness. C. F. Colebrook, J. Inst.
// Civ. Eng. 11 (1939) 133-156.
double DarcyFriction(double reynolds, double relativeRoughness) {
    if (reynolds < kLaminarLimit) return 64.0 / reynolds;
    double root = 1.0 / std::sqrt(SmoothTubeFriction(reynolds));  // 1/sqrt(f), a close first guess
    for (int step = 0; step < kColebrookSteps; ++step) {
        const double next = -2.0 * std::log10(relativeRoughness / 3.7 + 2.51 * root / reynolds);
        const bool converged = std::fabs(next - root) <= kColebrookTolerance * std::fabs(next);
        root = next;
        if (converged) break;
    }
    return 1.0 / (root * root);
}

// Frictional pressure gradient (Pa/m) of the whole mass flux G flowing as one
// phase in a straight tube (Darcy-Weisbach):
//     dp/dz = f G^2 / (2 rho D),  Re = G D / mu
// SI units; f by DarcyFriction with the roughness e (m).
double OnePhaseGradient(double massFlux, double diameter, double roughness, double density, double viscosity) {
    return DarcyFriction(massFlux * diameter / viscosity, roughness / diameter) * massFlux * massFlux /
           (2.0 * density * diameter);
}

namespace {

// Vapour fractions within this of each other are one fraction to the mean.
constexpr double kSameFraction = 1e-6;

}  // namespace

// Two-phase frictional pressure gradient after Mueller-Steinhagen and Heck:
//     dp/dz(x) = (A + 2 (B - A) x)(1 - x)^(1/3) + B x^3
// A and B the gradients of the whole flux as liquid and as vapour (each with
// its own Re), averaged over x from x_out to x_in. SI units. Fitted to 9300
// points of many fluids, 0 <= x <= 1. H. Mueller-Steinhagen and K. Heck,
// Chem. Eng. Process. 20 (1986) 297-308.
//
// The mean is exact: with u = 1 - x the gradient's antiderivative is
//     F(x) = B x^4/4 - (2B - A)(3/4) u^(4/3) + 2(B - A)(3/7) u^(7/3)
// and the mean (F(x_in) - F(x_out)) / (x_in - x_out); the gradient at the
// mean fraction when the two lie within 1e-6. (A quadrature rule misses it
// near x = 1, where the slope of (1 - x)^(1/3) is infinite.) The gradient
// and F are linear in A and B,
//     F(x) = A ((3/4) u^(4/3) - (6/7) u^(7/3)) + B (x^4/4 - (3/2) u^(4/3) + (6/7) u^(7/3)),
// so the mean is A and B times the means of those two weights, which depend
// on the vapour fractions alone (MullerSteinhagenHeckMeanOf).
MullerSteinhagenHeckMean MullerSteinhagenHeckMeanOf(double vapourFractionIn, double vapourFractionOut) {
    if (std::fabs(vapourFractionIn - vapourFractionOut) <= kSameFraction) {
        const double x = (vapourFractionIn + vapourFractionOut) / 2.0;
        const double root = std::cbrt(1.0 - x);
        return {(1.0 - 2.0 * x) * root, 2.0 * x * root + x * x * x};
    }
    const auto antiderivative = [](double x) {
        const double u = 1.0 - x;
        const double power = u * std::cbrt(u);  // u^(4/3)
        const double higher = power * u;        // u^(7/3)
        return MullerSteinhagenHeckMean{0.75 * power - 6.0 / 7.0 * higher,
                                        x * x * x * x / 4.0 - 1.5 * power + 6.0 / 7.0 * higher};
    };
    const MullerSteinhagenHeckMean in = antiderivative(vapourFractionIn);
    const MullerSteinhagenHeckMean out = antiderivative(vapourFractionOut);
    const double span = vapourFractionIn - vapourFractionOut;
    return {(in.liquid - out.liquid) / span, (in.vapour - out.vapour) / span};
}

double MullerSteinhagenHeckGradient(double massFlux, double diameter, double roughness, const TwoPhaseFluid& fluid,
                                    const MullerSteinhagenHeckMean& mean) {
    const double a = OnePhaseGradient(massFlux, diameter, roughness, fluid.liquidDensity, fluid.liquidViscosity);
    const double b = OnePhaseGradient(massFlux, diameter, roughness, fluid.vapourDensity, fluid.vapourViscosity);
    return a * mean.liquid + b * mean.vapour;
}

// Kern's return and header losses: 4 velocity heads per pass,
//     dP = 4 n rho v^2 / 2 = 4 n G^2 / (2 rho)
// D. Q. Kern, Process Heat Transfer (1950), eq. 7.47; errs high for one pass.
double PassVelocityHeads(double massFlux, double density, int passes) {
    constexpr double kHeadsPerPass = 4.0;
    return kHeadsPerPass * passes * massFlux * massFlux / (2.0 * density);
}

// Counter-current logarithmic mean of the two terminal differences,
//     LMTD = (dT1 - dT2) / ln(dT1 / dT2),  dT1 = T_hi - T_co, dT2 = T_ho - T_ci,
// and dT1 itself when the two are equal.
double LogMeanTemperatureDifference(double hotIn, double hotOut, double coldIn, double coldOut) {
    const double first = hotIn - coldOut;
    const double second = hotOut - coldIn;
    if (first == second) return first;
    return (first - second) / std::log(first / second);
}

// Coefficients of Roetzel and Nicole (below), a[k][i].
namespace {
const RoetzelNicoleTable kOneRow = {{-0.462, -0.0313, -0.174, -0.042},
                                    {5.08, 0.529, 1.32, 0.347},
                                    {-15.7, -2.37, -2.93, -0.853},
                                    {17.2, 3.18, 1.99, 0.649}};
const RoetzelNicoleTable kTwoRows = {{-0.334, -0.154, -0.0865, 0.0553},
                                     {3.3, 1.28, 0.546, -0.405},
                                     {-8.7, -3.35, -0.929, 0.953},
                                     {8.7, 2.83, 0.471, -0.717}};
const RoetzelNicoleTable kThreeRows = {{-0.0874, -0.0318, -0.0183, 0.0071},
                                       {1.05, 0.274, 0.123, -0.0499},
                                       {-2.45, -0.746, -0.156, 0.109},
                                       {3.21, 0.668, 0.0617, -0.0746}};
const RoetzelNicoleTable kFourRows = {{-0.0414, -0.0139, -0.00723, 0.0061},
                                      {0.615, 0.123, 0.0566, -0.0468},
                                      {-1.2, -0.345, -0.0437, 0.107},
                                      {2.06, 0.318, 0.0111, -0.0757}};
const RoetzelNicoleTable kFourRowsTwoPasses = {{-0.605, 0.0231, 0.294, 0.0198},
                                               {4.34, 0.0059, -1.99, -0.305},
                                               {-9.72, -0.248, 4.32, 0.897},
                                               {7.54, 0.287, -3.0, -0.731}};
const RoetzelNicoleTable kTwoRowsTwoPasses = {{-0.235, -0.0773, -0.0598, 0.00525},
                                              {2.28, 0.632, 0.364, -0.0127},
                                              {-6.44, -1.63, -0.613, -0.0114},
                                              {6.24, 1.35, 0.276, 0.0272}};
const RoetzelNicoleTable kThreeRowsThreePasses = {{-0.843, 0.0302, 0.48, 0.0812},
                                                  {5.85, -0.00964, -3.28, -0.834},
                                                  {-12.8, -0.228, 7.11, 2.19},
                                                  {9.24, 0.266, -4.9, -1.69}};
const RoetzelNicoleTable kFourRowsFourPasses = {{-0.339, 0.0277, 0.179, -0.0199},
                                                {2.38, -0.0999, -1.21, 0.04},
                                                {-5.26, 0.0904, 2.62, 0.0494},
                                                {3.9, -0.000845, -1.81, -0.0981}};
constexpr int kLargestTable = 4;  // rows
const RoetzelNicoleTable* const kOnePass[] = {&kOneRow, &kTwoRows, &kThreeRows, &kFourRows};
const RoetzelNicoleTable* const kRowPerPass[] = {&kOneRow, &kTwoRowsTwoPasses, &kThreeRowsThreePasses,
                                                 &kFourRowsFourPasses};
}  // namespace

const RoetzelNicoleTable* RoetzelNicoleTableFor(int rows, int passes) {
    if (rows < 1) return nullptr;
    const int table = std::min(rows, kLargestTable) - 1;
    if (passes == 1) return kOnePass[table];
    if (passes == rows) return kRowPerPass[table];
    if (passes == 2 && rows == kLargestTable) return &kFourRowsTwoPasses;
    return nullptr;
}

// Correction factor F of the LMTD for cross-flow with the process fluid in
// the tubes and the air across the rows, after Roetzel and Nicole:
//     R = (T_hi - T_ho) / (T_co - T_ci),  r = LMTD / (T_hi - T_ci)
//     F = 1 - sum(k = 1..4, i = 1..4) a[k][i] (1 - r)^k sin(2 i arctan R)
// Any one temperature scale. An explicit fit, within about 0.1 %, of the
// exact factors. W. Roetzel and F. J. L. Nicole, J. Heat Transfer 97 (1975)
// 5-8. The powers and sines depend on the temperatures alone, so they are
// taken once for every table (RoetzelNicoleTermsAt). The sines of the
// multiples of theta = 2 arctan R come from sin theta = 2R / (1 + R^2) and
// cos theta = (1 - R^2) / (1 + R^2) by the double- and sum-angle formulas.
RoetzelNicoleTerms RoetzelNicoleTermsAt(double hotIn, double hotOut, double coldIn, double coldOut) {
    RoetzelNicoleTerms terms;
    terms.lmtd = LogMeanTemperatureDifference(hotIn, hotOut, coldIn, coldOut);
    const double ratio = (hotIn - hotOut) / (coldOut - coldIn);
    const double reduced = terms.lmtd / (hotIn - coldIn);
    terms.angle = 2.0 * std::atan(ratio);
    const double square = ratio * ratio;
    // A ratio so large that its square overflows: theta is pi.
    const bool straight = std::isinf(square);
    const double sine = straight ? 0.0 : 2.0 * ratio / (1.0 + square);
    const double cosine = straight ? -1.0 : (1.0 - square) / (1.0 + square);
    const double sine2 = 2.0 * sine * cosine;
    const double cosine2 = 1.0 - 2.0 * sine * sine;
    terms.sines[0] = sine;
    terms.sines[1] = sine2;
    terms.sines[2] = sine2 * cosine + cosine2 * sine;
    terms.sines[3] = 2.0 * sine2 * cosine2;
    double power = 1.0;
    for (int k = 0; k < 4; ++k) {
        power *= 1.0 - reduced;
        terms.powers[k] = power;
    }
    return terms;
}

double RoetzelNicoleCorrection(const RoetzelNicoleTerms& terms, const RoetzelNicoleTable& a) {
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 4; ++i) sum += a[k][i] * terms.powers[k] * terms.sines[i];
    }
    return 1.0 - sum;
}

double RoetzelNicoleCorrection(double hotIn, double hotOut, double coldIn, double coldOut,
                               const RoetzelNicoleTable& a) {
    return RoetzelNicoleCorrection(RoetzelNicoleTermsAt(hotIn, hotOut, coldIn, coldOut), a);
}

}  // namespace rating
