#include "rating/check_rating.h"

#include "check_stages.h"
#include "rating/check_option_ranges.h"
#include "rating/correlations.h"
#include "units/exact_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace rating {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Units: the exact definitions (units/exact_units.h). The inch is taken as
// the foot over 12, which as a double differs from 0.0254 in its last bit:
// the rating's figures have always been computed with it.
using units::kInchesPerFoot;
using units::kJoulesPerBtu;
using units::kKelvinPerFahrenheitDegree;
using units::kKilogramsPerPound;
using units::kMetresPerFoot;
using units::kMinutesPerHour;
using units::kRankineAtZeroFahrenheit;
using units::kSecondsPerHour;
using units::kWattsPerHorsepower;
constexpr double kMetresPerInch = kMetresPerFoot / kInchesPerFoot;
constexpr double kPascalsPerPsi = units::kNewtonsPerPoundForce / (units::kMetresPerInch * units::kMetresPerInch);
constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;
constexpr double kKilogramsPerSecondPerPoundPerHour = kKilogramsPerPound / kSecondsPerHour;
constexpr double kWattsPerBtuPerHour = kJoulesPerBtu / kSecondsPerHour;
constexpr double kCoefficientSi = kWattsPerBtuPerHour / (kSquareMetresPerSquareFoot * kKelvinPerFahrenheitDegree);
constexpr double kConductivitySi = kWattsPerBtuPerHour / (kMetresPerFoot * kKelvinPerFahrenheitDegree);
constexpr double kDensitySi = kKilogramsPerPound / (kSquareMetresPerSquareFoot * kMetresPerFoot);
constexpr double kViscositySi = kKilogramsPerPound / (kMetresPerFoot * kSecondsPerHour);
constexpr double kHeatCapacitySi = kJoulesPerBtu / (kKilogramsPerPound * kKelvinPerFahrenheitDegree);

double Kelvin(double fahrenheit) { return (fahrenheit + kRankineAtZeroFahrenheit) * kKelvinPerFahrenheitDegree; }
double Fahrenheit(double kelvin) { return kelvin / kKelvinPerFahrenheitDegree - kRankineAtZeroFahrenheit; }
constexpr double kCentipoisePerPascalSecond = 1e3;

// Fixed values of the rating.
constexpr double kBundleWidthFraction = 0.85;   // the tubes fill 0.85 of the bay width (as the module lays them out)
constexpr double kDryAirHeatCapacity = 1006.0;  // J/(kg K), dry air near 300 K
constexpr double kStandardAirDensity = 0.075;   // lb/ft3, standard air (70 F, 14.7 psia)
constexpr double kFanCoverage = 0.40;           // fan swept area over the face it serves
constexpr double kCarbonSteelConductivity = 26.0;  // BTU/h/ft/F
constexpr double kAllLiquid = 1e-5;             // vapour fraction at or below: all liquid
constexpr double kAllVapour = 0.99999;          // at or above: all vapour

// Standard motor sizes, hp (NEMA MG 1).
constexpr double kMotorSizes[] = {5, 7.5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100};

// Thresholds of the findings (docs/method.md gives where each comes from).
constexpr double kLeastCapacityRatio = 1.0;
constexpr double kMostCapacityRatio = 1.5;
constexpr double kAreaTolerance = 0.01;
constexpr double kHighestFaceVelocity = 700.0;  // ft/min
constexpr double kLowestFaceVelocity = 300.0;   // ft/min
constexpr double kLongestTube = 50.0;           // ft
constexpr double kCorrectionFactorTolerance = 0.05;
constexpr double kMostRelativeRoughness = 0.05;  // e/D: the top of the Moody chart, Colebrook's range
constexpr double kErosionalConstant = 100.0;  // C of API RP 14E, continuous service; ft/s (lb/ft3)^0.5
constexpr double kLowestWallFactor = 0.9;      // of the tube-side coefficient, below which the wall is flagged

// The wall temperature is found by successive substitution: it has settled
// when two successive steps differ by at most this, K, and is given up after
// this many steps.
constexpr double kWallTolerance = 1e-9;
constexpr int kMostWallSteps = 100;

// A number of a message with `decimals` decimals; one of 10^15 or more (a
// roughness of 1e300 mm) in scientific notation, 4 digits, rather than in
// hundreds of digits; "n/a" for one that is not finite.
std::string Fixed(double value, int decimals) {
    constexpr double kLeastScientific = 1e15;
    if (!std::isfinite(value)) return "n/a";
    char buffer[64];
    const std::to_chars_result written =
        std::fabs(value) >= kLeastScientific
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 3)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return "n/a";
    return std::string(buffer, written.ptr);
}

}  // namespace

double VapourFraction(const ProcessEnd& end) { return end.vapourFlow / (end.liquidFlow + end.vapourFlow); }

TubeService TubeServiceOf(const ProcessData& p) {
    const double inletFraction = VapourFraction(p.inlet);
    const double outletFraction = VapourFraction(p.outlet);
    if (inletFraction <= kAllLiquid && outletFraction <= kAllLiquid) return TubeService::kLiquid;
    if (inletFraction >= kAllVapour && outletFraction >= kAllVapour) return TubeService::kVapour;
    return TubeService::kTwoPhase;
}

