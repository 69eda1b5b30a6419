// The advisory design's searches: the plain enumeration, and the pruned
// search over the kept stages and the mask rules (advisory_search.h gives
// the words both use).
#include "rating/advisory_design.h"

#include "advisory_search.h"

#include <algorithm>
#include <cmath>

namespace rating {
namespace {

// The least F the F limit accepts (none without one: every F).
double LowestFactor(const Candidates& candidates, const SearchLayout& layout) {
    const int limit = layout.LimitOf(LimitRule::kEnclosedOverSteps);
    return limit < 0 ? -HUGE_VAL : AdvisoryLimitRows()[limit].bound(candidates.SharedFigures());
}

// The part of its figure by which a strip's walk must be beaten before it
// stops: far above the ranking's tolerance (so that no chain of candidates
// equal within it reaches across) and far below any real difference.
constexpr double kBeatenMargin = 1e-6;

// The area-power staircase of the designs found so far: each of less area
// than the next and of more power. A point behind it (no less area and more
// power than one of its steps) is dominated.
class Staircase {
public:
    // True when a step has no more area than `rank` and less power by more
    // than kBeatenMargin.
    bool Dominates(const Rank& rank) const {
        const auto after = std::upper_bound(steps_.begin(), steps_.end(), rank.area,
                                            [](long long area, const Rank& step) { return area < step.area; });
        return after != steps_.begin() && std::prev(after)->power < rank.power * (1.0 - kBeatenMargin);
    }
    void Add(const Rank& rank) {
        if (std::isnan(rank.power)) return;
        for (const Rank& step : steps_) {
            if (step.area <= rank.area && step.power <= rank.power) return;
        }
        steps_.erase(std::remove_if(steps_.begin(), steps_.end(),
                                    [&rank](const Rank& step) {
                                        return step.area >= rank.area && step.power >= rank.power;
                                    }),
                     steps_.end());
        steps_.insert(std::upper_bound(steps_.begin(), steps_.end(), rank.area,
                                       [](long long area, const Rank& step) { return area < step.area; }),
                      rank);
    }

private:
    std::vector<Rank> steps_;
};

// The first of ranks (in the grid order) under an order: one scan, the kept
// candidate replaced by each later one that comes strictly before it.
std::size_t FirstUnder(const std::vector<Rank>& ranks, bool (*before)(const Rank&, const Rank&)) {
    std::size_t first = 0;
    for (std::size_t k = 1; k < ranks.size(); ++k) {
        if (before(ranks[k], ranks[first])) first = k;
    }
    return first;
}

// The acceptable candidates found, in the grid order, and their designs.
struct Found {
    int bays = 0;
    Cell cell;
};
void Choose(const std::vector<Found>& found, const std::vector<Rank>& ranks, const Candidates& candidates,
            AdvisoryResult& result) {
    const auto rated = [&](std::size_t k) { return candidates.RateCandidate(found[k].bays, found[k].cell); };
    result.found = true;
    result.leastCost = DesignOf(rated(FirstUnder(ranks, CostFirst)), candidates);
    result.leastArea = DesignOf(rated(FirstUnder(ranks, AreaFirst)), candidates);
    result.leastPower = DesignOf(rated(FirstUnder(ranks, PowerFirst)), candidates);
    for (const std::size_t k : FrontierOf(ranks)) result.frontier.push_back(FrontierPointOf(rated(k)));
}

// The pruned search over every bay count. Along a strip the area, the fan
// power (while the air rise lets it grow with the length:
// PowerGrowsWithLength) and the cost (bare area, fans and power) grow with
// the length, so the strip's first acceptable cell comes before every later
// one under each of the three orders and dominates them on the frontier:
// each strip is walked from its shortest tube up to its first acceptable
// cell, and stops sooner where the designs found so far beat every cell
// left in it. A cell that no rule decides is rated; every rated cell's
// figures are those the plain rating gives it.
class FastSearch {
public:
    FastSearch(const Candidates& candidates, const CheckStages& stages)
        : candidates_(candidates),
          stages_(stages),
          layout_(candidates),
          steps_(stages, candidates.Input().design.process, layout_.tables, LowestFactor(candidates, layout_)),
          workspace_(ThreadWorkspace()),
          kept_(candidates, stages, layout_, steps_, workspace_),
          masks_(candidates, stages, layout_, steps_, kept_, workspace_) {}

