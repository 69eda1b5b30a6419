#include "rating/advisory_design.h"

#include "check_stages.h"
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
// theta are monotone in the air outlet temperature. The sums over i of |a|
// and of i |a| are the table's own (FactorChangeBound).
class FactorChangeBound {
public:
    explicit FactorChangeBound(const RoetzelNicoleTable& a) {
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 4; ++i) {
                byPower_[k] += std::fabs(a[k][i]) * (k + 1);
                byAngle_[k] += std::fabs(a[k][i]) * (i + 1);
            }
        }
    }
    double Within(double mostComplement, double complementChange, double angleChange) const {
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

private:
    double byPower_[4] = {};  // k sum |a[k][i]|
    double byAngle_[4] = {};  // sum i |a[k][i]|
};

// The grid and the plain rating of its candidates, shared by both searches.
class Candidates {
public:
    Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid) : input_(input), grid_(grid) {
        required_ = input.design.process.duty * std::max(1.0, input.overdesignFactor);
        const int widths = Widths();
        tubesPerRow_.resize(widths);
        for (const double length : grid.tubeLengths) wholeLengths_.push_back(std::llround(length));
        fans_.resize(static_cast<std::size_t>(widths) * Lengths());
        for (int w = 0; w < widths; ++w) {
            CoolerGeometry geometry = input.design.geometry;
            geometry.bayWidth = grid.bayWidths[w];
            tubesPerRow_[w] = TubesPerRow(geometry);
            for (int l = 0; l < Lengths(); ++l) fans_[w * Lengths() + l] = FewestFans(grid.bayWidths[w], grid.tubeLengths[l]);
        }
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
    const AdvisoryInput& Input() const { return input_; }
    int TubesPerRowOf(int width) const { return tubesPerRow_[width]; }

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
    // The air flow (lb/h) of one bay, and of the whole cooler as the rating
    // is given it.
    double BayAirFlow(const Cell& c) const {
        return StandardAirFlow(grid_.faceVelocities[c.velocity], grid_.bayWidths[c.width], grid_.tubeLengths[c.length]);
    }
    double CoolerAirFlow(int bays, const Cell& c) const { return BayAirFlow(c) * bays; }
    double AirOutletTemperatureOf(int bays, const Cell& c) const {
        return AirOutletTemperature(input_.design.process.airInletTemperature, input_.design.process.duty / bays,
                                    BayAirFlow(c));
    }
    double ProcessInletTemperature() const { return input_.design.process.inlet.temperature; }
    double AllowedTubePressureDrop() const { return input_.design.options.allowedTubePressureDrop; }
    double AllowedAirPressureDrop() const { return input_.design.options.allowedAirPressureDrop; }

    // The limit: the air leaves below the process inlet, F finite and at
    // least 0.8.
    bool FactorAcceptable(double airOutlet, double factor) const {
        return airOutlet < ProcessInletTemperature() && std::isfinite(factor) && factor >= kLowestCorrectionFactor;
    }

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
        c.airFlow = CoolerAirFlow(bays, cell);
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
        const CheckResult& r = c.check;
        c.failedLimits = Failures(r.capacity, r.tubePressureDrop, r.inletTubeVelocity, r.erosionalVelocity,
                                  r.airPressureDrop, c.airOutletTemperature, r.correctionFactor, c.fansPerBay);
        return c;
    }

    // The test of each limit, true when a candidate fails it: the one rule
    // that the plain rating's Failures and the fast search both apply.
    bool FailsCapacity(double capacity) const { return !(capacity >= required_); }
    bool FailsTubePressureDrop(double psi) const { return !(psi <= AllowedTubePressureDrop()); }
    static bool FailsTubeVelocity(double velocity, double erosionalVelocity) {
        return !(velocity <= erosionalVelocity);
    }
    bool FailsAirPressureDrop(double pascals) const { return !(pascals <= AllowedAirPressureDrop()); }
    bool FailsCorrectionFactor(double airOutlet, double factor) const { return !FactorAcceptable(airOutlet, factor); }
    static bool FailsFans(int fansPerBay) { return fansPerBay > kMostFansPerBay; }

    // The limits a candidate of these figures fails (bit 1 << AdvisoryLimit).
    unsigned Failures(double capacity, double tubePressureDrop, double tubeVelocity, double erosionalVelocity,
                      double airPressureDrop, double airOutlet, double factor, int fansPerBay) const {
        unsigned failed = 0;
        if (FailsCapacity(capacity)) failed |= Bit(AdvisoryLimit::kCapacity);
        if (FailsTubePressureDrop(tubePressureDrop)) failed |= Bit(AdvisoryLimit::kTubePressureDrop);
        if (FailsTubeVelocity(tubeVelocity, erosionalVelocity)) failed |= Bit(AdvisoryLimit::kTubeVelocity);
        if (FailsAirPressureDrop(airPressureDrop)) failed |= Bit(AdvisoryLimit::kAirPressureDrop);
        if (FailsCorrectionFactor(airOutlet, factor)) failed |= Bit(AdvisoryLimit::kCorrectionFactor);
        if (FailsFans(fansPerBay)) failed |= Bit(AdvisoryLimit::kFans);
        return failed;
    }

private:
    // The fewest fans, at least 2, whose 40 % coverage diameter is within the
    // bay width (more than 3 fails the fans limit).
    static int FewestFans(double bayWidth, double tubeLength) {
        int fans = kLeastFansPerBay;
        while (FanCoverageDiameter(bayWidth, tubeLength, fans) > bayWidth) ++fans;
        return fans;
    }

    const AdvisoryInput& input_;
    const AdvisoryGrid& grid_;
    double required_ = 0.0;
    std::vector<int> tubesPerRow_;         // per width
    std::vector<long long> wholeLengths_;  // ft, per length, rounded as the area key takes it
    std::vector<int> fans_;                // per width and length
};

Rank RankOf(const AdvisoryCandidate& c, long long index) { return {c.areaKey, c.check.totalFanPower, index}; }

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
class FactorTables {
public:
    static constexpr int kSteps = 1000;

    FactorTables(const CheckStages& stages, const ProcessData& p, const std::vector<const RoetzelNicoleTable*>& tables)
        : process_(p) {
        span_ = p.inlet.temperature - p.airInletTemperature;
        stepsPerDegree_ = kSteps / span_;
        usable_ = !tables.empty() && p.inlet.temperature > p.airInletTemperature &&
                  p.inlet.temperature > p.outlet.temperature;
        if (!usable_) return;
        struct Node {
            RoetzelNicoleTerms terms;
            bool nearlyEqualEnds = false;
        };
        std::vector<Node> nodes(kSteps + 1);
        for (int k = 0; k <= kSteps; ++k) {
            const double t = k == kSteps ? p.inlet.temperature : p.airInletTemperature + span_ * k / kSteps;
            nodes[k] = {stages.TemperatureTermsAt(t), EndsNearlyEqual(t)};
        }
        stepUsable_.assign(kSteps, true);
        const std::size_t count = tables.size();
        verdict_.resize(count * kSteps);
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
                const double middle = (low + high) / 2.0;
                const Interval factor{middle - change / 2.0 - kFactorRounding, middle + change / 2.0 + kFactorRounding};
                verdict_[table * kSteps + k] = Down(factor.low) >= kLowestCorrectionFactor  ? 1
                                               : Up(factor.high) < kLowestCorrectionFactor ? -1
                                                                                           : 0;
                corrected_[table * kSteps + k] = {std::max(factor.low, 0.0) * to.terms.lmtd,
                                                  std::max(factor.high, 0.0) * from.terms.lmtd};
                const bool finite = std::isfinite(factor.low) && std::isfinite(factor.high) &&
                                    std::isfinite(from.terms.lmtd) && std::isfinite(to.terms.lmtd);
                if (!finite || from.nearlyEqualEnds || to.nearlyEqualEnds) stepUsable_[k] = false;
                low = high;
            }
        }
        // The most F LMTD over the usable steps from each step on, and the
        // least up to each step.
        mostFrom_.assign(count * (kSteps + 1), 0.0);
        leastTo_.assign(count * kSteps, 0.0);
        for (std::size_t table = 0; table < count; ++table) {
            for (int k = kSteps - 1; k >= 0; --k) {
                const double here = stepUsable_[k] ? corrected_[table * kSteps + k].high : 0.0;
                mostFrom_[table * (kSteps + 1) + k] = std::max(here, mostFrom_[table * (kSteps + 1) + k + 1]);
            }
            double least = HUGE_VAL;
            for (int k = 0; k < kSteps; ++k) {
                if (stepUsable_[k]) least = std::min(least, corrected_[table * kSteps + k].low);
                leastTo_[table * kSteps + k] = least;
            }
        }
    }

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
    // F against its limit over a usable step: +1 met at every point of it, -1
    // met at none, 0 where its enclosure does not tell.
    int FactorVerdict(int table, int step) const { return verdict_[table * kSteps + step]; }
    // The most max(F, 0) LMTD (deg F) over the usable steps from `step` on,
    // and the least up to it.
    double MostCorrectedFrom(int table, int step) const { return mostFrom_[table * (kSteps + 1) + step]; }
    double LeastCorrectedTo(int table, int step) const { return leastTo_[table * kSteps + step]; }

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
    std::vector<Interval> corrected_;   // deg F, per table and step
    std::vector<double> mostFrom_;      // deg F, per table and step, one past the last
    std::vector<double> leastTo_;       // deg F, per table and step
};

