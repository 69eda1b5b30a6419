// F and F LMTD of the advisory search enclosed over steps of the air outlet
// temperature, and the margin every bound of the search carries.
#pragma once

#include "check_stages.h"
#include "rating/check_rating.h"
#include "rating/correlations.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace rating {

// Every bound of the search carries the relative margin kBoundMargin, far
// above the rounding of the arithmetic behind the bounded figure.
constexpr double kBoundMargin = 1e-6;

inline double Down(double x) { return x - kBoundMargin * std::fabs(x); }
inline double Up(double x) { return x + kBoundMargin * std::fabs(x); }

// A closed interval of the reals, low <= high.
struct Interval {
    double low = 0.0;
    double high = 0.0;
};

// The most that Roetzel and Nicole's F (the fit of RoetzelNicoleCorrection)
// can change between two points of one step of the air outlet temperature.
// F = 1 - sum a[k][i] p^k sin(i theta), p = 1 - r, theta = 2 arctan R, k and
// i from 1 to 4. Over the step p lies in [0, p_most] (0 <= LMTD <= T_hi -
// T_ci) and, by the mean value theorem,
//     |dF| <= sum |a| k p_most^(k-1) |dp| + sum |a| i p_most^k |d theta|,
// with |dp| and |d theta| at most their changes over the step, since p and
// theta are monotone in the air outlet temperature. The sums over i of |a|
// and of i |a| are the table's own.
class FactorChangeBound {
public:
    explicit FactorChangeBound(const RoetzelNicoleTable& a);
    double Within(double mostComplement, double complementChange, double angleChange) const;

private:
    double byPower_[4] = {};  // k sum |a[k][i]|
    double byAngle_[4] = {};  // sum i |a[k][i]|
};

// F and F LMTD enclosed over steps of the air outlet temperature t, kSteps
// equal ones from the air inlet to the process inlet, for each table the
// grid's arrangements use. Over a step (below the process inlet) the two
// arguments of Roetzel and Nicole's fit are monotone in t: R = (T_hi -
// T_ho)/(t - T_ci) keeps its sign and falls in size, and LMTD falls as t
// rises (both end differences do), so r = LMTD / (T_hi - T_ci) does too. F
// itself is a fitted sum that need not be monotone: it lies within half its
// most change over the step (FactorChangeBound) of the mean of its values at
// the two ends, widened by kFactorRounding. LMTD lies between its ends'
// values. A step with an end where the LMTD's two end differences nearly
// agree tells nothing: there the rating's LMTD, and its F through r, lose
// digits to cancellation. The rounding of a cell's place in the steps (some
// 1e-13 of a step) changes F by far less than kFactorRounding.
class FactorSteps {
public:
    static constexpr int kSteps = 1000;
    // Absolute widening of an enclosure of F: the rounding of its sum of 16
    // terms, each below 1 in size, is some 1e-15.
    static constexpr double kFactorRounding = 1e-9;

    // `lowestFactor`: the least F the limit accepts.
    FactorSteps(const CheckStages& stages, const ProcessData& p, const std::vector<const RoetzelNicoleTable*>& tables,
                double lowestFactor);

    // True when the step `step` of an air outlet temperature (StepOf) bounds
    // F there: inside the steps, a step that tells something, and the LMTD's
    // ends not nearly equal at that temperature.
    bool Usable(int step, double airOutlet) const {
        return step >= 0 && stepUsable_[step] && !EndsNearlyEqual(airOutlet);
    }
    // The step's place of an air outlet temperature, -1 outside the steps.
    int StepOf(double airOutlet) const {
        const double position = (airOutlet - process_.airInletTemperature) * stepsPerDegree_;
        if (!usable_ || !(position >= 0.0 && position < kSteps)) return -1;
        return static_cast<int>(position);
    }
    // F enclosed over a step of a table: where the limit is met at every
    // point of the step, +1; where at none, -1; 0 where its enclosure does
    // not tell.
    int FactorVerdict(int table, int step) const { return verdict_[table * kSteps + step]; }
    // F (and F LMTD, deg F, F counted 0 where negative) enclosed over a step.
    Interval FactorOver(int table, int step) const { return factor_[table * kSteps + step]; }
    Interval CorrectedOver(int table, int step) const { return corrected_[table * kSteps + step]; }
    // The most max(F, 0) LMTD (deg F) over the usable steps from `step` on,
    // and the least up to it.
    double MostCorrectedFrom(int table, int step) const { return mostFrom_[table * (kSteps + 1) + step]; }
    double LeastCorrectedTo(int table, int step) const { return leastTo_[table * kSteps + step]; }
    // The air outlet temperature (deg F) at the start of a step, kSteps for
    // the process inlet.
    double StepStart(int step) const;

private:
    // Relative difference of the LMTD's end differences below which its
    // value is not bounded from the step.
    static constexpr double kNearlyEqualEnds = 1e-3;

    bool EndsNearlyEqual(double airOutlet) const {
        const double hotEnd = process_.inlet.temperature - airOutlet;
        const double coldEnd = process_.outlet.temperature - process_.airInletTemperature;
        return !(std::fabs(hotEnd - coldEnd) > kNearlyEqualEnds * std::fabs(coldEnd));
    }

    const ProcessData& process_;
    bool usable_ = false;
    double span_ = 0.0;            // deg F, process inlet less air inlet
    double stepsPerDegree_ = 0.0;  // steps per deg F
    std::vector<bool> stepUsable_;
    std::vector<std::int8_t> verdict_;  // per table and step: FactorVerdict
    std::vector<Interval> factor_;      // per table and step
    std::vector<Interval> corrected_;   // deg F, per table and step
    std::vector<double> mostFrom_;      // deg F, per table and step, one past the last
    std::vector<double> leastTo_;       // deg F, per table and step
};

}  // namespace rating