    AdvisoryResult Run() {
        AdvisoryResult result;
        result.requiredCapacity = candidates_.Required();
        for (int bays = 1; bays <= candidates_.Grid().mostBays; ++bays) {
            kept_.Start(bays);
            masks_.Start();
            // The fastest strip of a plane first: its failed capacities fail
            // the shorter cells of the slower strips.
            for (int plane = 0; plane < layout_.Planes(); ++plane) {
                for (int v = FirstBeatenVelocity(plane) - 1; v >= 0; --v) Walk(plane, v);
            }
        }
        if (found_.empty()) {
            if (candidates_.Grid().mostBays >= 1) result.closest = Closest();
            return result;
        }
        // The found cells in the grid order: bays first, as they were found,
        // then the cell's own place.
        std::vector<std::size_t> order(found_.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return ranks_[a].index < ranks_[b].index; });
        std::vector<Found> found;
        std::vector<Rank> ranks;
        for (const std::size_t k : order) {
            found.push_back(found_[k]);
            ranks.push_back(ranks_[k]);
        }
        Choose(found, ranks, candidates_, result);
        return result;
    }

private:
    // ---- Walking a strip ----

    // The slowest velocity whose strip of a plane is beaten from its
    // shortest cell (the number of velocities when none is), by bisection:
    // a strip beaten there has the faster strips beaten there too, their
    // area the same and their power and cost more.
    int FirstBeatenVelocity(int plane) {
        const Cell shortest{layout_.WidthOf(plane), layout_.ArrangementOf(plane), 0, 0};
        int low = 0;                      // strips below it are not beaten
        int high = layout_.velocities;    // strips from it on are
        while (low < high) {
            const int middle = (low + high) / 2;
            Cell cell = shortest;
            cell.velocity = middle;
            if (BeatenFrom(cell)) high = middle;
            else low = middle + 1;
        }
        return high;
    }

    // A strip not beaten from its shortest cell, walked.
    void Walk(int plane, int v) {
        const int w = layout_.WidthOf(plane);
        const int a = layout_.ArrangementOf(plane);
        // The lengths not known to fail, again after each cell (whose
        // rating may spread failures along the strip).
        for (Mask open = layout_.every & ~masks_.Failing(plane, v); open != 0;) {
            const int l = __builtin_ctzll(open);
            const Cell cell{w, a, l, v};
            if (l > 0 && BeatenFrom(cell)) return;
            if (Acceptable(cell)) {
                Keep(cell);
                return;
            }
            open = layout_.every & ~masks_.Failing(plane, v) & ~UpTo(l);
        }
    }

    // True when every cell of the plane of `c` of its length or longer and
    // of its velocity or faster is beaten: the area, the cost and (growing
    // with the velocity, and with the length while the rise lets it, the
    // rise falling along both) the power are least at `c`. A cell of the
    // shortest length is first tried with its cold power, which costs no
    // air cell of the bay count.
    bool BeatenFrom(const Cell& c) {
        if (ranks_.empty()) return false;
        const double airInlet = candidates_.Input().design.process.airInletTemperature;
        const int bays = kept_.Bays();
        if (!PowerGrowsWithLength(candidates_.AirOutletTemperatureOf(bays, c) - airInlet, airInlet)) return false;
        if (c.length == 0) {
            const int group = layout_.groupOf[c.arrangement];
            if (Beaten(RankOf(c, Down(bays * ColdBayPower(c.width, group, c.velocity))))) return true;
        }
        return Beaten(RankAt(c));
    }