// The grid has at most kMostCellLengths lengths: the cells of a row are the
// bits of one 64-bit mask.
constexpr int kMostCellLengths = 64;

// What is known of the cells of one row of a plane: for each limit the
// lengths known to fail it and those known to meet it.
struct Row {
    std::array<std::uint64_t, kAdvisoryLimits> fail{};
    std::array<std::uint64_t, kAdvisoryLimits> pass{};
    std::uint32_t stamp = 0;
    bool open = false;
    std::uint64_t rated = 0;        // the lengths rated
    std::uint64_t failing = 0;      // the lengths known to fail any of its limits
    void Fail(int limit, std::uint64_t lengths) {
        fail[limit] |= lengths;
        failing |= lengths;
    }
};
// What is known of F along one row of a width and table (the factor rows hold
// it for every plane of that table; the planes' own rows leave that limit
// empty).
struct FactorRow {
    std::uint32_t stamp = 0;
    std::uint64_t fail = 0;
    std::uint64_t pass = 0;
    std::uint64_t known = 0;  // the lengths filled in
};
// What is known of the air-side drop along one row of an air plane (the air
// rows hold it for every plane of the air plane; the planes' own rows leave
// that limit empty).
struct AirRow {
    std::uint32_t stamp = 0;
    std::uint64_t fail = 0;
    std::uint64_t pass = 0;
    std::uint64_t kept = 0;  // the lengths whose air cell is kept
};
// Which stages of one row of a width and velocity are kept: the air and F's
// terms, one bit a length. The kept entries themselves are read only under
// their bit, so that a look that finds nothing touches no cold memory.
struct StageRow {
    std::uint32_t stamp = 0;
    std::uint64_t air = 0;
    std::uint64_t terms = 0;
};
// The air of one width, length and velocity, with its fin efficiencies as
// they are first needed.
struct AirNode {
    AirStage air;
    double finFactor[2] = {0.0, 0.0};  // the row factors of the two kept fin efficiencies, 0 unused
    double finEfficiency[2] = {0.0, 0.0};
};
// The air side of one air plane's cell: its drop (Pa) and fan power (hp).
struct AirCell {
    double pressureDrop = 0.0;
    double power = 0.0;
};
// The tube side of a plane, as rows are opened.
struct TubePlane {
    std::uint32_t stamp = 0;
    TubeFlowStage flow;
    std::uint64_t dropFails = 0;
    std::uint64_t velocityFails = 0;  // every length, or none
    std::array<double, kMostCellLengths> coefficient{};  // W/(m2 K), per length
    std::uint64_t coefficientKnown = 0;
};
// A bank of the grid, as it is first needed.
struct Bank {
    std::uint32_t stamp = 0;
    BankStage stage;
};

// The working arrays of the fast search, kept for the thread between searches
// so that a search allocates and clears nothing once its thread has run one:
// an entry is valid for the bay count whose stamp it carries (the banks, for
// the search whose stamp they carry).
struct SearchWorkspace {
    std::uint32_t stamp = 0;
    std::vector<Row> rows;              // per plane and velocity
    std::vector<AirRow> airRows;        // per air plane and velocity
    std::vector<FactorRow> factorRows;  // per width, table and velocity
    std::vector<StageRow> stageRows;    // per width and velocity
    std::vector<AirNode> airNodes;      // per width, velocity and length
    std::vector<RoetzelNicoleTerms> terms;  // per width, velocity and length: F's terms at the air outlet
    std::vector<AirCell> airCells;      // per air plane, velocity and length
    std::vector<TubePlane> tubePlanes;  // per plane
    std::vector<Bank> banks;            // per width, row count and length
    std::vector<double> airOutlets;     // deg F, per width, velocity and length
    std::vector<int> steps;             // per width, velocity and length: FactorTables::StepOf
    std::vector<std::uint64_t> singular;  // per width and velocity: lengths whose step tells nothing
    std::vector<std::uint64_t> hot;       // per width and velocity: lengths whose air leaves at or above the process inlet

    // A new stamp; all entries are cleared when the stamps wrap round.
    std::uint32_t NextStamp() {
        if (++stamp == 0) {
            *this = SearchWorkspace();
            stamp = 1;
        }
        return stamp;
    }
};

SearchWorkspace& ThreadWorkspace() {
    thread_local SearchWorkspace workspace;
    return workspace;
}

