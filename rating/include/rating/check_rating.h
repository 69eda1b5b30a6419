// The check rating: an independent rating of the cooler that the sizing
// module returned, with the standard correlations of the field (the module's
// short-cut method is left as it is). It takes the returned geometry and the
// process data the module read, rates that cooler, and lists what a reviewing
// engineer would flag. It is advice beside the module's results and changes
// none of them.
//
// The input and the output are in the module's English units (deg F, BTU/h,
// lb/h, ft, in, ft2, lb/ft3, lb/ft/h, BTU/h/ft/F, BTU/lb/F, BTU/h/ft2/F,
// h ft2 F/BTU); the rating works in SI inside and converts at this boundary.
#pragma once

#include "rating/correlations.h"

#include <limits>
#include <string>
#include <vector>

namespace rating {

// The geometry of the returned cooler.
struct CoolerGeometry {
    int bays = 0;
    int fansPerBay = 0;
    double bayWidth = 0.0;              // ft
    int tubeRows = 0;
    double tubeLength = 0.0;            // ft, the physical length of one tube
    int tubePasses = 1;                 // 1, or one row per pass, or 2 with 4 rows (TubePassesRated)
    double outsideDiameter = 0.0;       // in
    double wallThickness = 0.0;         // in
    double moduleInsideDiameter = 0.0;  // in, used when the wall thickness does not give one
    double tubePitch = 0.0;             // in, triangular layout
    int finsPerInch = 0;
    double finThickness = 0.0;          // in
    double finHeight = 0.0;             // in
    double tubeConductivity = 0.0;      // BTU/h/ft/F; not positive: carbon steel
};

// The hot process stream at one end, whole-cooler flows.
struct ProcessEnd {
    double liquidFlow = 0.0;          // lb/h
    double vapourFlow = 0.0;          // lb/h
    double temperature = 0.0;         // deg F
    double liquidDensity = 0.0;       // lb/ft3
    double liquidViscosity = 0.0;     // lb/ft/h
    double liquidConductivity = 0.0;  // BTU/h/ft/F
    double liquidHeatCapacity = 0.0;  // BTU/lb/F
    double vapourDensity = 0.0;
    double vapourViscosity = 0.0;
    double vapourConductivity = 0.0;
    double vapourHeatCapacity = 0.0;
};

struct ProcessData {
    double duty = 0.0;                  // BTU/h, whole cooler
    ProcessEnd inlet;
    ProcessEnd outlet;
    double airInletTemperature = 0.0;   // deg F
    double airOutletTemperature = 0.0;  // deg F
    // lb/h of air, whole cooler; 0: from the duty and the two air
    // temperatures with the check's dry-air cp. A given flow is rated as is.
    double airFlow = 0.0;
};

// What the module itself reported, for the comparisons and findings.
struct ModuleFigures {
    double bareArea = 0.0;          // ft2, whole cooler
    double correctionFactor = 0.0;  // F of the LMTD
    double designU = 0.0;           // BTU/h/ft2/F
    double calculatedU = 0.0;
    double uLowerLimit = 0.0;
    double uUpperLimit = 0.0;
    // The module took the window's midpoint as its design U, because no U
    // was given and the calculated one lay outside the window (by the
    // module's own rule; the caller says so).
    bool designUIsMidpoint = false;
};

// The module's figures of a cooler that is not the module's design (an
// advisory candidate, a cooler the engineer gives): none, so that no finding
// compares the cooler with what the module reported of its own.
ModuleFigures NoModuleFigures();

// The power evaluation that is not given: it is worked out from the energy
// price, the operating hours and the present-worth factor (PowerEvaluation).
constexpr double kPowerEvaluationFromEnergyPrice = std::numeric_limits<double>::quiet_NaN();
// kg/m3 in one lb/ft3 (0.45359237 kg / 0.3048^3 m3).
constexpr double kKgPerM3PerLbPerFt3 = 0.45359237 / (0.3048 * 0.3048 * 0.3048);

// The air inlet temperatures at which the cooler is simulated (deg F), in
// the order given; none: the design's, + 5 K and + 10 K. A fixed array, so
// that the options copy as plain numbers.
constexpr int kMostSimulatedAirInlets = 12;
struct SimulatedAirInlets {
    int count = 0;
    double temperatures[kMostSimulatedAirInlets] = {};
};

// The user's check options; the defaults rate a clean cooler with aluminium
// fins at sea level.
struct CheckOptions {
    double tubeFouling = 0.0;               // h ft2 F/BTU, on the inside surface
    double airFouling = 0.0;                // h ft2 F/BTU, on the bare outside surface
    double finConductivity = 118.0;         // BTU/h/ft/F (aluminium)
    double fanEfficiency = 0.65;            // fan shaft power to air power
    double tubeRoughness = 0.0018;          // in (drawn carbon-steel tube)
    double allowedTubePressureDrop = 10.0;  // psi
    double allowedAirPressureDrop = 250.0;  // Pa, about 1 inch of water
    double airPressure = 101325.0;          // Pa, of the air at the cooler
    double driveEfficiency = 0.95;          // motor shaft power to fan shaft power

