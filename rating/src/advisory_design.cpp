#include "rating/advisory_design.h"

#include "rating/correlations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace rating {
namespace {

unsigned Bit(AdvisoryLimit limit) { return 1u << static_cast<int>(limit); }
constexpr unsigned kEveryLimit = (1u << kAdvisoryLimits) - 1u;

// The place of a candidate in the grid, by the index of each list.
struct Cell {
    int width = 0;
    int arrangement = 0;
    int length = 0;
    int velocity = 0;
};

// What orders the candidates: the whole-number area key, the total fan shaft
// power (hp, compared as the double it is) and the place in the grid.
struct Rank {
    long long area = 0;
    double power = 0.0;
    long long index = 0;
};

// True when `a` comes before `b` in the least-area order: area, power, grid.
// A power that is not a number comes before nothing and nothing before it.
bool AreaFirst(const Rank& a, const Rank& b) {
    if (a.area != b.area) return a.area < b.area;
    if (a.power != b.power) return a.power < b.power;
    return a.index < b.index;
}

// True when `a` comes before `b` in the least-power order: power, area, grid.
bool PowerFirst(const Rank& a, const Rank& b) {
    if (a.power != b.power) return a.power < b.power;
    if (a.area != b.area) return a.area < b.area;
    return a.index < b.index;
}

using LimitCounts = std::array<long long, kAdvisoryLimits>;

void CountFailures(unsigned failed, LimitCounts& counts) {
    for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
        if (failed & (1u << limit)) ++counts[limit];
    }
}

// The limit the most candidates fail, ties to the first in the order of
// AdvisoryLimit; none when no candidate fails any.
AdvisoryLimit MostFailed(const LimitCounts& counts) {
    int most = -1;
    for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
        if (counts[limit] > 0 && (most < 0 || counts[limit] > counts[most])) most = limit;
    }
    return most < 0 ? AdvisoryLimit::kNone : static_cast<AdvisoryLimit>(most);
}

// True when candidate a is closer to acceptable than b: fewer failed limits,
// then a higher capacity ratio (one that is not a number is the lowest), then
// the grid order.
bool Closer(unsigned failedA, double ratioA, long long indexA, unsigned failedB, double ratioB, long long indexB) {
    const int countA = __builtin_popcount(failedA);
    const int countB = __builtin_popcount(failedB);
    if (countA != countB) return countA < countB;
    const double a = std::isnan(ratioA) ? -HUGE_VAL : ratioA;
    const double b = std::isnan(ratioB) ? -HUGE_VAL : ratioB;
    if (a != b) return a > b;
    return indexA < indexB;
}

// Every bound of the fast search carries the relative margin kBoundMargin,
// far above the rounding of the arithmetic behind the bounded figure.
constexpr double kBoundMargin = 1e-6;

double Down(double x) { return x - kBoundMargin * std::fabs(x); }
double Up(double x) { return x + kBoundMargin * std::fabs(x); }

// Absolute widening of an enclosure of F: the rounding of its sum of 16
// terms, each below 1 in size, is some 1e-15.
constexpr double kFactorRounding = 1e-9;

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
// theta are monotone in the air outlet temperature.
double FactorChangeWithin(const RoetzelNicoleTable& a, double mostComplement, double complementChange,
                          double angleChange) {
    double byComplement = 0.0;
    double byAngle = 0.0;
    double power = 1.0;  // p_most^(k-1)
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 4; ++i) {
            byComplement += std::fabs(a[k][i]) * (k + 1) * power;
            byAngle += std::fabs(a[k][i]) * (i + 1) * power * mostComplement;
        }
        power *= mostComplement;
    }
    return byComplement * complementChange + byAngle * angleChange;
}

