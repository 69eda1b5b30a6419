// The correlations of the check rating, in SI units: metres, kilograms,
// seconds, kelvin, watts and pascals. Each is one function whose comment in
// correlations.cpp gives the formula, the validity range and the source.
#pragma once

namespace rating {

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

// Dry air at 101325 Pa and temperature T (K).
double DryAirDensity(double temperature);       // kg/m3
double DryAirViscosity(double temperature);     // Pa s
double DryAirConductivity(double temperature);  // W/(m K)

// The Reynolds numbers of the Briggs and Young data (their stated range).
constexpr double kBriggsYoungLowestReynolds = 1100.0;
constexpr double kBriggsYoungHighestReynolds = 18000.0;

// Air-side film coefficient of the bank (W/(m2 K), on its total outside area)
// for `airFlow` kg/s crossing it.
double BriggsYoungCoefficient(const FinnedTubeBank& bank, const BankAreas& areas, double airFlow,
                              double heatCapacity, double viscosity, double conductivity);
double BriggsYoungReynolds(const FinnedTubeBank& bank, const BankAreas& areas, double airFlow, double viscosity);

// Efficiency of an annular fin of constant thickness.
double KernKrausFinEfficiency(double tubeDiameter, double finDiameter, double finThickness,
                              double finConductivity, double filmCoefficient);

// A film coefficient on the total outside area, taken over to the bare tube
// area, with the fins working at efficiency `finEfficiency`.
double BareTubeBasisCoefficient(double filmCoefficient, double finEfficiency, const BankAreas& areas);

// Air-side pressure drop of the bundle (Pa).
double EsduHighFinPressureDrop(double airFlow, double minimumFlowArea, double areaIncrease, double contractionRatio,
                               double outsideDiameter, double pitchNormal, double pitchParallel, int rows,
                               double density, double viscosity);

// Tube-side Nusselt numbers of one-phase flow.
constexpr double kLaminarNusselt = 3.66;
double DittusBoelterCoolingNusselt(double reynolds, double prandtl);
double GnielinskiNusselt(double reynolds, double prandtl, double darcyFriction);
double SmoothTubeFriction(double reynolds);

// Condensing and two-phase film coefficient (W/(m2 K)) of `massFlow` kg/s in
// one tube of inside diameter `diameter`, vapour fractions at the two ends.
double BoykoKruzhilinCoefficient(double massFlow, double diameter, double liquidDensity, double vapourDensity,
                                 double liquidConductivity, double liquidViscosity, double liquidHeatCapacity,
                                 double vapourFractionIn, double vapourFractionOut);

// Darcy friction factor: 64/Re below kLaminarLimit, else Colebrook.
constexpr double kLaminarLimit = 2300.0;
double DarcyFriction(double reynolds, double relativeRoughness);

// Straight-tube pressure drop (Pa) of `massFlow` kg/s of one phase in one tube.
double StraightTubePressureDrop(double massFlow, double density, double viscosity, double diameter, double length,
                                double roughness);

// Counter-current logarithmic mean temperature difference (any scale).
double LogMeanTemperatureDifference(double hotIn, double hotOut, double coldIn, double coldOut);

// Coefficients a[k][i] of the Roetzel and Nicole fit: k the power of (1 - r),
// i the multiple of 2 arctan R, both from 1 (stored from 0).
using RoetzelNicoleTable = double[4][4];
// The one-pass table for `rows` tube rows (more than 4 rows: the 4-row table).
const RoetzelNicoleTable& OnePassTable(int rows);
extern const RoetzelNicoleTable kFourRowsTwoPasses;
double RoetzelNicoleCorrection(double hotIn, double hotOut, double coldIn, double coldOut,
                               const RoetzelNicoleTable& table);

}  // namespace rating
