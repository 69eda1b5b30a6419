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

// The grid and the rating of its candidates, shared by both searches.
class Candidates {
public:
    Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid) : input_(input), grid_(grid) {
        required_ = input.design.process.duty * std::max(1.0, input.overdesignFactor);
        const int widths = Widths();
        tubesPerRow_.resize(widths);
        fans_.resize(static_cast<std::size_t>(widths) * Lengths());
        for (int w = 0; w < widths; ++w) {
            CoolerGeometry geometry = input.design.geometry;
            geometry.bayWidth = grid.bayWidths[w];
            tubesPerRow_[w] = TubesPerRow(geometry);
            for (int l = 0; l < Lengths(); ++l) fans_[w * Lengths() + l] = FewestFans(grid.bayWidths[w], grid.tubeLengths[l]);
        }
        for (const TubeArrangement& arrangement : grid.arrangements) {
            const RoetzelNicoleTable* table = RoetzelNicoleTableFor(arrangement.rows, arrangement.passes);
            const auto same = std::find_if(factorLimits_.begin(), factorLimits_.end(),
                                           [table](const FactorLimit& limit) { return limit.table == table; });
            factorLimits_.push_back(same != factorLimits_.end() ? *same : FactorLimitOf(table));
        }
    }

    // True when the cell meets the correction-factor limit: F of Roetzel and
    // Nicole at its air outlet temperature, as the rating takes it.
    bool MeetsFactorLimit(double airOutlet, int arrangement) const {
        const FactorLimit& limit = factorLimits_[arrangement];
        if (airOutlet <= limit.met - kFactorBand) return true;
        if (airOutlet >= limit.failed + kFactorBand) return false;
        return FactorMet(airOutlet, limit.table);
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
               std::llround(grid_.tubeLengths[length]);
    }
    int FansPerBay(int width, int length) const { return fans_[width * Lengths() + length]; }
    double AirOutletTemperatureOf(int bays, const Cell& c) const {
        const double bayAirFlow = StandardAirFlow(grid_.faceVelocities[c.velocity], grid_.bayWidths[c.width],
                                                  grid_.tubeLengths[c.length]);
        return AirOutletTemperature(input_.design.process.airInletTemperature, input_.design.process.duty / bays,
                                    bayAirFlow);
    }
    double ProcessInletTemperature() const { return input_.design.process.inlet.temperature; }

    // F LMTD (deg F) at an air outlet temperature as the rating takes them
    // into its capacity (an F that is not positive counts 0).
    double CorrectedDifference(double airOutlet, const RoetzelNicoleTable& table) const {
        const ProcessData& p = input_.design.process;
        const double factor = RoetzelNicoleCorrection(p.inlet.temperature, p.outlet.temperature,
                                                      p.airInletTemperature, airOutlet, table);
        return (factor > 0.0 ? factor : 0.0) *
               LogMeanTemperatureDifference(p.inlet.temperature, p.outlet.temperature, p.airInletTemperature,
                                            airOutlet);
    }

    // Bounds of the cell's F LMTD: both fall as the air outlet temperature
    // rises, so the values at the tabulated temperatures either side of it
    // bound it (no upper bound below the first step, 0 below at the last).
    std::pair<double, double> CorrectedDifferenceBounds(double airOutlet, int arrangement) const {
        const ProcessData& p = input_.design.process;
        if (!(airOutlet < p.inlet.temperature)) return {0.0, 0.0};
        const std::vector<double>& values = factorLimits_[arrangement].correctedDifferences;
        const double position =
            (airOutlet - p.airInletTemperature) / (p.inlet.temperature - p.airInletTemperature) * kTabulated;
        if (!(position >= 1.0)) return {values[1], HUGE_VAL};
        const int k = std::min(static_cast<int>(position), kTabulated - 1);
        return {k + 1 < kTabulated ? values[k + 1] : 0.0, values[k]};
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
    // F falls as the air outlet temperature rises towards the process inlet
    // (the air warms more, the temperatures cross further), so each table
    // has one air outlet temperature below which F meets its limit and above
    // which it fails. It is found by bisection; a cell within kFactorBand
    // (deg F) of it is computed as the rating computes it.
    static constexpr double kFactorBand = 0.01;
    static constexpr int kBisections = 64;
    // F LMTD tabulated at kTabulated equal steps of the air outlet
    // temperature from the air inlet to the process inlet.
    static constexpr int kTabulated = 200;
    struct FactorLimit {
        const RoetzelNicoleTable* table = nullptr;
        double met = -HUGE_VAL;   // deg F, the highest air outlet known to meet the limit
        double failed = HUGE_VAL;  // deg F, the lowest known to fail it
        std::vector<double> correctedDifferences;  // deg F, at step k for k = 0 .. kTabulated - 1
    };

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

    FactorLimit FactorLimitOf(const RoetzelNicoleTable* table) const {
        FactorLimit limit;
        limit.table = table;
        const ProcessData& p = input_.design.process;
        const double span = p.inlet.temperature - p.airInletTemperature;
        limit.correctedDifferences.assign(kTabulated, 0.0);
        for (int k = 1; table != nullptr && k < kTabulated; ++k) {
            limit.correctedDifferences[k] = CorrectedDifference(p.airInletTemperature + span * k / kTabulated, *table);
        }
        double met = p.airInletTemperature + kFactorBand;
        double failed = p.inlet.temperature;
        if (table == nullptr || !(met < failed) || !FactorMet(met, table)) {
            limit.failed = -HUGE_VAL;  // every cell computed
            limit.met = HUGE_VAL;
            return limit;
        }
        for (int step = 0; step < kBisections; ++step) {
            const double middle = (met + failed) / 2.0;
            (FactorMet(middle, table) ? met : failed) = middle;
        }
        limit.met = met;
        limit.failed = failed;
        return limit;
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
    std::vector<int> fans_;         // per width and length
    std::vector<FactorLimit> factorLimits_;  // per arrangement
};

Rank RankOf(const AdvisoryCandidate& c, long long index) { return {c.areaKey, c.check.totalFanPower, index}; }

// ---------------------------------------------------------------------------
// The fast search.
//
// Within one bay count, a plane is one width and arrangement; its cells are
// the lengths and face velocities. Over a plane the check's figures follow
// trends that its formulas make plain, and the search bounds an unrated cell
// by the rated cells of its plane:
// - capacity grows with L and with V: a longer tube has more area, more air
//   (at one face velocity) cools the air less and widens the LMTD and F; a
//   higher velocity raises the air film coefficient and the air flow. More
//   closely, capacity = U x (bare area of a foot of tube) x L x F LMTD, with
//   the cell's own F LMTD bounded from its table over the air outlet
//   temperature (both fall as it rises), and U falling with L (the tube side
//   through the developing-flow term of laminar flow, at most as L^(-1/3);
//   the cooler air) and rising with V.
// - the air-side pressure drop grows with V (the mass velocity) and falls
//   with L (cooler, denser air of lower viscosity at the same mass
//   velocity), and drop / V^2 falls with both; power / (L V) grows with V
//   and falls with L, power / (L V^3) falls with both. The air side does not
//   depend on the passes, so the cells of every plane of the same width and
//   rows bound these.
// - the tube-side pressure drop grows with L and does not depend on V;
// - the tube velocity against the erosional velocity depends on neither;
// - F meets its limit below one air outlet temperature per table.
// Every bound carries the relative margin kBoundMargin, far above the
// rounding of the arithmetic; a cell that a bound does not decide is rated.
// The plain enumeration on generated cases checks the result field by field.
constexpr double kBoundMargin = 1e-6;

double Down(double x) { return x - kBoundMargin * std::fabs(x); }
double Up(double x) { return x + kBoundMargin * std::fabs(x); }

class FastSearch {
public:
    explicit FastSearch(const Candidates& candidates) : c_(candidates) {
        const int planes = c_.Widths() * c_.Arrangements();
        // The (width, arrangement, length) columns in the order of their area.
        for (int p = 0; p < planes; ++p) {
            for (int l = 0; l < c_.Lengths(); ++l) {
                columns_.push_back({c_.BayAreaKey(p / c_.Arrangements(), p % c_.Arrangements(), l),
                                    static_cast<long long>(p) * c_.Lengths() + l});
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
        double capacity;
        double airPressureDrop;
        double power;
        double tubePressureDrop;
        double capacityRatio;
        double conductancePerFoot;  // capacity / (L F LMTD): U times the bare area of a foot of tube
        double perLength;           // 1 / L, 1/ft
        double perVelocity;         // 1 / V, min/ft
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
        std::vector<std::int32_t> rated;  // into ratedFigures_
        int velocity = -1;                // -1 unknown, else 1 when the tube velocity fails
    };
    void Start(int bays) {
        bays_ = bays;
        cells_.assign(static_cast<std::size_t>(c_.CellCount()), CellState());
        planes_.assign(static_cast<std::size_t>(c_.Widths()) * c_.Arrangements(), Plane());
        airPlanes_.assign(static_cast<std::size_t>(c_.Widths()) * rowCounts_, Plane());
        ratedFigures_.clear();
        ranks_.clear();
        failures_.clear();
    }

    long long PlaneOf(long long cell) const { return cell / (static_cast<long long>(c_.Lengths()) * c_.Velocities()); }
    long long AirPlaneOf(long long cell) const {
        const long long plane = PlaneOf(cell);
        return plane / c_.Arrangements() * rowCounts_ + rowGroup_[plane % c_.Arrangements()];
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
        ratedFigures_.push_back({cell.length, cell.velocity, r.capacity, r.airPressureDrop, r.totalFanPower,
                                 r.tubePressureDrop, r.capacityRatio,
                                 r.capacity / (candidate.tubeLength * (r.correctionFactor > 0.0 ? r.correctionFactor : 0.0) *
                                               r.lmtd),
                                 1.0 / candidate.tubeLength, 1.0 / candidate.faceVelocity});
        ranks_.push_back(RankOf(candidate, index));
        failures_.push_back(candidate.failedLimits);
        Plane& plane = planes_[PlaneOf(index)];
        plane.rated.push_back(state.rated);
        airPlanes_[AirPlaneOf(index)].rated.push_back(state.rated);
        plane.velocity = (candidate.failedLimits & Bit(AdvisoryLimit::kTubeVelocity)) ? 1 : 0;
    }

    // What the rated cells of its plane say of an unrated cell: the limits
    // it surely fails or meets, and the bounds of its power.
    Bounds Classify(long long index) {
        CellState& state = cells_[index];
        if (state.rated >= 0) {
            const double power = ranks_[state.rated].power;
            return {power, power};
        }
        const Plane& plane = planes_[PlaneOf(index)];
        const Plane& airPlane = airPlanes_[AirPlaneOf(index)];
        const auto seen = static_cast<std::int32_t>(plane.rated.size() + airPlane.rated.size());
        if (state.seen == seen) return state.bounds;
        state.seen = seen;
        const Cell cell = c_.CellOf(index);
        unsigned failed = 0;
        unsigned passed = 0;
        const auto decide = [&](AdvisoryLimit limit, bool fails, bool meets) {
            if (fails) failed |= Bit(limit);
            else if (meets) passed |= Bit(limit);
        };
        decide(AdvisoryLimit::kFans, c_.FansPerBay(cell.width, cell.length) > kMostFansPerBay, true);
        if (plane.velocity >= 0) decide(AdvisoryLimit::kTubeVelocity, plane.velocity == 1, plane.velocity == 0);

        double capacityLow = -HUGE_VAL, capacityHigh = HUGE_VAL;
        double conductanceLow = -HUGE_VAL, conductanceHigh = HUGE_VAL;
        double airLow = -HUGE_VAL, airHigh = HUGE_VAL;
        double tubeLow = -HUGE_VAL, tubeHigh = HUGE_VAL;
        Bounds bounds;
        const double length = c_.Grid().tubeLengths[cell.length];
        const double velocity = c_.Grid().faceVelocities[cell.velocity];
        const double airOutlet = c_.AirOutletTemperatureOf(bays_, cell);
        for (const std::int32_t k : plane.rated) {
            const Rated& r = ratedFigures_[k];
            const bool shorter = r.length <= cell.length;
            const bool longer = r.length >= cell.length;
            const bool slower = r.velocity <= cell.velocity;
            const bool faster = r.velocity >= cell.velocity;
            if (longer && faster) capacityHigh = std::min(capacityHigh, r.capacity);
            if (shorter && slower) capacityLow = std::max(capacityLow, r.capacity);
            if (shorter && faster) conductanceHigh = std::min(conductanceHigh, r.conductancePerFoot);
            if (longer && slower) conductanceLow = std::max(conductanceLow, r.conductancePerFoot);
            if (shorter) tubeLow = std::max(tubeLow, r.tubePressureDrop);
            if (longer) tubeHigh = std::min(tubeHigh, r.tubePressureDrop);
        }
        // The air side does not depend on the passes: every rated cell of the
        // same width and rows bounds the air-side drop and the power.
        for (const std::int32_t k : airPlane.rated) {
            const Rated& r = ratedFigures_[k];
            const bool shorter = r.length <= cell.length;
            const bool longer = r.length >= cell.length;
            const bool slower = r.velocity <= cell.velocity;
            const bool faster = r.velocity >= cell.velocity;
            const double velocityRatio = velocity * r.perVelocity;
            const double squared = velocityRatio * velocityRatio;
            // Power / (L V) grows with V and falls with L (the volume flow is
            // proportional to L V, the total pressure grows with V and falls
            // with L); power / (L V^3) and the air-side drop / V^2 fall with
            // both (the friction coefficient falls with Re, the air is denser).
            const double byFlow = r.power * (length * r.perLength) * velocityRatio;
            const double byCube = byFlow * squared;
            if (longer && faster) {
                bounds.powerHigh = std::min(bounds.powerHigh, r.power);
                airLow = std::max(airLow, r.airPressureDrop * squared);
                bounds.powerLow = std::max(bounds.powerLow, byCube);
            }
            if (shorter && slower) {
                bounds.powerLow = std::max(bounds.powerLow, r.power);
                airHigh = std::min(airHigh, r.airPressureDrop * squared);
                bounds.powerHigh = std::min(bounds.powerHigh, byCube);
            }
            if (shorter && faster) {
                airHigh = std::min(airHigh, r.airPressureDrop);
                bounds.powerHigh = std::min(bounds.powerHigh, byFlow);
            }
            if (longer && slower) {
                airLow = std::max(airLow, r.airPressureDrop);
                bounds.powerLow = std::max(bounds.powerLow, byFlow);
            }
        }
        const double required = c_.Required();
        const double allowedAir = c_.AllowedAirPressureDrop();
        const double allowedTube = c_.AllowedTubePressureDrop();
        decide(AdvisoryLimit::kCapacity, Up(capacityHigh) < required, Down(capacityLow) >= required);
        if (((failed | passed) & Bit(AdvisoryLimit::kCapacity)) == 0 && !plane.rated.empty()) {
            // Capacity = U x (bare area of a foot) x L x F LMTD, with F LMTD
            // the cell's own and U bounded as it trends: down with L (the
            // laminar tube side, the cooler air), up with V.
            const auto [least, most] = c_.CorrectedDifferenceBounds(airOutlet, cell.arrangement);
            decide(AdvisoryLimit::kCapacity, !(most > 0.0) || Up(conductanceHigh) * length * Up(most) < required,
                   Down(conductanceLow) * length * Down(least) >= required);
        }
        decide(AdvisoryLimit::kAirPressureDrop, Down(airLow) > allowedAir, Up(airHigh) <= allowedAir);
        const bool factorMet = c_.MeetsFactorLimit(airOutlet, cell.arrangement);
        decide(AdvisoryLimit::kCorrectionFactor, !factorMet, factorMet);
        if (!plane.rated.empty()) {
            decide(AdvisoryLimit::kTubePressureDrop, Down(tubeLow) > allowedTube, Up(tubeHigh) <= allowedTube);
        }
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
            Classify(index);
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
    // power only grows, so the row ends at its first cell whose power is
    // surely above. A plane that has no rated cell when it is reached gets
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
                    if (bounds.powerLow > power) break;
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
                for (long long index = 0; index < c_.CellCount(); ++index) {
                    // A cell of more area than the design comes after it,
                    // whatever its other figures.
                    if (cells_[index].rated < 0) {
                        const Cell cell = c_.CellOf(index);
                        if (bays_ * c_.BayAreaKey(cell.width, cell.arrangement, cell.length) > target.area) continue;
                    }
                    place(index, Classify(index));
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
    int bays_ = 0;
    std::vector<CellState> cells_;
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