// The grid and the rating of its candidates, shared by both searches.
class Candidates {
public:
    Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid) : input_(input), grid_(grid) {
        required_ = input.design.process.duty * std::max(1.0, input.overdesignFactor);
        const int widths = Widths();
        stepsPerDegree_ = kSteps / (input.design.process.inlet.temperature - input.design.process.airInletTemperature);
        tubesPerRow_.resize(widths);
        for (const double length : grid.tubeLengths) wholeLengths_.push_back(std::llround(length));
        fans_.resize(static_cast<std::size_t>(widths) * Lengths());
        for (int w = 0; w < widths; ++w) {
            CoolerGeometry geometry = input.design.geometry;
            geometry.bayWidth = grid.bayWidths[w];
            tubesPerRow_[w] = TubesPerRow(geometry);
            for (int l = 0; l < Lengths(); ++l) fans_[w * Lengths() + l] = FewestFans(grid.bayWidths[w], grid.tubeLengths[l]);
        }
        for (const TubeArrangement& arrangement : grid.arrangements) {
            const RoetzelNicoleTable* table = RoetzelNicoleTableFor(arrangement.rows, arrangement.passes);
            const auto same = std::find_if(factorSteps_.begin(), factorSteps_.end(),
                                           [table](const FactorSteps& steps) { return steps.table == table; });
            stepsOf_.push_back(static_cast<int>(same - factorSteps_.begin()));
            if (same == factorSteps_.end()) factorSteps_.push_back(FactorStepsOf(table));
        }
    }

    // True when the cell meets the correction-factor limit: F of Roetzel and
    // Nicole at its air outlet temperature, as the rating takes it. Decided
    // by the enclosure of F over the cell's step where it lies clear of the
    // limit, else computed as the rating computes it.
    bool MeetsFactorLimit(double airOutlet, int arrangement) const {
        FactorSteps& steps = factorSteps_[stepsOf_[arrangement]];
        const FactorStep* step = EndsNearlyEqual(airOutlet) ? nullptr : StepOf(airOutlet, steps);
        if (step != nullptr && Down(step->factor.low) >= kLowestCorrectionFactor) return true;
        if (step != nullptr && Up(step->factor.high) < kLowestCorrectionFactor) return false;
        return FactorMet(airOutlet, steps.table);
    }

    int Widths() const { return static_cast<int>(grid_.bayWidths.size()); }
    int Arrangements() const { return static_cast<int>(grid_.arrangements.size()); }
    int Lengths() const { return static_cast<int>(grid_.tubeLengths.size()); }
    int Velocities() const { return static_cast<int>(grid_.faceVelocities.size()); }
    long long CellCount() const {
        return static_cast<long long>(Widths()) * Arrangements() * Lengths() * Velocities();
    }
    double Required() const { return required_; }
    const AdvisoryGrid& Grid() const { return grid_; }

    long long Index(const Cell& c) const {
        return ((static_cast<long long>(c.width) * Arrangements() + c.arrangement) * Lengths() + c.length) *
                   Velocities() +
               c.velocity;
    }
    Cell CellOf(long long index) const {
        Cell c;
        c.velocity = static_cast<int>(index % Velocities());
        index /= Velocities();
        c.length = static_cast<int>(index % Lengths());
        index /= Lengths();
        c.arrangement = static_cast<int>(index % Arrangements());
        c.width = static_cast<int>(index / Arrangements());
        return c;
    }

    // Tubes per bay x tube length (ft) of one bay: the area key over the bays.
    long long BayAreaKey(int width, int arrangement, int length) const {
        return static_cast<long long>(tubesPerRow_[width]) * grid_.arrangements[arrangement].rows *
               wholeLengths_[length];
    }
    int FansPerBay(int width, int length) const { return fans_[width * Lengths() + length]; }
    double AirOutletTemperatureOf(int bays, const Cell& c) const {
        const double bayAirFlow = StandardAirFlow(grid_.faceVelocities[c.velocity], grid_.bayWidths[c.width],
                                                  grid_.tubeLengths[c.length]);
        return AirOutletTemperature(input_.design.process.airInletTemperature, input_.design.process.duty / bays,
                                    bayAirFlow);
    }
    double ProcessInletTemperature() const { return input_.design.process.inlet.temperature; }

    // Bounds of the cell's F LMTD (deg F, an F that is not positive counts
    // 0, as the rating takes it into its capacity): the enclosure over its
    // step of the air outlet temperature; none where the step does not tell
    // or the end differences nearly agree, 0 at and above the process inlet.
    Interval CorrectedDifferenceBounds(double airOutlet, int arrangement) const {
        const ProcessData& p = input_.design.process;
        if (!(airOutlet < p.inlet.temperature)) return {0.0, 0.0};
        const FactorStep* step = StepOf(airOutlet, factorSteps_[stepsOf_[arrangement]]);
        if (step == nullptr || EndsNearlyEqual(airOutlet)) return {0.0, HUGE_VAL};
        return step->correctedDifference;
    }

    // True when, from this cell on along longer tubes at its face velocity,
    // the fan power only grows with L (FastSearch's comment gives why).
    bool PowerRisesWithLength(double airOutlet) const {
        const double airInlet = input_.design.process.airInletTemperature;
        return airOutlet - airInlet <= kMostAirRiseForPower * (airInlet + kRankineAtZeroFahrenheit);
    }
    double AllowedTubePressureDrop() const { return input_.design.options.allowedTubePressureDrop; }
    double AllowedAirPressureDrop() const { return input_.design.options.allowedAirPressureDrop; }

    // The candidate rated by the check with its own passes, air flow and air
    // temperatures, and the limits it fails.
    AdvisoryCandidate Rate(int bays, const Cell& cell) const {
        AdvisoryCandidate c;
        c.bays = bays;
        c.bayWidth = grid_.bayWidths[cell.width];
        c.tubeRows = grid_.arrangements[cell.arrangement].rows;
        c.tubePasses = grid_.arrangements[cell.arrangement].passes;
        c.tubeLength = grid_.tubeLengths[cell.length];
        c.faceVelocity = grid_.faceVelocities[cell.velocity];
        c.fansPerBay = FansPerBay(cell.width, cell.length);
        const double bayAirFlow = StandardAirFlow(c.faceVelocity, c.bayWidth, c.tubeLength);
        c.airFlow = bayAirFlow * bays;
        c.airOutletTemperature = AirOutletTemperatureOf(bays, cell);
        c.areaKey = bays * BayAreaKey(cell.width, cell.arrangement, cell.length);
        CheckInput in = input_.design;
        in.geometry.bays = bays;
        in.geometry.bayWidth = c.bayWidth;
        in.geometry.tubeRows = c.tubeRows;
        in.geometry.tubePasses = c.tubePasses;
        in.geometry.tubeLength = c.tubeLength;
        in.geometry.fansPerBay = c.fansPerBay;
        in.process.airFlow = c.airFlow;
        in.process.airOutletTemperature = c.airOutletTemperature;
        c.check = RateCheckFigures(in);
        c.failedLimits = Failures(c);
        return c;
    }

