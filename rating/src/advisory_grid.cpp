/*
 * Turns cells of the advisory grid into rated candidates and ranks them. Candidates works out once
 * what depends on width and length alone, converts between a cell and its running index, and rates
 * a cell for a given number of bays. A rated candidate is then reduced to a Rank, which the
 * comparators and FrontierOf order by area, power or cost, with the grid index settling ties. For
 * designs to be reported, DesignOf adds the limit uses, the binding limit, the grid edges and the
 * quantities.
 */
#include "advisory_grid.h"

#include <algorithm>
#include <cmath>

namespace rating {

namespace {

// How two powers or costs compare, equal within kRankTolerance of the
// larger; a NaN is unordered with everything.
enum class Order { kBefore, kEqual, kAfter, kUnordered };
Order Compare(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return Order::kUnordered;
    // The plain a == b is needed for two equal infinities, whose difference is NaN and would fail
    // the tolerance test.
    if (a == b || std::fabs(a - b) <= kRankTolerance * std::max(std::fabs(a), std::fabs(b))) return Order::kEqual;
    return a < b ? Order::kBefore : Order::kAfter;
}

// Both keys are compared exactly, without kRankTolerance. Equality within a tolerance does not
// chain from a to b to c, so an order built on it would not suit std::sort, which FrontierOf calls
// with this one.
bool AreaThenGrid(const Rank& a, const Rank& b) { return a.area != b.area ? a.area < b.area : a.index < b.index; }

}  // namespace

// Costs within the tolerance count as a tie, which the smaller area and then the lower index
// settle. With a NaN cost on either side the answer is false both ways round, so neither goes
// before the other.
bool CostFirst(const Rank& a, const Rank& b) {
    const Order cost = Compare(a.cost, b.cost);
    return cost == Order::kEqual ? AreaThenGrid(a, b) : cost == Order::kBefore;
}

// Area is compared exactly and power within the tolerance, so a power smaller by rounding alone
// does not beat a lower index.
bool AreaFirst(const Rank& a, const Rank& b) {
    if (a.area != b.area) return a.area < b.area;
    const Order power = Compare(a.power, b.power);
    return power == Order::kEqual ? a.index < b.index : power == Order::kBefore;
}

bool PowerFirst(const Rank& a, const Rank& b) {
    const Order power = Compare(a.power, b.power);
    return power == Order::kEqual ? AreaThenGrid(a, b) : power == Order::kBefore;
}

// In ascending area, each candidate against the least power of all of less
// area (a no greater power there dominates it: the least power does when
// any does), and within its own area against the least power of the area
// (a less one dominates) and the least of those before it in the grid (an
// equal one does too).
std::vector<std::size_t> FrontierOf(const std::vector<Rank>& ranks) {
    // Positions in ranks are sorted, not the ranks themselves, and the result holds such positions
    // in ascending area.
    std::vector<std::size_t> order(ranks.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(),
              [&ranks](std::size_t a, std::size_t b) { return AreaThenGrid(ranks[a], ranks[b]); });
    // A NaN least stands for "none yet" and gives way to whatever comes; after that a NaN power
    // never replaces a number, as its comparison is false.
    const auto lesser = [](double least, double power) { return std::isnan(least) || power < least ? power : least; };
    // False while least is still NaN, so an empty bound dominates nothing. A NaN power is likewise
    // dominated by nothing and stays on the frontier.
    const auto atMost = [](double least, double power) {
        const Order order = Compare(least, power);
        return order == Order::kBefore || order == Order::kEqual;
    };
    std::vector<std::size_t> frontier;
    double leastBelow = NAN;  // the least power of the areas done
    // One pass per run of equal area. Take (area, power) of (10, 5), (10, 4), (12, 4), (12, 3),
    // with the powers further apart than the tolerance: 5 falls to the 4 of its own area, the 4 at
    // area 12 falls to the 4 at area 10, and (10, 4) and (12, 3) remain.
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first;
        double leastHere = NAN;
        while (end < order.size() && ranks[order[end]].area == ranks[order[first]].area) {
            leastHere = lesser(leastHere, ranks[order[end]].power);
            ++end;
        }
        double leastBefore = NAN;  // of this area, before the candidate in the grid
        for (std::size_t k = first; k < end; ++k) {
            const double power = ranks[order[k]].power;
            // The least power of the area includes the candidate's own, so that test must be
            // strict or the best would drop itself. Equal powers are left to leastBefore, which
            // keeps the first in the grid.
            const bool dominated = atMost(leastBelow, power) || Compare(leastHere, power) == Order::kBefore ||
                                   atMost(leastBefore, power);
            if (!dominated) frontier.push_back(order[k]);
            leastBefore = lesser(leastBefore, power);
        }
        // Updated after the whole run, so that candidates of the same area are not judged as if
        // they had less. A run with nothing but NaN powers leaves the bound as it was.
        leastBelow = std::isnan(leastHere) ? leastBelow : lesser(leastBelow, leastHere);
        first = end;
    }
    return frontier;
}

