// Thermal rating of one candidate bay: tube count and areas, the air-side and
// tube-side film coefficients, the overall conductance, the design overall
// coefficient and the capacity against the bay's duty.
//
// While the geometry search runs, tubeLength holds lengthFactor times the
// candidate's tube length (the working length). The bundle and its three areas
// use the working length as it stands; only the air-side free-flow area
// divides it by lengthFactor.
#include "engine/sizing_expert.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInchesPerFoot = 12.0;

// Vapour mass fractions at or beyond which one end of the tubes is rated as a
// single phase: all liquid at or below the first, all vapour at or above the
// second.
constexpr double kAllLiquidFraction = 1e-5;
constexpr double kAllVaporFraction = 0.99999;

}  // namespace

// Rates the candidate held in the record: capacity = U A F LMTD, in BTU/h,
// and its ratio to the duty (both of one bay while the search runs).
void CSizingExpert::RateDesign() {
    ComputeBundleGeometry();
    ComputeOverallCoefficient();
    capacity = designU * bareTubeArea * correctedLmtd;
    capacityRatio = capacity / duty;

    ++ratedCandidates;
    if (candidateObserver != nullptr) candidateObserver(*this, candidateObserverContext);
}

// Tubes across the bay and the areas of the bundle. The tubes that fit across
// the share bundleWidthFraction of the bay width at the tube pitch (in), any
// fraction of a tube counting as a whole one; areas in ft2 from diameters in
// inches and the working tube length in ft.
void CSizingExpert::ComputeBundleGeometry() {
    tubesPerRow = static_cast<int>(std::ceil(bayWidth * kInchesPerFoot * bundleWidthFraction / tubePitch));
    totalTubeLength = (tubeRows * tubesPerRow) * tubeLength;                      // ft
    insideArea = pi * (tubeInsideDiameter / kInchesPerFoot) * totalTubeLength;    // ft2
    finnedArea = areaRatio * insideArea;                                          // ft2
    bareTubeArea = pi * (tubeOutsideDiameter / kInchesPerFoot) * totalTubeLength; // ft2
}

// Overall conductance UA of the bay from the two film resistances only (no
// wall, fouling or contact resistance):
//     1/UA = 1/(h_o A_f eta_f) + 1/(h_i A_i)      [h degF/BTU]
// and the overall coefficient referred to the bare tube outside area.
// The design coefficient is the user's when one is given (no limit applied);
// otherwise the calculated one inside the window [uLowerLimit, uUpperLimit],
// and outside it the midpoint of the window. A calculated coefficient that is
// not a number (from unusable stream data) gives none: the design coefficient
// is then not a number too, and the search refuses the rating.
void CSizingExpert::ComputeOverallCoefficient() {
    ComputeAirSideCoefficient();
    DefaultFinEfficiency();
    ComputeTubeSideCoefficient();

    const double airResistance = 1.0 / (airCoefficient * finnedArea * finEfficiency);  // h degF/BTU
    const double tubeResistance = 1.0 / (meanTubeCoefficient * insideArea);             // h degF/BTU
    conductance = 1.0 / (airResistance + tubeResistance);                              // BTU/h/degF
    calculatedU = conductance / bareTubeArea;                                          // BTU/h/ft2/degF

    if (specifiedU > kNotGiven) {
        designU = specifiedU;
    } else if (std::isnan(calculatedU)) {
        designU = std::numeric_limits<double>::quiet_NaN();
    } else if (uLowerLimit <= calculatedU && calculatedU <= uUpperLimit) {
        designU = calculatedU;
    } else {
        designU = (uLowerLimit + uUpperLimit) / 2.0;
    }
}

// Air-side film coefficient of a bank of circular finned tubes, after Briggs
// and Young:
//     Nu = 0.134 Re^0.681 Pr^(1/3) (s/h)^0.2 (s/t)^0.1134
// Re is taken on the bare tube outside diameter with the air mass velocity
// through the free area between the tubes, (tubesPerRow + 2) gaps of the
// working length divided by lengthFactor; s, h and t are the fin spacing,
// height and thickness, all in inches (only their ratios enter). Air flow in
// lb/h, viscosity in lb/ft/h, conductivity in BTU/h/ft/degF.
// Stated range of the correlation: 1000 < Re < 8000.
void CSizingExpert::ComputeAirSideCoefficient() {
    tubeGap = (tubePitch - tubeOutsideDiameter) / kInchesPerFoot;                          // ft
    const double freeFlowArea = (tubesPerRow + 2) * tubeGap * tubeLength / lengthFactor;  // ft2
    airMassVelocity = airFlow / freeFlowArea;                                              // lb/h/ft2
    airReynolds = airMassVelocity * (tubeOutsideDiameter / kInchesPerFoot) / airViscosity;
    airNusselt = 0.134 * std::pow(airReynolds, 0.681) * std::pow(airPrandtl, 1.0 / 3.0) *
                 std::pow(finSpacing / finHeight, 0.2) * std::pow(finSpacing / finThickness, 0.1134);
    airCoefficient = airNusselt * airConductivity / (tubeOutsideDiameter / kInchesPerFoot);  // BTU/h/ft2/degF
}

// The fin efficiency is the user's value; when none was given the fins are
// taken as fully effective. The default stays for every later rating.
void CSizingExpert::DefaultFinEfficiency() {
    if (finEfficiency <= kNotGiven) finEfficiency = 1.0;
}

