// The advisory search's layout of the grid and its kept stages.
#include "advisory_search.h"

#include <algorithm>

namespace rating {

// Arrangements with one row count share a group, and those with one Roetzel-Nicole table share a
// table entry, so that air-side results and correction factors are kept once for all of them. Rows
// 4, 4, 6 give groupRows 4, 6 and groupOf 0, 0, 1.
SearchLayout::SearchLayout(const Candidates& candidates)
    : widths(candidates.Widths()),
      arrangements(candidates.Arrangements()),
      lengths(candidates.Lengths()),
      velocities(candidates.Velocities()) {
    for (const TubeArrangement& arrangement : candidates.Grid().arrangements) {
        const auto at = std::find(groupRows.begin(), groupRows.end(), arrangement.rows);
        // For a row count not met before, this is the size of groupRows, the very index the push
        // below gives it; the place is taken first because the push may invalidate the iterator.
        groupOf.push_back(static_cast<int>(at - groupRows.begin()));
        if (at == groupRows.end()) groupRows.push_back(arrangement.rows);
        const RoetzelNicoleTable* table = RoetzelNicoleTableFor(arrangement.rows, arrangement.passes);
        tableOf.push_back(static_cast<int>(std::find(tables.begin(), tables.end(), table) - tables.begin()));
        if (tableOf.back() == static_cast<int>(tables.size())) tables.push_back(table);
    }
    groups = static_cast<int>(groupRows.size());
    every = UpTo(lengths - 1);
    for (int plane = 0; plane < Planes(); ++plane) {
        const int w = WidthOf(plane);
        const int a = ArrangementOf(plane);
        airStripOfPlane.push_back(AirStripOf(w, groupOf[a], 0));
        // The place of the plane's strip at velocity 0. With 2 tables and 5 velocities, width 1
        // and table 1 start at (1 x 2 + 1) x 5 = 15.
        factorStripOfPlane.push_back((static_cast<std::size_t>(w) * tables.size() + tableOf[a]) * velocities);
    }
    // -1 marks a rule that no limit has; the mask rules test for it before reading a row. Limits
    // decided by rating are not entered, since several may share that rule.
    ruleLimit.fill(-1);
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        const LimitRule rule = AdvisoryLimitRows()[limit].rule;
        if (rule != LimitRule::kByRating) ruleLimit[static_cast<int>(rule)] = limit;
        keptIn[limit] = rule == LimitRule::kSpreadOverAirPlane  ? KeptIn::kAirStrip
                        : rule == LimitRule::kEnclosedOverSteps ? KeptIn::kFactorStrip
                                                                : KeptIn::kStrip;
    }
}

SearchWorkspace& ThreadWorkspace() {
    // The buffers outlive a search, so old entries are told from new ones by stamp, and two
    // searches interleaved on one thread would share them.
    thread_local SearchWorkspace workspace;
    return workspace;
}

KeptStages::KeptStages(const Candidates& candidates, const CheckStages& stages, const SearchLayout& layout,
                       const FactorSteps& steps, SearchWorkspace& workspace)
    : candidates_(candidates), stages_(stages), layout_(layout), steps_(steps), w_(workspace) {
    // Banks depend on no bay count, so they carry this stamp and stay good across calls of Start.
    searchStamp_ = w_.NextStamp();
    w_.banks.resize(static_cast<std::size_t>(layout_.widths) * layout_.groups * layout_.lengths);
}

// Must run before any stage is read for a bay count: the new stamp makes the earlier count's
// entries stale without clearing them, as resize leaves old contents in place.
void KeptStages::Start(int bays) {
    bays_ = bays;
    stamp_ = w_.NextStamp();
    const SearchLayout& g = layout_;
    const std::size_t nodes = static_cast<std::size_t>(g.widths) * g.lengths * g.velocities;
    const std::size_t airStrips = static_cast<std::size_t>(g.widths) * g.groups * g.velocities;
    w_.nodeBits.resize(static_cast<std::size_t>(g.widths) * g.velocities);
    w_.airNodes.resize(nodes);
    w_.terms.resize(nodes);
    w_.airCellBits.resize(airStrips);
    w_.airCells.resize(airStrips * g.lengths);
    w_.tubePlanes.resize(static_cast<std::size_t>(g.Planes()));
    w_.airOutlets.resize(nodes);
    w_.steps.resize(nodes);
    w_.rowStamps.resize(static_cast<std::size_t>(g.widths) * g.velocities);
    w_.singular.resize(w_.rowStamps.size());
    w_.hot.resize(w_.rowStamps.size());
}