private:
    // The steps of the air outlet temperature, kSteps equal ones from the
    // air inlet to the process inlet. The rounding of a cell's place in them
    // (some 1e-13 of a step) changes F by far less than kFactorRounding.
    static constexpr int kSteps = 2000;
    // Relative difference of the LMTD's end differences below which its
    // value is not bounded from the step.
    static constexpr double kNearlyEqualEnds = 1e-3;
    // Air rise (deg F) over the absolute air inlet temperature (deg R) up to
    // which the fan power grows with the tube length.
    static constexpr double kMostAirRiseForPower = 2.0;
    static constexpr double kRankineAtZeroFahrenheit = 459.67;
    struct FactorStep {
        Interval factor;                // F over the step
        Interval correctedDifference;   // deg F, max(F, 0) LMTD over the step
    };
    // The values at the ends of the steps.
    struct Node {
        double factor = 0.0;
        double lmtd = 0.0;        // deg F
        double complement = 0.0;  // 1 - r
        double angle = 0.0;       // 2 arctan R, radians
        bool nearlyEqualEnds = false;
    };
    // The steps of one table, each computed when a cell first falls in it.
    struct FactorSteps {
        const RoetzelNicoleTable* table = nullptr;
        bool usable = false;  // false: no step tells anything
        std::vector<Node> nodes;
        std::vector<bool> nodeKnown;
        std::vector<FactorStep> steps;
        std::vector<std::int8_t> stepKnown;  // 0 not yet, 1 known, -1 tells nothing
    };

    // True when the LMTD's two end differences at this air outlet
    // temperature nearly agree: there the rating's LMTD, and its F through
    // r, lose digits to cancellation, and neither is bounded from a step.
    bool EndsNearlyEqual(double airOutlet) const {
        const ProcessData& p = input_.design.process;
        const double hotEnd = p.inlet.temperature - airOutlet;
        const double coldEnd = p.outlet.temperature - p.airInletTemperature;
        return !(std::fabs(hotEnd - coldEnd) > kNearlyEqualEnds * std::fabs(coldEnd));
    }

    // The step of an air outlet temperature, none outside the steps or where
    // it tells nothing.
    const FactorStep* StepOf(double airOutlet, FactorSteps& steps) const {
        const double position = (airOutlet - input_.design.process.airInletTemperature) * stepsPerDegree_;
        if (!steps.usable || !(position >= 0.0 && position < kSteps)) return nullptr;
        const int k = static_cast<int>(position);
        if (steps.stepKnown[k] == 0) {
            steps.stepKnown[k] = -1;
            if (FactorStepOf(steps, k, steps.steps[k])) steps.stepKnown[k] = 1;
        }
        return steps.stepKnown[k] > 0 ? &steps.steps[k] : nullptr;
    }

    // The limit: the air leaves below the process inlet, F finite and at
    // least 0.8.
    bool FactorAcceptable(double airOutlet, double factor) const {
        return airOutlet < ProcessInletTemperature() && std::isfinite(factor) && factor >= kLowestCorrectionFactor;
    }

    bool FactorMet(double airOutlet, const RoetzelNicoleTable* table) const {
        const ProcessData& p = input_.design.process;
        if (!(airOutlet < p.inlet.temperature)) return false;
        return FactorAcceptable(airOutlet, RoetzelNicoleCorrection(p.inlet.temperature, p.outlet.temperature,
                                                                   p.airInletTemperature, airOutlet, *table));
    }

    FactorSteps FactorStepsOf(const RoetzelNicoleTable* table) const {
        FactorSteps steps;
        steps.table = table;
        const ProcessData& p = input_.design.process;
        steps.usable = table != nullptr && p.inlet.temperature > p.airInletTemperature &&
                       p.inlet.temperature > p.outlet.temperature;
        if (!steps.usable) return steps;
        steps.nodes.resize(kSteps + 1);
        steps.nodeKnown.assign(kSteps + 1, false);
        steps.steps.resize(kSteps);
        steps.stepKnown.assign(kSteps, 0);
        return steps;
    }

    const Node& NodeOf(FactorSteps& steps, int k) const {
        if (!steps.nodeKnown[k]) {
            const ProcessData& p = input_.design.process;
            const double span = p.inlet.temperature - p.airInletTemperature;
            const double t = k == kSteps ? p.inlet.temperature : p.airInletTemperature + span * k / kSteps;
            const double lmtd =
                LogMeanTemperatureDifference(p.inlet.temperature, p.outlet.temperature, p.airInletTemperature, t);
            steps.nodes[k] = {RoetzelNicoleCorrection(p.inlet.temperature, p.outlet.temperature,
                                                      p.airInletTemperature, t, *steps.table),
                              lmtd, 1.0 - lmtd / span,
                              2.0 * std::atan((p.inlet.temperature - p.outlet.temperature) /
                                              (t - p.airInletTemperature)),
                              EndsNearlyEqual(t)};
            steps.nodeKnown[k] = true;
        }
        return steps.nodes[k];
    }

    // F and F LMTD enclosed over step k; false when the enclosure is not
    // finite. Over a step of the air outlet temperature t (below the process
    // inlet) the two arguments of Roetzel and Nicole's fit are monotone in t:
    // R = (T_hi - T_ho)/(t - T_ci) keeps its sign and falls in size, and
    // LMTD falls as t rises (both end differences do), so r = LMTD / (T_hi -
    // T_ci) does too. F itself is a fitted sum that need not be monotone: it
    // lies within half its most change over the step (FactorChangeWithin)
    // of the mean of its values at the two ends, widened by kFactorRounding.
    // LMTD lies between its ends' values. A step with an end where the
    // LMTD's end differences nearly agree tells nothing.
    bool FactorStepOf(FactorSteps& steps, int k, FactorStep& step) const {
        const Node low = NodeOf(steps, k);
        const Node& high = NodeOf(steps, k + 1);
        const double change = FactorChangeWithin(*steps.table, std::max(low.complement, high.complement),
                                                 std::fabs(high.complement - low.complement),
                                                 std::fabs(high.angle - low.angle));
        const double middle = (low.factor + high.factor) / 2.0;
        step.factor = {middle - change / 2.0 - kFactorRounding, middle + change / 2.0 + kFactorRounding};
        step.correctedDifference = {std::max(step.factor.low, 0.0) * high.lmtd,
                                    std::max(step.factor.high, 0.0) * low.lmtd};
        return std::isfinite(step.factor.low) && std::isfinite(step.factor.high) && std::isfinite(low.lmtd) &&
               std::isfinite(high.lmtd) && !low.nearlyEqualEnds && !high.nearlyEqualEnds;
    }

    // The fewest fans, at least 2, whose 40 % coverage diameter is within the
    // bay width (more than 3 fails the fans limit).
    static int FewestFans(double bayWidth, double tubeLength) {
        int fans = kLeastFansPerBay;
        while (FanCoverageDiameter(bayWidth, tubeLength, fans) > bayWidth) ++fans;
        return fans;
    }

    unsigned Failures(const AdvisoryCandidate& c) const {
        const CheckResult& r = c.check;
        unsigned failed = 0;
        if (!(r.capacity >= required_)) failed |= Bit(AdvisoryLimit::kCapacity);
        if (!(r.tubePressureDrop <= AllowedTubePressureDrop())) failed |= Bit(AdvisoryLimit::kTubePressureDrop);
        if (!(r.inletTubeVelocity <= r.erosionalVelocity)) failed |= Bit(AdvisoryLimit::kTubeVelocity);
        if (!(r.airPressureDrop <= AllowedAirPressureDrop()))
            failed |= Bit(AdvisoryLimit::kAirPressureDrop);
        if (!FactorAcceptable(c.airOutletTemperature, r.correctionFactor))
            failed |= Bit(AdvisoryLimit::kCorrectionFactor);
        if (c.fansPerBay > kMostFansPerBay) failed |= Bit(AdvisoryLimit::kFans);
        return failed;
    }

    const AdvisoryInput& input_;
    const AdvisoryGrid& grid_;
    double required_ = 0.0;
    std::vector<int> tubesPerRow_;  // per width
    std::vector<long long> wholeLengths_;  // ft, per length, rounded as the area key takes it
    std::vector<int> fans_;         // per width and length
    double stepsPerDegree_ = 0.0;  // steps of the air outlet temperature per deg F
    mutable std::vector<FactorSteps> factorSteps_;  // per table, filled as cells need them
    std::vector<int> stepsOf_;                      // per arrangement, into factorSteps_
};