// Fewer failed limits wins whatever their bits: 0b1000 is one failure and beats 0b101, which is
// two. Then come the greater capacity ratio, the cooler air outlet and the lower index.
bool Closer(const Nearness& a, const Nearness& b) {
    const int countA = __builtin_popcount(a.failed);
    const int countB = __builtin_popcount(b.failed);
    if (countA != countB) return countA < countB;
    // A NaN becomes the worst possible value, so it loses to any finite ratio and two of them tie
    // and pass on to the next test; left as NaN it would differ even from itself.
    const double ratioA = std::isnan(a.capacityRatio) ? -HUGE_VAL : a.capacityRatio;
    const double ratioB = std::isnan(b.capacityRatio) ? -HUGE_VAL : b.capacityRatio;
    if (ratioA != ratioB) return ratioA > ratioB;
    const double outletA = std::isnan(a.airOutlet) ? HUGE_VAL : a.airOutlet;
    const double outletB = std::isnan(b.airOutlet) ? HUGE_VAL : b.airOutlet;
    if (outletA != outletB) return outletA < outletB;
    return a.index < b.index;
}

Candidates::Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid)
    : input_(input),
      grid_(grid),
      shared_(SharedLimitFigures(input)),
      powerEvaluation_(PowerEvaluation(input.design.options)) {
    const int widths = Widths();
    tubesPerRow_.resize(widths);
    // Rounded to nearest, so a length stored a hair below a whole number is not cut to the one
    // beneath.
    for (const double length : grid.tubeLengths) wholeLengths_.push_back(std::llround(length));
    fans_.resize(static_cast<std::size_t>(widths) * Lengths());
    for (int w = 0; w < widths; ++w) {
        CoolerGeometry geometry = input.design.geometry;
        geometry.bayWidth = grid.bayWidths[w];
        tubesPerRow_[w] = TubesPerRow(geometry);
        for (int l = 0; l < Lengths(); ++l) {
            // One flat table, a row of lengths for each width: with 3 lengths, width 2 and length
            // 1 sit at 2 * 3 + 1 = 7.
            fans_[w * Lengths() + l] = FewestFansPerBay(grid.bayWidths[w], grid.tubeLengths[l]);
        }
    }
}

// Velocity runs fastest and width slowest; the bay count is no part of the index. With 4
// arrangements, 3 lengths and 5 velocities, width 1, arrangement 2, length 1, velocity 3 give ((1
// * 4 + 2) * 3 + 1) * 5 + 3 = 98. The cast on the first factor carries the whole product in long
// long.
long long Candidates::Index(const Cell& cell) const {
    return ((static_cast<long long>(cell.width) * Arrangements() + cell.arrangement) * Lengths() + cell.length) *
               Velocities() +
           cell.velocity;
}

// The inverse of Index, taking the digits off from the fastest, so the two must change together.
// From 98 in the same grid: velocity 3 leaves 19, length 1 leaves 6, arrangement 2 leaves width 1.
Cell Candidates::CellOf(long long index) const {
    Cell cell;
    cell.velocity = static_cast<int>(index % Velocities());
    index /= Velocities();
    cell.length = static_cast<int>(index % Lengths());
    index /= Lengths();
    cell.arrangement = static_cast<int>(index % Arrangements());
    cell.width = static_cast<int>(index / Arrangements());
    return cell;
}

double Candidates::BayAirFlow(const Cell& cell) const {
    return StandardAirFlow(grid_.faceVelocities[cell.velocity], grid_.bayWidths[cell.width],
                           grid_.tubeLengths[cell.length]);
}

// The duty is split evenly over the bays to match the air flow of a single bay; both must be per
// bay or the temperature rise is wrong by the factor bays.
double Candidates::AirOutletTemperatureOf(int bays, const Cell& cell) const {
    return AirOutletTemperature(input_.design.process.airInletTemperature, input_.design.process.duty / bays,
                                BayAirFlow(cell));
}

LimitFigures SharedLimitFigures(const AdvisoryInput& input) {
    LimitFigures f;
    // An overdesign factor below 1 never lowers the requirement: for a duty of 100, 1.1 asks for
    // 110 and 0.9 still for 100. A NaN factor also counts as 1, because std::max keeps its first
    // argument then.
    f.requiredCapacity = input.design.process.duty * std::max(1.0, input.overdesignFactor);
    f.duty = input.design.process.duty;
    f.allowedTubePressureDrop = input.design.options.allowedTubePressureDrop;
    f.allowedAirPressureDrop = input.design.options.allowedAirPressureDrop;
    f.processInletTemperature = input.design.process.inlet.temperature;
    return f;
}

// Starts from the shared figures and overlays the candidate's own, so the check, outlet
// temperature and fans must already be filled in.
LimitFigures LimitFiguresOf(const AdvisoryCandidate& candidate, const LimitFigures& shared) {
    const CheckResult& r = candidate.check;
    LimitFigures f = shared;
    f.capacity = r.capacity;
    f.tubePressureDrop = r.tubePressureDrop;
    f.inletTubeVelocity = r.inletTubeVelocity;
    f.erosionalVelocity = r.erosionalVelocity;
    f.airPressureDrop = r.airPressureDrop;
    f.airOutletTemperature = candidate.airOutletTemperature;
    f.correctionFactor = r.correctionFactor;
    f.fansPerBay = candidate.fansPerBay;
    return f;
}