void KeptStages::ComputeRow(std::size_t row, int w, int v) {
    w_.rowStamps[row] = stamp_;
    Mask singular = 0;
    Mask hot = 0;
    for (int l = 0; l < layout_.lengths; ++l) {
        // Arrangement 0 stands for all of them, since a row is kept per width and velocity only.
        const double t = candidates_.AirOutletTemperatureOf(bays_, {w, 0, l, v});
        const std::size_t n = row * layout_.lengths + l;
        w_.airOutlets[n] = t;
        w_.steps[n] = steps_.StepOf(t);
        // Capacity spreads skip these lengths, and the F rule computes F for them instead of
        // asking the step.
        if (!steps_.Usable(w_.steps[n], t)) singular |= One(l);
        // Negated so that an outlet equal to the inlet, or not a number, counts as hot.
        if (!(t < candidates_.ProcessInletTemperature())) hot |= One(l);
    }
    w_.singular[row] = singular;
    w_.hot[row] = hot;
}

void KeptStages::ComputeBank(Bank& bank, int w, int group, int l) {
    bank.stamp = searchStamp_;
    bank.stage = stages_.BankOf(candidates_.TubesPerRowOf(w), layout_.groupRows[group], LengthOf(l));
}

void KeptStages::ComputeNode(AirNode& node, KeptBits& kept, int w, int l, int v) {
    kept.air |= One(l);
    // Drops the fin efficiencies of the former air state, which FinEfficiencyAt would otherwise
    // return.
    node = AirNode();
    const Cell cell{w, 0, l, v};
    // The bay's air flow as the rating takes it from the cooler's.
    const double bayAirFlow = CheckStages::BayAirFlow(candidates_.CoolerAirFlow(bays_, cell), bays_);
    node.air = stages_.AirOf(BankOf(w, 0, l), bayAirFlow, AirOutletAt(w, l, v));
}

// Keeps the efficiencies of the first two distinct row factors met at a node, a zero factor
// marking a free slot; a third is computed anew at each call.
double KeptStages::FinEfficiencyAt(AirNode& node, int rows) {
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

void KeptStages::ComputeTerms(RoetzelNicoleTerms& terms, KeptBits& kept, int w, int l, int v) {
    kept.terms |= One(l);
    terms = stages_.TemperatureTermsAt(AirOutletAt(w, l, v));
}

void KeptStages::ComputeTubePlane(TubePlane& tube, int plane) {
    // The coefficients are read only under their bits: clearing the bits is
    // enough.
    tube.coefficientKnown = 0;
    tube.stamp = stamp_;
    const TubeArrangement& arrangement = candidates_.Grid().arrangements[layout_.ArrangementOf(plane)];
    // The cast keeps the division from truncating: 50 tubes per row in 5 rows and 3 passes give
    // 83.33 tubes per pass, not 83.
    const double tubesPerPass = static_cast<double>(candidates_.TubesPerRowOf(layout_.WidthOf(plane))) *
                                arrangement.rows / arrangement.passes;
    tube.flow = stages_.TubeFlowOf(bays_, tubesPerPass, arrangement.passes);
}

void KeptStages::ComputeTubeCoefficient(TubePlane& tube, int l) {
    tube.coefficient[l] = stages_.TubeCoefficient(tube.flow, CheckStages::Metres(LengthOf(l)));
    tube.coefficientKnown |= One(l);
}

// The result is not kept, because the mask rules ask for it at both the least and the most
// friction factor.
double KeptStages::TubePressureDropAt(int plane, int l, double frictionFactor) {
    return CheckStages::ToPsi(
        stages_.TubePressureDrop(TubePlaneAt(plane).flow, CheckStages::Metres(LengthOf(l)), frictionFactor));
}

// The air state comes from the node shared by all row counts, the bank from the cell's own group;
// the drop must be set before the fans are sized from it.
void KeptStages::ComputeAirCell(AirCell& cell, KeptBits& kept, int w, int group, int l, int v) {
    kept.air |= One(l);
    const AirNode& node = NodeAt(w, l, v);
    cell.pressureDrop = stages_.AirPressureDrop(node.air, BankOf(w, group, l));
    cell.power = stages_.FansOf(candidates_.Grid().bayWidths[w], LengthOf(l), candidates_.FansPerBay(w, l), bays_,
                                node.air.flow, cell.pressureDrop)
                     .totalFanPower;
}

}  // namespace rating