Rank RankOf(const AdvisoryCandidate& c, long long index) { return {c.areaKey, c.check.totalFanPower, index}; }

// ---------------------------------------------------------------------------
// The fast search.
//
// Within one bay count, a plane is one width and arrangement; its cells are
// the lengths L and face velocities V. The search bounds an unrated cell by
// the rated cells of its plane, through quantities that the check's formulas
// make monotone in L and in V. Over a plane the tube count, the tube-side
// mass flux and so the tube Reynolds number, regime and velocity are fixed;
// at one V the air mass velocity G in the minimum flow area is fixed too
// (the air flow and the flow area are both proportional to L), and the air
// rise dT = (Q/B) / (m cp) falls as L or V grows, as does the mean air
// temperature T_m (K). With x = (dT/2) / T_m, which lies in (0, 1):
// - Air film coefficient. Briggs and Young with Sutherland's air, h ~ G^0.681
//   k^(2/3) mu^(-0.348), so d ln h / d ln T_m = (2/3) a_k - 0.348 a_mu with
//   a = 1.5 - T/(T + S) and a_k >= a_mu: between 0.19 and 0.48 at any
//   temperature. So h falls with L (the cooler air), and d ln h / d ln G >=
//   0.681 - 0.48 x > 0: h grows with V. The row factor is fixed by the
//   plane; the fin's h eta grows with h.
// - Tube side. Nu does not depend on V. Laminar and transitional Nu fall
//   with L through Re Pr Di/L, yet L Nu_lam grows with L (with z = 1.615
//   (Re Pr Di/L)^(1/3) - 0.7, d(L Nu)/dL > 0 reduces to 49.37 + (2/3) z^3 -
//   0.233 z^2 > 0, true for z >= -0.7); turbulent Nu is fixed. Two-phase: the
//   Boyko-Kruzhilin coefficient is fixed and the gas-phase resistance Z/h_g
//   behaves as the one-phase one.
// - So U (wall, fouling fixed) grows with V and falls with L, while U A, a
//   sum of resistances each over L falling with L (L h_air grows as d ln
//   (L h) / d ln L >= 1 - 0.48 x), grows with L and V. The capacity is U A x
//   max(F, 0) LMTD with F LMTD enclosed over the cell's step of the air
//   outlet temperature (Candidates::CorrectedDifferenceBounds); F is not
//   assumed monotone.
// - Air-side drop, ESDU: dP = G^2 R T_m / (2 p) (K_acc + N c Re^-0.242), Re
//   ~ G / mu(T_m). At one V it falls with L (T_m and K fall); dP / V^2 falls
//   with V and with L; d ln dP / d ln G >= 2 - x - 0.242 (1 + 1.5 x) > 0, so
//   dP grows with V. The air side does not depend on the passes, so the
//   cells of every plane of the same width and rows bound it.
// - Fan power = B m / (rho_in eta) (dP + rho_in v_f^2 / 2), with v_f = m /
//   (rho_in 0.40 A_face) proportional to V whatever the fans: power / (L V)
//   grows with V and falls with L, power / (L V^3) falls with both. The
//   power itself grows with V; it grows with L where d ln (L dP) / d ln L
//   >= (T_in - 0.363 dT / 2) / T_m > 0 (L T_m = L T_in + a constant), that
//   is while dT is below 5.5 times the absolute air inlet temperature: the
//   search takes it so up to kMostAirRiseForPower times, and dT only falls
//   along longer tubes.
// - The tube-side drop is friction over n L plus fixed pass losses: it grows
//   with L and does not depend on V. The tube velocity against the
//   erosional velocity depends on neither.
// - F against its limit is decided by its enclosure over the cell's step of
//   the air outlet temperature, else computed.
// A cell that a bound does not decide is rated. The plain enumeration on
// generated cases checks the result field by field.

class FastSearch {
public:
    explicit FastSearch(const Candidates& candidates) : c_(candidates) {
        const int planes = c_.Widths() * c_.Arrangements();
        // The (width, arrangement, length) columns in the order of their area.
        for (int p = 0; p < planes; ++p) {
            for (int l = 0; l < c_.Lengths(); ++l) {
                columnAreas_.push_back(c_.BayAreaKey(p / c_.Arrangements(), p % c_.Arrangements(), l));
                columns_.push_back({columnAreas_.back(), static_cast<long long>(p) * c_.Lengths() + l});
            }
        }
        std::sort(columns_.begin(), columns_.end());
        std::vector<int> rows;
        for (const TubeArrangement& arrangement : c_.Grid().arrangements) {
            const auto at = std::find(rows.begin(), rows.end(), arrangement.rows);
            rowGroup_.push_back(static_cast<int>(at - rows.begin()));
            if (at == rows.end()) rows.push_back(arrangement.rows);
        }
        rowCounts_ = static_cast<int>(rows.size());
    }