// ---------------------------------------------------------------------------
// The fast search.
//
// Within one bay count, a plane is one width and arrangement; a row of a plane
// is one face velocity, and its cells are the tube lengths, kept as the bits
// of masks (one bit a length). An air plane is one width and number of rows:
// the air side does not depend on the passes, so its planes share it.
//
// Every candidate is rated from stages of the check rating (CheckStages) that
// the search keeps: the bank per width, rows and length; the air per width,
// length and velocity; the tube flow per plane; F's terms per air outlet
// temperature. The stages are those RateCheck composes, so each figure is the
// one the plain rating gives.
//
// A row, once opened, knows three limits exactly: the fans (width and
// length), the tube velocity (the plane) and the tube-side drop (the plane
// and length); and that air leaving at or above the process inlet fails the
// capacity. F is filled in cell by cell as it is needed, from its enclosure
// over the cell's step of the air outlet temperature (FactorTables), else
// computed. The capacity and the air-side
// drop are known where a rated cell decides them, through quantities that the
// check's formulas make monotone. Over a plane the tube count, the tube-side
// mass flux and so the tube Reynolds number, regime and velocity are fixed;
// at one V the air mass velocity G in the minimum flow area is fixed too (the
// air flow and the flow area are both proportional to L), and the air rise dT
// = (Q/B) / (m cp) falls as L or V grows, as do the air outlet temperature t
// and the mean air temperature T_m (K). With x = (dT/2) / T_m, in (0, 1):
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
// - So C = U A (wall, fouling fixed) grows with L and V, while C / L, a sum
//   of resistances each over L falling with L (L h_air grows as d ln (L h) /
//   d ln L >= 1 - 0.48 x), falls with L. The capacity is C x G with G =
//   max(F, 0) LMTD, a function of t alone for each table, bounded over the
//   steps of t (FactorTables): the most G from a step on and the least up to
//   it. F is not assumed monotone. A rated cell of conductance C0 that fails
//   with C0 x (most G from its step on) below the required capacity fails
//   every cell of the plane with shorter or equal tubes at a lower or equal
//   velocity (their C is at most C0, their t at least its t), and along
//   longer tubes at those velocities each cell whose C0 L/L0 x (most G from
//   its own step on) is below it. A rated cell that passes with C0 x (least G
//   up to its step) at least the required passes every cell of longer or equal
//   tubes at a higher or equal velocity, and along shorter tubes each cell
//   whose C0 L/L0 x (least G up to its step) reaches it. A cell whose t lies
//   outside the steps or in one that tells nothing is left to its own rating.
// - Air-side drop, ESDU: dP = G^2 R T_m / (2 p) (K_acc + N c Re^-0.242), Re
//   ~ G / mu(T_m). At one V it falls with L (T_m and K fall); d ln dP / d ln
//   G >= 2 - x - 0.242 (1 + 1.5 x) > 0, so dP grows with V. A rated cell that
//   fails it fails the cells of its air plane with shorter or equal tubes at
//   a higher or equal velocity; one that meets it, the longer or equal at a
//   lower or equal velocity.
// - Fan power = B m / (rho_in eta) (dP + rho_in v_f^2 / 2), with v_f = m /
//   (rho_in 0.40 A_face) proportional to V whatever the fans: power / (L V)
//   falls with L. The power itself grows with V; it grows with L where d ln
//   (L dP) / d ln L >= (T_in - 0.363 dT / 2) / T_m > 0 (L T_m = L T_in + a
//   constant), that is while dT is below 5.5 times the absolute air inlet
//   temperature: the search takes it so up to kMostAirRiseForPower times,
//   and dT only falls along longer tubes. So along a row of an air plane a
//   cell of power P0 bounds the power of the longer cells by P0 below and P0
//   L/L0 above, and of the shorter by P0 L/L0 below and P0 above.
// Every bound carries the margin kBoundMargin. A cell that no bound decides is
// rated. The plain enumeration on generated cases checks the result field by
// field.
class FastSearch {
public:
    FastSearch(const Candidates& candidates, const CheckStages& stages)
        : c_(candidates), stages_(stages), widths_(c_.Widths()), arrangements_(c_.Arrangements()),
          lengths_(c_.Lengths()), velocities_(c_.Velocities()),
          factors_(stages, c_.Input().design.process, TablesOf(c_.Grid())), w_(ThreadWorkspace()) {
        const AdvisoryGrid& grid = c_.Grid();
        std::vector<int> rows;
        for (const TubeArrangement& arrangement : grid.arrangements) {
            const auto at = std::find(rows.begin(), rows.end(), arrangement.rows);
            rowGroup_.push_back(static_cast<int>(at - rows.begin()));
            if (at == rows.end()) rows.push_back(arrangement.rows);
            const RoetzelNicoleTable* table = RoetzelNicoleTableFor(arrangement.rows, arrangement.passes);
            tableOf_.push_back(static_cast<int>(std::find(tables_.begin(), tables_.end(), table) - tables_.begin()));
            if (tableOf_.back() == static_cast<int>(tables_.size())) tables_.push_back(table);
        }
        groupRows_ = rows;
        for (std::size_t g = 0; g < rows.size(); ++g) {
            planeOfGroup_.push_back(static_cast<int>(std::find(rowGroup_.begin(), rowGroup_.end(), g) - rowGroup_.begin()));
        }
        groups_ = static_cast<int>(rows.size());
        for (int w = 0; w < widths_; ++w) {
            std::uint64_t fails = 0;
            for (int l = 0; l < lengths_; ++l) {
                if (Candidates::FailsFans(c_.FansPerBay(w, l))) fails |= One(l);
            }
            fansFail_.push_back(fails);
        }
        for (int p = 0; p < widths_ * arrangements_; ++p) {
            const int w = p / arrangements_;
            const int a = p % arrangements_;
            planes_.push_back({(static_cast<std::size_t>(w) * groups_ + rowGroup_[a]) * velocities_,
                               (static_cast<std::size_t>(w) * tables_.size() + tableOf_[a]) * velocities_});
        }
        searchStamp_ = w_.NextStamp();
        changed_.assign(widths_, true);
        w_.banks.resize(static_cast<std::size_t>(widths_) * groups_ * lengths_);
        every_ = lengths_ == 64 ? ~std::uint64_t{0} : (One(lengths_) - 1);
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
                result.leastArea = Design(area, AreaAhead(area));
                result.leastPower = Design(power, PowerAhead(power));
                return result;
            }
        }
        if (c_.Grid().mostBays >= 1) result.closest = Closest();
        return result;
    }