    // The fan power (hp) of one bay of a width, group and velocity at the
    // shortest length with its air at the inlet temperature throughout: the
    // least that bay has at any bay count. At one cell the bay's mass flow and the fans'
    // inlet volume are fixed, and the air-side drop (and with it the fans'
    // total pressure) grows with the mean air temperature: ESDU's G^2 /
    // (2 rho) grows with it, and Re ~ G / mu falls, so that Re^-0.242 grows.
    // Computed once a search.
    double ColdBayPower(int w, int group, int v) {
        double& power = coldPower_[layout_.AirStripOf(w, group, v)];
        if (std::isnan(power)) {
            const Cell cell{w, 0, 0, v};
            const double bayAirFlow = CheckStages::BayAirFlow(candidates_.CoolerAirFlow(1, cell), 1);
            const double airInlet = candidates_.Input().design.process.airInletTemperature;
            const BankStage& bank = kept_.BankOf(w, group, 0);
            const double drop = stages_.AirPressureDrop(stages_.AirOf(bank, bayAirFlow, airInlet), bank);
            power = stages_.FansOf(candidates_.Grid().bayWidths[w], kept_.LengthOf(0), candidates_.FansPerBay(w, 0), 1,
                                   bayAirFlow, drop)
                        .totalFanPower;
        }
        return power;
    }

    // True when no cell of a strip from this one on can come first under
    // any order or stand on the frontier: the designs found dominate its
    // area and power, and its cost (which grow along the strip), by more
    // than the ranking's tolerance, and cost no more.
    bool Beaten(const Rank& rank) const {
        if (!staircase_.Dominates(rank)) return false;  // an empty staircase dominates nothing
        const Rank& cheapest = ranks_[cheapest_];
        return rank.cost > cheapest.cost * (1.0 + kBeatenMargin) ||
               (rank.cost >= cheapest.cost && rank.area > cheapest.area);
    }

    void Keep(const Cell& cell) {
        const Rank rank = RankAt(cell);
        found_.push_back({kept_.Bays(), cell});
        ranks_.push_back(rank);
        staircase_.Add(rank);
        if (CostFirst(rank, ranks_[cheapest_])) cheapest_ = ranks_.size() - 1;
    }

    // ---- Rating a cell ----

    // A rated cell's figures that the searches read.
    struct Rated {
        double capacityRatio = 0.0;
        unsigned failed = 0;
        double mostConductance = 0.0;  // BTU/h/F, over the wall's factors of the case
    };

    // Rates a cell from the kept stages, as RateCheck composes them, and
    // records its limits.
    Rated RateCell(const Cell& c) {
        const TubeArrangement& arrangement = candidates_.Grid().arrangements[c.arrangement];
        const int group = layout_.groupOf[c.arrangement];
        const int plane = layout_.PlaneOf(c);
        const BankStage& bank = kept_.BankOf(c.width, group, c.length);
        AirNode& node = kept_.NodeAt(c.width, c.length, c.velocity);
        const double fin = kept_.FinEfficiencyAt(node, arrangement.rows);
        const double airBare = stages_.AirBareCoefficient(node.air, bank, fin);
        const AirCell& air = masks_.AirSide(c.width, group, c.length, c.velocity);
        const RoetzelNicoleTerms& terms = kept_.TermsAt(c.width, c.length, c.velocity);
        const double factor = RoetzelNicoleCorrection(terms, *layout_.tables[layout_.tableOf[c.arrangement]]);
        const TubeFlowStage& tube = kept_.TubePlaneAt(plane).flow;
        const double airOutlet = kept_.AirOutletAt(c.width, c.length, c.velocity);
        // The tube side as the check takes it: with the wall's factors where
        // the service takes them, from the cell's air side and air outlet.
        const double planeTubeCoefficient = kept_.TubeCoefficientAt(plane, c.length);  // without the wall
        double tubeCoefficient = planeTubeCoefficient;
        double frictionFactor = 1.0;
        if (stages_.WallCorrected()) {
            const WallStage wall = stages_.WallOf(tube, CheckStages::Metres(kept_.LengthOf(c.length)), tubeCoefficient,
                                                  airBare, airOutlet);
            tubeCoefficient = wall.coefficient;
            frictionFactor = wall.frictionFactor;
        }
        const OverallStage overall = stages_.OverallOf(airBare, tubeCoefficient, bank.areas.bare, kept_.Bays(),
                                                       EffectiveCorrectionFactor(factor) * terms.lmtd);
        LimitFigures f = candidates_.SharedFigures();
        f.capacity = overall.capacity;
        f.tubePressureDrop = kept_.TubePressureDropAt(plane, c.length, frictionFactor);
        f.inletTubeVelocity = CheckStages::ToFeetPerSecond(tube.inletVelocity);
        f.erosionalVelocity = CheckStages::ErosionalVelocity(tube.inletDensity);
        f.airPressureDrop = air.pressureDrop;
        f.airOutletTemperature = airOutlet;
        f.correctionFactor = factor;
        f.fansPerBay = candidates_.FansPerBay(c.width, c.length);
        const FactorRange conductance = ConductanceRange(airBare, planeTubeCoefficient, bank, overall);
        const Rated rated{overall.capacityRatio, FailedLimits(f), conductance.high};
        masks_.Record(c, rated.failed, conductance);
        return rated;
    }