    AdvisoryResult Run() {
        AdvisoryResult result;
        result.requiredCapacity = c_.Required();
        for (int bays = 1; bays <= c_.Grid().mostBays; ++bays) {
            Start(bays);
            const long long area = LeastArea();
            if (area >= 0) {
                const long long power = LeastPower(area);
                result.found = true;
                result.leastArea = Design(area, true);
                result.leastPower = Design(power, false);
                return result;
            }
        }
        if (c_.Grid().mostBays >= 1) result.closest = Closest();
        return result;
    }

private:
    struct Rated {
        int length;
        int velocity;
        double airPressureDrop;
        double power;
        double tubePressureDrop;
        double capacityRatio;
        double conductance;         // BTU/h/F, service U x bare area: capacity / (F LMTD)
        bool powerRisesWithLength;  // along longer tubes at its face velocity
        double conductancePerLength;  // U A / L
        double powerPerFlow;          // power / (L V)
        double powerPerCube;          // power / (L V^3)
        double airPerSquare;          // air-side drop / V^2
    };
    struct Bounds {
        double powerLow = 0.0;
        double powerHigh = HUGE_VAL;
    };
    struct CellState {
        std::uint8_t failed = 0;  // limits known to fail
        std::uint8_t passed = 0;  // limits known to pass
        std::int32_t rated = -1;  // into ratedFigures_
        std::int32_t seen = -1;   // the rated cells of its plane and air plane when last classified
        Bounds bounds;
    };
    struct Plane {
        std::vector<Rated> rated;
        int velocity = -1;                // -1 unknown, else 1 when the tube velocity fails
    };
    void Start(int bays) {
        bays_ = bays;
        cells_.assign(static_cast<std::size_t>(c_.CellCount()), CellState());
        planes_.assign(static_cast<std::size_t>(c_.Widths()) * c_.Arrangements(), Plane());
        airPlanes_.assign(static_cast<std::size_t>(c_.Widths()) * rowCounts_, Plane());
        airOutlets_.clear();
        for (int w = 0; w < c_.Widths(); ++w) {
            for (int l = 0; l < c_.Lengths(); ++l) {
                for (int v = 0; v < c_.Velocities(); ++v) airOutlets_.push_back(c_.AirOutletTemperatureOf(bays, {w, 0, l, v}));
            }
        }
        ratedFigures_.clear();
        ranks_.clear();
        failures_.clear();
    }

    // The air outlet temperature of a cell (deg F), from the table of the
    // bay count over width, length and velocity.
    double AirOutletAt(const Cell& c) const {
        return airOutlets_[(static_cast<long long>(c.width) * c_.Lengths() + c.length) * c_.Velocities() + c.velocity];
    }

    long long PlaneOf(const Cell& c) const { return static_cast<long long>(c.width) * c_.Arrangements() + c.arrangement; }
    long long AirPlaneOf(const Cell& c) const {
        return static_cast<long long>(c.width) * rowCounts_ + rowGroup_[c.arrangement];
    }

    void RateCell(long long index) {
        CellState& state = cells_[index];
        if (state.rated >= 0) return;
        const Cell cell = c_.CellOf(index);
        const AdvisoryCandidate candidate = c_.Rate(bays_, cell);
        const CheckResult& r = candidate.check;
        state.rated = static_cast<std::int32_t>(ratedFigures_.size());
        state.failed = static_cast<std::uint8_t>(candidate.failedLimits);
        state.passed = static_cast<std::uint8_t>(kEveryLimit & ~candidate.failedLimits);
        const double length = candidate.tubeLength;
        const double velocity = candidate.faceVelocity;
        const double conductance = r.serviceU * r.bareArea;
        const double perFlow = r.totalFanPower / (length * velocity);
        ratedFigures_.push_back({cell.length, cell.velocity, r.airPressureDrop, r.totalFanPower, r.tubePressureDrop,
                                 r.capacityRatio, conductance, c_.PowerRisesWithLength(candidate.airOutletTemperature),
                                 conductance / length, perFlow, perFlow / (velocity * velocity),
                                 r.airPressureDrop / (velocity * velocity)});
        ranks_.push_back(RankOf(candidate, index));
        failures_.push_back(candidate.failedLimits);
        Plane& plane = planes_[PlaneOf(cell)];
        plane.rated.push_back(ratedFigures_.back());
        airPlanes_[AirPlaneOf(cell)].rated.push_back(ratedFigures_.back());
        plane.velocity = (candidate.failedLimits & Bit(AdvisoryLimit::kTubeVelocity)) ? 1 : 0;
    }