namespace {

double Mean(double a, double b) { return (a + b) / 2.0; }

// The smallest standard motor that drives `power` hp; 0 above the largest.
double MotorSize(double power) {
    for (const double size : kMotorSizes) {
        if (power <= size) return size;
    }
    return 0.0;
}

// Properties of one phase, SI units: the arithmetic mean of the two ends.
struct Phase {
    double density = 0.0;       // kg/m3
    double viscosity = 0.0;     // Pa s
    double conductivity = 0.0;  // W/(m K)
    double heatCapacity = 0.0;  // J/(kg K)
    double Prandtl() const { return heatCapacity * viscosity / conductivity; }
};

Phase MeanLiquid(const ProcessEnd& a, const ProcessEnd& b) {
    return {Mean(a.liquidDensity, b.liquidDensity) * kDensitySi,
            Mean(a.liquidViscosity, b.liquidViscosity) * kViscositySi,
            Mean(a.liquidConductivity, b.liquidConductivity) * kConductivitySi,
            Mean(a.liquidHeatCapacity, b.liquidHeatCapacity) * kHeatCapacitySi};
}

Phase MeanVapour(const ProcessEnd& a, const ProcessEnd& b) {
    return {Mean(a.vapourDensity, b.vapourDensity) * kDensitySi,
            Mean(a.vapourViscosity, b.vapourViscosity) * kViscositySi,
            Mean(a.vapourConductivity, b.vapourConductivity) * kConductivitySi,
            Mean(a.vapourHeatCapacity, b.vapourHeatCapacity) * kHeatCapacitySi};
}

// Density of the homogeneous mixture at vapour fraction x:
// 1 / (x / rho_v + (1 - x) / rho_l).
double HomogeneousDensity(double fraction, double liquidDensity, double vapourDensity) {
    return 1.0 / (fraction / vapourDensity + (1.0 - fraction) / liquidDensity);
}

// One phase: Nu by the regime of Re = G Di / mu; the friction over the flow
// length and 4 velocity heads per pass, at the mean density.
TubeFlowStage OnePhaseTubeFlow(double massFlux, double diameter, double roughness, int passes, const Phase& fluid) {
    TubeFlowStage flow;
    flow.reynolds = massFlux * diameter / fluid.viscosity;
    flow.regime = flow.reynolds < kLaminarLimit    ? TubeRegime::kLaminar
                  : flow.reynolds < kTurbulentLimit ? TubeRegime::kTransitional
                                                    : TubeRegime::kTurbulent;
    flow.prandtl = fluid.Prandtl();
    flow.conductivityOverDiameter = fluid.conductivity / diameter;
    flow.velocity = massFlux / fluid.density;
    flow.gradient = OnePhaseGradient(massFlux, diameter, roughness, fluid.density, fluid.viscosity);
    flow.heads = PassVelocityHeads(massFlux, fluid.density, passes);
    return flow;
}

// Two-phase service: Boyko and Kruzhilin with the gas-phase resistance of the
// vapour flowing alone at the mean fraction (Silver, Bell and Ghaly); the
// Mueller-Steinhagen and Heck friction over the flow length and 4 velocity
// heads per pass at the homogeneous density of the mean fraction.
TubeFlowStage TwoPhaseTubeFlow(const ProcessData& p, double massFlux, double diameter, double roughness, int passes,
                               double inletFraction, double outletFraction, const MullerSteinhagenHeckMean& mean) {
    const Phase liquid = MeanLiquid(p.inlet, p.outlet);
    const Phase vapour = MeanVapour(p.inlet, p.outlet);
    const double fraction = Mean(inletFraction, outletFraction);
    const double tubeFlow = massFlux * kPi / 4.0 * diameter * diameter;
    TubeFlowStage flow;
    flow.regime = TubeRegime::kTwoPhase;
    flow.reynolds = massFlux * diameter / liquid.viscosity;  // the whole flow as liquid
    flow.condensingCoefficient =
        BoykoKruzhilinCoefficient(tubeFlow, diameter, liquid.density, vapour.density, liquid.conductivity,
                                  liquid.viscosity, liquid.heatCapacity, inletFraction, outletFraction);
    if (fraction > 0.0) {
        // Z = x_m cp_v (T_in - T_out) m / Q, whole-cooler flow and duty.
        const double processFlow = p.inlet.liquidFlow + p.inlet.vapourFlow;  // lb/h
        flow.vapourShare = fraction * Mean(p.inlet.vapourHeatCapacity, p.outlet.vapourHeatCapacity) *
                           (p.inlet.temperature - p.outlet.temperature) * processFlow / p.duty;
        flow.vapourReynolds = fraction * massFlux * diameter / vapour.viscosity;
        flow.vapourPrandtl = vapour.Prandtl();
        flow.vapourConductivityOverDiameter = vapour.conductivity / diameter;
    }
    const double density = HomogeneousDensity(fraction, liquid.density, vapour.density);
    flow.velocity = massFlux / density;
    const TwoPhaseFluid fluid{liquid.density, vapour.density, liquid.viscosity, vapour.viscosity};
    flow.gradient = MullerSteinhagenHeckGradient(massFlux, diameter, roughness, fluid, mean);
    flow.heads = PassVelocityHeads(massFlux, density, passes);
    return flow;
}

void Flag(CheckResult& result, const char* code, const std::string& text) { result.findings.push_back({code, text}); }

void AddFindings(const CheckInput& in, CheckResult& r) {
    const CoolerGeometry& g = in.geometry;
    const ModuleFigures& m = in.module;
    if (r.capacityRatio < kLeastCapacityRatio) {
        Flag(r, "undersized",
             "The cooler as returned carries " + Fixed(r.capacity, 0) + " BTU/h, " + Fixed(r.capacityRatio, 3) +
                 " of its duty of " + Fixed(in.process.duty, 0) + " BTU/h.");
    }
    if (r.capacityRatio > kMostCapacityRatio) {
        Flag(r, "oversized",
             "The cooler as returned carries " + Fixed(r.capacityRatio, 3) + " times its duty (more than " +
                 Fixed(kMostCapacityRatio, 1) + ").");
    }
    if (std::fabs(m.bareArea - r.bareArea) > kAreaTolerance * r.bareArea) {
        Flag(r, "area-basis",
             "The module reports " + Fixed(m.bareArea, 1) + " ft2 of bare tube area, but the returned tubes have " +
                 Fixed(r.bareArea, 1) + " ft2 (bays x tubes x pi D L).");
    }
    if (m.designUIsMidpoint) {
        Flag(r, "design-u-fallback",
             "The design U of " + Fixed(m.designU, 1) + " BTU/h/ft2/F is the midpoint of the " +
                 Fixed(m.uLowerLimit, 0) + " to " + Fixed(m.uUpperLimit, 0) + " window: the calculated U of " +
                 Fixed(m.calculatedU, 2) + " lies outside it; the check U is " + Fixed(r.serviceU, 2) + ".");
    }
    if (r.faceVelocity > kHighestFaceVelocity) {
        Flag(r, "face-velocity-high",
             "The face velocity of " + Fixed(r.faceVelocity, 0) + " ft/min of standard air is above " +
                 Fixed(kHighestFaceVelocity, 0) + " ft/min.");
    }
    if (r.faceVelocity < kLowestFaceVelocity) {
        Flag(r, "face-velocity-low",
             "The face velocity of " + Fixed(r.faceVelocity, 0) + " ft/min of standard air is below " +
                 Fixed(kLowestFaceVelocity, 0) + " ft/min.");
    }
    if (!kBriggsYoungDataRange.Holds(r.airReynolds)) {
        Flag(r, "air-reynolds-range",
             "The air Reynolds number of " + Fixed(r.airReynolds, 0) + " lies outside the " +
                 RangeText(kBriggsYoungDataRange) + " of the Briggs and Young data.");
    }
    if (r.tubeReynolds < kLaminarLimit) {
        Flag(r, "tube-laminar",
             "The tube-side Reynolds number of " + Fixed(r.tubeReynolds, 0) + " is below " +
                 Fixed(kLaminarLimit, 0) + ": the flow in the tubes is laminar.");
    }
    if (r.tubeReynolds >= kLaminarLimit && r.tubeReynolds < kTurbulentLimit) {
        Flag(r, "tube-transitional",
             "The tube-side Reynolds number of " + Fixed(r.tubeReynolds, 0) + " lies between " +
                 Fixed(kLaminarLimit, 0) + " and " + Fixed(kTurbulentLimit, 0) +
                 ": the tube-side coefficient of " + Fixed(r.tubeCoefficient, 1) +
                 " BTU/h/ft2/F is an interpolation, uncertain by about 20 %.");
    }
    if (r.wallHeatTransferFactor < kLowestWallFactor) {
        Flag(r, "wall-viscosity",
             "The tube wall at " + Fixed(r.wallTemperature, 1) + " F thickens the liquid there to " +
                 Fixed(r.wallViscosity, 3) + " cP against " + Fixed(r.bulkViscosity, 3) +
                 " cP in the bulk: the tube-side coefficient changes by " +
                 Fixed((r.wallHeatTransferFactor - 1.0) * 100.0, 1) + " % (factor " + Fixed(r.wallHeatTransferFactor, 3) +
                 ") and the friction factor " + Fixed(r.wallFrictionFactor, 3) + " times.");
    }
    if (!r.wallSettled) {
        Flag(r, "wall-temperature-unsettled",
             "The wall temperature did not settle to " + Fixed(kWallTolerance * 1e9, 0) + "e-9 K in " +
                 std::to_string(kMostWallSteps) + " steps of successive substitution; the last gave " +
                 Fixed(r.wallTemperature, 3) + " F and the wall factors of that step.");
    }
    if (r.tubePressureDrop > r.allowedTubePressureDrop) {
        Flag(r, "tube-pressure-drop",
             "The tube-side pressure drop of " + Fixed(r.tubePressureDrop, 2) + " psi over " +
                 std::to_string(r.tubePasses) + " pass" + (r.tubePasses == 1 ? "" : "es") +
                 " is above the allowed " + Fixed(r.allowedTubePressureDrop, 2) + " psi.");
    }
    if (r.inletTubeVelocity > r.erosionalVelocity) {
        Flag(r, "tube-velocity",
             "The inlet tube velocity of " + Fixed(r.inletTubeVelocity, 2) + " ft/s is above the erosional " +
                 Fixed(r.erosionalVelocity, 2) + " ft/s (" + Fixed(kErosionalConstant, 0) + " / sqrt(rho_in)).");
    }
    if (r.airPressureDrop > in.options.allowedAirPressureDrop) {
        Flag(r, "air-pressure-drop",
             "The air-side pressure drop of " + Fixed(r.airPressureDrop, 1) + " Pa is above the allowed " +
                 Fixed(in.options.allowedAirPressureDrop, 1) + " Pa.");
    }
    if (!kEsduDataRange.Holds(r.airReynolds)) {
        Flag(r, "air-pressure-drop-range",
             "The air Reynolds number of " + Fixed(r.airReynolds, 0) + " lies outside the " +
                 RangeText(kEsduDataRange) + " of the ESDU high-fin pressure-drop data.");
    }
    if (!(r.correctionFactor >= kLowestCorrectionFactor)) {
        Flag(r, "correction-factor-low",
             r.correctionFactor > 0.0
                 ? "The correction factor of " + Fixed(r.correctionFactor, 3) + " for " + std::to_string(g.tubeRows) +
                       " rows and " + std::to_string(r.tubePasses) + " pass(es) is below " +
                       Fixed(kLowestCorrectionFactor, 2) + ": the temperatures cross too far for the arrangement."
                 : "The arrangement of " + std::to_string(g.tubeRows) + " rows and " +
                       std::to_string(r.tubePasses) +
                       " pass(es) cannot reach these temperatures (no positive correction factor): capacity 0.");
    }
    if (g.fansPerBay > kMostFansPerBay) {
        Flag(r, "fans-per-bay",
             "Each bay has " + std::to_string(g.fansPerBay) + " fans, more than " + std::to_string(kMostFansPerBay) +
                 ".");
    }
    if (in.options.tubeFouling == 0.0 && in.options.airFouling == 0.0) {
        Flag(r, "clean", "Both fouling resistances are 0: the check is of a clean cooler.");
    }
    if (r.fanDiameter > g.bayWidth) {
        Flag(r, "fan-coverage",
             "A fan that covers " + Fixed(kFanCoverage * 100.0, 0) + " % of the face it serves is " +
                 Fixed(r.fanDiameter, 2) + " ft across, wider than the " + Fixed(g.bayWidth, 2) + " ft bay.");
    }
    if (g.fansPerBay < kLeastFansPerBay) {
        Flag(r, "one-fan",
             "Each bay has " + std::to_string(g.fansPerBay) + " fan" + (g.fansPerBay == 1 ? "" : "s") +
                 ": a fan that stops leaves its bay without forced air.");
    }
    if (g.tubeLength > kLongestTube) {
        Flag(r, "tube-length",
             "The tubes are " + Fixed(g.tubeLength, 1) + " ft long, more than " + Fixed(kLongestTube, 0) + " ft.");
    }
    if (m.correctionFactor - r.correctionFactor > kCorrectionFactorTolerance) {
        Flag(r, "correction-factor",
             "The module's correction factor of " + Fixed(m.correctionFactor, 3) + " exceeds the " +
                 Fixed(r.correctionFactor, 3) + " of Roetzel and Nicole for " + std::to_string(g.tubeRows) +
                 " rows and " + std::to_string(r.tubePasses) + " pass(es) by more than " + Fixed(kCorrectionFactorTolerance, 2) + ".");
    }
}

}  // namespace

