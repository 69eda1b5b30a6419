// The advisory design's searches: the plain enumeration, and the pruned
// search over the kept stages and the mask rules (advisory_search.h gives
// the words both use).
#include "rating/advisory_design.h"

#include "advisory_search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace rating {
namespace {

// The least F the F limit accepts (none without one: every F).
double LowestFactor(const Candidates& candidates, const SearchLayout& layout) {
    const int limit = layout.LimitOf(LimitRule::kEnclosedOverSteps);
    return limit < 0 ? -HUGE_VAL : AdvisoryLimitRows()[limit].bound(candidates.SharedFigures());
}

// The pruned search, bay count by bay count from 1 until one has an
// acceptable cell. A cell that no rule decides is rated; every rated cell's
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
            const long long area = LeastArea();
            if (area >= 0) {
                const long long power = LeastPower(area);
                result.found = true;
                result.leastArea = Design(area, AreaAhead(area));
                result.leastPower = Design(power, PowerAhead(power));
                return result;
            }
        }
        if (candidates_.Grid().mostBays >= 1) result.closest = Closest();
        return result;
    }

private:
    // ---- Rating a cell ----

    // A rated cell's figures that the searches read.
    struct Rated {
        double capacityRatio = 0.0;
        unsigned failed = 0;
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
        double tubeCoefficient = kept_.TubeCoefficientAt(plane, c.length);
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
        Rated rated{overall.capacityRatio, FailedLimits(f)};
        masks_.Record(c, rated.failed, ConductanceRange(airBare, kept_.TubeCoefficientAt(plane, c.length), bank, overall));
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

    Rank RankAt(const Cell& c) {
        return {kept_.Bays() * candidates_.BayAreaKey(c.width, c.arrangement, c.length),
                masks_.AirSide(c.width, layout_.groupOf[c.arrangement], c.length, c.velocity).power,
                candidates_.Index(c)};
    }
    Rank RankAt(long long index) { return RankAt(candidates_.CellOf(index)); }

    // ---- The least-area design ----

    // The least-area acceptable cell of this bay count, -1 when none: the
    // columns (a plane's cells of one length) in the order of their area,
    // each from its fastest cell (whose failed capacity fails the slower
    // ones), and among the acceptable cells of the first area that has any,
    // the least power, then the grid order.
    long long LeastArea() {
        // The columns come from a merge of the planes, each in the order of
        // its lengths: a heap of each plane's next column by (area, plane). A
        // plane's columns that are known to fail at every velocity are passed
        // over.
        using Next = std::pair<long long, int>;  // (area key of one bay, plane)
        std::vector<Next> heap;
        std::vector<int> next(static_cast<std::size_t>(layout_.Planes()), 0);
        const auto areaOf = [this](int plane, int l) {
            return candidates_.BayAreaKey(layout_.WidthOf(plane), layout_.ArrangementOf(plane), l);
        };
        for (int plane = 0; plane < layout_.Planes(); ++plane) heap.push_back({areaOf(plane, 0), plane});
        std::make_heap(heap.begin(), heap.end(), std::greater<Next>());
        while (!heap.empty()) {
            const long long area = heap.front().first;
            long long best = -1;
            while (!heap.empty() && heap.front().first == area) {
                std::pop_heap(heap.begin(), heap.end(), std::greater<Next>());
                const int plane = heap.back().second;
                heap.pop_back();
                int& l = next[plane];
                const Mask failing = FailingColumns(plane);
                if (!(failing & One(l))) {
                    for (int v = layout_.velocities - 1; v >= 0; --v) {
                        const Cell cell{layout_.WidthOf(plane), layout_.ArrangementOf(plane), l, v};
                        if (!Acceptable(cell)) continue;
                        if (best < 0 || AreaFirst(RankAt(cell), RankAt(best))) best = candidates_.Index(cell);
                    }
                }
                const Mask rest = layout_.every & ~failing & ~UpTo(l);
                l = rest == 0 ? layout_.lengths : __builtin_ctzll(rest);
                if (l < layout_.lengths) {
                    heap.push_back({areaOf(plane, l), plane});
                    std::push_heap(heap.begin(), heap.end(), std::greater<Next>());
                }
            }
            if (best >= 0) return best;
        }
        return -1;
    }

    // The lengths whose cells are known to fail a limit at every velocity.
    Mask FailingColumns(int plane) {
        Mask all = layout_.every;
        for (int v = 0; v < layout_.velocities && all != 0; ++v) all &= masks_.Failing(plane, v);
        return all;
    }

    // The cells before the least-area design: of less area, or of its area
    // and before it by power and grid order. One mask of lengths per strip.
    std::vector<Mask> AreaAhead(long long design) {
        const Rank target = RankAt(design);
        std::vector<Mask> ahead(static_cast<std::size_t>(layout_.Planes()) * layout_.velocities, 0);
        for (int plane = 0; plane < layout_.Planes(); ++plane) {
            const int w = layout_.WidthOf(plane);
            const int a = layout_.ArrangementOf(plane);
            const auto areaAt = [&](int l) { return kept_.Bays() * candidates_.BayAreaKey(w, a, l); };
            Mask less = 0;
            int l = 0;
            for (; l < layout_.lengths && areaAt(l) < target.area; ++l) less |= One(l);
            for (int v = 0; v < layout_.velocities; ++v) {
                Mask mask = less;
                for (int same = l; same < layout_.lengths && areaAt(same) == target.area; ++same) {
                    if (AreaFirst(RankAt(Cell{w, a, same, v}), target)) mask |= One(same);
                }
                ahead[layout_.StripOf(plane, v)] = mask;
            }
        }
        return ahead;
    }

    // ---- The least-power design ----
    //
    // Fan power = B m / (rho_in eta) (dP + rho_in v_f^2 / 2), with v_f = m /
    // (rho_in 0.40 A_face) proportional to V whatever the fans: power / (L V)
    // falls with L. The power itself grows with V; it grows with L where d ln
    // (L dP) / d ln L >= (T_in - 0.363 dT / 2) / T_m > 0 (L T_m = L T_in + a
    // constant), that is while dT is below 5.5 times the absolute air inlet
    // temperature: the search takes it so up to kMostAirRiseForPower times,
    // and dT only falls along longer tubes. So along an air strip a cell of
    // power P0 bounds the power of the longer cells by P0 below and P0 L/L0
    // above, and of the shorter by P0 L/L0 below and P0 above.

    // Along an air strip (width, group, velocity), the lengths whose power
    // surely comes before `target` (those below `before`) and surely after it
    // (from `after` on); the few between have their air cells computed, and
    // their place is taken from the full order for each plane.
    struct PowerSplit {
        int before = 0;
        int after = 0;
    };
    PowerSplit SplitByPower(int w, int group, int v, double target, int longest) {
        PowerSplit split{0, longest + 1};
        const double airInlet = candidates_.Input().design.process.airInletTemperature;
        const double rise = kept_.AirOutletAt(w, 0, v) - airInlet;  // the strip's largest
        if (PowerGrowsWithLength(rise, airInlet) && !std::isnan(target)) {
            split = SplitFromSlowerStrip(w, group, v, target, longest);
            // From the longest tube: a cell above the target puts every
            // longer cell after it (P >= P0) and the shorter ones while P0 L/L0
            // stays above; one below it puts every shorter cell before it (P <=
            // P0) and the longer ones while P0 L/L0 stays below.
            for (int probe = split.after - 1; probe >= split.before;) {
                const double power = masks_.AirSide(w, group, probe, v).power;
                if (std::isnan(power)) break;
                if (power < target) {
                    if (Up(power) < target) {
                        int up = probe + 1;
                        while (up < split.after && Up(power * kept_.LengthOf(up) / kept_.LengthOf(probe)) < target)
                            ++up;
                        split.before = std::max(split.before, up);
                    }
                    break;
                }
                int down = probe;
                if (Down(power) > target) {
                    while (down > 0 && Down(power * kept_.LengthOf(down - 1) / kept_.LengthOf(probe)) > target) --down;
                    split.after = down;
                }
                probe = down - 1;
            }
        }
        split.before = std::min(split.before, split.after);
        for (int l = split.before; l < split.after; ++l) masks_.AirSide(w, group, l, v);
        return split;
    }

    // What the slower air strip's kept cells say of a strip's lengths against
    // `target`: power / (L V^3) falls with V and power / (L V) grows with it,
    // so at one length P(V_slower) (V / V_slower) <= P(V) <= P(V_slower) (V /
    // V_slower)^3; the shorter cells have less power, the longer more.
    PowerSplit SplitFromSlowerStrip(int w, int group, int v, double target, int longest) {
        PowerSplit split{0, longest + 1};
        if (v == 0) return split;
        const double ratio = candidates_.Grid().faceVelocities[v] / candidates_.Grid().faceVelocities[v - 1];
        const double cube = ratio * ratio * ratio;
        const Mask kept = kept_.KeptAirCells(w, group, v - 1);
        for (int l = 0; l <= longest; ++l) {
            if (!(kept & One(l))) continue;
            const AirCell& cell = kept_.KeptAirCell(w, group, l, v - 1);
            if (Up(cell.power * cube) < target) split.before = l + 1;
            if (Down(cell.power * ratio) > target) {
                split.after = l;
                break;
            }
        }
        split.before = std::min(split.before, split.after);
        return split;
    }

    // The least-power acceptable cell, given an acceptable one: the air
    // strips of each air plane from the lowest velocity, each up to the
    // lengths whose power comes surely after the best so far; along a strip
    // of a plane the first acceptable cell is its best (the longer ones have
    // more power and area: an acceptable cell's air leaves below the process
    // inlet, where the power grows with the length whatever the rise, as the
    // property test of the trends holds it). A strip whose shortest tube comes after ends its
    // air plane: the faster strips have more power still.
    long long LeastPower(long long best) {
        // Per air plane, the first length surely after the best in its last
        // strip: the power grows with the velocity, so those of the next
        // strip come after it too.
        std::vector<int> after(static_cast<std::size_t>(layout_.widths) * layout_.groups, layout_.lengths);
        Rank bestRank = RankAt(best);
        for (int v = 0; v < layout_.velocities; ++v) {
            for (int q = 0; q < layout_.widths * layout_.groups; ++q) {
                if (after[q] == 0) continue;
                const int w = q / layout_.groups;
                const int group = q % layout_.groups;
                // Only lengths that some plane of the air plane leaves open
                // need their place in the power order.
                Mask open = 0;
                for (int a = 0; a < layout_.arrangements; ++a) {
                    if (layout_.groupOf[a] == group) open |= layout_.every & ~masks_.Failing(w * layout_.arrangements + a, v);
                }
                open &= UpTo(after[q] - 1);
                if (open == 0) continue;
                const int longest = 63 - __builtin_clzll(open);
                PowerSplit split = SplitByPower(w, group, v, bestRank.power, longest);
                if (split.after == 0) {
                    after[q] = 0;
                    continue;
                }
                for (int a = 0; a < layout_.arrangements; ++a) {
                    if (layout_.groupOf[a] != group) continue;
                    const Mask open = UpTo(split.after - 1) & ~masks_.Failing(w * layout_.arrangements + a, v);
                    for (Mask left = open; left != 0; left &= left - 1) {
                        const int l = __builtin_ctzll(left);
                        if (l >= split.after) break;
                        const Cell cell{w, a, l, v};
                        if (l >= split.before && !PowerFirst(RankAt(cell), bestRank)) continue;
                        if (!Acceptable(cell)) continue;
                        if (PowerFirst(RankAt(cell), bestRank)) {
                            best = candidates_.Index(cell);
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
    // the grid order. One mask of lengths per strip.
    std::vector<Mask> PowerAhead(long long design) {
        const Rank target = RankAt(design);
        std::vector<Mask> ahead(static_cast<std::size_t>(layout_.Planes()) * layout_.velocities, 0);
        for (int q = 0; q < layout_.widths * layout_.groups; ++q) {
            const int w = q / layout_.groups;
            const int group = q % layout_.groups;
            int after = layout_.lengths;  // of the strip before: the power grows with the velocity
            for (int v = 0; v < layout_.velocities && after > 0; ++v) {
                const PowerSplit split = SplitByPower(w, group, v, target.power, after - 1);
                after = split.after;
                if (split.after == 0) break;
                for (int a = 0; a < layout_.arrangements; ++a) {
                    if (layout_.groupOf[a] != group) continue;
                    Mask mask = split.before > 0 ? UpTo(split.before - 1) : 0;
                    for (int l = split.before; l < split.after; ++l) {
                        if (PowerFirst(RankAt(Cell{w, a, l, v}), target)) mask |= One(l);
                    }
                    ahead[layout_.StripOf(w * layout_.arrangements + a, v)] = mask;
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

    // A strip with cells before the design.
    struct AheadStrip {
        std::size_t strip;
        int plane;
        int velocity;
        int width;
        int cells;  // before the design
    };

    // The binding limit of a design whose cells before it are `ahead`: the
    // limit the most of them fail, counted from what the strips know (at
    // least the failures known, at most those not known to pass), rating
    // cells that leave the answer open.
    AdvisoryLimit Binding(const std::vector<Mask>& ahead) {
        // The strips with a cell before the design, in the order of width.
        std::vector<AheadStrip> strips;
        for (std::size_t r = 0; r < ahead.size(); ++r) {
            if (ahead[r] == 0) continue;
            const int plane = static_cast<int>(r / layout_.velocities);
            strips.push_back(
                {r, plane, static_cast<int>(r % layout_.velocities), layout_.WidthOf(plane), Count(ahead[r])});
        }
        if (strips.empty()) return AdvisoryLimit::kNone;
        const int limits = AdvisoryLimitCount();
        // The limits the exact rules decide are counted once; the others
        // again after each refinement, per width, only for the widths whose
        // strips have learnt something since.
        LimitCounts exact{};
        for (const AheadStrip& before : strips) {
            const Strip& strip = masks_.Open(before.plane, before.velocity);
            for (const int limit : masks_.AtOpening()) exact[limit] += Count(ahead[before.strip] & strip.fail[limit]);
        }
        std::vector<LimitCounts> widthLow(layout_.widths), widthHigh(layout_.widths);
        masks_.MarkAllChanged();
        std::size_t batch = kFirstBatch;
        const int factorLimit = layout_.LimitOf(LimitRule::kEnclosedOverSteps);
        for (;;) {
            for (std::size_t k = 0; k < strips.size();) {
                const int w = strips[k].width;
                std::size_t end = k;
                while (end < strips.size() && strips[end].width == w) ++end;
                if (masks_.TakeChanged(w)) {
                    widthLow[w] = {};
                    widthHigh[w] = {};
                    for (; k < end; ++k) {
                        const Mask mask = ahead[strips[k].strip];
                        for (const int limit : masks_.Undecided()) {
                            const MaskRules::Known known = masks_.KnownOf(limit, strips[k].plane, strips[k].velocity);
                            const Mask failing = mask & known.fail;
                            const Mask open = mask & ~known.pass;
                            const int counted = failing == mask ? strips[k].cells : Count(failing);
                            widthLow[w][limit] += counted;
                            widthHigh[w][limit] += open == failing ? counted : Count(open);
                        }
                    }
                }
                k = end;
            }
            LimitCounts low = exact;
            LimitCounts high = exact;
            for (int w = 0; w < layout_.widths; ++w) {
                for (int limit = 0; limit < limits; ++limit) {
                    low[limit] += widthLow[w][limit];
                    high[limit] += widthHigh[w][limit];
                }
            }
            // The leader by the known failures is the binding limit when no
            // other limit can reach it: its count against the most each other
            // limit can have.
            const AdvisoryLimit leader = MostFailed(low);
            const unsigned every = (1u << limits) - 1u;
            unsigned contested = leader == AdvisoryLimit::kNone ? every : 0;
            if (leader != AdvisoryLimit::kNone) {
                const int lead = static_cast<int>(leader);
                for (int limit = 0; limit < limits; ++limit) {
                    if (limit == lead) continue;
                    const long long by = low[lead] - high[limit];
                    const bool holds = limit < lead ? by > 0 : by >= 0;
                    if (!holds) contested |= (1u << limit) | (1u << lead);
                }
                if (contested == 0) return leader;
            }
            // F costs no rating: enough of its strips are filled in to settle it.
            if (factorLimit >= 0 && (contested & (1u << factorLimit))) {
                const long long need = leader == AdvisoryLimit::kNone || static_cast<int>(leader) == factorLimit
                                           ? high[factorLimit]
                                           : high[factorLimit] - low[static_cast<int>(leader)] +
                                                 (factorLimit < static_cast<int>(leader) ? 1 : 0);
                if (FillFactorBefore(ahead, strips, need)) continue;
            }
            // Each cell rated settles at least itself: a round rates at least
            // as many as the count still lacks, and more each round.
            long long lacking = 0;
            if (leader != AdvisoryLimit::kNone) {
                const int lead = static_cast<int>(leader);
                for (int limit = 0; limit < limits; ++limit) {
                    if (limit != lead && (contested & (1u << limit)))
                        lacking = std::max(lacking, high[limit] - low[lead] + (limit < lead ? 1 : 0));
                }
            }
            batch = std::max(batch, static_cast<std::size_t>(std::max(lacking, 0ll)) / kSettledPerRating);
            if (!Refine(ahead, strips, contested, batch)) return leader;
            batch *= 2;
        }
    }

    // Fills in F along the strips before the design, the fastest first (where
    // the air leaves coolest and F is likeliest met), until `need` more cells
    // are known to meet it or every strip is filled. False when none was left.
    bool FillFactorBefore(const std::vector<Mask>& ahead, const std::vector<AheadStrip>& strips, long long need) {
        bool filled = false;
        std::vector<std::vector<std::size_t>> byVelocity(layout_.velocities);
        for (std::size_t k = 0; k < strips.size(); ++k) byVelocity[strips[k].velocity].push_back(k);
        for (int v = layout_.velocities - 1; v >= 0 && need > 0; --v) {
            for (std::size_t i = 0; i < byVelocity[v].size() && need > 0; ++i) {
                const AheadStrip& strip = strips[byVelocity[v][i]];
                const Mask open = ahead[strip.strip] & ~masks_.FactorStripOf(strip.plane, v).known;
                if (open == 0) continue;
                need -= Count(masks_.FillFactor(strip.plane, v, open).pass & open);
                filled = true;
            }
        }
        return filled;
    }

    // Rates up to `batch` cells before the design that leave a contested
    // limit open: in each plane from its fastest strip down, the longest such
    // cell of a strip (a failed capacity there fails the shorter cells of the
    // slower strips). False when there is none.
    bool Refine(const std::vector<Mask>& ahead, const std::vector<AheadStrip>& strips, unsigned contested,
                std::size_t batch) {
        std::size_t rated = 0;
        // The strips are in the order of plane then velocity: each plane's
        // from its last.
        for (std::size_t end = strips.size(); end > 0 && rated < batch;) {
            const int plane = strips[end - 1].plane;
            std::size_t first = end;
            while (first > 0 && strips[first - 1].plane == plane) --first;
            for (std::size_t k = end; k > first && rated < batch; --k) {
                const std::size_t r = strips[k - 1].strip;
                const int v = strips[k - 1].velocity;
                Mask unknown = 0;
                for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
                    if (!(contested & (1u << limit))) continue;
                    const MaskRules::Known known = masks_.KnownOf(limit, plane, v);
                    unknown |= ahead[r] & ~(known.fail | known.pass);
                }
                if (unknown == 0) continue;
                FailedLimitsOf({layout_.WidthOf(plane), layout_.ArrangementOf(plane), 63 - __builtin_clzll(unknown), v});
                ++rated;
            }
            end = first;
        }
        return rated > 0;
    }

    AdvisoryDesign Design(long long index, const std::vector<Mask>& ahead) {
        AdvisoryDesign design;
        design.bindingLimit = Binding(ahead);
        design.design = candidates_.RateCandidate(kept_.Bays(), candidates_.CellOf(index));
        return design;
    }

    // ---- No design ----

    // No bay count has an acceptable cell: every cell of the most bays
    // rated, the closest to acceptable.
    AdvisoryCandidate Closest() {
        Nearness nearest;
        for (long long index = 0; index < candidates_.CellCount(); ++index) {
            const Cell cell = candidates_.CellOf(index);
            const Rated rated = RateCell(cell);
            const Nearness here{rated.failed, rated.capacityRatio,
                                kept_.AirOutletAt(cell.width, cell.length, cell.velocity), index};
            if (index == 0 || Closer(here, nearest)) nearest = here;
        }
        return candidates_.RateCandidate(kept_.Bays(), candidates_.CellOf(nearest.index));
    }

    const Candidates& candidates_;
    const CheckStages& stages_;
    const SearchLayout layout_;
    const FactorSteps steps_;
    SearchWorkspace& workspace_;
    KeptStages kept_;
    MaskRules masks_;
};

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
        Nearness nearness;
    };
    std::vector<Summary> all(static_cast<std::size_t>(candidates.CellCount()));
    const auto binding = [&all](const Rank& design, bool (*before)(const Rank&, const Rank&)) {
        LimitCounts counts{};
        for (const Summary& s : all) {
            if (before(s.rank, design)) CountFailures(s.nearness.failed, counts);
        }
        return MostFailed(counts);
    };
    for (int bays = 1; bays <= grid.mostBays; ++bays) {
        long long area = -1;
        long long power = -1;
        for (long long index = 0; index < candidates.CellCount(); ++index) {
            const AdvisoryCandidate c = candidates.RateCandidate(bays, candidates.CellOf(index));
            all[index] = {RankOf(c, index), {c.failedLimits, c.check.capacityRatio, c.airOutletTemperature, index}};
            if (c.failedLimits != 0) continue;
            if (area < 0 || AreaFirst(all[index].rank, all[area].rank)) area = index;
            if (power < 0 || PowerFirst(all[index].rank, all[power].rank)) power = index;
        }
        if (area >= 0) {
            result.found = true;
            result.leastArea = {candidates.RateCandidate(bays, candidates.CellOf(area)),
                                binding(all[area].rank, AreaFirst)};
            result.leastPower = {candidates.RateCandidate(bays, candidates.CellOf(power)),
                                 binding(all[power].rank, PowerFirst)};
            return result;
        }
        if (bays == grid.mostBays) {
            long long closest = 0;
            for (long long index = 1; index < candidates.CellCount(); ++index) {
                if (Closer(all[index].nearness, all[closest].nearness)) closest = index;
            }
            result.closest = candidates.RateCandidate(bays, candidates.CellOf(closest));
        }
    }
    return result;
}

}  // namespace rating