    // What the rated cells of its plane say of an unrated cell: the limits
    // it surely fails or meets, and the bounds of its power. A limit once
    // decided stays so (more rated cells only narrow the bounds), so only
    // the open ones are bounded again. With `untilFailure`, for a caller
    // that asks only whether the cell fails, the limits of its plane alone
    // (fans, tube velocity, capacity, tube drop) and F are decided first; a
    // failure among them, or an air-side drop already decided, ends the
    // classification: the air plane is not scanned, the limits found are
    // kept, and the bounds of the power are left to be completed.
    Bounds Classify(long long index, bool untilFailure = false) {
        CellState& state = cells_[index];
        if (state.rated >= 0) {
            const double power = ranks_[state.rated].power;
            return {power, power};
        }
        const Cell cell = c_.CellOf(index);
        const Plane& plane = planes_[PlaneOf(cell)];
        const Plane& airPlane = airPlanes_[AirPlaneOf(cell)];
        const auto seen = static_cast<std::int32_t>(plane.rated.size() + airPlane.rated.size());
        if (state.seen == seen) return state.bounds;
        unsigned failed = state.failed;
        unsigned passed = state.passed;
        const auto open = [&](unsigned limits) { return (limits & ~(failed | passed)) != 0; };
        const auto decide = [&](AdvisoryLimit limit, bool fails, bool meets) {
            if (!open(Bit(limit))) return;
            if (fails) failed |= Bit(limit);
            else if (meets) passed |= Bit(limit);
        };
        decide(AdvisoryLimit::kFans, c_.FansPerBay(cell.width, cell.length) > kMostFansPerBay, true);
        if (plane.velocity >= 0) decide(AdvisoryLimit::kTubeVelocity, plane.velocity == 1, plane.velocity == 0);

        double conductanceLow = -HUGE_VAL, conductanceHigh = HUGE_VAL;  // BTU/h/F
        double airLow = -HUGE_VAL, airHigh = HUGE_VAL;
        double tubeLow = -HUGE_VAL, tubeHigh = HUGE_VAL;
        Bounds bounds;
        const double length = c_.Grid().tubeLengths[cell.length];
        const double velocity = c_.Grid().faceVelocities[cell.velocity];
        const double airOutlet = AirOutletAt(cell);
        const bool powerRises = c_.PowerRisesWithLength(airOutlet);
        const double flow = length * velocity;      // L V
        const double cube = flow * velocity * velocity;  // L V^3
        const double square = velocity * velocity;
        const unsigned planeLimits = Bit(AdvisoryLimit::kCapacity) | Bit(AdvisoryLimit::kTubePressureDrop);
        if (open(planeLimits)) {
            for (const Rated& r : plane.rated) {
                const bool shorter = r.length <= cell.length;
                const bool longer = r.length >= cell.length;
                const bool slower = r.velocity <= cell.velocity;
                const bool faster = r.velocity >= cell.velocity;
                // U A grows with L and with V; U A / L falls with L.
                if (longer && faster) conductanceHigh = std::min(conductanceHigh, r.conductance);
                if (shorter && slower) conductanceLow = std::max(conductanceLow, r.conductance);
                if (shorter && faster) conductanceHigh = std::min(conductanceHigh, r.conductancePerLength * length);
                if (longer && slower) conductanceLow = std::max(conductanceLow, r.conductancePerLength * length);
                if (shorter) tubeLow = std::max(tubeLow, r.tubePressureDrop);
                if (longer) tubeHigh = std::min(tubeHigh, r.tubePressureDrop);
            }
        }
        const double required = c_.Required();
        const double allowedAir = c_.AllowedAirPressureDrop();
        const double allowedTube = c_.AllowedTubePressureDrop();
        if (!plane.rated.empty() && open(planeLimits)) {
            // Capacity = U A x max(F, 0) LMTD, each factor bounded.
            const Interval corrected = c_.CorrectedDifferenceBounds(airOutlet, cell.arrangement);
            decide(AdvisoryLimit::kCapacity,
                   (!(corrected.high > 0.0) && required > 0.0) ||
                       Up(conductanceHigh) * Up(corrected.high) < required,
                   Down(conductanceLow) * Down(corrected.low) >= required);
            decide(AdvisoryLimit::kTubePressureDrop, Down(tubeLow) > allowedTube, Up(tubeHigh) <= allowedTube);
        }
        if (open(Bit(AdvisoryLimit::kCorrectionFactor))) {
            const bool factorMet = c_.MeetsFactorLimit(airOutlet, cell.arrangement);
            decide(AdvisoryLimit::kCorrectionFactor, !factorMet, factorMet);
        }
        if (untilFailure && (failed != 0 || !open(Bit(AdvisoryLimit::kAirPressureDrop)))) {
            state.failed = static_cast<std::uint8_t>(failed);
            state.passed = static_cast<std::uint8_t>(passed);
            return state.bounds;
        }
        // The air side does not depend on the passes: every rated cell of the
        // same width and rows bounds the air-side drop and the power.
        // The extremes of drop / V^2, power / (L V^3) and power / (L V) are
        // taken before they are scaled back: a positive factor keeps the
        // order of doubles (rounding is monotone), so the extreme of the
        // scaled figures is the scaled extreme.
        double squareLow = -HUGE_VAL, squareHigh = HUGE_VAL;
        double cubeLow = -HUGE_VAL, cubeHigh = HUGE_VAL;
        double flowLow = -HUGE_VAL, flowHigh = HUGE_VAL;
        for (const Rated& r : airPlane.rated) {
            const bool shorter = r.length <= cell.length;
            const bool longer = r.length >= cell.length;
            const bool slower = r.velocity <= cell.velocity;
            const bool faster = r.velocity >= cell.velocity;
            if (longer && faster) {
                if (powerRises) bounds.powerHigh = std::min(bounds.powerHigh, r.power);
                squareLow = std::max(squareLow, r.airPerSquare);
                cubeLow = std::max(cubeLow, r.powerPerCube);
            }
            if (shorter && slower) {
                if (r.powerRisesWithLength) bounds.powerLow = std::max(bounds.powerLow, r.power);
                squareHigh = std::min(squareHigh, r.airPerSquare);
                cubeHigh = std::min(cubeHigh, r.powerPerCube);
            }
            if (shorter && faster) {
                airHigh = std::min(airHigh, r.airPressureDrop);
                flowHigh = std::min(flowHigh, r.powerPerFlow);
            }
            if (longer && slower) {
                airLow = std::max(airLow, r.airPressureDrop);
                flowLow = std::max(flowLow, r.powerPerFlow);
            }
        }
        airLow = std::max(airLow, squareLow * square);
        airHigh = std::min(airHigh, squareHigh * square);
        bounds.powerLow = std::max({bounds.powerLow, cubeLow * cube, flowLow * flow});
        bounds.powerHigh = std::min({bounds.powerHigh, cubeHigh * cube, flowHigh * flow});
        decide(AdvisoryLimit::kAirPressureDrop, Down(airLow) > allowedAir, Up(airHigh) <= allowedAir);
        state.seen = seen;
        state.failed = static_cast<std::uint8_t>(failed);
        state.passed = static_cast<std::uint8_t>(passed);
        state.bounds = {Down(bounds.powerLow), Up(bounds.powerHigh)};
        return state.bounds;
    }

    // The cell to rate next to tell an unrated cell apart: while its
    // capacity is open, one that bounds the capacity of many (the fastest of
    // its column or the longest of its row, first as `rowFirst` says), else
    // the cell itself.
    long long Probe(long long index, bool rowFirst) const {
        const CellState& state = cells_[index];
        if (((state.failed | state.passed) & Bit(AdvisoryLimit::kCapacity)) == 0) {
            const Cell cell = c_.CellOf(index);
            Cell column = cell;
            column.velocity = c_.Velocities() - 1;
            Cell row = cell;
            row.length = c_.Lengths() - 1;
            for (const Cell& probe : rowFirst ? std::array<Cell, 2>{row, column} : std::array<Cell, 2>{column, row}) {
                const long long at = c_.Index(probe);
                if (cells_[at].rated < 0) return at;
            }
        }
        return index;
    }

    // True when the cell is acceptable, rating what it takes to tell.
    bool Acceptable(long long index, bool rowFirst) {
        for (;;) {
            Classify(index, true);
            const CellState& state = cells_[index];
            if (state.failed != 0) return false;
            if (state.rated >= 0) return true;
            RateCell(Probe(index, rowFirst));
        }
    }

    // The least-area acceptable cell of this bay count, -1 when none: the
    // columns in the order of their area, and among the acceptable cells of
    // the first area that has any, the least power, then the grid order.
    long long LeastArea() {
        for (std::size_t first = 0; first < columns_.size();) {
            std::size_t end = first;
            while (end < columns_.size() && columns_[end].first == columns_[first].first) ++end;
            long long best = -1;
            for (std::size_t k = first; k < end; ++k) {
                for (int v = 0; v < c_.Velocities(); ++v) {
                    const long long index = columns_[k].second * c_.Velocities() + v;
                    if (!Acceptable(index, false)) continue;
                    if (best < 0 || AreaFirst(RankAt(index), RankAt(best))) best = index;
                }
            }
            if (best >= 0) return best;
            first = end;
        }
        return -1;
    }