    // The most and the least conductance (BTU/h/F) of a cell of this air side
    // and tube side without its wall (`tubeCoefficient`, W/(m2 K)) over the
    // wall's factors of the case; the cell's own where there are none.
    FactorRange ConductanceRange(double airBare, double tubeCoefficient, const BankStage& bank,
                                 const OverallStage& overall) const {
        const FactorRange& heat = stages_.WallFactors().heatTransfer;
        if (heat.low == 1.0 && heat.high == 1.0) return {overall.conductance, overall.conductance};
        const auto at = [&](double factor) {
            return stages_.OverallOf(airBare, factor * tubeCoefficient, bank.areas.bare, kept_.Bays(), 0.0).conductance;
        };
        return {at(heat.low), at(heat.high)};
    }

    // The limits a cell fails, rated when it was not.
    unsigned FailedLimitsOf(const Cell& c) {
        const int plane = layout_.PlaneOf(c);
        if (!(masks_.Rated(plane, c.velocity) & One(c.length))) return RateCell(c).failed;
        unsigned failed = 0;
        for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
            if (masks_.KnownOf(limit, plane, c.velocity).fail & One(c.length)) failed |= 1u << limit;
        }
        return failed;
    }

    // Whether a cell is acceptable, deciding what its strips do not yet
    // know: F, then the air-side drop from its air cell (cheaper), then a
    // rating. The exact rules' limits are known once the strip is open.
    bool Acceptable(const Cell& c) {
        const int plane = layout_.PlaneOf(c);
        const int v = c.velocity;
        const Mask bit = One(c.length);
        if (masks_.Open(plane, v).failing & bit) return false;
        const AirStrip& air = masks_.AirStripOf(plane, v);
        if (air.fail & bit) return false;
        if (masks_.FillFactor(plane, v, bit).fail & bit) return false;
        if (!((air.fail | air.pass) & bit)) {
            masks_.AirSide(c.width, layout_.groupOf[c.arrangement], c.length, v);
            if (air.fail & bit) return false;
        }
        // The exact rules' limits, the air-side drop and F are known to be
        // met here; the strip may know the rest.
        const Strip& strip = masks_.Open(plane, v);
        for (const int limit : masks_.KeptUndecided()) {
            if (!(strip.pass[limit] & bit)) return FailedLimitsOf(c) == 0;
        }
        return true;
    }

    // A cell's rank: its area key, its fan power from its air cell and its
    // cost from those and its bank's bare area.
    Rank RankAt(const Cell& c) {
        return RankOf(c, masks_.AirSide(c.width, layout_.groupOf[c.arrangement], c.length, c.velocity).power);
    }
    // The rank a cell would have with the fan power `power` (hp).
    Rank RankOf(const Cell& c, double power) {
        const int bays = kept_.Bays();
        const double bareArea =
            CheckStages::BareAreaFt2(kept_.BankOf(c.width, layout_.groupOf[c.arrangement], c.length).areas, bays);
        return {bays * candidates_.BayAreaKey(c.width, c.arrangement, c.length), power,
                candidates_.CostOf(bays, c, bareArea, power), candidates_.GridIndex(bays, c)};
    }