private:
    static std::uint64_t One(int l) { return std::uint64_t{1} << l; }
    static std::uint64_t UpTo(int l) { return l >= 63 ? ~std::uint64_t{0} : (One(l + 1) - 1); }  // bits 0..l
    // The set bits of a mask (the bit-parallel sum of Hacker's Delight, 5-1).
    static int Count(std::uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555ull;
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
        return static_cast<int>((x * 0x0101010101010101ull) >> 56);
    }

    static std::vector<const RoetzelNicoleTable*> TablesOf(const AdvisoryGrid& grid) {
        std::vector<const RoetzelNicoleTable*> tables;
        for (const TubeArrangement& arrangement : grid.arrangements) {
            const RoetzelNicoleTable* table = RoetzelNicoleTableFor(arrangement.rows, arrangement.passes);
            if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
        }
        return tables;
    }

    // Indices.
    int PlaneOf(const Cell& c) const { return c.width * arrangements_ + c.arrangement; }
    // The kept stages lie row by row (a width, or an air plane, and a
    // velocity), the lengths of a row side by side, as the search reads them.
    long long NodeOf(int w, int l, int v) const { return (static_cast<long long>(w) * velocities_ + v) * lengths_ + l; }
    long long AirCellOf(int q, int l, int v) const {
        return (static_cast<long long>(q) * velocities_ + v) * lengths_ + l;
    }
    Row& RowOf(int plane, int v) {
        Row& row = w_.rows[static_cast<std::size_t>(plane) * velocities_ + v];
        if (row.stamp != stamp_) {
            row = Row();
            row.stamp = stamp_;
        }
        return row;
    }
    AirRow& AirRowOf(int plane, int v) {
        AirRow& row = w_.airRows[planes_[plane].airRows + v];
        if (row.stamp != stamp_) {
            row = AirRow();
            row.stamp = stamp_;
        }
        return row;
    }
    FactorRow& FactorRowOf(int plane, int v) {
        FactorRow& row = w_.factorRows[planes_[plane].factorRows + v];
        if (row.stamp != stamp_) {
            row = FactorRow();
            row.stamp = stamp_;
        }
        return row;
    }
    // The lengths of a row known to fail, and to meet, each limit: from the
    // plane's row, its air row and its factor row.
    struct Known {
        std::array<std::uint64_t, kAdvisoryLimits> fail{};
        std::array<std::uint64_t, kAdvisoryLimits> pass{};
    };
    Known KnownOf(int plane, int v) {
        const Row& row = Open(plane, v);
        Known known;
        known.fail = row.fail;
        known.pass = row.pass;
        const AirRow& air = AirRowOf(plane, v);
        known.fail[kAirLimit] = air.fail;
        known.pass[kAirLimit] = air.pass;
        const FactorRow& factor = FactorRowOf(plane, v);
        known.fail[kFactorLimit] = factor.fail;
        known.pass[kFactorLimit] = factor.pass;
        return known;
    }
    std::uint64_t Failing(int plane, int v) {
        return Open(plane, v).failing | AirRowOf(plane, v).fail | FactorRowOf(plane, v).fail;
    }
    static constexpr int kAirLimit = static_cast<int>(AdvisoryLimit::kAirPressureDrop);
    static constexpr int kFactorLimit = static_cast<int>(AdvisoryLimit::kCorrectionFactor);

    const BankStage& BankOf(int w, int group, int l) {
        Bank& bank = w_.banks[(static_cast<std::size_t>(w) * groups_ + group) * lengths_ + l];
        if (bank.stamp != searchStamp_) {
            bank.stamp = searchStamp_;
            bank.stage = stages_.BankOf(c_.TubesPerRowOf(w), groupRows_[group], LengthOf(l));
        }
        return bank.stage;
    }
    double LengthOf(int l) const { return c_.Grid().tubeLengths[l]; }

    void Start(int bays) {
        bays_ = bays;
        stamp_ = w_.NextStamp();
        const std::size_t nodes = static_cast<std::size_t>(widths_) * lengths_ * velocities_;
        w_.rows.resize(static_cast<std::size_t>(widths_) * arrangements_ * velocities_);
        w_.airRows.resize(static_cast<std::size_t>(widths_) * groups_ * velocities_);
        w_.factorRows.resize(static_cast<std::size_t>(widths_) * tables_.size() * velocities_);
        w_.stageRows.resize(static_cast<std::size_t>(widths_) * velocities_);
        w_.airNodes.resize(nodes);
        w_.terms.resize(nodes);
        w_.airCells.resize(static_cast<std::size_t>(widths_) * groups_ * lengths_ * velocities_);
        w_.tubePlanes.resize(static_cast<std::size_t>(widths_) * arrangements_);
        w_.airOutlets.resize(nodes);
        w_.steps.resize(nodes);
        w_.singular.assign(static_cast<std::size_t>(widths_) * velocities_, 0);
        w_.hot.assign(w_.singular.size(), 0);
        for (int w = 0; w < widths_; ++w) {
            for (int v = 0; v < velocities_; ++v) {
                for (int l = 0; l < lengths_; ++l) {
                    const double t = c_.AirOutletTemperatureOf(bays, {w, 0, l, v});
                    const long long n = NodeOf(w, l, v);
                    w_.airOutlets[n] = t;
                    w_.steps[n] = factors_.StepOf(t);
                    if (!factors_.Usable(w_.steps[n], t)) w_.singular[w * velocities_ + v] |= One(l);
                    if (!(t < c_.ProcessInletTemperature())) w_.hot[w * velocities_ + v] |= One(l);
                }
            }
        }
    }

    // ---- The stages, kept ----

    StageRow& StageRowOf(int w, int v) {
        StageRow& row = w_.stageRows[static_cast<std::size_t>(w) * velocities_ + v];
        if (row.stamp != stamp_) {
            row = StageRow();
            row.stamp = stamp_;
        }
        return row;
    }

    AirNode& NodeAt(int w, int l, int v) {
        AirNode& node = w_.airNodes[NodeOf(w, l, v)];
        StageRow& kept = StageRowOf(w, v);
        if (!(kept.air & One(l))) {
            kept.air |= One(l);
            node = AirNode();
            const Cell cell{w, 0, l, v};
            // The bay's air flow as the rating takes it from the cooler's.
            const double bayAirFlow = CheckStages::BayAirFlow(c_.CoolerAirFlow(bays_, cell), bays_);
            node.air = stages_.AirOf(BankOf(w, 0, l), bayAirFlow, w_.airOutlets[NodeOf(w, l, v)]);
        }
        return node;
    }

    double FinEfficiencyAt(AirNode& node, int rows) {
        const double factor = EsduRowFactor(rows);
        for (int k = 0; k < 2; ++k) {
            if (node.finFactor[k] == factor) return node.finEfficiency[k];
            if (node.finFactor[k] == 0.0) {
                node.finFactor[k] = factor;
                node.finEfficiency[k] = stages_.FinEfficiency(CheckStages::Film(node.air, rows));
                return node.finEfficiency[k];
            }
        }
        return stages_.FinEfficiency(CheckStages::Film(node.air, rows));
    }

    const RoetzelNicoleTerms& TermsAt(int w, int l, int v) {
        RoetzelNicoleTerms& terms = w_.terms[NodeOf(w, l, v)];
        StageRow& kept = StageRowOf(w, v);
        if (!(kept.terms & One(l))) {
            kept.terms |= One(l);
            terms = stages_.TemperatureTermsAt(w_.airOutlets[NodeOf(w, l, v)]);
        }
        return terms;
    }

    TubePlane& TubePlaneAt(int plane) {
        TubePlane& tube = w_.tubePlanes[plane];
        if (tube.stamp != stamp_) {
            tube = TubePlane();
            tube.stamp = stamp_;
            const int w = plane / arrangements_;
            const TubeArrangement& arrangement = c_.Grid().arrangements[plane % arrangements_];
            const double tubesPerPass = static_cast<double>(c_.TubesPerRowOf(w)) * arrangement.rows / arrangement.passes;
            tube.flow = stages_.TubeFlowOf(bays_, tubesPerPass, arrangement.passes);
            const bool fast = Candidates::FailsTubeVelocity(CheckStages::ToFeetPerSecond(tube.flow.inletVelocity),
                                                            CheckStages::ErosionalVelocity(tube.flow.inletDensity));
            tube.velocityFails = fast ? every_ : 0;
            // The drop, friction over the flow length plus the pass heads,
            // grows with the length in each rounded step when the friction
            // is not negative: the lengths that fail it are the longest,
            // from the first that does.
            const auto fails = [&](int l) {
                return c_.FailsTubePressureDrop(
                    CheckStages::ToPsi(stages_.TubePressureDrop(tube.flow, CheckStages::Metres(LengthOf(l)))));
            };
            if (tube.flow.gradient >= 0.0) {
                int first = 0;  // the first failing length lies in [first, last]
                int last = lengths_;
                while (first < last) {
                    const int middle = (first + last) / 2;
                    if (fails(middle)) last = middle;
                    else first = middle + 1;
                }
                tube.dropFails = every_ & ~(first == 0 ? 0 : UpTo(first - 1));
            } else {
                for (int l = 0; l < lengths_; ++l) {
                    if (fails(l)) tube.dropFails |= One(l);
                }
            }
        }
        return tube;
    }

    double TubeCoefficientAt(int plane, int l) {
        TubePlane& tube = TubePlaneAt(plane);
        if (!(tube.coefficientKnown & One(l))) {
            tube.coefficient[l] = stages_.TubeCoefficient(tube.flow, CheckStages::Metres(LengthOf(l)));
            tube.coefficientKnown |= One(l);
        }
        return tube.coefficient[l];
    }

    // The air side of an air plane's cell, rated once; its drop decides the
    // air-side limit of the cells of every plane of the air plane, and bounds
    // the others.
    const AirCell& AirCellAt(int w, int group, int l, int v) {
        const int q = w * groups_ + group;
        AirCell& cell = w_.airCells[AirCellOf(q, l, v)];
        AirRow& kept = AirRowOf(w * arrangements_ + planeOfGroup_[group], v);
        if (!(kept.kept & One(l))) {
            kept.kept |= One(l);
            const AirNode& node = NodeAt(w, l, v);
            cell.pressureDrop = stages_.AirPressureDrop(node.air, BankOf(w, group, l));
            cell.power = stages_.FansOf(c_.Grid().bayWidths[w], LengthOf(l), c_.FansPerBay(w, l), bays_,
                                        node.air.flow, cell.pressureDrop)
                             .totalFanPower;
            SpreadAirDrop(w, group, l, v, cell.pressureDrop);
        }
        return cell;
    }

    // ---- What the rows know ----

    // Fills the limits a row knows exactly when it is first read.
    Row& Open(int plane, int v) {
        Row& row = RowOf(plane, v);
        if (row.open) return row;
        row.open = true;
        changed_[plane / arrangements_] = true;
        const int w = plane / arrangements_;
        const TubePlane& tube = TubePlaneAt(plane);
        Set(row, AdvisoryLimit::kFans, fansFail_[w], every_ & ~fansFail_[w]);
        Set(row, AdvisoryLimit::kTubeVelocity, tube.velocityFails, every_ & ~tube.velocityFails);
        Set(row, AdvisoryLimit::kTubePressureDrop, tube.dropFails, every_ & ~tube.dropFails);
        // Air that would leave at or above the process inlet leaves no
        // temperature difference: the rating's LMTD is not a number (or 0 at
        // the inlet itself), so its capacity is too (or 0), short of any
        // required capacity.
        if (c_.Required() > 0.0) row.Fail(static_cast<int>(AdvisoryLimit::kCapacity), w_.hot[w * velocities_ + v]);
        return row;
    }

    // Fills in F for the lengths of `lengths` of a row: by its enclosure over
    // each cell's step of the air outlet temperature where that lies clear of
    // the limit, else as the rating computes it. Air at or above the process
    // inlet fails it.
    FactorRow& FillFactor(int plane, int v, std::uint64_t lengths) {
        FactorRow& row = FactorRowOf(plane, v);
        std::uint64_t open = lengths & ~row.known;
        if (open == 0) return row;
        const int w = plane / arrangements_;
        const int table = tableOf_[plane % arrangements_];
        changed_[w] = true;
        row.known |= open;
        const std::uint64_t hot = open & w_.hot[w * velocities_ + v];
        row.fail |= hot;
        open &= ~hot;
        const std::uint64_t singular = w_.singular[w * velocities_ + v];
        for (; open != 0; open &= open - 1) {
            const int l = __builtin_ctzll(open);
            int verdict = 0;
            if (!(singular & One(l))) verdict = factors_.FactorVerdict(table, w_.steps[NodeOf(w, l, v)]);
            if (verdict == 0) {
                verdict = c_.FailsCorrectionFactor(w_.airOutlets[NodeOf(w, l, v)],
                                                   RoetzelNicoleCorrection(TermsAt(w, l, v), *tables_[table]))
                              ? -1
                              : 1;
            }
            (verdict > 0 ? row.pass : row.fail) |= One(l);
        }
        return row;
    }

    static void Set(Row& row, AdvisoryLimit limit, std::uint64_t fails, std::uint64_t passes) {
        row.Fail(static_cast<int>(limit), fails);
        row.pass[static_cast<int>(limit)] |= passes;
    }

    // The air-side drop of a rated air cell, spread over its air plane:
    // failing, to the shorter or equal tubes at higher or equal velocities;
    // meeting, to the longer or equal at lower or equal velocities.
    void SpreadAirDrop(int w, int group, int l, int v, double drop) {
        changed_[w] = true;
        const double allowed = c_.AllowedAirPressureDrop();
        const int plane = w * arrangements_ + planeOfGroup_[group];
        const bool fails = c_.FailsAirPressureDrop(drop);
        AirRow& row = AirRowOf(plane, v);
        (fails ? row.fail : row.pass) |= One(l);
        if (fails && Down(drop) > allowed) {
            for (int u = v; u < velocities_; ++u) AirRowOf(plane, u).fail |= UpTo(l);
        }
        if (!fails && Up(drop) <= allowed) {
            for (int u = 0; u <= v; ++u) AirRowOf(plane, u).pass |= every_ & ~(One(l) - 1);
        }
    }

    // The capacity of a rated cell of conductance `conductance` (BTU/h/F),
    // spread over its plane as the comment of the class gives.
    void SpreadCapacity(const Cell& c, double conductance) {
        changed_[c.width] = true;
        const double required = c_.Required();
        if (!(required > 0.0)) return;
        const int plane = PlaneOf(c);
        const int table = tableOf_[c.arrangement];
        const int step = w_.steps[NodeOf(c.width, c.length, c.velocity)];
        if (step < 0) return;
        const int bit = static_cast<int>(AdvisoryLimit::kCapacity);
        const double length = LengthOf(c.length);
        if (Up(conductance) * Up(factors_.MostCorrectedFrom(table, step)) < required) {
            for (int v = c.velocity; v >= 0; --v) {
                const std::uint64_t singular = w_.singular[c.width * velocities_ + v];
                std::uint64_t fails = UpTo(c.length);
                for (int l = c.length + 1; l < lengths_; ++l) {
                    const int at = w_.steps[NodeOf(c.width, l, v)];
                    if (at < 0 ||
                        !(Up(conductance * LengthOf(l) / length) * Up(factors_.MostCorrectedFrom(table, at)) < required))
                        break;
                    fails |= One(l);
                }
                RowOf(plane, v).Fail(bit, fails & ~singular);
            }
        }
        if (Down(conductance) * Down(factors_.LeastCorrectedTo(table, step)) >= required) {
            for (int v = c.velocity; v < velocities_; ++v) {
                const std::uint64_t singular = w_.singular[c.width * velocities_ + v];
                std::uint64_t passes = every_ & ~(One(c.length) - 1);
                for (int l = c.length - 1; l >= 0; --l) {
                    const int at = w_.steps[NodeOf(c.width, l, v)];
                    if (at < 0 || !(Down(conductance * LengthOf(l) / length) *
                                        Down(factors_.LeastCorrectedTo(table, at)) >=
                                    required))
                        break;
                    passes |= One(l);
                }
                RowOf(plane, v).pass[bit] |= passes & ~singular;
            }
        }
    }

    // A rated cell's figures that the search reads.
    struct Rated {
        double capacityRatio = 0.0;
        unsigned failed = 0;
    };

    // Rates a cell from the kept stages, as Candidates::Rate composes them,
    // records its limits and spreads its capacity.
    Rated Evaluate(const Cell& c) {
        changed_[c.width] = true;
        const TubeArrangement& arrangement = c_.Grid().arrangements[c.arrangement];
        const int group = rowGroup_[c.arrangement];
        const int plane = PlaneOf(c);
        Row& row = Open(plane, c.velocity);
        const BankStage& bank = BankOf(c.width, group, c.length);
        AirNode& node = NodeAt(c.width, c.length, c.velocity);
        const double fin = FinEfficiencyAt(node, arrangement.rows);
        const double airBare = stages_.AirBareCoefficient(node.air, bank, fin);
        const AirCell& air = AirCellAt(c.width, group, c.length, c.velocity);
        const RoetzelNicoleTerms& terms = TermsAt(c.width, c.length, c.velocity);
        const double factor = RoetzelNicoleCorrection(terms, *tables_[tableOf_[c.arrangement]]);
        const OverallStage overall = stages_.OverallOf(airBare, TubeCoefficientAt(plane, c.length), bank.areas.bare,
                                                       bays_, EffectiveCorrectionFactor(factor) * terms.lmtd);
        const std::uint64_t bit = One(c.length);
        // The limits the row knew exactly (fans, tube velocity and drop), and
        // those of the figures just rated.
        Rated rated;
        rated.capacityRatio = overall.capacityRatio;
        for (const AdvisoryLimit limit :
             {AdvisoryLimit::kFans, AdvisoryLimit::kTubeVelocity, AdvisoryLimit::kTubePressureDrop}) {
            if (row.fail[static_cast<int>(limit)] & bit) rated.failed |= Bit(limit);
        }
        if (c_.FailsCorrectionFactor(w_.airOutlets[NodeOf(c.width, c.length, c.velocity)], factor))
            rated.failed |= Bit(AdvisoryLimit::kCorrectionFactor);
        if (c_.FailsAirPressureDrop(air.pressureDrop)) rated.failed |= Bit(AdvisoryLimit::kAirPressureDrop);
        if (c_.FailsCapacity(overall.capacity)) rated.failed |= Bit(AdvisoryLimit::kCapacity);
        // F as just computed is what its row would have filled in.
        FactorRow& factorRow = FactorRowOf(plane, c.velocity);
        if (!(factorRow.known & bit)) {
            factorRow.known |= bit;
            ((rated.failed & Bit(AdvisoryLimit::kCorrectionFactor)) ? factorRow.fail : factorRow.pass) |= bit;
        }
        for (const AdvisoryLimit limit : {AdvisoryLimit::kCapacity, AdvisoryLimit::kTubePressureDrop,
                                          AdvisoryLimit::kTubeVelocity, AdvisoryLimit::kFans}) {
            if (rated.failed & Bit(limit)) row.Fail(static_cast<int>(limit), bit);
            else row.pass[static_cast<int>(limit)] |= bit;
        }
        row.rated |= bit;
        SpreadCapacity(c, overall.conductance);
        return rated;
    }

    // The limits a cell fails, rated when it was not.
    unsigned Rate(const Cell& c) {
        const int plane = PlaneOf(c);
        if (!(RowOf(plane, c.velocity).rated & One(c.length))) return Evaluate(c).failed;
        const Known known = KnownOf(plane, c.velocity);
        unsigned failed = 0;
        for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
            if (known.fail[limit] & One(c.length)) failed |= 1u << limit;
        }
        return failed;
    }

    Rank RankAt(const Cell& c) {
        return {bays_ * c_.BayAreaKey(c.width, c.arrangement, c.length),
                AirCellAt(c.width, rowGroup_[c.arrangement], c.length, c.velocity).power, c_.Index(c)};
    }
    Rank RankAt(long long index) { return RankAt(c_.CellOf(index)); }

    // Whether a cell is acceptable, deciding what its rows do not yet know:
    // F, then the air-side drop from its air cell (cheaper), then a rating.
    // The fans, the tube velocity and the tube-side drop are known once the
    // row is open, so a cell that fails none of its limits meets those.
    bool Acceptable(const Cell& c) {
        const int plane = PlaneOf(c);
        const int v = c.velocity;
        const std::uint64_t bit = One(c.length);
        const Row& row = Open(plane, v);
        if (row.failing & bit) return false;
        const AirRow& air = AirRowOf(plane, v);
        if (air.fail & bit) return false;
        if (FillFactor(plane, v, bit).fail & bit) return false;
        if (!((air.fail | air.pass) & bit)) {
            AirCellAt(c.width, rowGroup_[c.arrangement], c.length, v);
            if (air.fail & bit) return false;
        }
        if (row.pass[static_cast<int>(AdvisoryLimit::kCapacity)] & bit) return true;
        return Rate(c) == 0;
    }

    // ---- The least-area design ----

    // The least-area acceptable cell of this bay count, -1 when none: the
    // columns in the order of their area, each from its fastest cell (whose
    // failed capacity fails the slower ones), and among the acceptable cells
    // of the first area that has any, the least power, then the grid order.
    long long LeastArea() {
        // The columns come from a merge of the planes, each in the order of
        // its lengths: a heap of each plane's next column by (area, plane). A
        // plane's columns that are known to fail at every velocity are passed
        // over.
        using Next = std::pair<long long, int>;  // (area key of one bay, plane)
        std::vector<Next> heap;
        std::vector<int> next(static_cast<std::size_t>(widths_) * arrangements_, 0);
        const auto areaOf = [this](int plane, int l) {
            return c_.BayAreaKey(plane / arrangements_, plane % arrangements_, l);
        };
        for (int plane = 0; plane < widths_ * arrangements_; ++plane) heap.push_back({areaOf(plane, 0), plane});
        std::make_heap(heap.begin(), heap.end(), std::greater<Next>());
        while (!heap.empty()) {
            const long long area = heap.front().first;
            long long best = -1;
            while (!heap.empty() && heap.front().first == area) {
                std::pop_heap(heap.begin(), heap.end(), std::greater<Next>());
                const int plane = heap.back().second;
                heap.pop_back();
                int& l = next[plane];
                const std::uint64_t failing = FailingColumns(plane);
                if (!(failing & One(l))) {
                    for (int v = velocities_ - 1; v >= 0; --v) {
                        const Cell cell{plane / arrangements_, plane % arrangements_, l, v};
                        if (!Acceptable(cell)) continue;
                        if (best < 0 || AreaFirst(RankAt(cell), RankAt(best))) best = c_.Index(cell);
                    }
                }
                const std::uint64_t rest = every_ & ~failing & ~UpTo(l);
                l = rest == 0 ? lengths_ : __builtin_ctzll(rest);
                if (l < lengths_) {
                    heap.push_back({areaOf(plane, l), plane});
                    std::push_heap(heap.begin(), heap.end(), std::greater<Next>());
                }
            }
            if (best >= 0) return best;
        }
        return -1;
    }

    // The lengths whose cells are known to fail a limit at every velocity.
    std::uint64_t FailingColumns(int plane) {
        std::uint64_t all = every_;
        for (int v = 0; v < velocities_ && all != 0; ++v) all &= Failing(plane, v);
        return all;
    }

    // The cells before the least-area design: of less area, or of its area
    // and before it by power and grid order. One mask of lengths per row.
    std::vector<std::uint64_t> AreaAhead(long long design) {
        const Rank target = RankAt(design);
        std::vector<std::uint64_t> ahead(static_cast<std::size_t>(widths_) * arrangements_ * velocities_, 0);
        for (int plane = 0; plane < widths_ * arrangements_; ++plane) {
            std::uint64_t less = 0;
            int l = 0;
            for (; l < lengths_ && bays_ * c_.BayAreaKey(plane / arrangements_, plane % arrangements_, l) < target.area; ++l) {
                less |= One(l);
            }
            for (int v = 0; v < velocities_; ++v) {
                std::uint64_t mask = less;
                for (int same = l; same < lengths_ && bays_ * c_.BayAreaKey(plane / arrangements_, plane % arrangements_, same) ==
                                                         target.area;
                     ++same) {
                    if (AreaFirst(RankAt(Cell{plane / arrangements_, plane % arrangements_, same, v}), target)) {
                        mask |= One(same);
                    }
                }
                ahead[static_cast<std::size_t>(plane) * velocities_ + v] = mask;
            }
        }
        return ahead;
    }

    // ---- The least-power design ----

    // Along a row of an air plane (width, rows, velocity), the lengths whose
    // power surely comes before `target` (those below `before`) and surely
    // after it (from `after` on); the few between are rated, and their place
    // is taken from the full order for each plane.
    struct PowerSplit {
        int before = 0;
        int after = 0;
    };
    PowerSplit SplitByPower(int w, int group, int v, double target, int longest) {
        PowerSplit split{0, longest + 1};
        const double airInlet = c_.Input().design.process.airInletTemperature;
        const double rise = w_.airOutlets[NodeOf(w, 0, v)] - airInlet;  // the row's largest
        if (rise <= kMostAirRiseForPower * (airInlet + kRankineAtZeroFahrenheit) && !std::isnan(target)) {
            split = SplitFromSlowerRow(w, group, v, target, longest);
            // From the longest tube: a rated cell above the target puts every
            // longer cell after it (P >= P0) and the shorter ones while P0 L/L0
            // stays above; one below it puts every shorter cell before it (P <=
            // P0) and the longer ones while P0 L/L0 stays below.
            for (int probe = split.after - 1; probe >= split.before;) {
                const double power = AirCellAt(w, group, probe, v).power;
                if (std::isnan(power)) break;
                if (power < target) {
                    if (Up(power) < target) {
                        int up = probe + 1;
                        while (up < split.after && Up(power * LengthOf(up) / LengthOf(probe)) < target) ++up;
                        split.before = std::max(split.before, up);
                    }
                    break;
                }
                int down = probe;
                if (Down(power) > target) {
                    while (down > 0 && Down(power * LengthOf(down - 1) / LengthOf(probe)) > target) --down;
                    split.after = down;
                }
                probe = down - 1;
            }
        }
        split.before = std::min(split.before, split.after);
        for (int l = split.before; l < split.after; ++l) AirCellAt(w, group, l, v);
        return split;
    }

    // What the slower row's rated cells say of a row's lengths against
    // `target`: power / (L V^3) falls with V and power / (L V) grows with it,
    // so at one length P(V_slower) (V / V_slower) <= P(V) <= P(V_slower) (V /
    // V_slower)^3; the shorter cells have less power, the longer more.
    PowerSplit SplitFromSlowerRow(int w, int group, int v, double target, int longest) {
        PowerSplit split{0, longest + 1};
        if (v == 0) return split;
        const double ratio = c_.Grid().faceVelocities[v] / c_.Grid().faceVelocities[v - 1];
        const double cube = ratio * ratio * ratio;
        const int q = w * groups_ + group;
        const std::uint64_t kept = AirRowOf(w * arrangements_ + planeOfGroup_[group], v - 1).kept;
        for (int l = 0; l <= longest; ++l) {
            if (!(kept & One(l))) continue;
            const AirCell& cell = w_.airCells[AirCellOf(q, l, v - 1)];
            if (Up(cell.power * cube) < target) split.before = l + 1;
            if (Down(cell.power * ratio) > target) {
                split.after = l;
                break;
            }
        }
        split.before = std::min(split.before, split.after);
        return split;
    }

    // The least-power acceptable cell, given an acceptable one: the rows of
    // each air plane from the lowest velocity, each up to the lengths whose
    // power comes surely after the best so far; along a row of a plane the
    // first acceptable cell is its best (the longer ones have more power and
    // area). A row whose shortest tube comes after ends its air plane: the
    // faster rows have more power still.
    long long LeastPower(long long best) {
        // Per air plane, the first length surely after the best in its last
        // row: the power grows with the velocity, so those of the next row
        // come after it too.
        std::vector<int> after(static_cast<std::size_t>(widths_) * groups_, lengths_);
        Rank bestRank = RankAt(best);
        for (int v = 0; v < velocities_; ++v) {
            for (int q = 0; q < widths_ * groups_; ++q) {
                if (after[q] == 0) continue;
                const int w = q / groups_;
                const int group = q % groups_;
                // Only lengths that some plane of the air plane leaves open
                // need their place in the power order.
                std::uint64_t open = 0;
                for (int a = 0; a < arrangements_; ++a) {
                    if (rowGroup_[a] == group) open |= every_ & ~Failing(w * arrangements_ + a, v);
                }
                open &= UpTo(after[q] - 1);
                if (open == 0) continue;
                const int longest = 63 - __builtin_clzll(open);
                PowerSplit split = SplitByPower(w, group, v, bestRank.power, longest);
                if (split.after == 0) {
                    after[q] = 0;
                    continue;
                }
                for (int a = 0; a < arrangements_; ++a) {
                    if (rowGroup_[a] != group) continue;
                    const std::uint64_t open = UpTo(split.after - 1) & ~Failing(w * arrangements_ + a, v);
                    for (std::uint64_t left = open; left != 0; left &= left - 1) {
                        const int l = __builtin_ctzll(left);
                        if (l >= split.after) break;
                        const Cell cell{w, a, l, v};
                        if (l >= split.before && !PowerFirst(RankAt(cell), bestRank)) continue;
                        if (!Acceptable(cell)) continue;
                        if (PowerFirst(RankAt(cell), bestRank)) {
                            best = c_.Index(cell);
                            bestRank = RankAt(cell);
                            split = SplitByPower(w, group, v, bestRank.power, longest);
                        }
                        break;
                    }
                }
                if (split.after <= longest) after[q] = split.after;
            }
        }
        return best;
    }

    // The cells before the least-power design: by power, then area, then
    // the grid order. One mask of lengths per row.
    std::vector<std::uint64_t> PowerAhead(long long design) {
        const Rank target = RankAt(design);
        std::vector<std::uint64_t> ahead(static_cast<std::size_t>(widths_) * arrangements_ * velocities_, 0);
        for (int q = 0; q < widths_ * groups_; ++q) {
            const int w = q / groups_;
            const int group = q % groups_;
            int after = lengths_;  // of the row before: the power grows with the velocity
            for (int v = 0; v < velocities_ && after > 0; ++v) {
                const PowerSplit split = SplitByPower(w, group, v, target.power, after - 1);
                after = split.after;
                if (split.after == 0) break;
                for (int a = 0; a < arrangements_; ++a) {
                    if (rowGroup_[a] != group) continue;
                    std::uint64_t mask = split.before > 0 ? UpTo(split.before - 1) : 0;
                    for (int l = split.before; l < split.after; ++l) {
                        if (PowerFirst(RankAt(Cell{w, a, l, v}), target)) mask |= One(l);
                    }
                    ahead[static_cast<std::size_t>(w * arrangements_ + a) * velocities_ + v] = mask;
                }
            }
        }
        return ahead;
    }

    // ---- The binding limit ----

    // Cells rated in the first round of refining a binding limit; each round
    // rates twice as many as the one before.
    static constexpr std::size_t kFirstBatch = 32;
    // Cells before a design that one rating settles, at the least, as the
    // first refinement of a count reckons it: the spreads of a rated cell
    // settle those of its plane around it.
    static constexpr std::size_t kSettledPerRating = 16;

    // The binding limit of a design whose cells before it are `ahead`: the
    // limit the most of them fail, counted from what the rows know (at least
    // the failures known, at most those not known to pass), rating cells that
    // leave the answer open.
    AdvisoryLimit Binding(const std::vector<std::uint64_t>& ahead) {
        // The rows with a cell before the design, in the order of width.
        struct AheadRow {
            std::size_t row;
            int plane;
            int velocity;
            int width;
            int cells;  // before the design
        };
        std::vector<AheadRow> rows;
        for (std::size_t r = 0; r < ahead.size(); ++r) {
            if (ahead[r] == 0) continue;
            const int plane = static_cast<int>(r / velocities_);
            rows.push_back({r, plane, static_cast<int>(r % velocities_), plane / arrangements_, Count(ahead[r])});
        }
        if (rows.empty()) return AdvisoryLimit::kNone;
        // The fans, the tube velocity and the tube-side drop are known
        // exactly: counted once. The others are counted again after each
        // refinement, per width, only for the widths whose rows have learnt
        // something since.
        constexpr unsigned kCountedOnce = (1u << static_cast<int>(AdvisoryLimit::kFans)) |
                                          (1u << static_cast<int>(AdvisoryLimit::kTubeVelocity)) |
                                          (1u << static_cast<int>(AdvisoryLimit::kTubePressureDrop));
        LimitCounts exact{};
        for (const AheadRow& before : rows) {
            const Row& row = Open(before.plane, before.velocity);
            for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                if (kCountedOnce & (1u << limit)) exact[limit] += Count(ahead[before.row] & row.fail[limit]);
            }
        }
        std::vector<LimitCounts> widthLow(widths_), widthHigh(widths_);
        std::fill(changed_.begin(), changed_.end(), true);
        std::size_t batch = kFirstBatch;
        for (;;) {
            for (std::size_t k = 0; k < rows.size();) {
                const int w = rows[k].width;
                std::size_t end = k;
                while (end < rows.size() && rows[end].width == w) ++end;
                if (changed_[w]) {
                    changed_[w] = false;
                    widthLow[w] = {};
                    widthHigh[w] = {};
                    constexpr int capacity = static_cast<int>(AdvisoryLimit::kCapacity);
                    for (; k < end; ++k) {
                        const std::uint64_t mask = ahead[rows[k].row];
                        const Row& row = Open(rows[k].plane, rows[k].velocity);
                        const AirRow& air = AirRowOf(rows[k].plane, rows[k].velocity);
                        const FactorRow& factor = FactorRowOf(rows[k].plane, rows[k].velocity);
                        const auto add = [&](int limit, std::uint64_t fails, std::uint64_t passes) {
                            const std::uint64_t failing = mask & fails;
                            const std::uint64_t open = mask & ~passes;
                            const int known = failing == mask ? rows[k].cells : Count(failing);
                            widthLow[w][limit] += known;
                            widthHigh[w][limit] += open == failing ? known : Count(open);
                        };
                        add(capacity, row.fail[capacity], row.pass[capacity]);
                        add(kAirLimit, air.fail, air.pass);
                        add(kFactorLimit, factor.fail, factor.pass);
                    }
                }
                k = end;
            }
            LimitCounts low = exact;
            LimitCounts high = exact;
            for (int w = 0; w < widths_; ++w) {
                for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                    low[limit] += widthLow[w][limit];
                    high[limit] += widthHigh[w][limit];
                }
            }
            // The leader by the known failures is the binding limit when no
            // other limit can reach it: its count against the most each other
            // limit can have.
            const AdvisoryLimit leader = MostFailed(low);
            unsigned contested = leader == AdvisoryLimit::kNone ? kEveryLimit : 0;
            if (leader != AdvisoryLimit::kNone) {
                const int lead = static_cast<int>(leader);
                for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                    if (limit == lead) continue;
                    const long long by = low[lead] - high[limit];
                    const bool holds = limit < lead ? by > 0 : by >= 0;
                    if (!holds) contested |= (1u << limit) | (1u << lead);
                }
                if (contested == 0) return leader;
            }
            // F costs no rating: enough of its rows are filled in to settle it.
            const int factor = static_cast<int>(AdvisoryLimit::kCorrectionFactor);
            if (contested & (1u << factor)) {
                const long long need = leader == AdvisoryLimit::kNone || static_cast<int>(leader) == factor
                                           ? high[factor]
                                           : high[factor] - low[static_cast<int>(leader)] +
                                                 (factor < static_cast<int>(leader) ? 1 : 0);
                if (FillFactorBefore(ahead, rows, need)) continue;
            }
            // Each cell rated settles at least itself: a round rates at least
            // as many as the count still lacks, and more each round.
            long long lacking = 0;
            if (leader != AdvisoryLimit::kNone) {
                const int lead = static_cast<int>(leader);
                for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                    if (limit != lead && (contested & (1u << limit)))
                        lacking = std::max(lacking, high[limit] - low[lead] + (limit < lead ? 1 : 0));
                }
            }
            batch = std::max(batch, static_cast<std::size_t>(std::max(lacking, 0ll)) / kSettledPerRating);
            if (!Refine(ahead, rows, contested, batch)) return leader;
            batch *= 2;
        }
    }

    // Fills in F along the rows before the design, the fastest first (where
    // the air leaves coolest and F is likeliest met), until `need` more cells
    // are known to meet it or every row is filled. False when none was left.
    template <class Rows>
    bool FillFactorBefore(const std::vector<std::uint64_t>& ahead, const Rows& rows, long long need) {
        bool filled = false;
        std::vector<std::vector<std::size_t>> byVelocity(velocities_);
        for (std::size_t k = 0; k < rows.size(); ++k) byVelocity[rows[k].velocity].push_back(k);
        for (int v = velocities_ - 1; v >= 0 && need > 0; --v) {
            for (std::size_t i = 0; i < byVelocity[v].size() && need > 0; ++i) {
                const auto& row = rows[byVelocity[v][i]];
                const std::uint64_t open = ahead[row.row] & ~FactorRowOf(row.plane, v).known;
                if (open == 0) continue;
                need -= Count(FillFactor(row.plane, v, open).pass & open);
                filled = true;
            }
        }
        return filled;
    }

    // Rates up to `batch` cells before the design that leave a contested
    // limit open: in each plane from its fastest row down, the longest such
    // cell of a row (a failed capacity there fails the shorter cells of the
    // slower rows). False when there is none.
    template <class Rows>
    bool Refine(const std::vector<std::uint64_t>& ahead, const Rows& rows, unsigned contested, std::size_t batch) {
        std::size_t rated = 0;
        // The rows are in the order of plane then velocity: each plane's from
        // its last.
        for (std::size_t end = rows.size(); end > 0 && rated < batch;) {
            const int plane = rows[end - 1].plane;
            std::size_t first = end;
            while (first > 0 && rows[first - 1].plane == plane) --first;
            for (std::size_t k = end; k > first && rated < batch; --k) {
                const std::size_t r = rows[k - 1].row;
                const int v = rows[k - 1].velocity;
                const Known known = KnownOf(plane, v);
                std::uint64_t unknown = 0;
                for (int limit = 0; limit < kAdvisoryLimits; ++limit) {
                    if (contested & (1u << limit)) unknown |= ahead[r] & ~(known.fail[limit] | known.pass[limit]);
                }
                if (unknown == 0) continue;
                Rate({plane / arrangements_, plane % arrangements_, 63 - __builtin_clzll(unknown), v});
                ++rated;
            }
            end = first;
        }
        return rated > 0;
    }

    AdvisoryDesign Design(long long index, const std::vector<std::uint64_t>& ahead) {
        AdvisoryDesign design;
        design.bindingLimit = Binding(ahead);
        design.design = c_.Rate(bays_, c_.CellOf(index));
        return design;
    }

    // No bay count has an acceptable cell: every cell of the most bays rated,
    // the closest to acceptable.
    AdvisoryCandidate Closest() {
        long long closest = -1;
        Rated nearest;
        for (long long index = 0; index < c_.CellCount(); ++index) {
            const Rated rated = Evaluate(c_.CellOf(index));
            if (closest < 0 ||
                Closer(rated.failed, rated.capacityRatio, index, nearest.failed, nearest.capacityRatio, closest)) {
                closest = index;
                nearest = rated;
            }
        }
        return c_.Rate(bays_, c_.CellOf(closest));
    }

    // Air rise (deg F) over the absolute air inlet temperature (deg R) up to
    // which the fan power grows with the tube length.
    static constexpr double kMostAirRiseForPower = 2.0;
    static constexpr double kRankineAtZeroFahrenheit = 459.67;

    const Candidates& c_;
    const CheckStages& stages_;
    const int widths_;
    const int arrangements_;
    const int lengths_;
    const int velocities_;
    const FactorTables factors_;
    std::vector<int> rowGroup_;  // per arrangement: which of the grid's row counts
    std::vector<int> tableOf_;   // per arrangement: which of tables_
    std::vector<const RoetzelNicoleTable*> tables_;
    std::vector<int> groupRows_;  // the grid's row counts
    std::vector<int> planeOfGroup_;  // per row count: the first arrangement of that many rows
    int groups_ = 0;
    std::vector<std::uint64_t> fansFail_;  // per width: the lengths that need more than 3 fans
    std::uint64_t every_ = 0;  // a bit for every length
    std::vector<bool> changed_;  // per width: whether its rows learnt something since the binding count
    // Per plane, where its air rows and its factor rows begin.
    struct PlaneRows {
        std::size_t airRows;
        std::size_t factorRows;
    };
    std::vector<PlaneRows> planes_;
    SearchWorkspace& w_;
    std::uint32_t searchStamp_ = 0;  // marks the banks of this search

    // Per bay count.
    int bays_ = 0;
    std::uint32_t stamp_ = 0;  // marks the kept stages and rows of this bay count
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
    // A grid of more lengths than a row's mask holds, or not in ascending
    // order, or candidates the check cannot rate, take the plain enumeration.
    // The search reads the lengths and velocities in ascending order.
    const auto ascending = [](const std::vector<double>& values) {
        return std::adjacent_find(values.begin(), values.end(), [](double a, double b) { return !(a < b); }) ==
               values.end();
    };
    const bool ordered = ascending(grid.tubeLengths) && ascending(grid.faceVelocities);
    // Whether the check rates a cell depends on its arrangement and on the
    // case alone: the first cell of every arrangement tells it for the grid.
    const bool empty = grid.mostBays < 1 || grid.bayWidths.empty() || grid.arrangements.empty() ||
                       grid.tubeLengths.empty() || grid.faceVelocities.empty();
    bool ratable = true;
    for (int a = 0; !empty && ratable && a < candidates.Arrangements(); ++a) {
        ratable = candidates.Rate(1, {0, a, 0, 0}).check.rated;
    }
    if (candidates.Lengths() > kMostCellLengths || !ratable || !ordered) return EnumerateAdvisoryDesign(input, grid);
    const CheckStages stages(input.design);
    const AdvisoryResult result = FastSearch(candidates, stages).Run();
#ifdef AIRCOOLER_CHECKED_SEARCH
    AbortOnAdvisoryDifference(result, input, grid);
#endif
    return result;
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