AdvisoryCandidate Candidates::RateCandidate(int bays, const Cell& cell) const {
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
    // The order of these steps matters: the check input reads the geometry, air flow and outlet
    // temperature set above, and the failed limits and cost read the finished check.
    c.check = RateCheckFigures(CandidateCheckInput(c, input_.design));
    c.failedLimits = FailedLimits(LimitFiguresOf(c, shared_));
    c.totalEvaluatedCost = CostOf(bays, cell, c.check.bareArea, c.check.totalFanPower);
    return c;
}

CoolerGeometry CandidateGeometry(const AdvisoryCandidate& candidate, const CoolerGeometry& base) {
    CoolerGeometry g = base;
    g.bays = candidate.bays;
    g.bayWidth = candidate.bayWidth;
    g.tubeRows = candidate.tubeRows;
    g.tubePasses = candidate.tubePasses;
    g.tubeLength = candidate.tubeLength;
    g.fansPerBay = candidate.fansPerBay;
    return g;
}

// Whatever the grid does not vary comes from the module's input, while its module figures are
// replaced so that none carry over to the candidate.
CheckInput CandidateCheckInput(const AdvisoryCandidate& candidate, const CheckInput& module) {
    CheckInput in = module;
    in.geometry = CandidateGeometry(candidate, module.geometry);
    in.process.airFlow = candidate.airFlow;
    in.process.airOutletTemperature = candidate.airOutletTemperature;
    in.module = NoModuleFigures();
    return in;
}

Rank RankOf(const AdvisoryCandidate& candidate, long long index) {
    // Filled by position: power and cost swapped here would still compile and quietly change the
    // rankings.
    return {candidate.areaKey, candidate.check.totalFanPower, candidate.totalEvaluatedCost, index};
}

const char* GridEdgeName(GridEdge edge) {
    // In the order of the GridEdge values, which is also the bit order in GridEdgesOf; a new edge
    // needs its place in both.
    static const char* const kNames[kGridEdgeCount] = {
        "bays-max",       "bayWidth-min",   "bayWidth-max",       "tubeRows-max",   "tubeLength-min",
        "tubeLength-max", "faceVelocity-min", "faceVelocity-max", "fansPerBay-max",
    };
    return kNames[static_cast<int>(edge)];
}

// Exact equality works because RateCandidate copies these values straight from the grid. The lists
// must not be empty, as the iterators are dereferenced. A list with a single value sets both its
// min and max edge.
unsigned GridEdgesOf(const AdvisoryCandidate& c, const AdvisoryGrid& grid) {
    const auto [narrowest, widest] = std::minmax_element(grid.bayWidths.begin(), grid.bayWidths.end());
    const auto [shortest, longest] = std::minmax_element(grid.tubeLengths.begin(), grid.tubeLengths.end());
    const auto [slowest, fastest] = std::minmax_element(grid.faceVelocities.begin(), grid.faceVelocities.end());
    int mostRows = 0;
    for (const TubeArrangement& arrangement : grid.arrangements) mostRows = std::max(mostRows, arrangement.rows);
    const bool at[kGridEdgeCount] = {
        c.bays == grid.mostBays,         c.bayWidth == *narrowest,      c.bayWidth == *widest,
        c.tubeRows == mostRows,          c.tubeLength == *shortest,     c.tubeLength == *longest,
        c.faceVelocity == *slowest,      c.faceVelocity == *fastest,    c.fansPerBay == kMostFansPerBay,
    };
    unsigned edges = 0;
    // The position in the array becomes the bit: most bays and the widest bay, with no other edge
    // met, give bits 0 and 2, so 5.
    for (int edge = 0; edge < kGridEdgeCount; ++edge) edges |= at[edge] ? 1u << edge : 0u;
    return edges;
}

// Expects a candidate that is already rated, since the limit uses and quantities are drawn from
// its check. The binding limit is picked from the limit uses, so those come first.
AdvisoryDesign DesignOf(const AdvisoryCandidate& candidate, const Candidates& candidates) {
    AdvisoryDesign design;
    design.design = candidate;
    design.limitUse = LimitUsesOf(LimitFiguresOf(candidate, candidates.SharedFigures()));
    design.bindingLimit = HoldingLimit(design.limitUse);
    design.gridEdges = GridEdgesOf(candidate, candidates.Grid());
    const CheckInput& base = candidates.Input().design;
    design.quantities = QuantitiesOf(CandidateGeometry(candidate, base.geometry), candidate.check, base.options);
    return design;
}

FrontierPoint FrontierPointOf(const AdvisoryCandidate& c) {
    return {c.bays,         c.bayWidth,          c.tubeRows,           c.tubePasses, c.tubeLength,
            c.faceVelocity, c.check.bareArea,    c.check.totalFanPower, c.totalEvaluatedCost};
}

}  // namespace rating
