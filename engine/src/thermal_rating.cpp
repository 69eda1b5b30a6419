// Thermal rating of one candidate bay: tube count and areas, the air-side and
// tube-side film coefficients, the overall conductance, the design overall
// coefficient and the capacity against the bay's duty.
//
// While the geometry search runs, tubeLength holds lengthFactor times the
// candidate's tube length (the working length). The bundle and its three areas
// use the working length as it stands; only the air-side free-flow area
// divides it by lengthFactor.
//
// The geometry search rates tens of thousands of candidates per bay count, so
// the rating is built from stages by what each depends on (see RateDesign),
// and the factors of the correlations that depend only on the fin geometry
// and the mean properties are computed once for all candidates. Each value is
// computed by the same operations in the same order whichever way the rating
// is run, so the results are the same to the last bit.
#include "engine/sizing_expert.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInchesPerFoot = 12.0;

// Exponent of the Prandtl number in the Dittus-Boelter equation.
constexpr double kTubePrandtlExponent = 0.4;

// The air side of the candidate into the record's fields.
void StoreAirSide(CSizingExpert& record, const CSizingExpert::AirSide& air) {
    record.airMassVelocity = air.massVelocity;
    record.airReynolds = air.reynolds;
    record.airNusselt = air.nusselt;
    record.airCoefficient = air.coefficient;
}

}  // namespace

// Rates the candidate held in the record: capacity = U A F LMTD, in BTU/h,
// and its ratio to the duty (both of one bay while the search runs).
//
// The stages and what each one depends on:
//   ComputeTubesPerRow          the bay width
//   AirSideAt                   the width and the working tube length
//   ComputeTubeSideCoefficient  the width, the rows and the bay's process flows
//   RateWithAirSide             the whole candidate: the areas, the overall
//                               coefficient and the capacity
// Here they run in the order bundle, overall coefficient, capacity; the
// geometry search runs each only when what it depends on has changed. Neither
// the air side nor the tube side reads what the other writes.
void CSizingExpert::RateDesign() {
    ComputeBundleGeometry();
    ComputeOverallCoefficient();
    ComputeCapacity();
}

// The rating of a candidate whose tubes per row and tube-side coefficient have
// been computed for its bay width, row count and bay count, with the air side
// of its width and working length (the geometry search computes each of these
// once for all the candidates that share it).
void CSizingExpert::RateWithAirSide(const AirSide& air) {
    ComputeBundleAreas();
    StoreAirSide(*this, air);
    DefaultFinEfficiency();
    CombineFilmCoefficients();
    ComputeCapacity();
}

// capacity = U A F LMTD [BTU/h], multiplied in this order, and its ratio to
// the duty; then the candidate is counted and shown to the observer.
void CSizingExpert::ComputeCapacity() {
    capacity = CapacityOf(designU, bareTubeArea);
    capacityRatio = capacity / duty;

    ++ratedCandidates;
    if (candidateObserver != nullptr) candidateObserver(*this, candidateObserverContext);
}

// capacity = U A F LMTD [BTU/h] of a coefficient (BTU/h/ft2/deg F) on a bare
// area (ft2), with the corrected temperature difference of the sizing.
double CSizingExpert::CapacityOf(double u, double area) const { return u * area * correctedLmtd; }

// Tubes across the bay and the areas of the bundle.
void CSizingExpert::ComputeBundleGeometry() {
    ComputeTubesPerRow();
    ComputeBundleAreas();
}

// The tubes that fit across the share bundleWidthFraction of the bay width at
// the tube pitch (in), any fraction of a tube counting as a whole one.
void CSizingExpert::ComputeTubesPerRow() { tubesPerRow = TubesPerRowOf(bayWidth); }

int CSizingExpert::TubesPerRowOf(double width) const {
    return static_cast<int>(std::ceil(width * kInchesPerFoot * bundleWidthFraction / tubePitch));
}

// Tube length and areas of the bundle, in ft2 from diameters in inches and
// the working tube length in ft.
void CSizingExpert::ComputeBundleAreas() {
    totalTubeLength = (tubeRows * tubesPerRow) * tubeLength;                      // ft
    insideArea = TubeSurface(tubeInsideDiameter, totalTubeLength);     // ft2
    finnedArea = areaRatio * insideArea;                               // ft2
    bareTubeArea = TubeSurface(tubeOutsideDiameter, totalTubeLength);  // ft2
}

