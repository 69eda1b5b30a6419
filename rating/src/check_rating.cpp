#include "rating/check_rating.h"

#include "rating/correlations.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rating {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Units: exact definitions (NIST SP 811), the BTU of the International Table.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kInchesPerFoot = 12.0;
constexpr double kMetresPerInch = kMetresPerFoot / kInchesPerFoot;
constexpr double kKilogramsPerPound = 0.45359237;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kMinutesPerHour = 60.0;
constexpr double kJoulesPerBtu = 1055.05585262;
constexpr double kKelvinPerFahrenheitDegree = 5.0 / 9.0;
constexpr double kRankineAtZeroFahrenheit = 459.67;
constexpr double kWattsPerHorsepower = 745.69987158227022;
constexpr double kPascalsPerPsi = 6894.757293168361;
constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;
constexpr double kKilogramsPerSecondPerPoundPerHour = kKilogramsPerPound / kSecondsPerHour;
constexpr double kWattsPerBtuPerHour = kJoulesPerBtu / kSecondsPerHour;
constexpr double kCoefficientSi = kWattsPerBtuPerHour / (kSquareMetresPerSquareFoot * kKelvinPerFahrenheitDegree);
constexpr double kConductivitySi = kWattsPerBtuPerHour / (kMetresPerFoot * kKelvinPerFahrenheitDegree);
constexpr double kDensitySi = kKilogramsPerPound / (kSquareMetresPerSquareFoot * kMetresPerFoot);
constexpr double kViscositySi = kKilogramsPerPound / (kMetresPerFoot * kSecondsPerHour);
constexpr double kHeatCapacitySi = kJoulesPerBtu / (kKilogramsPerPound * kKelvinPerFahrenheitDegree);

double Kelvin(double fahrenheit) { return (fahrenheit + kRankineAtZeroFahrenheit) * kKelvinPerFahrenheitDegree; }

// Fixed values of the rating.
constexpr double kBundleWidthFraction = 0.85;   // the tubes fill 0.85 of the bay width (as the module lays them out)
constexpr double kDryAirHeatCapacity = 1006.0;  // J/(kg K), dry air near 300 K
constexpr double kStandardAirDensity = 0.075;   // lb/ft3, standard air (70 F, 14.7 psia)
constexpr double kFanCoverage = 0.40;           // fan swept area over the face it serves
constexpr double kCarbonSteelConductivity = 26.0;  // BTU/h/ft/F
constexpr double kAllLiquid = 1e-5;             // vapour fraction at or below: all liquid
constexpr double kAllVapour = 0.99999;          // at or above: all vapour
constexpr double kDittusBoelterLowest = 1e4;    // Reynolds number where fully turbulent flow is taken to begin

// Standard motor sizes, hp (NEMA MG 1).
constexpr double kMotorSizes[] = {5, 7.5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 100};

// Thresholds of the findings (docs/method.md gives where each comes from).
constexpr double kLeastCapacityRatio = 1.0;
constexpr double kMostCapacityRatio = 1.5;
constexpr double kAreaTolerance = 0.01;
constexpr double kHighestFaceVelocity = 700.0;  // ft/min
constexpr double kLowestFaceVelocity = 300.0;   // ft/min
constexpr int kLeastFansPerBay = 2;
constexpr double kLongestTube = 50.0;           // ft
constexpr double kCorrectionFactorTolerance = 0.05;

std::string Fixed(double value, int decimals) {
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return std::isnan(value) ? "nan" : "inf";
    return std::string(buffer, written.ptr);
}

double VapourFraction(const ProcessEnd& end) { return end.vapourFlow / (end.liquidFlow + end.vapourFlow); }

double Mean(double a, double b) { return (a + b) / 2.0; }

// The smallest standard motor that drives `power` hp; 0 above the largest.
double MotorSize(double power) {
    for (const double size : kMotorSizes) {
        if (power <= size) return size;
    }
    return 0.0;
}

struct TubeSide {
    double reynolds = 0.0;
    TubeRegime regime = TubeRegime::kTurbulent;
    double coefficient = 0.0;   // W/(m2 K)
    double velocity = 0.0;      // m/s
    bool pressureDropRated = false;
    double pressureDrop = 0.0;  // Pa
};