// Tube-side film coefficient: the whole process flow of the bay (lb/h) through
// the inside cross-section of the tubes of one pass, rated at each end of the
// tubes with that end's properties, and the arithmetic mean of the two ends.
void CSizingExpert::ComputeTubeSideCoefficient() {
    totalTubes = tubeRows * tubesPerRow;
    tubesPerPass = static_cast<int>(std::floor(static_cast<double>(totalTubes) / tubePasses));
    tubeMassFlux = (processFlow / tubesPerPass) /
                   ((pi / 4.0) * Power(tubeInsideDiameter / kInchesPerFoot, 2));  // lb/h/ft2

    inletTubeCoefficient = TubeSideCoefficientAt(inlet.liquidViscosity, inlet.liquidDensity,
                                                 inlet.liquidConductivity, inletLiquidPrandtl,
                                                 inlet.vaporViscosity, inlet.vaporDensity,
                                                 inlet.vaporConductivity, inletVaporPrandtl, inlet.vaporFlow);
    outletTubeCoefficient = TubeSideCoefficientAt(outlet.liquidViscosity, outlet.liquidDensity,
                                                  outlet.liquidConductivity, outletLiquidPrandtl,
                                                  outlet.vaporViscosity, outlet.vaporDensity,
                                                  outlet.vaporConductivity, outletVaporPrandtl, outlet.vaporFlow);
    meanTubeCoefficient = (inletTubeCoefficient + outletTubeCoefficient) / 2.0;
}

// The tube-side coefficient at one end. The vapour fraction is the end's
// vapour flow over the mean total flow of the bay (lb/h over lb/h); an end at
// or below 1e-5 is rated as liquid, one at or above 0.99999 as vapour, and
// anything between as a two-phase mixture.
double CSizingExpert::TubeSideCoefficientAt(double liquidViscosity, double liquidDensity,
                                            double liquidConductivity, double liquidPrandtl,
                                            double vaporViscosity, double vaporDensity,
                                            double vaporConductivity, double vaporPrandtl, double vaporFlow) {
    vaporFraction = vaporFlow / processFlow;
    if (vaporFraction <= kAllLiquidFraction) {
        tubeCoefficient = SinglePhaseCoefficient(liquidViscosity, liquidConductivity, liquidPrandtl);
    } else if (vaporFraction >= kAllVaporFraction) {
        tubeCoefficient = SinglePhaseCoefficient(vaporViscosity, vaporConductivity, vaporPrandtl);
    } else {
        tubeCoefficient = TwoPhaseCoefficient(liquidViscosity, liquidDensity, liquidConductivity, liquidPrandtl,
                                              vaporDensity, vaporFraction);
    }
    return tubeCoefficient;
}

// Single-phase turbulent flow in a tube, the Dittus-Boelter equation with the
// Prandtl exponent 0.4 (its form for a fluid being heated, used here for the
// cooled process stream as well):
//     Nu = 0.023 Re^0.8 Pr^0.4,   Re = G d_i / mu,   h = Nu k / d_i
// G in lb/h/ft2, d_i in ft (the inside diameter in inches / 12), mu in
// lb/ft/h, k in BTU/h/ft/degF; h in BTU/h/ft2/degF.
// Stated range of the equation: Re > 10000, 0.7 < Pr < 160.
double CSizingExpert::SinglePhaseCoefficient(double viscosity, double conductivity, double prandtl) {
    tubeReynolds = tubeMassFlux * (tubeInsideDiameter / kInchesPerFoot) / viscosity;
    tubeNusselt = 0.023 * std::pow(tubeReynolds, 0.8) * std::pow(prandtl, 0.4);
    tubeCoefficient = tubeNusselt * conductivity / (tubeInsideDiameter / kInchesPerFoot);
    return tubeCoefficient;
}

// Two-phase flow in a tube by the homogeneous density multiplier: the
// Dittus-Boelter coefficient of the whole mass flux taken as liquid, times
// the square root of the liquid density over the homogeneous density
//     1/rho_m = (1 - x)/rho_l + x/rho_v,   h = h_lo sqrt(rho_l / rho_m)
// Viscosity in lb/ft/h, densities in lb/ft3, conductivity in BTU/h/ft/degF,
// x the vapour mass fraction.
double CSizingExpert::TwoPhaseCoefficient(double liquidViscosity, double liquidDensity, double liquidConductivity,
                                          double liquidPrandtl, double vaporDensity, double vaporFractionIn) {
    tubeReynolds = tubeMassFlux * (tubeInsideDiameter / kInchesPerFoot) / liquidViscosity;
    tubeNusselt = 0.023 * std::pow(tubeReynolds, 0.8) * std::pow(liquidPrandtl, 0.4);
    liquidOnlyCoefficient = tubeNusselt * liquidConductivity / (tubeInsideDiameter / kInchesPerFoot);
    mixtureDensity = 1.0 / ((1.0 - vaporFractionIn) / liquidDensity + vaporFractionIn / vaporDensity);
    tubeCoefficient = liquidOnlyCoefficient * std::sqrt(liquidDensity / mixtureDensity);
    return tubeCoefficient;
}

// x raised to the whole power n by repeated multiplication, so a square is
// exactly x * x.
double CSizingExpert::Power(double x, int n) {
    const long long count = n < 0 ? -static_cast<long long>(n) : n;
    double result = 1.0;
    for (long long i = 0; i < count; ++i) result *= x;
    return n < 0 ? 1.0 / result : result;
}
