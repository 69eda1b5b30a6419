/*
 * Divides the air outlet temperatures between the air and process inlets into equal steps and
 * encloses F and F times LMTD over each, for every table given. FactorChangeBound limits how far F
 * can move inside a step, so values at the step's ends bound the whole of it. The constructor
 * evaluates the shared terms at the step ends, then the enclosures and verdicts, then running
 * extremes over the usable steps.
 */
#include "advisory_steps.h"

#include <algorithm>

namespace rating {

FactorChangeBound::FactorChangeBound(const RoetzelNicoleTable& a) {
    // Sizes of the terms of F's two partial derivatives, by power of the complement. Sines and
    // cosines are taken at their largest, 1, so only absolute coefficients remain.
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 4; ++i) {
            byPower_[k] += std::fabs(a[k][i]) * (k + 1);
            byAngle_[k] += std::fabs(a[k][i]) * (i + 1);
        }
    }
}

double FactorChangeBound::Within(double mostComplement, double complementChange, double angleChange) const {
    double byComplement = 0.0;
    double byAngle = 0.0;
    double power = 1.0;  // p_most^(k-1)
    for (int k = 0; k < 4; ++k) {
        byComplement += byPower_[k] * power;
        byAngle += byAngle_[k] * power * mostComplement;
        power *= mostComplement;
    }
    return byComplement * complementChange + byAngle * angleChange;
}

double FactorSteps::StepStart(int step) const {
    // The last end is returned exactly, since the interpolation could round to either side of the
    // process inlet.
    return step == kSteps ? process_.inlet.temperature : process_.airInletTemperature + span_ * step / kSteps;
}

FactorSteps::FactorSteps(const CheckStages& stages, const ProcessData& p,
                         const std::vector<const RoetzelNicoleTable*>& tables, double lowestFactor)
    : process_(p) {
    span_ = p.inlet.temperature - p.airInletTemperature;
    stepsPerDegree_ = kSteps / span_;
    usable_ = !tables.empty() && p.inlet.temperature > p.airInletTemperature &&
              p.inlet.temperature > p.outlet.temperature;
    // The vectors stay empty here, so nothing may index them unless usable_ holds.
    if (!usable_) return;
    struct Node {
        RoetzelNicoleTerms terms;
        bool nearlyEqualEnds = false;
    };
    std::vector<Node> nodes(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k) {
        const double t = StepStart(k);
        nodes[k] = {stages.TemperatureTermsAt(t), EndsNearlyEqual(t)};
    }
    stepUsable_.assign(kSteps, true);
    const std::size_t count = tables.size();
    verdict_.resize(count * kSteps);
    factor_.resize(count * kSteps);
    corrected_.resize(count * kSteps);
    for (std::size_t table = 0; table < count; ++table) {
        const RoetzelNicoleTable& a = *tables[table];
        const FactorChangeBound bound(a);
        double low = RoetzelNicoleCorrection(nodes[0].terms, a);
        for (int k = 0; k < kSteps; ++k) {
            const Node& from = nodes[k];
            const Node& to = nodes[k + 1];
            const double high = RoetzelNicoleCorrection(to.terms, a);
            const double change = bound.Within(std::max(from.terms.powers[0], to.terms.powers[0]),
                                               std::fabs(to.terms.powers[0] - from.terms.powers[0]),
                                               std::fabs(to.terms.angle - from.terms.angle));
            // F's moves from a point to both ends total at most `change`, so F stays within half
            // of it from the middle. Ends 0.80 and 0.82 with change 0.04 give 0.79 to 0.83, before
            // the rounding margin.
            const double middle = (low + high) / 2.0;
            const Interval factor{middle - change / 2.0 - kFactorRounding, middle + change / 2.0 + kFactorRounding};
            factor_[table * kSteps + k] = factor;
            // 1 means the whole step meets the limit, -1 that it all fails, 0 undecided.
            verdict_[table * kSteps + k] = Down(factor.low) >= lowestFactor  ? 1
                                           : Up(factor.high) < lowestFactor ? -1
                                                                            : 0;
            // LMTD falls as the air outlet rises, so the least product takes the step's far end
            // and the most its near end.
            corrected_[table * kSteps + k] = {std::max(factor.low, 0.0) * to.terms.lmtd,
                                              std::max(factor.high, 0.0) * from.terms.lmtd};
            const bool finite = std::isfinite(factor.low) && std::isfinite(factor.high) &&
                                std::isfinite(from.terms.lmtd) && std::isfinite(to.terms.lmtd);
            // One table's bad value bars the step for all tables, so the extremes below need this
            // loop finished first.
            if (!finite || from.nearlyEqualEnds || to.nearlyEqualEnds) stepUsable_[k] = false;
            low = high;
        }
    }
    // The most F LMTD over the usable steps from each step on, and the least
    // up to each step.
    mostFrom_.assign(count * (kSteps + 1), 0.0);
    // mostFrom_ has one extra zero entry per table, which starts the backward pass.
    leastTo_.assign(count * kSteps, 0.0);
    for (std::size_t table = 0; table < count; ++table) {
        for (int k = kSteps - 1; k >= 0; --k) {
            const double here = stepUsable_[k] ? corrected_[table * kSteps + k].high : 0.0;
            mostFrom_[table * (kSteps + 1) + k] = std::max(here, mostFrom_[table * (kSteps + 1) + k + 1]);
        }
        // Stays HUGE_VAL until the first usable step.
        double least = HUGE_VAL;
        for (int k = 0; k < kSteps; ++k) {
            if (stepUsable_[k]) least = std::min(least, corrected_[table * kSteps + k].low);
            leastTo_[table * kSteps + k] = least;
        }
    }
}

}  // namespace rating