// Properties of one phase, SI units: the arithmetic mean of the two ends.
struct Phase {
    double density = 0.0;       // kg/m3
    double viscosity = 0.0;     // Pa s
    double conductivity = 0.0;  // W/(m K)
    double heatCapacity = 0.0;  // J/(kg K)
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

// One-phase tube side: Nu by the regime of Re = G Di / mu, and the
// straight-tube pressure drop of one pass. SI units.
TubeSide OnePhaseTubeSide(double tubeFlow, double diameter, double length, double roughness, const Phase& fluid) {
    TubeSide side;
    const double massFlux = tubeFlow / (kPi / 4.0 * diameter * diameter);
    side.reynolds = massFlux * diameter / fluid.viscosity;
    const double prandtl = fluid.heatCapacity * fluid.viscosity / fluid.conductivity;
    double nusselt = kLaminarNusselt;
    side.regime = TubeRegime::kLaminar;
    if (side.reynolds >= kDittusBoelterLowest) {
        side.regime = TubeRegime::kTurbulent;
        nusselt = DittusBoelterCoolingNusselt(side.reynolds, prandtl);
    } else if (side.reynolds >= kLaminarLimit) {
        side.regime = TubeRegime::kTransitional;
        nusselt = GnielinskiNusselt(side.reynolds, prandtl, SmoothTubeFriction(side.reynolds));
    }
    side.coefficient = nusselt * fluid.conductivity / diameter;
    side.velocity = massFlux / fluid.density;
    side.pressureDropRated = true;
    side.pressureDrop =
        StraightTubePressureDrop(tubeFlow, fluid.density, fluid.viscosity, diameter, length, roughness);
    return side;
}

// The tube side of `tubeFlow` kg/s in one tube: one phase when both ends are
// all liquid or both all vapour, else condensing or two-phase (Boyko and
// Kruzhilin, with no pressure drop).
TubeSide RateTubeSide(const ProcessData& p, double tubeFlow, double diameter, double length, double roughness) {
    const double inletFraction = VapourFraction(p.inlet);
    const double outletFraction = VapourFraction(p.outlet);
    const Phase liquid = MeanLiquid(p.inlet, p.outlet);
    const Phase vapour = MeanVapour(p.inlet, p.outlet);
    if (inletFraction <= kAllLiquid && outletFraction <= kAllLiquid) {
        return OnePhaseTubeSide(tubeFlow, diameter, length, roughness, liquid);
    }
    if (inletFraction >= kAllVapour && outletFraction >= kAllVapour) {
        return OnePhaseTubeSide(tubeFlow, diameter, length, roughness, vapour);
    }
    TubeSide side;
    side.regime = TubeRegime::kTwoPhase;
    const double massFlux = tubeFlow / (kPi / 4.0 * diameter * diameter);
    side.reynolds = massFlux * diameter / liquid.viscosity;  // the whole flow as liquid
    side.coefficient =
        BoykoKruzhilinCoefficient(tubeFlow, diameter, liquid.density, vapour.density, liquid.conductivity,
                                  liquid.viscosity, liquid.heatCapacity, inletFraction, outletFraction);
    // Velocity of the homogeneous mixture at the mean vapour fraction.
    const double fraction = Mean(inletFraction, outletFraction);
    side.velocity = massFlux / (1.0 / (fraction / vapour.density + (1.0 - fraction) / liquid.density));
    return side;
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
    if (!(r.airReynolds >= kBriggsYoungLowestReynolds && r.airReynolds <= kBriggsYoungHighestReynolds)) {
        Flag(r, "air-reynolds-range",
             "The air Reynolds number of " + Fixed(r.airReynolds, 0) + " lies outside the " +
                 Fixed(kBriggsYoungLowestReynolds, 0) + " to " + Fixed(kBriggsYoungHighestReynolds, 0) +
                 " of the Briggs and Young data.");
    }
    if (r.tubeReynolds < kLaminarLimit) {
        Flag(r, "tube-laminar",
             "The tube-side Reynolds number of " + Fixed(r.tubeReynolds, 0) + " is below " +
                 Fixed(kLaminarLimit, 0) + ": the flow in the tubes is laminar.");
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
                 " rows and one pass by more than " + Fixed(kCorrectionFactorTolerance, 2) + ".");
    }
}

