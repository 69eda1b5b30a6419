// The correlations of the check rating, in SI units: metres, kilograms,
// seconds, kelvin, watts and pascals. Each is one function whose comment in
// correlations.cpp gives the formula, the validity range and the source.
#pragma once

namespace rating {

// A range of Reynolds numbers, both ends inside; a number that is not one lies
// outside every range.
struct ReynoldsRange {
    double lowest = 0.0;
    double highest = 0.0;
    constexpr bool Holds(double reynolds) const { return reynolds >= lowest && reynolds <= highest; }
};

// Outside areas and free-flow area of a bank of circular finned tubes, all
// tubes alike, on a staggered layout.
struct FinnedTubeBank {
    int tubesPerRow = 0;
    int rows = 0;
    double tubeLength = 0.0;        // m
    double outsideDiameter = 0.0;   // m, bare tube
    double finDiameter = 0.0;       // m, over the fin tips
    double finThickness = 0.0;      // m
    double finInterval = 0.0;       // m, fin centre to fin centre (1 / fins per metre)
    double pitchNormal = 0.0;       // m, across the air flow
    double pitchParallel = 0.0;     // m, along the air flow (row to row)
};

struct BankAreas {
    double bare = 0.0;          // m2, pi D L of every tube
    double exposedTube = 0.0;   // m2, the tube surface between the fins
    double fins = 0.0;          // m2, both faces and the tip of every fin
    double total = 0.0;         // m2, exposedTube + fins
    double areaIncrease = 0.0;  // total / bare
    double minimumFlow = 0.0;   // m2, the narrowest section the air passes
};

BankAreas FinnedBankAreas(const FinnedTubeBank& bank);

// Dry air at temperature T (K); the density at pressure p (Pa).
double DryAirDensity(double temperature, double pressure);  // kg/m3
double DryAirViscosity(double temperature);     // Pa s
double DryAirConductivity(double temperature);  // W/(m K)

// Two ranges of the Briggs and Young correlation, each named for what it is:
// the range the method states for the correlation, 1000 to 8000 (held against
// the module's air Reynolds number, taken as the module takes it), and the
// range of the data it was fitted to, 1100 to 18000 (held against the check
// rating's own air Reynolds number). Sources as BriggsYoungCoefficient.
constexpr ReynoldsRange kBriggsYoungStatedRange{1000.0, 8000.0};
constexpr ReynoldsRange kBriggsYoungDataRange{1100.0, 18000.0};

// Air-side film coefficient of the bank (W/(m2 K), on its total outside area)
// for `airFlow` kg/s crossing it.
// `finFactor` is BriggsYoungFinFactor of the bank.
double BriggsYoungCoefficient(const FinnedTubeBank& bank, const BankAreas& areas, double finFactor, double airFlow,
                              double heatCapacity, double viscosity, double conductivity);
double BriggsYoungFinFactor(const FinnedTubeBank& bank);
double BriggsYoungReynolds(const FinnedTubeBank& bank, const BankAreas& areas, double airFlow, double viscosity);

// The tube-row factor of the ESDU high-fin method on the film coefficient of
// a bank of fewer than four rows (1 from four rows).
double EsduRowFactor(int rows);

// Efficiency of an annular fin of constant thickness.
double KernKrausFinEfficiency(double tubeDiameter, double finDiameter, double finThickness,
                              double finConductivity, double filmCoefficient);

// A film coefficient on the total outside area, taken over to the bare tube
// area, with the fins working at efficiency `finEfficiency`.
double BareTubeBasisCoefficient(double filmCoefficient, double finEfficiency, const BankAreas& areas);

// The air Reynolds numbers of the ESDU high-fin pressure-drop data.
constexpr ReynoldsRange kEsduDataRange{5000.0, 50000.0};

// Air-side pressure drop of the bundle (Pa); `bankFactor` is EsduBankFactor of
// the bank's area increase (total over bare area) and pitches (m).
double EsduHighFinPressureDrop(double airFlow, double minimumFlowArea, double bankFactor, double contractionRatio,
                               double outsideDiameter, int rows, double density, double viscosity);
// The factor of a bank of area increase `areaIncrease` whose pitches give
// `pitchFactor` (EsduPitchFactor of the outside diameter and the pitches, m).
double EsduBankFactor(double areaIncrease, double pitchFactor);
double EsduPitchFactor(double outsideDiameter, double pitchNormal, double pitchParallel);

// Tube-side Nusselt numbers of one-phase flow: laminar below kLaminarLimit,
// transitional to kTurbulentLimit, turbulent above. `diameterOverLength` is
// the inside diameter over the tube length of one pass.
constexpr double kLaminarLimit = 2300.0;
constexpr double kTurbulentLimit = 1e4;
double LaminarDevelopingNusselt(double reynolds, double prandtl, double diameterOverLength);
double GnielinskiNusselt(double reynolds, double prandtl, double darcyFriction);
double SmoothTubeFriction(double reynolds);
double TurbulentNusselt(double reynolds, double prandtl);
double OnePhaseNusselt(double reynolds, double prandtl, double diameterOverLength);
// The one-phase Nusselt number's two ends: below kLaminarLimit the laminar
// alone (turbulent 0), from kTurbulentLimit the turbulent alone (laminar 0),
// between them Nu_lam(2300) and Nu_turb(1e4) with the turbulent end's share.
// With(fl, ft) is Nu with the laminar end times fl and the turbulent end
// times ft; With(1, 1) is OnePhaseNusselt.
struct OnePhaseNusseltEnds {
    double reynolds = 0.0;
    double laminar = 0.0;
    double turbulent = 0.0;
    double share = 0.0;
    double With(double laminarFactor, double turbulentFactor) const;
};
OnePhaseNusseltEnds OnePhaseNusseltEndsOf(double reynolds, double prandtl, double diameterOverLength);

// A liquid's viscosity (Pa s) as a function of temperature (K) on Andrade's
// line ln mu = a + b/T through two points (positive viscosities, two
// temperatures).
struct AndradeLine {
    double temperature = 0.0;  // K, a point of the line
    double viscosity = 0.0;    // Pa s, at that point
    double slope = 0.0;        // b, K
    double At(double temperature) const;
};
AndradeLine AndradeLineThrough(double temperature1, double viscosity1, double temperature2, double viscosity2);

// The exponents of the bulk-to-wall viscosity ratio mu_b / mu_w on a
// liquid's Nusselt number and Darcy friction factor, by the flow (turbulent
// or laminar) and the sense of the heat (the liquid heated or cooled).
struct WallExponents {
    double nusselt = 0.0;
    double friction = 0.0;
};
WallExponents KaysCrawfordLiquidExponents(bool turbulent, bool heated);

// Condensing and two-phase film coefficient (W/(m2 K)) of `massFlow` kg/s in
// one tube of inside diameter `diameter`, vapour fractions at the two ends.
double BoykoKruzhilinCoefficient(double massFlow, double diameter, double liquidDensity, double vapourDensity,
                                 double liquidConductivity, double liquidViscosity, double liquidHeatCapacity,
                                 double vapourFractionIn, double vapourFractionOut);

// The condensing coefficient (W/(m2 K)) with the gas-phase resistance added:
// `vapourCoefficient` that of the vapour flowing alone, `resistanceShare` the
// share Z of the duty that cools the vapour.
double SilverBellGhalyCoefficient(double condensingCoefficient, double vapourCoefficient, double resistanceShare);

// Darcy friction factor: 64/Re below kLaminarLimit, else Colebrook.
double DarcyFriction(double reynolds, double relativeRoughness);

// Frictional pressure gradient (Pa/m) of mass flux `massFlux` kg/(m2 s) of
// one phase in a tube of inside diameter `diameter` and roughness `roughness`
// (m).
double OnePhaseGradient(double massFlux, double diameter, double roughness, double density, double viscosity);

// Two-phase frictional pressure gradient (Pa/m) of mass flux `massFlux`
// kg/(m2 s) in a tube, averaged over the vapour fraction from xOut to xIn.
struct TwoPhaseFluid {
    double liquidDensity = 0.0;    // kg/m3
    double vapourDensity = 0.0;    // kg/m3
    double liquidViscosity = 0.0;  // Pa s
    double vapourViscosity = 0.0;  // Pa s
};
// The means over x of the weights of the liquid's and the vapour's gradients.
struct MullerSteinhagenHeckMean {
    double liquid = 0.0;
    double vapour = 0.0;
};
MullerSteinhagenHeckMean MullerSteinhagenHeckMeanOf(double vapourFractionIn, double vapourFractionOut);
double MullerSteinhagenHeckGradient(double massFlux, double diameter, double roughness, const TwoPhaseFluid& fluid,
                                    const MullerSteinhagenHeckMean& mean);

// Kern's allowance for the return bends and headers (Pa): 4 velocity heads
// per pass of `passes` passes at mass flux G kg/(m2 s) and density rho.
double PassVelocityHeads(double massFlux, double density, int passes);

// Counter-current logarithmic mean temperature difference (any scale).
double LogMeanTemperatureDifference(double hotIn, double hotOut, double coldIn, double coldOut);

// Coefficients a[k][i] of the Roetzel and Nicole fit: k the power of (1 - r),
// i the multiple of 2 arctan R, both from 1 (stored from 0).
using RoetzelNicoleTable = double[4][4];
// The table for `rows` tube rows and `passes` passes: one pass (more than 4
// rows: the 4-row table), one row per pass (more than 4: the 4-row 4-pass
// table), or 2 passes of 4 rows; null for any other arrangement.
const RoetzelNicoleTable* RoetzelNicoleTableFor(int rows, int passes);
double RoetzelNicoleCorrection(double hotIn, double hotOut, double coldIn, double coldOut,
                               const RoetzelNicoleTable& table);
// What F takes from the temperatures, the same for every table: the LMTD, the
// angle 2 arctan R, the powers (1 - r)^k and the sines sin(2 i arctan R), k
// and i from 1.
struct RoetzelNicoleTerms {
    double lmtd = 0.0;
    double angle = 0.0;
    double powers[4] = {};
    double sines[4] = {};
};
RoetzelNicoleTerms RoetzelNicoleTermsAt(double hotIn, double hotOut, double coldIn, double coldOut);
double RoetzelNicoleCorrection(const RoetzelNicoleTerms& terms, const RoetzelNicoleTable& table);

}  // namespace rating
