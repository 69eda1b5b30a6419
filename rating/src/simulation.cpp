#include "rating/simulation.h"

#include "check_stages.h"
#include "rating/correlations.h"
#include "units/exact_units.h"

#include <cmath>
#include <limits>

namespace rating {
namespace {

// The bisections stop when their interval is at most this wide: phi (both
// phi_max and the duty's root) and the hottest air, deg F.
constexpr double kFractionTolerance = 1e-12;
constexpr double kTemperatureTolerance = 1e-9;
// The largest duty fraction looked at: twice the case's duty.
constexpr double kMostDutyFraction = 2.0;
// t_design + 5 K and + 10 K, in deg F differences.
constexpr double kFahrenheitPerKelvin = 1.0 / units::kKelvinPerFahrenheitDegree;
constexpr double kDefaultRisesKelvin[] = {0.0, 5.0, 10.0};

// a + phi (b - a): a value of the outlet on the straight line from the inlet.
double Along(double inletValue, double outletValue, double fraction) {
    return inletValue + fraction * (outletValue - inletValue);
}

// The outlet at duty fraction phi: its temperature and vapour fraction on
// the line from the inlet, T_in - phi (T_in - T_out) and x_in - phi (x_in -
// x_out); the case's whole outlet flow split by that fraction; each property
// of each phase on its line from the inlet.
ProcessEnd OutletAt(const ProcessData& p, double fraction) {
    const ProcessEnd& in = p.inlet;
    const ProcessEnd& out = p.outlet;
    ProcessEnd e;
    e.temperature = in.temperature - fraction * (in.temperature - out.temperature);
    const double inletVapour = VapourFraction(in);
    const double vapour = inletVapour - fraction * (inletVapour - VapourFraction(out));
    const double flow = out.liquidFlow + out.vapourFlow;
    e.vapourFlow = vapour * flow;
    e.liquidFlow = flow - e.vapourFlow;
    for (double ProcessEnd::*property :
         {&ProcessEnd::liquidDensity, &ProcessEnd::liquidViscosity, &ProcessEnd::liquidConductivity,
          &ProcessEnd::liquidHeatCapacity, &ProcessEnd::vapourDensity, &ProcessEnd::vapourViscosity,
          &ProcessEnd::vapourConductivity, &ProcessEnd::vapourHeatCapacity}) {
        e.*property = Along(in.*property, out.*property, fraction);
    }
    return e;
}

bool PhasePositive(const ProcessEnd& e, bool liquid) {
    if (liquid) {
        return e.liquidDensity > 0.0 && e.liquidViscosity > 0.0 && e.liquidConductivity > 0.0 &&
               e.liquidHeatCapacity > 0.0;
    }
    return e.vapourDensity > 0.0 && e.vapourViscosity > 0.0 && e.vapourConductivity > 0.0 &&
           e.vapourHeatCapacity > 0.0;
}

}  // namespace

std::vector<double> DefaultSimulatedAirInlets(double designAirInletF) {
    std::vector<double> inlets;
    for (const double rise : kDefaultRisesKelvin) inlets.push_back(designAirInletF + rise * kFahrenheitPerKelvin);
    return inlets;
}

std::vector<double> AirInletsToSimulate(const CheckOptions& options, double designAirInletF) {
    const SimulatedAirInlets& given = options.simulateAirInlet;
    if (given.count == 0) return DefaultSimulatedAirInlets(designAirInletF);
    return std::vector<double>(given.temperatures, given.temperatures + given.count);
}

// The design's air flow is the one the check rates the cooler with: the
// given flow, else the duty over cp times the design's air rise.
CoolerSimulator::CoolerSimulator(const CheckInput& cooler)
    : cooler_(cooler),
      designAirFlow_(RateCheckFigures(cooler).airFlow),
      designAirDensity_(
          DryAirDensity(CheckStages::ToKelvin(cooler.process.airInletTemperature), cooler.options.airPressure)),
      twoPhase_(TubeServiceOf(cooler.process) == TubeService::kTwoPhase) {}

// Fans of a fixed volume flow: the mass flow goes with the inlet air's
// density, rho(t) / rho(t_design) (an ideal gas at the air pressure: the
// inverse ratio of the absolute temperatures).
double CoolerSimulator::AirFlowAt(double airInletF) const {
    const double density = DryAirDensity(CheckStages::ToKelvin(airInletF), cooler_.options.airPressure);
    return designAirFlow_ * density / designAirDensity_;
}

CheckInput CoolerSimulator::InputAt(double airInletF, double fraction) const {
    CheckInput in = cooler_;
    ProcessData& p = in.process;
    p.outlet = OutletAt(cooler_.process, fraction);
    p.duty = fraction * cooler_.process.duty;
    p.airInletTemperature = airInletF;
    p.airFlow = AirFlowAt(airInletF);
    p.airOutletTemperature = AirOutletTemperature(airInletF, p.duty, p.airFlow);
    return in;
}

// An outlet above the air inlet, a vapour fraction within 0 to 1, and every
// property of the phases that the case's service uses above 0.
bool CoolerSimulator::Admissible(double airInletF, double fraction) const {
    const ProcessEnd outlet = OutletAt(cooler_.process, fraction);
    const double vapour = VapourFraction(outlet);
    const TubeService service = TubeServiceOf(cooler_.process);
    return outlet.temperature > airInletF && vapour >= 0.0 && vapour <= 1.0 &&
           (service == TubeService::kVapour || PhasePositive(outlet, true)) &&
           (service == TubeService::kLiquid || PhasePositive(outlet, false));
}

// Bisection on [0, 2] keeping the admissible end: the admissible phi form
// one interval from 0 (each condition is a linear bound on phi), so its end
// is found to 1e-12, and an end that is a dyadic fraction of 2 (a total
// condenser's phi = 1, where x_out reaches 0) exactly.
double CoolerSimulator::LargestDutyFraction(double airInletF) const {
    if (Admissible(airInletF, kMostDutyFraction)) return kMostDutyFraction;
    if (!Admissible(airInletF, 0.0)) return 0.0;
    double admissible = 0.0;
    double beyond = kMostDutyFraction;
    while (beyond - admissible > kFractionTolerance) {
        const double middle = (admissible + beyond) / 2.0;
        (Admissible(airInletF, middle) ? admissible : beyond) = middle;
    }
    return admissible;
}

// The duty's root: the check capacity falls and phi Q grows with phi, so
// capacity(phi) - phi Q changes sign once on (0, phi_max]; bisection to an
// interval of 1e-12 and its midpoint. A capacity that is not a number (no
// correction factor) counts as short of the duty.
SimulationPoint CoolerSimulator::At(double airInletF) const {
    const double duty = cooler_.process.duty;
    const auto exceeds = [&](double fraction) {
        return RateCheckFigures(InputAt(airInletF, fraction)).capacity > fraction * duty;
    };
    const double largest = LargestDutyFraction(airInletF);
    double fraction = largest;
    const bool capped = largest == 0.0 || exceeds(largest);
    if (!capped) {
        double carried = 0.0;
        double shortOfIt = largest;
        while (shortOfIt - carried > kFractionTolerance) {
            const double middle = (carried + shortOfIt) / 2.0;
            (exceeds(middle) ? carried : shortOfIt) = middle;
        }
        fraction = (carried + shortOfIt) / 2.0;
    }
    const CheckInput in = InputAt(airInletF, fraction);
    const CheckResult rated = RateCheckFigures(in);
    SimulationPoint point;
    point.airInletTemperature = airInletF;
    point.dutyFraction = fraction;
    point.duty = in.process.duty;
    point.processOutletTemperature = in.process.outlet.temperature;
    point.outletVapourFraction =
        twoPhase_ ? VapourFraction(in.process.outlet) : std::numeric_limits<double>::quiet_NaN();
    point.airOutletTemperature = in.process.airOutletTemperature;
    point.airFlow = in.process.airFlow;
    point.serviceU = rated.serviceU;
    point.correctionFactor = rated.correctionFactor;
    point.capped = capped;
    return point;
}

// The cooler with the case's own two ends (phi = 1): its capacity falls as
// the air inlet rises, so the hottest air that carries the duty is found by
// bisection, the end at which the capacity is at least the duty kept.
std::optional<double> CoolerSimulator::HottestAirForDuty() const {
    const double duty = cooler_.process.duty;
    const auto carries = [&](double airInletF) {
        CheckInput in = InputAt(airInletF, 1.0);
        in.process.outlet = cooler_.process.outlet;  // the case's own end, not the line's value at 1
        return RateCheckFigures(in).capacity >= duty;
    };
    double carried = cooler_.process.airInletTemperature - kHottestAirSearchBelowDesign;
    double shortOfIt = cooler_.process.outlet.temperature;
    // A bracket of finite ends halves to 1e-9 F in some 1100 steps at most,
    // or to two neighbouring doubles where they lie further apart (air of
    // 10^7 F and more, which no case gives).
    if (!std::isfinite(shortOfIt - carried) || !(shortOfIt > carried) || !carries(carried)) return std::nullopt;
    while (shortOfIt - carried > kTemperatureTolerance) {
        const double middle = carried / 2.0 + shortOfIt / 2.0;
        if (middle == carried || middle == shortOfIt) break;
        (carries(middle) ? carried : shortOfIt) = middle;
    }
    return carried / 2.0 + shortOfIt / 2.0;
}

Simulation CoolerSimulator::Simulate(const std::vector<double>& airInletsF) const {
    Simulation simulation;
    for (const double airInlet : airInletsF) simulation.points.push_back(At(airInlet));
    simulation.designAirInletTemperature = cooler_.process.airInletTemperature;
    simulation.targetOutletTemperature = cooler_.process.outlet.temperature;
    simulation.hottestAirInlet = HottestAirForDuty();
    simulation.margin = simulation.hottestAirInlet
                            ? *simulation.hottestAirInlet - cooler_.process.airInletTemperature
                            : std::numeric_limits<double>::quiet_NaN();
    return simulation;
}

}  // namespace rating