    // ---- No design ----

    // No bay count has an acceptable cell: of the cells of the most bays,
    // the closest to acceptable. Each plane from its longest and fastest
    // cell, whose conductance (growing with the length and the velocity)
    // bounds those of the rest of the plane; a cell is rated unless the
    // limits it is known to fail and the most capacity its conductance and
    // its step's F LMTD allow put it behind the closest so far.
    AdvisoryCandidate Closest() {
        Nearness nearest;
        bool any = false;
        for (int plane = 0; plane < layout_.Planes(); ++plane) {
            const int w = layout_.WidthOf(plane);
            const int a = layout_.ArrangementOf(plane);
            double mostConductance = NAN;  // BTU/h/F, of the plane's longest and fastest cell
            for (int v = layout_.velocities - 1; v >= 0; --v) {
                masks_.FillFactor(plane, v, layout_.every);
                LimitMasks known = KnownFailures(plane, v);
                for (int l = layout_.lengths - 1; l >= 0; --l) {
                    const Cell cell{w, a, l, v};
                    // The plane's first cell is always rated: its conductance
                    // bounds the rest.
                    const bool first = std::isnan(mostConductance);
                    if (any && !first && Behind(cell, known, mostConductance, nearest)) continue;
                    const Rated rated = RateCell(cell);
                    if (first) mostConductance = Up(rated.mostConductance);
                    const Nearness here{rated.failed, rated.capacityRatio, kept_.AirOutletAt(w, l, v),
                                        candidates_.Index(cell)};
                    if (!any || Closer(here, nearest)) nearest = here;
                    any = true;
                    known = KnownFailures(plane, v);  // the rating's spreads
                }
            }
        }
        return candidates_.RateCandidate(kept_.Bays(), candidates_.CellOf(nearest.index));
    }

    // The lengths of a strip known to fail each limit.
    using LimitMasks = std::array<Mask, kMostAdvisoryLimits>;
    LimitMasks KnownFailures(int plane, int v) {
        LimitMasks known{};
        for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) known[limit] = masks_.KnownOf(limit, plane, v).fail;
        return known;
    }

    // True when a cell cannot be closer than `nearest`: it is known to fail
    // more limits (`known`, its strip's), or as many with a capacity ratio
    // surely below its (the capacity at most the plane's most conductance x
    // the most F LMTD of the cell's step), or, its air leaving above the
    // process inlet (no temperature difference, no capacity ratio), as many
    // with its air no cooler.
    bool Behind(const Cell& c, const LimitMasks& known, double mostConductance, const Nearness& nearest) {
        int count = 0;
        for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) count += static_cast<int>((known[limit] >> c.length) & 1u);
        const int capacity = layout_.LimitOf(LimitRule::kSpreadOverPlane);
        const int step = kept_.StepAt(c.width, c.length, c.velocity);
        double mostRatio = NAN;
        if (step >= 0 && !(kept_.Singular(c.width, c.velocity) & One(c.length))) {
            const double mostCapacity =
                Up(mostConductance * Up(steps_.CorrectedOver(layout_.tableOf[c.arrangement], step).high));
            mostRatio = Up(mostCapacity / candidates_.Input().design.process.duty);
            if (capacity >= 0 && mostCapacity < candidates_.Required() && !((known[capacity] >> c.length) & 1u)) {
                ++count;
            }
        }
        const int nearestCount = __builtin_popcount(nearest.failed);
        if (count != nearestCount) return count > nearestCount;
        const double airOutlet = kept_.AirOutletAt(c.width, c.length, c.velocity);
        if (airOutlet > candidates_.ProcessInletTemperature()) {
            return !std::isnan(nearest.capacityRatio) || airOutlet > nearest.airOutlet ||
                   (airOutlet == nearest.airOutlet && candidates_.Index(c) > nearest.index);
        }
        return !std::isnan(nearest.capacityRatio) && mostRatio < nearest.capacityRatio;
    }

    const Candidates& candidates_;
    const CheckStages& stages_;
    const SearchLayout layout_;
    const FactorSteps steps_;
    SearchWorkspace& workspace_;
    KeptStages kept_;
    MaskRules masks_;
    // The acceptable cells found, as found: each the first of its strip.
    std::vector<Found> found_;
    std::vector<Rank> ranks_;
    std::size_t cheapest_ = 0;  // of ranks_, the first under the cost order so far
    Staircase staircase_;
    std::vector<double> coldPower_ = std::vector<double>(  // per air strip: ColdBayPower, hp
        static_cast<std::size_t>(layout_.widths) * layout_.groups * layout_.velocities, NAN);
};