// The surface (ft2) of a tube of the diameter (in) and the length (ft).
double CSizingExpert::TubeSurface(double diameter, double length) const {
    return pi * (diameter / kInchesPerFoot) * length;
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
    CombineFilmCoefficients();
}

// The conductance, the calculated and the design coefficient from the two film
// coefficients and the areas (the last step of ComputeOverallCoefficient).
void CSizingExpert::CombineFilmCoefficients() {
    conductance = ConductanceOf(airCoefficient, meanTubeCoefficient, finnedArea, insideArea);  // BTU/h/degF
    calculatedU = conductance / bareTubeArea;                                                  // BTU/h/ft2/degF
    designU = DesignUOf(calculatedU);
}

// UA (BTU/h/deg F) of the air and tube film coefficients (BTU/h/ft2/deg F) on
// the finned and inside areas (ft2), with the fin efficiency of the sizing.
double CSizingExpert::ConductanceOf(double air, double tube, double finned, double inside) const {
    const double airResistance = 1.0 / (air * finned * finEfficiency);  // h degF/BTU
    const double tubeResistance = 1.0 / (tube * inside);                // h degF/BTU
    return 1.0 / (airResistance + tubeResistance);
}

// The design coefficient for a calculated one (both BTU/h/ft2/deg F): the
// given coefficient when there is one, else the calculated one inside the
// window [uLowerLimit, uUpperLimit], else the window's midpoint; none (not a
// number) for a calculated one that is not a number.
DesignUBasis CSizingExpert::DesignUBasisOf(double calculated) const {
    if (specifiedU > kNotGiven) return DesignUBasis::kGiven;
    if (std::isnan(calculated)) return DesignUBasis::kNone;
    if (uLowerLimit <= calculated && calculated <= uUpperLimit) return DesignUBasis::kCalculated;
    return DesignUBasis::kMidpoint;
}

double CSizingExpert::DesignUOf(double calculated) const {
    const DesignUBasis basis = DesignUBasisOf(calculated);
    if (basis == DesignUBasis::kCalculated) return calculated;
    if (basis == DesignUBasis::kGiven) return specifiedU;
    if (basis == DesignUBasis::kMidpoint) return WindowMidpoint();
    return std::numeric_limits<double>::quiet_NaN();
}

// The largest design coefficient DesignUOf can give, whatever the calculated
// one: the given coefficient, else the larger of the window's upper limit and
// its midpoint (not a number when a limit is not one).
double CSizingExpert::HighestDesignU() const {
    if (specifiedU > kNotGiven) return specifiedU;
    const double midpoint = WindowMidpoint();
    if (std::isnan(midpoint)) return midpoint;
    return uUpperLimit > midpoint ? uUpperLimit : midpoint;
}

// The midpoint of the window [uLowerLimit, uUpperLimit] (BTU/h/ft2/deg F), the
// design coefficient of a calculated one outside it.
double CSizingExpert::WindowMidpoint() const { return (uLowerLimit + uUpperLimit) / 2.0; }

// The air-side film coefficient of the candidate in the record (see AirSideAt).
void CSizingExpert::ComputeAirSideCoefficient() {
    PrepareAirSide();
    StoreAirSide(*this, AirSideAt(tubeLength));
}