    // The prices of a design's total evaluated cost, in the host's currency
    // (DesignQuantities). The defaults are placeholders for the estimator's
    // own prices, not market figures.
    double areaCost = 100.0;           // per ft2 of physical bare tube area
    double fanCost = 20000.0;          // per fan, with its motor and drive
    double bayCost = 30000.0;          // per bay: structure, plenum, headers
    double powerEvaluation = kPowerEvaluationFromEnergyPrice;  // per kW of motor input power
    double energyPrice = 0.10;         // per kWh
    double operatingHours = 8000.0;    // hours a year
    double interestRate = 0.10;        // a fraction a year
    double evaluationYears = 15.0;     // years over which the power is evaluated

    // The figures of a design's priced quantities.
    double maxBundleWidth = 12.0;                       // ft, a usual road-shipping width
    double tubeDensity = 7850.0 / kKgPerM3PerLbPerFt3;  // lb/ft3 (7850 kg/m3, carbon steel)
    double finDensity = 2700.0 / kKgPerM3PerLbPerFt3;   // lb/ft3 (2700 kg/m3, aluminium)
    double fanTipSpeed = 10000.0;                       // ft/min

    SimulatedAirInlets simulateAirInlet;
};

struct CheckInput {
    CoolerGeometry geometry;
    ProcessData process;
    ModuleFigures module;
    CheckOptions options;
};

// Thresholds of the findings that the advisory design applies as limits too
// (docs/method.md gives their sources).
constexpr double kLowestCorrectionFactor = 0.8;
constexpr int kLeastFansPerBay = 2;
constexpr int kMostFansPerBay = 3;

// One thing a reviewing engineer would flag: a fixed code and a sentence with
// the numbers.
struct Finding {
    std::string code;
    std::string text;
};

// How the tube side was rated.
enum class TubeRegime { kLaminar, kTransitional, kTurbulent, kTwoPhase };
const char* TubeRegimeName(TubeRegime regime);  // "laminar", "transitional", "turbulent", "two-phase"

// The check figures. "Per bay" figures are those of one bay; the rest are for
// the whole cooler or the same in every bay.
//
// A cooler the check cannot rate (a tube-pass arrangement that
// TubePassesRated refuses, a tube roughness above 0.05 of the inside
// diameter, or an end whose vapour fraction lies outside 0 to 1) comes back with `rated` false, the reason in `notRated`, and no other
// figure or finding filled in; RateCheck never throws.
struct CheckResult {
    bool rated = true;
    std::string notRated;              // why not, when `rated` is false
    int tubePasses = 1;
    int tubesPerRow = 0;
    double insideDiameter = 0.0;       // in
    double bareArea = 0.0;             // ft2, whole cooler, the physical tubes
    double moduleBareArea = 0.0;       // ft2, whole cooler
    double totalOutsideArea = 0.0;     // ft2, whole cooler
    double minFlowArea = 0.0;          // ft2, per bay
    double airFlow = 0.0;              // lb/h, whole cooler
    double faceVelocity = 0.0;         // ft/min of standard air over the bundle face (BundleFaceArea)
    double airReynolds = 0.0;
    double airRowFactor = 1.0;         // ESDU tube-row factor of the air film coefficient
    double airFilmCoefficient = 0.0;   // BTU/h/ft2/F, on the total outside area, row factor included
    double finEfficiency = 0.0;
    double airCoefficientBare = 0.0;   // BTU/h/ft2/F, on the bare area
    double tubeReynolds = 0.0;         // two-phase: the liquid-only Reynolds number
    TubeRegime tubeRegime = TubeRegime::kTurbulent;
    double tubeCoefficient = 0.0;      // BTU/h/ft2/F, on the inside area, with the wall's factor
    // The tube wall of a one-phase service (two-phase: the bulk temperature)
    // and, for a liquid whose two ends give a viscosity line, the liquid's
    // viscosity there and the factors it puts on the tube side (1, and the
    // bulk's mean viscosity, without such a line).
    double wallTemperature = 0.0;        // deg F
    double wallViscosity = 0.0;          // cP
    double bulkViscosity = 0.0;          // cP, the line's at the bulk temperature (else the mean)
    double wallHeatTransferFactor = 1.0;  // on the tube-side coefficient
    double wallFrictionFactor = 1.0;      // on the tube-side friction factor
    bool wallCorrected = false;          // the tube side takes the wall's factors (a liquid with a viscosity line)
    bool wallSettled = true;             // the wall temperature's successive substitution settled
    double wallResistance = 0.0;       // h ft2 F/BTU, on the bare area
    double cleanU = 0.0;               // BTU/h/ft2/F, bare area
    double serviceU = 0.0;             // BTU/h/ft2/F, bare area, with fouling
    double correctionFactor = 0.0;
    double lmtd = 0.0;                 // deg F
    double capacity = 0.0;             // BTU/h, whole cooler
    double capacityRatio = 0.0;        // capacity / duty
    double airPressureDrop = 0.0;      // Pa, across the bundle
    double fanTotalPressure = 0.0;     // Pa, bundle pressure drop + velocity pressure at the fan
    double fanPower = 0.0;             // hp, shaft power per fan
    double totalFanPower = 0.0;        // hp, shaft power of every fan of the cooler
    double driveEfficiency = 0.0;      // the option the motor was sized with
    double motorPower = 0.0;           // hp, the standard motor size; 0: above the largest
    double fanDiameter = 0.0;          // ft, FanCoverageDiameter
    double tubeVelocity = 0.0;         // ft/s, at the mean density
    double inletTubeVelocity = 0.0;    // ft/s, at the inlet's density (compared with the erosional velocity)
    double erosionalVelocity = 0.0;    // ft/s, 100 / sqrt(rho_in), rho_in in lb/ft3
    double tubePressureDrop = 0.0;     // psi, inlet to outlet of every pass, friction and velocity heads
    double allowedTubePressureDrop = 0.0;  // psi
    std::vector<Finding> findings;
};

// The vapour fraction of a process end: its vapour flow over its whole flow.
double VapourFraction(const ProcessEnd& end);

// The tube side's service: one phase when both ends are all liquid (a vapour
// fraction of at most 1e-5) or both all vapour (at least 0.99999), else
// condensing or two-phase.
enum class TubeService { kLiquid, kVapour, kTwoPhase };
TubeService TubeServiceOf(const ProcessData& process);

// True for the tube-pass arrangements the check rates (those the Roetzel and
// Nicole tables give): one pass, one row per pass (passes == rows), or two
// passes of two rows each (4 rows).
bool TubePassesRated(int rows, int passes);

// The bundle face of one bay, ft2: the tubes fill 0.85 of the bay width W
// (ft) over the tube length L (ft), 0.85 W L.
double BundleFaceArea(double bayWidthFt, double tubeLengthFt);

// Tubes in one row of a bay by the module's rule, ceil(W x 12 x 0.85 / p);
// 0 for a geometry that gives no finite count.
int TubesPerRow(const CoolerGeometry& geometry);

// The air flow (lb/h) of one bay at face velocity V (ft/min of standard air,
// 0.075 lb/ft3) over its bundle face.
double StandardAirFlow(double faceVelocityFtMin, double bayWidthFt, double tubeLengthFt);

// The air outlet temperature (deg F) of `airFlowLbH` lb/h of dry air taking
// up `dutyBtuH` BTU/h from `airInletF`, with the check's dry-air cp.
double AirOutletTemperature(double airInletF, double dutyBtuH, double airFlowLbH);

// The diameter (ft) of a fan whose swept area is 40 % of the bundle face it
// serves, `fansPerBay` fans to the bay (fewer than 1: one fan).
double FanCoverageDiameter(double bayWidthFt, double tubeLengthFt, int fansPerBay);

// The fans of a bay when none are given: the fewest, at least
// kLeastFansPerBay, whose 40 % coverage diameter (FanCoverageDiameter) is
// within the bay width. Past kMostFansPerBay the advisory design's fans
// limit fails.
int FewestFansPerBay(double bayWidthFt, double tubeLengthFt);

// A range as its texts say it, "1100 to 18000" (whole numbers).
std::string RangeText(const ReynoldsRange& range);

// Rates the cooler. The geometry must be one that the module sized (at least
// one bay, positive dimensions); the caller checks that.
CheckResult RateCheck(const CheckInput& input);

// The figures of RateCheck without the findings, for a search that rates
// many candidates and reads only their numbers.
CheckResult RateCheckFigures(const CheckInput& input);

}  // namespace rating