    const Rank& RankAt(long long index) const { return ranks_[cells_[index].rated]; }

    // The least-power acceptable cell, given an acceptable one: only a cell
    // whose power may be at most its power can come first.
    long long LeastPower(long long best) {
        // A first bound: the longest tube of each plane at the lowest
        // velocity, often a low-power acceptable cell.
        const long long planes = static_cast<long long>(c_.Widths()) * c_.Arrangements();
        for (long long plane = 0; plane < planes; ++plane) {
            const long long index = (plane * c_.Lengths() + c_.Lengths() - 1) * c_.Velocities();
            RateCell(index);
            if (cells_[index].failed == 0 && PowerFirst(RankAt(index), RankAt(best))) best = index;
        }
        std::vector<std::pair<double, long long>> contenders;
        ForEachAtMostPower(RankAt(best).power, [&](long long index, const Bounds& bounds) {
            if (cells_[index].failed == 0) contenders.push_back({bounds.powerLow, index});
        });
        std::sort(contenders.begin(), contenders.end());
        for (const auto& [low, index] : contenders) {
            if (low > RankAt(best).power) break;
            const Bounds bounds = Classify(index);
            if (cells_[index].failed != 0 || bounds.powerLow > RankAt(best).power) continue;
            if (Acceptable(index, true) && PowerFirst(RankAt(index), RankAt(best))) best = index;
        }
        return best;
    }

    // Visits, classified, every cell whose power may be at most `power`:
    // along each row of a plane (one velocity, the lengths ascending) the
    // power grows from a cell whose air rise allows it on, so the row ends at
    // the first such cell whose power is surely above. A plane that has no rated cell when it is reached gets
    // one that bounds the power of all its cells from below, the longest
    // tube at the lowest velocity.
    template <class Visit>
    void ForEachAtMostPower(double power, Visit visit) {
        const long long planes = static_cast<long long>(c_.Widths()) * c_.Arrangements();
        for (long long plane = 0; plane < planes; ++plane) {
            const long long first = plane * c_.Lengths() * c_.Velocities();
            if (planes_[plane].rated.empty()) RateCell(first + static_cast<long long>(c_.Lengths() - 1) * c_.Velocities());
            for (int v = 0; v < c_.Velocities(); ++v) {
                for (int l = 0; l < c_.Lengths(); ++l) {
                    const long long index = first + static_cast<long long>(l) * c_.Velocities() + v;
                    const Bounds bounds = Classify(index);
                    if (bounds.powerLow > power &&
                        c_.PowerRisesWithLength(AirOutletAt(c_.CellOf(index))))
                        break;
                    if (bounds.powerLow > power) continue;
                    visit(index, bounds);
                }
            }
        }
    }

    // Rates up to `batch` cells that tell the open cells apart on the
    // contested limits (the leader and those that could still overtake it):
    // for an open capacity the fastest cell of its column or the longest of
    // its row, for an open air-side drop the shortest and the longest cell of
    // its row, else the cell itself.
    void Refine(const std::vector<long long>& open, unsigned contested, std::size_t batch) {
        std::vector<long long> probes;
        for (const long long index : open) {
            const CellState& state = cells_[index];
            const unsigned unknown = contested & kEveryLimit & ~(state.failed | state.passed);
            if (unknown == 0) continue;
            long long probe = Probe(index, false);
            if (probe == index && (unknown & Bit(AdvisoryLimit::kAirPressureDrop))) {
                const Cell cell = c_.CellOf(index);
                for (const int length : {0, c_.Lengths() - 1}) {
                    const long long at = c_.Index({cell.width, cell.arrangement, length, cell.velocity});
                    if (cells_[at].rated < 0) {
                        probe = at;
                        break;
                    }
                }
            }
            probes.push_back(probe);
        }
        std::sort(probes.begin(), probes.end());
        probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
        if (probes.size() > batch) probes.resize(batch);
        for (const long long probe : probes) RateCell(probe);
    }

    // Cells rated in the first round of refining a binding limit; each round
    // rates twice as many as the one before.
    static constexpr std::size_t kFirstBatch = 32;