// What the air side takes from the sizing alone: the gap between neighbouring
// bare tubes and the factors of the correlation.
void CSizingExpert::PrepareAirSide() {
    PrepareAirSideFactors();
    tubeGap = (tubePitch - tubeOutsideDiameter) / kInchesPerFoot;  // ft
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
// Here for the current width (tubesPerRow) at a given working length, once
// PrepareAirSide has set the gap and the last three factors, which are the
// same for every candidate of a sizing; nothing is written to the record.
CSizingExpert::AirSide CSizingExpert::AirSideAt(double workingLength) const {
    AirSide air;
    const double freeFlowArea = (tubesPerRow + 2) * tubeGap * workingLength / lengthFactor;  // ft2
    air.massVelocity = airFlow / freeFlowArea;                                              // lb/h/ft2
    air.reynolds = air.massVelocity * (tubeOutsideDiameter / kInchesPerFoot) / airViscosity;
    air.nusselt = 0.134 * std::pow(air.reynolds, 0.681) * airPrandtlFactor * finHeightFactor * finThicknessFactor;
    air.coefficient = air.nusselt * airConductivity / (tubeOutsideDiameter / kInchesPerFoot);  // BTU/h/ft2/degF
    return air;
}

// The factors of the Briggs-Young correlation that do not depend on the
// candidate: Pr^(1/3) of the mean air Prandtl number (the exponent the double
// nearest one third), (s/h)^0.2 and (s/t)^0.1134 of the fin spacing, height
// and thickness. They are computed again only when one of these four values
// differs from the one they were last computed from; a value that is not a
// number never compares equal, so it is always taken afresh.
void CSizingExpert::PrepareAirSideFactors() {
    const double from[4] = {airPrandtl, finSpacing, finHeight, finThickness};
    if (airSideFactorsPrepared && from[0] == airSideFactorsFrom[0] && from[1] == airSideFactorsFrom[1] &&
        from[2] == airSideFactorsFrom[2] && from[3] == airSideFactorsFrom[3]) {
        return;
    }
    airPrandtlFactor = std::pow(airPrandtl, 1.0 / 3.0);
    finHeightFactor = std::pow(finSpacing / finHeight, 0.2);
    finThicknessFactor = std::pow(finSpacing / finThickness, 0.1134);
    for (int i = 0; i < 4; ++i) airSideFactorsFrom[i] = from[i];
    airSideFactorsPrepared = true;
}

// The fin efficiency is the user's value; when none was given the fins are
// taken as fully effective. The default stays for every later rating.
void CSizingExpert::DefaultFinEfficiency() {
    if (finEfficiency <= kNotGiven) finEfficiency = 1.0;
}

// Tube-side film coefficient: the whole process flow of the bay (lb/h) through
// the inside cross-section of the tubes of one pass, rated at each end of the
// tubes with that end's properties, and the arithmetic mean of the two ends.
// The Prandtl factors of the two phases at each end are those of the sizing
// (PrepareTubeSideFactors).
void CSizingExpert::ComputeTubeSideCoefficient() {
    PrepareTubeSideFactors();
    totalTubes = tubeRows * tubesPerRow;
    tubesPerPass = static_cast<int>(std::floor(static_cast<double>(totalTubes) / tubePasses));
    tubeMassFlux = (processFlow / tubesPerPass) /
                   ((pi / 4.0) * Power(tubeInsideDiameter / kInchesPerFoot, 2));  // lb/h/ft2

    inletTubeCoefficient = TubeSideCoefficientFromFactors(
        inlet.liquidViscosity, inlet.liquidDensity, inlet.liquidConductivity, inletLiquidPrandtlFactor,
        inlet.vaporViscosity, inlet.vaporDensity, inlet.vaporConductivity, inletVaporPrandtlFactor, inlet.vaporFlow);
    outletTubeCoefficient = TubeSideCoefficientFromFactors(
        outlet.liquidViscosity, outlet.liquidDensity, outlet.liquidConductivity, outletLiquidPrandtlFactor,
        outlet.vaporViscosity, outlet.vaporDensity, outlet.vaporConductivity, outletVaporPrandtlFactor,
        outlet.vaporFlow);
    meanTubeCoefficient = (inletTubeCoefficient + outletTubeCoefficient) / 2.0;
}

// The Prandtl factors Pr^0.4 of the Dittus-Boelter equation for both phases at
// both ends, computed again only when one of the four Prandtl numbers differs
// from the one they were last computed from (one that is not a number never
// compares equal).
void CSizingExpert::PrepareTubeSideFactors() {
    const double from[4] = {inletLiquidPrandtl, inletVaporPrandtl, outletLiquidPrandtl, outletVaporPrandtl};
    if (tubeSideFactorsPrepared && from[0] == tubeSideFactorsFrom[0] && from[1] == tubeSideFactorsFrom[1] &&
        from[2] == tubeSideFactorsFrom[2] && from[3] == tubeSideFactorsFrom[3]) {
        return;
    }
    inletLiquidPrandtlFactor = std::pow(inletLiquidPrandtl, kTubePrandtlExponent);
    inletVaporPrandtlFactor = std::pow(inletVaporPrandtl, kTubePrandtlExponent);
    outletLiquidPrandtlFactor = std::pow(outletLiquidPrandtl, kTubePrandtlExponent);
    outletVaporPrandtlFactor = std::pow(outletVaporPrandtl, kTubePrandtlExponent);
    for (int i = 0; i < 4; ++i) tubeSideFactorsFrom[i] = from[i];
    tubeSideFactorsPrepared = true;
}

// The tube-side coefficient at one end, from the Prandtl factors Pr^0.4 of its
// two phases. The vapour fraction is the end's vapour flow over the mean total
// flow of the bay (lb/h over lb/h); the end is rated in the phase PhaseOf
// gives it: liquid at or below 1e-5, vapour at or above 0.99999, and a
// two-phase mixture between.
double CSizingExpert::TubeSideCoefficientFromFactors(double liquidViscosity, double liquidDensity,
                                                     double liquidConductivity, double liquidPrandtlFactor,
                                                     double vaporViscosity, double vaporDensity,
                                                     double vaporConductivity, double vaporPrandtlFactor,
                                                     double vaporFlow) {
    vaporFraction = vaporFlow / processFlow;
    switch (PhaseOf(vaporFraction)) {
        case EndPhase::kLiquid:
            tubeCoefficient =
                SinglePhaseCoefficientFromFactor(liquidViscosity, liquidConductivity, liquidPrandtlFactor);
            break;
        case EndPhase::kVapor:
            tubeCoefficient = SinglePhaseCoefficientFromFactor(vaporViscosity, vaporConductivity, vaporPrandtlFactor);
            break;
        case EndPhase::kTwoPhase:
            tubeCoefficient = TwoPhaseCoefficientFromFactor(liquidViscosity, liquidDensity, liquidConductivity,
                                                            liquidPrandtlFactor, vaporDensity, vaporFraction);
            break;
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
// This form takes the factor Pr^0.4 of the sizing.
double CSizingExpert::SinglePhaseCoefficientFromFactor(double viscosity, double conductivity,
                                                       double prandtlFactor) {
    tubeReynolds = TubeReynoldsOf(viscosity);
    tubeNusselt = 0.023 * std::pow(tubeReynolds, 0.8) * prandtlFactor;
    tubeCoefficient = tubeNusselt * conductivity / (tubeInsideDiameter / kInchesPerFoot);
    return tubeCoefficient;
}

double CSizingExpert::TubeReynoldsOf(double viscosity) const {
    return tubeMassFlux * (tubeInsideDiameter / kInchesPerFoot) / viscosity;
}

EndPhase CSizingExpert::PhaseAtEnd(const StreamState& end) const { return PhaseOf(end.vaporFlow / processFlow); }

double CSizingExpert::TubeReynoldsAtEnd(const StreamState& end) const {
    return TubeReynoldsOf(PhaseAtEnd(end) == EndPhase::kVapor ? end.vaporViscosity : end.liquidViscosity);
}

double CSizingExpert::FaceMassVelocity() const {
    const double bundleWidth = bayWidth * bundleWidthFraction;  // ft, one bay
    return (airFlow / numberOfBays) / (bundleWidth * tubeLength);
}

// Two-phase flow in a tube by the homogeneous density multiplier: the
// Dittus-Boelter coefficient of the whole mass flux taken as liquid, times
// the square root of the liquid density over the homogeneous density
//     1/rho_m = (1 - x)/rho_l + x/rho_v,   h = h_lo sqrt(rho_l / rho_m)
// Viscosity in lb/ft/h, densities in lb/ft3, conductivity in BTU/h/ft/degF,
// x the vapour mass fraction. This form takes the factor Pr^0.4 of the
// liquid.
double CSizingExpert::TwoPhaseCoefficientFromFactor(double liquidViscosity, double liquidDensity,
                                                    double liquidConductivity, double liquidPrandtlFactor,
                                                    double vaporDensity, double vaporFractionIn) {
    liquidOnlyCoefficient = SinglePhaseCoefficientFromFactor(liquidViscosity, liquidConductivity, liquidPrandtlFactor);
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