#ifdef AIRCOOLER_CHECKED_SEARCH
// The most candidates the checked build enumerates beside a search: about
// one bay count of the standard grid, a second or so a search.
constexpr long long kMostCheckedCandidates = 150000;

// The checked build's comparison: a grid of at most kMostCheckedCandidates
// candidates against its enumeration; a larger one by a second search of
// the same service over the grid's first bay counts, which is compared so.
void CheckAgainstEnumeration(const AdvisoryResult& result, const AdvisoryInput& input, const AdvisoryGrid& grid) {
    const long long perBayCount = static_cast<long long>(grid.bayWidths.size()) * grid.arrangements.size() *
                                  grid.tubeLengths.size() * grid.faceVelocities.size();
    AdvisoryGrid first = grid;
    first.mostBays = static_cast<int>(std::max(1ll, kMostCheckedCandidates / std::max(1ll, perBayCount)));
    if (first.mostBays >= grid.mostBays) {
        AbortOnAdvisoryDifference(result, input, grid);
    } else {
        SearchAdvisoryDesign(input, first);
    }
}
#endif

}  // namespace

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
    // A grid of more lengths than a strip's mask holds, or not in ascending
    // order, or with cells the check cannot rate, takes the plain
    // enumeration. The search reads the lengths and velocities in ascending
    // order.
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
        ratable = candidates.RateCandidate(1, {0, a, 0, 0}).check.rated;
    }
    if (candidates.Lengths() > kMostCellLengths || !ratable || !ordered) return EnumerateAdvisoryDesign(input, grid);
    const CheckStages stages(input.design);
    const AdvisoryResult result = FastSearch(candidates, stages).Run();
#ifdef AIRCOOLER_CHECKED_SEARCH
    CheckAgainstEnumeration(result, input, grid);
#endif
    return result;
}

AdvisoryResult EnumerateAdvisoryDesign(const AdvisoryInput& input, const AdvisoryGrid& grid) {
    const Candidates candidates(input, grid);
    AdvisoryResult result;
    result.requiredCapacity = candidates.Required();
    std::vector<Found> found;
    std::vector<Rank> ranks;
    Nearness nearest;
    for (int bays = 1; bays <= grid.mostBays; ++bays) {
        for (long long index = 0; index < candidates.CellCount(); ++index) {
            const Cell cell = candidates.CellOf(index);
            const AdvisoryCandidate c = candidates.RateCandidate(bays, cell);
            if (c.failedLimits == 0) {
                found.push_back({bays, cell});
                ranks.push_back(RankOf(c, candidates.GridIndex(bays, cell)));
            }
            const Nearness here{c.failedLimits, c.check.capacityRatio, c.airOutletTemperature, index};
            if (bays == grid.mostBays && (index == 0 || Closer(here, nearest))) nearest = here;
        }
    }
    if (!found.empty()) {
        Choose(found, ranks, candidates, result);
    } else if (grid.mostBays >= 1 && candidates.CellCount() > 0) {
        result.closest = candidates.RateCandidate(grid.mostBays, candidates.CellOf(nearest.index));
    }
    return result;
}

}  // namespace rating