// Tubes in one row of a bay, by the module's rule: n = ceil(W x 12 x 0.85 / p),
// W the bay width in ft, p the tube pitch in in. A geometry that gives no
// finite count of tubes (no pitch) has none, so the rating's figures come out
// as not numbers rather than from an undefined conversion.
int TubesPerRow(const CoolerGeometry& g) {
    const double count = std::ceil(g.bayWidth * kInchesPerFoot * kBundleWidthFraction / g.tubePitch);
    if (!(count >= 0.0 && count <= static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(count);
}

}  // namespace

bool TubePassesRated(int rows, int passes) {
    return rows >= 1 && (passes == 1 || passes == rows || (passes == 2 && rows == 4));
}

double BundleFaceArea(double bayWidthFt, double tubeLengthFt) {
    return kBundleWidthFraction * bayWidthFt * tubeLengthFt;
}

// A fan of swept area pi d^2 / 4 = 0.40 A_face / fans: d = sqrt(4 x 0.40 A / (pi fans)).
double FanCoverageDiameter(double bayWidthFt, double tubeLengthFt, int fansPerBay) {
    const double fans = fansPerBay >= 1 ? fansPerBay : 1.0;
    return std::sqrt(4.0 * kFanCoverage * BundleFaceArea(bayWidthFt, tubeLengthFt) / fans / kPi);
}

const char* TubeRegimeName(TubeRegime regime) {
    switch (regime) {
    case TubeRegime::kLaminar: return "laminar";
    case TubeRegime::kTransitional: return "transitional";
    case TubeRegime::kTwoPhase: return "two-phase";
    default: return "turbulent";
    }
}

CheckResult RateCheck(const CheckInput& in) {
    const CoolerGeometry& g = in.geometry;
    const ProcessData& p = in.process;
    const CheckOptions& o = in.options;
    const double bays = static_cast<double>(g.bays);
    CheckResult r;

    // Geometry of one bay, in m. Tubes per row by the module's own rule.
    r.tubesPerRow = TubesPerRow(g);
    r.insideDiameter = (g.wallThickness > 0.0 && g.wallThickness < g.outsideDiameter / 2.0)
                           ? g.outsideDiameter - 2.0 * g.wallThickness
                           : g.moduleInsideDiameter;
    FinnedTubeBank bank;
    bank.tubesPerRow = r.tubesPerRow;
    bank.rows = g.tubeRows;
    bank.tubeLength = g.tubeLength * kMetresPerFoot;
    bank.outsideDiameter = g.outsideDiameter * kMetresPerInch;
    bank.finDiameter = (g.outsideDiameter + 2.0 * g.finHeight) * kMetresPerInch;
    bank.finThickness = g.finThickness * kMetresPerInch;
    bank.finInterval = kMetresPerInch / g.finsPerInch;
    bank.pitchNormal = g.tubePitch * kMetresPerInch;
    bank.pitchParallel = bank.pitchNormal * std::sqrt(3.0) / 2.0;  // triangular layout, 30 degrees
    const BankAreas areas = FinnedBankAreas(bank);
    const double insideDiameter = r.insideDiameter * kMetresPerInch;
    const double bayFace = g.bayWidth * g.tubeLength * kSquareMetresPerSquareFoot;
    const double bankFace = bank.pitchNormal * bank.tubeLength * (r.tubesPerRow + 0.5);
    r.bareArea = areas.bare * bays / kSquareMetresPerSquareFoot;
    r.moduleBareArea = in.module.bareArea;
    r.totalOutsideArea = areas.total * bays / kSquareMetresPerSquareFoot;
    r.minFlowArea = areas.minimumFlow / kSquareMetresPerSquareFoot;

    // Air side of one bay: dry air at the mean of the design air temperatures.
    const double duty = p.duty * kWattsPerBtuPerHour;  // W
    const double airRise = (p.airOutletTemperature - p.airInletTemperature) * kKelvinPerFahrenheitDegree;  // K
    const double airFlow = duty / (kDryAirHeatCapacity * airRise) / bays;  // kg/s, one bay
    const double airTemperature = Kelvin(Mean(p.airInletTemperature, p.airOutletTemperature));
    const double airDensity = DryAirDensity(airTemperature);
    const double airViscosity = DryAirViscosity(airTemperature);
    const double airConductivity = DryAirConductivity(airTemperature);
    r.airFlow = airFlow * bays / kKilogramsPerSecondPerPoundPerHour;
    r.faceVelocity = (r.airFlow / bays / kStandardAirDensity) / kMinutesPerHour / (g.bayWidth * g.tubeLength);
    r.airReynolds = BriggsYoungReynolds(bank, areas, airFlow, airViscosity);
    const double film =
        BriggsYoungCoefficient(bank, areas, airFlow, kDryAirHeatCapacity, airViscosity, airConductivity);
    r.finEfficiency = KernKrausFinEfficiency(bank.outsideDiameter, bank.finDiameter, bank.finThickness,
                                             o.finConductivity * kConductivitySi, film);
    const double airBare = BareTubeBasisCoefficient(film, r.finEfficiency, areas);
    r.airFilmCoefficient = film / kCoefficientSi;
    r.airCoefficientBare = airBare / kCoefficientSi;
    const double pressureDrop = EsduHighFinPressureDrop(airFlow, areas.minimumFlow, areas.areaIncrease,
                                                        areas.minimumFlow / bankFace, bank.outsideDiameter,
                                                        bank.pitchNormal, bank.pitchParallel, g.tubeRows,
                                                        airDensity, airViscosity);
    r.airPressureDrop = pressureDrop;
    // Fans: a bay without fans is rated as if one fan served it (and flagged).
    const double fans = g.fansPerBay >= 1 ? g.fansPerBay : 1.0;
    const double inletVolumeFlow = airFlow / DryAirDensity(Kelvin(p.airInletTemperature));  // m3/s, one bay
    r.fanPower = inletVolumeFlow * pressureDrop / o.fanEfficiency / fans / kWattsPerHorsepower;
    r.motorPower = MotorSize(r.fanPower);
    r.fanDiameter = std::sqrt(4.0 * kFanCoverage * (bayFace / fans) / kPi) / kMetresPerFoot;

    // Tube side: the bay's flow through all its tubes in one pass.
    const double processFlow = (p.inlet.liquidFlow + p.inlet.vapourFlow) * kKilogramsPerSecondPerPoundPerHour;
    const double tubeFlow = processFlow / bays / (static_cast<double>(r.tubesPerRow) * g.tubeRows);  // kg/s
    const TubeSide tube = RateTubeSide(p, tubeFlow, insideDiameter, bank.tubeLength, o.tubeRoughness * kMetresPerInch);
    r.tubeReynolds = tube.reynolds;
    r.tubeRegime = tube.regime;
    r.tubeCoefficient = tube.coefficient / kCoefficientSi;
    r.tubeVelocity = tube.velocity / kMetresPerFoot;
    r.tubePressureDrop = tube.pressureDrop / kPascalsPerPsi;

    // Overall, on the bare outside area. The wall as a cylinder:
    //     R_wall = (D/2) ln(D/Di) / k_w
    const double wallConductivity =
        (g.tubeConductivity > 0.0 ? g.tubeConductivity : kCarbonSteelConductivity) * kConductivitySi;
    const double diameterRatio = bank.outsideDiameter / insideDiameter;
    const double wall = bank.outsideDiameter / 2.0 * std::log(diameterRatio) / wallConductivity;  // m2 K/W
    const double clean = 1.0 / (1.0 / airBare + wall + diameterRatio / tube.coefficient);
    const double service =
        1.0 / (1.0 / clean + o.airFouling / kCoefficientSi + o.tubeFouling / kCoefficientSi * diameterRatio);
    r.wallResistance = wall * kCoefficientSi;
    r.cleanU = clean / kCoefficientSi;
    r.serviceU = service / kCoefficientSi;
    r.lmtd = LogMeanTemperatureDifference(p.inlet.temperature, p.outlet.temperature, p.airInletTemperature,
                                          p.airOutletTemperature);
    r.correctionFactor = RoetzelNicoleCorrection(p.inlet.temperature, p.outlet.temperature, p.airInletTemperature,
                                                 p.airOutletTemperature, OnePassTable(g.tubeRows));
    const double capacity = service * areas.bare * bays * r.correctionFactor * r.lmtd * kKelvinPerFahrenheitDegree;
    r.capacity = capacity / kWattsPerBtuPerHour;
    r.capacityRatio = capacity / duty;

    AddFindings(in, r);
    return r;
}

}  // namespace rating