    // The binding limit of the design at `index` in its order: the limit the
    // most of the cells before it fail. Counted from what is known, rating the
    // cells whose place or failures leave the answer open.
    AdvisoryLimit Binding(long long design, bool area) {
        const Rank target = RankAt(design);
        const auto before = [&](const Rank& rank) { return area ? AreaFirst(rank, target) : PowerFirst(rank, target); };
        std::size_t batch = kFirstBatch;
        for (;;) {
            LimitCounts low{};
            std::vector<long long> ahead;  // before the design
            const auto place = [&](long long index, const Bounds& bounds) {
                const CellState& state = cells_[index];
                int order = 0;  // -1 before, 1 after, 0 open
                if (state.rated < 0) {
                    // From the area and the bounds of the power; a cell of
                    // open place is rated.
                    const Cell cell = c_.CellOf(index);
                    const long long cellArea = bays_ * c_.BayAreaKey(cell.width, cell.arrangement, cell.length);
                    if (area) order = cellArea < target.area ? -1 : cellArea > target.area ? 1 : 0;
                    if (order == 0) {
                        order = bounds.powerHigh < target.power ? -1 : bounds.powerLow > target.power ? 1 : 0;
                    }
                    if (order == 0) RateCell(index);
                }
                if (state.rated >= 0) order = before(RankAt(index)) ? -1 : 1;
                if (order < 0) {
                    CountFailures(state.failed, low);
                    ahead.push_back(index);
                }
            };
            if (area) {
                // The columns in the grid order. A cell of more area than the
                // design comes after it, whatever its other figures.
                const long long columns = c_.CellCount() / c_.Velocities();
                for (long long column = 0; column < columns; ++column) {
                    const bool larger = bays_ * columnAreas_[column] > target.area;
                    for (long long index = column * c_.Velocities(); index < (column + 1) * c_.Velocities(); ++index) {
                        if (larger && cells_[index].rated < 0) continue;
                        place(index, Classify(index));
                    }
                }
            } else {
                ForEachAtMostPower(target.power, place);
            }
            // The leader by the surely failed counts is the binding limit when
            // no other limit can reach it: for each other limit, the least
            // that the leader's count can exceed it by.
            const AdvisoryLimit leader = MostFailed(low);
            if (leader == AdvisoryLimit::kNone && ahead.empty()) return leader;
            unsigned contested = leader == AdvisoryLimit::kNone ? kEveryLimit : 0;
            if (leader != AdvisoryLimit::kNone) {
                const int lead = static_cast<int>(leader);
                const unsigned leadBit = 1u << lead;
                LimitCounts leadBy{};
                for (const long long index : ahead) {
                    const CellState& state = cells_[index];
                    const int fails = (state.failed & leadBit) ? 1 : 0;
                    for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                        leadBy[limit] += fails - ((state.passed & (1u << limit)) ? 0 : 1);
                    }
                }
                for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                    if (limit == lead) continue;
                    const bool holds = limit < lead ? leadBy[limit] > 0 : leadBy[limit] >= 0;
                    if (!holds) contested |= (1u << limit) | leadBit;
                }
                if (contested == 0) return leader;
            }
            Refine(ahead, contested, batch);
            batch *= 2;
        }
    }

    AdvisoryDesign Design(long long index, bool area) {
        AdvisoryDesign design;
        design.bindingLimit = Binding(index, area);
        design.design = c_.Rate(bays_, c_.CellOf(index));
        return design;
    }

    // No bay count has an acceptable cell: every cell of the most bays rated,
    // the closest to acceptable.
    AdvisoryCandidate Closest() {
        long long closest = -1;
        for (long long index = 0; index < c_.CellCount(); ++index) {
            RateCell(index);
            if (closest < 0 || Closer(Failed(index), Ratio(index), index, Failed(closest), Ratio(closest), closest))
                closest = index;
        }
        return c_.Rate(bays_, c_.CellOf(closest));
    }

    unsigned Failed(long long index) const { return failures_[cells_[index].rated]; }
    double Ratio(long long index) const { return ratedFigures_[cells_[index].rated].capacityRatio; }

    const Candidates& c_;
    std::vector<std::pair<long long, long long>> columns_;  // (area key of one bay, plane x lengths + length)
    std::vector<long long> columnAreas_;  // area key of one bay, per plane x lengths + length
    int bays_ = 0;
    std::vector<CellState> cells_;
    std::vector<double> airOutlets_;  // deg F, per width, length and velocity
    std::vector<Plane> planes_;
    std::vector<Plane> airPlanes_;    // per width and number of rows
    std::vector<int> rowGroup_;       // per arrangement: which of the grid's row counts
    int rowCounts_ = 0;
    std::vector<Rated> ratedFigures_;
    std::vector<Rank> ranks_;
    std::vector<unsigned> failures_;
};

}  // namespace

const char* AdvisoryLimitName(AdvisoryLimit limit) {
    switch (limit) {
    case AdvisoryLimit::kCapacity: return "capacity";
    case AdvisoryLimit::kTubePressureDrop: return "tube-pressure-drop";
    case AdvisoryLimit::kTubeVelocity: return "tube-velocity";
    case AdvisoryLimit::kAirPressureDrop: return "air-pressure-drop";
    case AdvisoryLimit::kCorrectionFactor: return "correction-factor";
    case AdvisoryLimit::kFans: return "fans";
    default: return "none";
    }
}

AdvisoryGrid StandardAdvisoryGrid() {
    AdvisoryGrid grid;
    grid.mostBays = 20;
    for (double w = 4.0; w <= 16.0; w += 0.5) grid.bayWidths.push_back(w);
    for (int rows = 3; rows <= 8; ++rows) grid.arrangements.push_back({rows, 1});
    grid.arrangements.push_back({3, 3});
    grid.arrangements.push_back({4, 2});
    grid.arrangements.push_back({4, 4});
    for (int rows = 5; rows <= 8; ++rows) grid.arrangements.push_back({rows, rows});
    for (int length = 10; length <= 50; ++length) grid.tubeLengths.push_back(length);
    for (int velocity = 300; velocity <= 700; velocity += 50) grid.faceVelocities.push_back(velocity);
    return grid;
}

AdvisoryResult SearchAdvisoryDesign(const AdvisoryInput& input, const AdvisoryGrid& grid) {
    const Candidates candidates(input, grid);
    return FastSearch(candidates).Run();
}

AdvisoryResult EnumerateAdvisoryDesign(const AdvisoryInput& input, const AdvisoryGrid& grid) {
    const Candidates candidates(input, grid);
    AdvisoryResult result;
    result.requiredCapacity = candidates.Required();
    struct Summary {
        Rank rank;
        unsigned failed = 0;
        double ratio = 0.0;
    };
    std::vector<Summary> all(static_cast<std::size_t>(candidates.CellCount()));
    const auto binding = [&all](const Rank& design, bool (*before)(const Rank&, const Rank&)) {
        LimitCounts counts{};
        for (const Summary& s : all) {
            if (before(s.rank, design)) CountFailures(s.failed, counts);
        }
        return MostFailed(counts);
    };
    for (int bays = 1; bays <= grid.mostBays; ++bays) {
        long long area = -1;
        long long power = -1;
        for (long long index = 0; index < candidates.CellCount(); ++index) {
            const AdvisoryCandidate c = candidates.Rate(bays, candidates.CellOf(index));
            all[index] = {RankOf(c, index), c.failedLimits, c.check.capacityRatio};
            if (c.failedLimits != 0) continue;
            if (area < 0 || AreaFirst(all[index].rank, all[area].rank)) area = index;
            if (power < 0 || PowerFirst(all[index].rank, all[power].rank)) power = index;
        }
        if (area >= 0) {
            result.found = true;
            result.leastArea = {candidates.Rate(bays, candidates.CellOf(area)), binding(all[area].rank, AreaFirst)};
            result.leastPower = {candidates.Rate(bays, candidates.CellOf(power)),
                                 binding(all[power].rank, PowerFirst)};
            return result;
        }
        if (bays == grid.mostBays) {
            long long closest = 0;
            for (long long index = 1; index < candidates.CellCount(); ++index) {
                const Summary& a = all[index];
                const Summary& b = all[closest];
                if (Closer(a.failed, a.ratio, index, b.failed, b.ratio, closest)) closest = index;
            }
            result.closest = candidates.Rate(bays, candidates.CellOf(closest));
        }
    }
    return result;
}

}  // namespace rating
