// A cooler on other days: what a given cooler does at another air inlet
// temperature, and the hottest air at which it still carries its duty. It
// rates the cooler with the check rating and changes nothing the module
// returns.
//
// The cooler keeps its geometry and its fans, which hold their volume: the
// air mass flow at t is the design's times rho(t) / rho(t_design), rho the
// check's dry-air density at the air pressure. The process keeps its inlet
// and its flow; its outlet lies on the straight line between the case's two
// ends at the duty fraction phi = Q'/Q:
//     T_out(phi) = T_in - phi (T_in - T_out)
//     x_out(phi) = x_in - phi (x_in - x_out)
//     each outlet property of each phase = inlet value + phi (outlet value - inlet value)
// (a constant specific heat for one phase, a straight condensing curve for
// two). The duty it transfers is the phi at which the check capacity, rated
// with those ends, that air flow and the air outlet t + phi Q / (m_air cp_air),
// equals phi Q. English units, as the check rating's (deg F, BTU/h, lb/h).
#pragma once

#include "rating/check_rating.h"

#include <optional>
#include <vector>

namespace rating {

// The cooler at one air inlet temperature.
struct SimulationPoint {
    double airInletTemperature = 0.0;   // deg F
    double dutyFraction = 0.0;          // phi, the duty transferred over the case's duty
    double duty = 0.0;                  // BTU/h, phi Q
    double processOutletTemperature = 0.0;  // deg F, T_out(phi)
    double outletVapourFraction = 0.0;  // x_out(phi); NaN for a one-phase service
    double airOutletTemperature = 0.0;  // deg F
    double airFlow = 0.0;               // lb/h, whole cooler
    double serviceU = 0.0;              // BTU/h/ft2/F, the check's, bare area
    double correctionFactor = 0.0;      // the check's F
    // The cooler could carry more than the largest admissible phi (phi_max:
    // at most 2, the outlet above the air inlet, the vapour fraction within 0
    // to 1, every property of the service's phases positive): the point is
    // phi_max.
    bool capped = false;
};

// The points of a list of air inlet temperatures, and the hottest air for
// the duty.
struct Simulation {
    std::vector<SimulationPoint> points;
    double designAirInletTemperature = 0.0;  // deg F, t_design
    double targetOutletTemperature = 0.0;    // deg F, the case's process outlet
    // deg F: the air inlet at which the cooler with the case's own two ends
    // (phi = 1) has a check capacity of exactly the duty; none when even
    // t_design - 100 F is not enough.
    std::optional<double> hottestAirInlet;
    double margin = 0.0;  // deg F, hottestAirInlet - t_design; NaN without one
};

// The widest bracket of the hottest air below the design's air inlet, deg F.
constexpr double kHottestAirSearchBelowDesign = 100.0;

// The cooler of `cooler` (a check input the check can rate: its geometry,
// process data and options; its air flow at the design air inlet is the one
// the check rates it with) at other air inlet temperatures. The design's air
// flow is rated once, when it is made.
class CoolerSimulator {
public:
    explicit CoolerSimulator(const CheckInput& cooler);

    // The cooler at air inlet `airInletF` (deg F).
    SimulationPoint At(double airInletF) const;

    // The hottest air for the duty (deg F), by bisection from t_design - 100 F
    // up to the process outlet temperature to 1e-9 F; none when even
    // t_design - 100 F is not enough.
    std::optional<double> HottestAirForDuty() const;

    // Every point of `airInletsF` and the hottest air with its margin.
    Simulation Simulate(const std::vector<double>& airInletsF) const;

    // phi_max of air inlet `airInletF`: the largest phi of at most 2 whose
    // outlet is admissible, by bisection keeping the admissible end.
    double LargestDutyFraction(double airInletF) const;

private:
    CheckInput cooler_;
    double designAirFlow_ = 0.0;  // lb/h, whole cooler, at the design's air inlet
    double designAirDensity_ = 0.0;  // kg/m3, at the design's air inlet and the air pressure
    bool twoPhase_ = false;

    double AirFlowAt(double airInletF) const;
    // The check input with the outlet at phi, air inlet t and its air flow.
    CheckInput InputAt(double airInletF, double fraction) const;
    bool Admissible(double airInletF, double fraction) const;
};

// The air inlet temperatures simulated when the case names none: t_design,
// t_design + 5 K and t_design + 10 K (+ 9 F and + 18 F).
std::vector<double> DefaultSimulatedAirInlets(double designAirInletF);

// The air inlets that the options name (simulateAirInlet), else the defaults.
std::vector<double> AirInletsToSimulate(const CheckOptions& options, double designAirInletF);

}  // namespace rating