std::string RangeText(const ReynoldsRange& range) { return Fixed(range.lowest, 0) + " to " + Fixed(range.highest, 0); }

// Tubes in one row of a bay, by the module's rule: n = ceil(W x 12 x 0.85 / p),
// W the bay width in ft, p the tube pitch in in. A geometry that gives no
// finite count of tubes (no pitch) has none, so the rating's figures come out
// as not numbers rather than from an undefined conversion.
int TubesPerRow(const CoolerGeometry& g) {
    const double count = std::ceil(g.bayWidth * kInchesPerFoot * kBundleWidthFraction / g.tubePitch);
    if (!(count >= 0.0 && count <= static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(count);
}

bool TubePassesRated(int rows, int passes) { return RoetzelNicoleTableFor(rows, passes) != nullptr; }

double BundleFaceArea(double bayWidthFt, double tubeLengthFt) {
    return kBundleWidthFraction * bayWidthFt * tubeLengthFt;
}

// Standard air over the bundle face: V x 0.85 W L x 0.075 lb/ft3 x 60 min/h.
double StandardAirFlow(double faceVelocityFtMin, double bayWidthFt, double tubeLengthFt) {
    return faceVelocityFtMin * BundleFaceArea(bayWidthFt, tubeLengthFt) * kStandardAirDensity * kMinutesPerHour;
}

ModuleFigures NoModuleFigures() {
    ModuleFigures none;
    none.bareArea = none.correctionFactor = none.designU = none.calculatedU = NAN;
    none.uLowerLimit = none.uUpperLimit = NAN;
    return none;
}

// The heat balance of the air, T_out = T_in + Q / (m cp), with the dry-air
// cp of the rating in BTU/lb/F.
double AirOutletTemperature(double airInletF, double dutyBtuH, double airFlowLbH) {
    return airInletF + dutyBtuH / (airFlowLbH * (kDryAirHeatCapacity / kHeatCapacitySi));
}

// A fan of swept area pi d^2 / 4 = 0.40 A_face / fans: d = sqrt(4 x 0.40 A / (pi fans)).
double FanCoverageDiameter(double bayWidthFt, double tubeLengthFt, int fansPerBay) {
    const double fans = fansPerBay >= 1 ? fansPerBay : 1.0;
    return std::sqrt(4.0 * kFanCoverage * BundleFaceArea(bayWidthFt, tubeLengthFt) / fans / kPi);
}

int FewestFansPerBay(double bayWidthFt, double tubeLengthFt) {
    int fans = kLeastFansPerBay;
    while (FanCoverageDiameter(bayWidthFt, tubeLengthFt, fans) > bayWidthFt) ++fans;
    return fans;
}

const char* TubeRegimeName(TubeRegime regime) {
    switch (regime) {
    case TubeRegime::kLaminar: return "laminar";
    case TubeRegime::kTransitional: return "transitional";
    case TubeRegime::kTwoPhase: return "two-phase";
    default: return "turbulent";
    }
}

namespace {

// The inside diameter (in): D - 2 t_w, else the module's.
double InsideDiameter(const CoolerGeometry& g) {
    return (g.wallThickness > 0.0 && g.wallThickness < g.outsideDiameter / 2.0)
               ? g.outsideDiameter - 2.0 * g.wallThickness
               : g.moduleInsideDiameter;
}

}  // namespace

namespace {

// The range from 1 to a power of the viscosity ratio.
FactorRange RangeToPower(double ratio, std::initializer_list<double> exponents) {
    FactorRange range;
    for (const double exponent : exponents) {
        const double factor = std::pow(ratio, exponent);
        range.low = std::min(range.low, factor);
        range.high = std::max(range.high, factor);
    }
    return range;
}

// The wall's factors over every wall from the air inlet temperature to the
// bulk (K): a liquid cooled at its wall (a wall below the bulk) takes the
// powers of mu_b / mu_w, which is monotone in the wall temperature on
// Andrade's line; a wall at or above the bulk takes none.
WallFactorRanges WallFactorRangesOf(const AndradeLine& line, double bulkTemperature, double airInletTemperature) {
    WallFactorRanges ranges;
    if (!(airInletTemperature < bulkTemperature)) return ranges;
    const double ratio = line.At(bulkTemperature) / line.At(airInletTemperature);
    const WallExponents laminar = KaysCrawfordLiquidExponents(false, false);
    const WallExponents turbulent = KaysCrawfordLiquidExponents(true, false);
    ranges.heatTransfer = RangeToPower(ratio, {laminar.nusselt, turbulent.nusselt});
    ranges.laminarFriction = RangeToPower(ratio, {laminar.friction});
    ranges.turbulentFriction = RangeToPower(ratio, {turbulent.friction});
    return ranges;
}

}  // namespace

const FactorRange& WallFactorRanges::FrictionAt(double reynolds) const {
    return reynolds < kLaminarLimit ? laminarFriction : turbulentFriction;
}

CheckStages::CheckStages(const CheckInput& in)
    : geometry_(in.geometry), process_(in.process), options_(in.options), insideDiameter_(InsideDiameter(in.geometry)) {
    inletAirDensity_ = DryAirDensity(Kelvin(process_.airInletTemperature), options_.airPressure);
    // The wall as a cylinder: R_wall = (D/2) ln(D/Di) / k_w.
    const double wallConductivity =
        (geometry_.tubeConductivity > 0.0 ? geometry_.tubeConductivity : kCarbonSteelConductivity) * kConductivitySi;
    diameterRatio_ = geometry_.outsideDiameter / insideDiameter_;
    wall_ = geometry_.outsideDiameter * kMetresPerInch / 2.0 * std::log(diameterRatio_) / wallConductivity;
    const FinnedTubeBank fins = BankOf(1, 1, 1.0).bank;  // what the fins and the pitches alone give
    finFactor_ = BriggsYoungFinFactor(fins);
    pitchFactor_ = EsduPitchFactor(fins.outsideDiameter, fins.pitchNormal, fins.pitchParallel);
    const ProcessEnd& inlet = process_.inlet;
    const ProcessEnd& outlet = process_.outlet;
    const TubeService service = TubeServiceOf(process_);
    if (service == TubeService::kTwoPhase) {
        frictionMean_ = MullerSteinhagenHeckMeanOf(VapourFraction(inlet), VapourFraction(outlet));
    }
    onePhase_ = service != TubeService::kTwoPhase;
    bulkTemperature_ = Kelvin(Mean(inlet.temperature, outlet.temperature));
    bulkViscosity_ = service == TubeService::kVapour ? MeanVapour(inlet, outlet).viscosity : MeanLiquid(inlet, outlet).viscosity;
    // A liquid's viscosity line through its two ends: none where they share
    // a temperature or a viscosity, or a viscosity is not positive.
    wallCorrected_ = service == TubeService::kLiquid && inlet.temperature != outlet.temperature &&
                     inlet.liquidViscosity != outlet.liquidViscosity && inlet.liquidViscosity > 0.0 &&
                     outlet.liquidViscosity > 0.0;
    if (wallCorrected_) {
        viscosityLine_ = AndradeLineThrough(Kelvin(inlet.temperature), inlet.liquidViscosity * kViscositySi,
                                            Kelvin(outlet.temperature), outlet.liquidViscosity * kViscositySi);
        wallFactors_ = WallFactorRangesOf(viscosityLine_, bulkTemperature_, Kelvin(process_.airInletTemperature));
    }
}

// The bank of one bay, SI units, from the returned geometry.
BankStage CheckStages::BankOf(int tubesPerRow, int rows, double tubeLengthFt) const {
    const CoolerGeometry& g = geometry_;
    BankStage stage;
    stage.tubesPerRow = tubesPerRow;
    FinnedTubeBank& bank = stage.bank;
    bank.tubesPerRow = tubesPerRow;
    bank.rows = rows;
    bank.tubeLength = Metres(tubeLengthFt);
    bank.outsideDiameter = g.outsideDiameter * kMetresPerInch;
    bank.finDiameter = (g.outsideDiameter + 2.0 * g.finHeight) * kMetresPerInch;
    bank.finThickness = g.finThickness * kMetresPerInch;
    bank.finInterval = kMetresPerInch / g.finsPerInch;
    bank.pitchNormal = g.tubePitch * kMetresPerInch;
    bank.pitchParallel = bank.pitchNormal * std::sqrt(3.0) / 2.0;  // triangular layout, 30 degrees
    stage.areas = FinnedBankAreas(bank);
    stage.esduFactor = EsduBankFactor(stage.areas.areaIncrease, pitchFactor_);
    return stage;
}

// Dry air at the mean of its inlet and outlet temperatures and the air
// pressure; Briggs and Young without the row factor.
AirStage CheckStages::AirOf(const BankStage& bank, double bayAirFlow, double airOutletF) const {
    AirStage air;
    air.flow = bayAirFlow;
    const double temperature = Kelvin(Mean(process_.airInletTemperature, airOutletF));
    air.density = DryAirDensity(temperature, options_.airPressure);
    air.viscosity = DryAirViscosity(temperature);
    air.conductivity = DryAirConductivity(temperature);
    air.reynolds = BriggsYoungReynolds(bank.bank, bank.areas, bayAirFlow, air.viscosity);
    air.coefficient = BriggsYoungCoefficient(bank.bank, bank.areas, finFactor_, bayAirFlow, kDryAirHeatCapacity,
                                             air.viscosity, air.conductivity);
    return air;
}

double CheckStages::FinEfficiency(double film) const {
    const CoolerGeometry& g = geometry_;
    return KernKrausFinEfficiency(g.outsideDiameter * kMetresPerInch, (g.outsideDiameter + 2.0 * g.finHeight) * kMetresPerInch,
                                  g.finThickness * kMetresPerInch, options_.finConductivity * kConductivitySi, film);
}

// Briggs and Young times the ESDU row factor, the fin efficiency, the
// bare-tube basis and the ESDU pressure drop.
AirSideStage CheckStages::AirSideOf(const AirStage& air, const BankStage& bank, double finEfficiency) const {
    AirSideStage side;
    side.rowFactor = EsduRowFactor(bank.bank.rows);
    side.film = Film(air, bank.bank.rows);
    side.finEfficiency = finEfficiency;
    side.bareCoefficient = AirBareCoefficient(air, bank, finEfficiency);
    side.pressureDrop = AirPressureDrop(air, bank);
    return side;
}

double CheckStages::Film(const AirStage& air, int rows) { return EsduRowFactor(rows) * air.coefficient; }

double CheckStages::AirBareCoefficient(const AirStage& air, const BankStage& bank, double finEfficiency) const {
    return BareTubeBasisCoefficient(Film(air, bank.bank.rows), finEfficiency, bank.areas);
}

double CheckStages::AirPressureDrop(const AirStage& air, const BankStage& bank) const {
    const FinnedTubeBank& b = bank.bank;
    const BankAreas& areas = bank.areas;
    const double bankFace = b.pitchNormal * b.tubeLength * (b.tubesPerRow + 0.5);
    return EsduHighFinPressureDrop(air.flow, areas.minimumFlow, bank.esduFactor, areas.minimumFlow / bankFace,
                                   b.outsideDiameter, b.rows, air.density, air.viscosity);
}

// Fans of one bay: total pressure = bundle drop + rho_in v_f^2 / 2 (v_f the
// inlet volume flow of one fan over its swept area); shaft power = volume
// flow x total pressure / fan efficiency. A bay without fans is rated as if
// one fan served it (and flagged).
FanStage CheckStages::FansOf(double bayWidthFt, double tubeLengthFt, int fansPerBay, int bays, double bayAirFlow,
                             double airPressureDrop) const {
    FanStage stage;
    const double fans = fansPerBay >= 1 ? fansPerBay : 1.0;
    stage.fanDiameter = FanCoverageDiameter(bayWidthFt, tubeLengthFt, fansPerBay);
    const double fanVolumeFlow = bayAirFlow / inletAirDensity_ / fans;  // m3/s, one fan
    const double fanDiameter = stage.fanDiameter * kMetresPerFoot;
    const double fanVelocity = fanVolumeFlow / (kPi / 4.0 * fanDiameter * fanDiameter);  // m/s
    stage.totalPressure = airPressureDrop + inletAirDensity_ * fanVelocity * fanVelocity / 2.0;
    stage.fanPower = fanVolumeFlow * stage.totalPressure / options_.fanEfficiency / kWattsPerHorsepower;
    stage.totalFanPower = stage.fanPower * fans * bays;
    return stage;
}

// The tube side by its service (ServiceOf): the bay's flow through the tubes
// of one pass.
TubeFlowStage CheckStages::TubeFlowOf(int bays, double tubesPerPass, int passes) const {
    const ProcessData& p = process_;
    const double diameter = insideDiameter_ * kMetresPerInch;
    const double roughness = options_.tubeRoughness * kMetresPerInch;
    const double massFlux = MassFlux(bays, tubesPerPass);
    TubeFlowStage flow;
    switch (TubeServiceOf(p)) {
    case TubeService::kLiquid:
        flow = OnePhaseTubeFlow(massFlux, diameter, roughness, passes, MeanLiquid(p.inlet, p.outlet));
        break;
    case TubeService::kVapour:
        flow = OnePhaseTubeFlow(massFlux, diameter, roughness, passes, MeanVapour(p.inlet, p.outlet));
        break;
    case TubeService::kTwoPhase:
        flow = TwoPhaseTubeFlow(p, massFlux, diameter, roughness, passes, VapourFraction(p.inlet),
                                VapourFraction(p.outlet), frictionMean_);
        break;
    }
    flow.massFlux = massFlux;
    flow.passes = passes;
    flow.inletDensity = InletDensity();
    flow.inletVelocity = massFlux / flow.inletDensity;
    return flow;
}

double CheckStages::MassFlux(int bays, double tubesPerPass) const {
    const ProcessData& p = process_;
    const double diameter = insideDiameter_ * kMetresPerInch;
    const double processFlow = (p.inlet.liquidFlow + p.inlet.vapourFlow) * kKilogramsPerSecondPerPoundPerHour;
    return processFlow / bays / tubesPerPass / (kPi / 4.0 * diameter * diameter);
}

// The inlet's density: of its liquid or its vapour in one-phase service,
// else of the homogeneous mixture at the inlet's vapour fraction.
double CheckStages::InletDensity() const {
    const ProcessData& p = process_;
    switch (TubeServiceOf(p)) {
    case TubeService::kLiquid: return p.inlet.liquidDensity * kDensitySi;
    case TubeService::kVapour: return p.inlet.vapourDensity * kDensitySi;
    default:
        return HomogeneousDensity(VapourFraction(p.inlet), p.inlet.liquidDensity * kDensitySi,
                                  p.inlet.vapourDensity * kDensitySi);
    }
}

// Nu of one phase by its regime over Di / L of one pass; two-phase, the
// condensing coefficient with the vapour's resistance.
double CheckStages::TubeCoefficient(const TubeFlowStage& flow, double passLength) const {
    const double diameterOverLength = insideDiameter_ * kMetresPerInch / passLength;
    if (flow.regime != TubeRegime::kTwoPhase) {
        return OnePhaseNusselt(flow.reynolds, flow.prandtl, diameterOverLength) * flow.conductivityOverDiameter;
    }
    if (!(flow.vapourShare > 0.0)) return flow.condensingCoefficient;
    const double vapourAlone = OnePhaseNusselt(flow.vapourReynolds, flow.vapourPrandtl, diameterOverLength) *
                               flow.vapourConductivityOverDiameter;
    return SilverBellGhalyCoefficient(flow.condensingCoefficient, vapourAlone, flow.vapourShare);
}

// The friction over the flow length of every pass, and the pass heads.
double CheckStages::TubePressureDrop(const TubeFlowStage& flow, double passLength, double frictionFactor) const {
    return flow.gradient * frictionFactor * (flow.passes * passLength) + flow.heads;
}

// The wall of a one-phase service, on the bare outside area: the tube-side
// film takes R_i = (D/Di)/h_i of the whole resistance 1/U, so
//     T_w = T_b - (T_b - T_am) R_i U
// T_b the mean of the process ends, T_am of the air's, in K. A liquid with a
// viscosity line, cooled at the wall (T_w < T_b), takes Kays and Crawford's
// factors of r = mu(T_b) / mu(T_w) on its line: each end of Nu its own,
// r^n, and the friction r^m, laminar below Re 2300 and turbulent from it
// (KaysCrawfordLiquidExponents); the Reynolds and Prandtl numbers keep the
// mean viscosity. As h_i moves T_w, the two are found by successive
// substitution from the coefficient without the factors: each step takes
// T_w from the present h_i and U, then h_i with the factors at that T_w,
// until two successive T_w differ by at most 1e-9 K. A liquid heated at the
// wall, a vapour and a two-phase service take no factor (for a gas being
// cooled the exponents are 0 or near it); a two-phase service's wall is
// given as the bulk temperature.
WallStage CheckStages::WallOf(const TubeFlowStage& flow, double passLength, double tubeCoefficient,
                              double airBareCoefficient, double airOutletF) const {
    WallStage wall;
    wall.coefficient = tubeCoefficient;
    wall.viscosity = wall.bulkViscosity = bulkViscosity_;
    wall.temperature = bulkTemperature_;
    if (!onePhase_) return wall;
    const double airTemperature = Kelvin(Mean(process_.airInletTemperature, airOutletF));
    const auto temperatureAt = [&](double coefficient) {
        return bulkTemperature_ - (bulkTemperature_ - airTemperature) * (diameterRatio_ / coefficient) *
                                      ServiceCoefficient(airBareCoefficient, coefficient);
    };
    if (!wallCorrected_) {
        wall.temperature = temperatureAt(tubeCoefficient);
        return wall;
    }
    const OnePhaseNusseltEnds ends =
        OnePhaseNusseltEndsOf(flow.reynolds, flow.prandtl, insideDiameter_ * kMetresPerInch / passLength);
    const double unfactored = ends.With(1.0, 1.0);
    const WallExponents laminar = KaysCrawfordLiquidExponents(false, false);
    const WallExponents turbulent = KaysCrawfordLiquidExponents(true, false);
    wall.bulkViscosity = viscosityLine_.At(bulkTemperature_);
    wall.settled = false;
    double previous = NAN;
    for (int step = 0; step < kMostWallSteps && !wall.settled; ++step) {
        const double temperature = temperatureAt(wall.coefficient);
        wall.temperature = temperature;
        wall.viscosity = viscosityLine_.At(temperature);
        double laminarFactor = 1.0;
        double turbulentFactor = 1.0;
        wall.frictionFactor = 1.0;
        if (temperature < bulkTemperature_) {
            const double ratio = wall.bulkViscosity / wall.viscosity;
            laminarFactor = std::pow(ratio, laminar.nusselt);
            turbulentFactor = std::pow(ratio, turbulent.nusselt);
            wall.frictionFactor =
                std::pow(ratio, flow.reynolds < kLaminarLimit ? laminar.friction : turbulent.friction);
        }
        const double nusselt = ends.With(laminarFactor, turbulentFactor);
        wall.heatTransferFactor = nusselt / unfactored;
        wall.coefficient = nusselt * flow.conductivityOverDiameter;
        // A wall that is not a number (no air side) has nothing to settle.
        wall.settled = std::fabs(temperature - previous) <= kWallTolerance || !std::isfinite(temperature);
        previous = temperature;
    }
    return wall;
}

// Overall, on the bare outside area:
//     1/U_clean = 1/h_air,bare + R_wall + (D/Di)/h_tube
//     1/U = 1/U_clean + R_f,air + R_f,tube (D/Di)
//     capacity = U A F LMTD
OverallStage CheckStages::OverallOf(double airBareCoefficient, double tubeCoefficient, double bareArea, int bays,
                                    double correctedDifference) const {
    OverallStage overall;
    overall.clean = CleanCoefficient(airBareCoefficient, tubeCoefficient);
    overall.service = ServiceOfClean(overall.clean);
    overall.conductance = overall.service * bareArea * bays * kKelvinPerFahrenheitDegree / kWattsPerBtuPerHour;
    overall.capacity = overall.conductance * correctedDifference;
    overall.capacityRatio = overall.capacity / process_.duty;
    return overall;
}

double CheckStages::CleanCoefficient(double airBareCoefficient, double tubeCoefficient) const {
    return 1.0 / (1.0 / airBareCoefficient + wall_ + diameterRatio_ / tubeCoefficient);
}

double CheckStages::ServiceOfClean(double cleanCoefficient) const {
    return 1.0 / (1.0 / cleanCoefficient + options_.airFouling / kCoefficientSi +
                  options_.tubeFouling / kCoefficientSi * diameterRatio_);
}

double CheckStages::ServiceCoefficient(double airBareCoefficient, double tubeCoefficient) const {
    return ServiceOfClean(CleanCoefficient(airBareCoefficient, tubeCoefficient));
}

RoetzelNicoleTerms CheckStages::TemperatureTermsAt(double airOutletF) const {
    const ProcessData& p = process_;
    return RoetzelNicoleTermsAt(p.inlet.temperature, p.outlet.temperature, p.airInletTemperature, airOutletF);
}

double CheckStages::ToPsi(double pascals) { return pascals / kPascalsPerPsi; }
double CheckStages::ToFeetPerSecond(double metresPerSecond) { return metresPerSecond / kMetresPerFoot; }
double CheckStages::ErosionalVelocity(double inletDensity) {
    return kErosionalConstant / std::sqrt(inletDensity / kDensitySi);
}
double CheckStages::Metres(double feet) { return feet * kMetresPerFoot; }
double CheckStages::ToKelvin(double fahrenheit) { return Kelvin(fahrenheit); }
double CheckStages::BareAreaFt2(const BankAreas& areas, int bays) {
    return areas.bare * static_cast<double>(bays) / kSquareMetresPerSquareFoot;
}
double CheckStages::BayAirFlow(double airFlowLbH, int bays) {
    return airFlowLbH * kKilogramsPerSecondPerPoundPerHour / bays;
}

double EffectiveCorrectionFactor(double factor) { return factor > 0.0 ? factor : 0.0; }

namespace {

// Air mass flow of one bay (kg/s): the given flow, else duty / (cp dT).
double BayAirFlow(const ProcessData& p, int bays) {
    if (p.airFlow > 0.0) return CheckStages::BayAirFlow(p.airFlow, bays);
    const double airRise = (p.airOutletTemperature - p.airInletTemperature) * kKelvinPerFahrenheitDegree;  // K
    return p.duty * kWattsPerBtuPerHour / (kDryAirHeatCapacity * airRise) / bays;
}

// Why the check cannot rate the input; empty when it can.
std::string NotRated(const CheckInput& in) {
    if (std::string outOfRange = OptionOutOfRange(in.options); !outOfRange.empty()) return outOfRange;
    const CoolerGeometry& g = in.geometry;
    if (!TubePassesRated(g.tubeRows, g.tubePasses)) {
        return std::to_string(g.tubePasses) + " tube passes in " + std::to_string(g.tubeRows) +
               " rows: the check rates 1 pass, one row per pass, or 2 passes in 4 rows";
    }
    const double insideDiameter = InsideDiameter(g);
    if (!(in.options.tubeRoughness <= kMostRelativeRoughness * insideDiameter)) {
        return "the tube roughness of " + Fixed(in.options.tubeRoughness, 4) + " in is above " +
               Fixed(kMostRelativeRoughness, 2) + " of the " + Fixed(insideDiameter, 3) +
               " in inside diameter, beyond the Colebrook equation's range";
    }
    for (const ProcessEnd* end : {&in.process.inlet, &in.process.outlet}) {
        const double fraction = VapourFraction(*end);
        if (!(fraction >= 0.0 && fraction <= 1.0)) {
            return std::string("the ") + (end == &in.process.inlet ? "inlet" : "outlet") +
                   " stream's vapour fraction of " + Fixed(fraction, 4) + " lies outside 0 to 1 (a negative flow)";
        }
    }
    return "";
}

}  // namespace

CheckResult RateCheckFigures(const CheckInput& in) {
    const CoolerGeometry& g = in.geometry;
    const ProcessData& p = in.process;
    const double bays = static_cast<double>(g.bays);
    CheckResult r;
    r.notRated = NotRated(in);
    if (!r.notRated.empty()) {
        r.rated = false;
        return r;
    }
    const CheckStages stages(in);
    r.tubePasses = g.tubePasses;

    // The bank of one bay. Tubes per row by the module's own rule.
    const BankStage bank = stages.BankOf(TubesPerRow(g), g.tubeRows, g.tubeLength);
    const BankAreas& areas = bank.areas;
    r.tubesPerRow = bank.tubesPerRow;
    r.insideDiameter = stages.InsideDiameterInches();
    r.bareArea = CheckStages::BareAreaFt2(areas, g.bays);
    r.moduleBareArea = in.module.bareArea;
    r.totalOutsideArea = areas.total * bays / kSquareMetresPerSquareFoot;
    r.minFlowArea = areas.minimumFlow / kSquareMetresPerSquareFoot;

    // Air side and fans of one bay.
    const double airFlow = BayAirFlow(p, g.bays);  // kg/s, one bay
    const AirStage air = stages.AirOf(bank, airFlow, p.airOutletTemperature);
    const AirSideStage side =
        stages.AirSideOf(air, bank, stages.FinEfficiency(CheckStages::Film(air, g.tubeRows)));
    r.airFlow = airFlow * bays / kKilogramsPerSecondPerPoundPerHour;
    r.faceVelocity = (r.airFlow / bays / kStandardAirDensity) / kMinutesPerHour / BundleFaceArea(g.bayWidth, g.tubeLength);
    r.airReynolds = air.reynolds;
    r.airRowFactor = side.rowFactor;
    r.finEfficiency = side.finEfficiency;
    r.airFilmCoefficient = side.film / kCoefficientSi;
    r.airCoefficientBare = side.bareCoefficient / kCoefficientSi;
    r.airPressureDrop = side.pressureDrop;
    const FanStage fans = stages.FansOf(g.bayWidth, g.tubeLength, g.fansPerBay, g.bays, airFlow, side.pressureDrop);
    r.fanDiameter = fans.fanDiameter;
    r.fanTotalPressure = fans.totalPressure;
    r.fanPower = fans.fanPower;
    r.totalFanPower = fans.totalFanPower;
    r.driveEfficiency = in.options.driveEfficiency;
    r.motorPower = MotorSize(r.fanPower / in.options.driveEfficiency);

    // Tube side: the bay's flow through the tubes of one pass.
    const double tubesPerPass = static_cast<double>(r.tubesPerRow) * g.tubeRows / g.tubePasses;
    const TubeFlowStage tube = stages.TubeFlowOf(g.bays, tubesPerPass, g.tubePasses);
    const WallStage wall = stages.WallOf(tube, bank.bank.tubeLength, stages.TubeCoefficient(tube, bank.bank.tubeLength),
                                         side.bareCoefficient, p.airOutletTemperature);
    const double tubeCoefficient = wall.coefficient;
    r.tubeReynolds = tube.reynolds;
    r.tubeRegime = tube.regime;
    r.tubeCoefficient = tubeCoefficient / kCoefficientSi;
    r.wallTemperature = Fahrenheit(wall.temperature);
    r.wallViscosity = wall.viscosity * kCentipoisePerPascalSecond;
    r.bulkViscosity = wall.bulkViscosity * kCentipoisePerPascalSecond;
    r.wallHeatTransferFactor = wall.heatTransferFactor;
    r.wallFrictionFactor = wall.frictionFactor;
    r.wallCorrected = stages.WallCorrected();
    r.wallSettled = wall.settled;
    r.tubeVelocity = CheckStages::ToFeetPerSecond(tube.velocity);
    r.inletTubeVelocity = CheckStages::ToFeetPerSecond(tube.inletVelocity);
    r.erosionalVelocity = CheckStages::ErosionalVelocity(tube.inletDensity);
    r.tubePressureDrop = CheckStages::ToPsi(stages.TubePressureDrop(tube, bank.bank.tubeLength, wall.frictionFactor));
    r.allowedTubePressureDrop = in.options.allowedTubePressureDrop;

    // Overall, on the bare outside area, at F LMTD.
    const RoetzelNicoleTerms terms = stages.TemperatureTermsAt(p.airOutletTemperature);
    r.lmtd = terms.lmtd;
    r.correctionFactor = RoetzelNicoleCorrection(terms, *RoetzelNicoleTableFor(g.tubeRows, g.tubePasses));
    const OverallStage overall = stages.OverallOf(side.bareCoefficient, tubeCoefficient, areas.bare, g.bays,
                                                  EffectiveCorrectionFactor(r.correctionFactor) * r.lmtd);
    r.wallResistance = stages.WallResistance() * kCoefficientSi;
    r.cleanU = overall.clean / kCoefficientSi;
    r.serviceU = overall.service / kCoefficientSi;
    r.capacity = overall.capacity;
    r.capacityRatio = overall.capacityRatio;
    return r;
}

CheckResult RateCheck(const CheckInput& in) {
    CheckResult r = RateCheckFigures(in);
    if (r.rated) AddFindings(in, r);
    return r;
}

}  // namespace rating
