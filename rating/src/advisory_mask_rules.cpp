// The advisory search's mask rules: how each limit is decided for the cells
// of a strip without rating them, one rule for each way of the limits'
// table (LimitRule).
//
// Over a plane the tube count, the tube-side mass flux and so the tube
// Reynolds number, regime and velocity are fixed; at one V the air mass
// velocity G in the minimum flow area is fixed too (the air flow and the flow
// area are both proportional to L), and the air rise dT = (Q/B) / (m cp)
// falls as L or V grows, as do the air outlet temperature t and the mean air
// temperature T_m (K). With x = (dT/2) / T_m, in (0, 1), the rules below rest
// on these trends of the check's formulas (each held by a property test):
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
// - So the conductance C = U A (wall, fouling fixed) grows with L and V,
//   while C / L, a sum of resistances each over L falling with L (L h_air
//   grows as d ln (L h) / d ln L >= 1 - 0.48 x), falls with L.
// - Air-side drop, ESDU: dP = G^2 R T_m / (2 p) (K_acc + N c Re^-0.242), Re
//   ~ G / mu(T_m). At one V it falls with L (T_m and K fall); d ln dP / d ln
//   G >= 2 - x - 0.242 (1 + 1.5 x) > 0, so dP grows with V.
// - Tube-side drop: friction over the flow length plus the pass heads, so it
//   grows with the length when the friction gradient is not negative.
// A liquid that takes the wall's factors (CheckStages::WallCorrected) has
// its tube-side coefficient and friction set by each cell's air side and air
// temperatures too, not by the plane and length alone. Its factors lie in
// ranges over the whole case (CheckStages::WallFactors), and the trends above
// hold for a tube side whose coefficient, or friction, is the plane's times
// any one fixed factor. So the rules take the tube side at the two ends of
// the range: the tube-side drop is decided where the least friction already
// fails it or the most still meets it (the lengths between are rated), and
// the capacity spreads from a rated cell's most conductance where it fails
// and from its least where it passes.
// Every bound carries the margin kBoundMargin.
#include "advisory_search.h"

namespace rating {

MaskRules::MaskRules(const Candidates& candidates, const CheckStages& stages, const SearchLayout& layout,
                     const FactorSteps& steps, KeptStages& kept, SearchWorkspace& workspace)
    : candidates_(candidates), stages_(stages), layout_(layout), steps_(steps), kept_(kept), w_(workspace) {
    // The width-and-length rule: the fans of a width and length alone.
    const int byWidth = layout_.LimitOf(LimitRule::kExactPerWidthAndLength);
    widthFails_.assign(layout_.widths, 0);
    for (int w = 0; w < layout_.widths && byWidth >= 0; ++w) {
        for (int l = 0; l < layout_.lengths; ++l) {
            LimitFigures f = candidates_.SharedFigures();
            f.fansPerBay = candidates_.FansPerBay(w, l);
            if (FailsLimit(AdvisoryLimitRows()[byWidth], f)) widthFails_[w] |= One(l);
        }
    }
    for (const LimitRule rule :
         {LimitRule::kExactPerWidthAndLength, LimitRule::kExactPerPlane, LimitRule::kExactGrowingWithLength}) {
        const int limit = layout_.LimitOf(rule);
        if (limit < 0) continue;
        opening_ |= 1u << limit;
        // The drop is known at every length only where the wall puts no
        // factor on the friction.
        if (rule != LimitRule::kExactGrowingWithLength || !stages_.WallCorrected()) atOpening_ |= 1u << limit;
    }
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        if (!DecidedAtOpening(limit) && layout_.keptIn[limit] == KeptIn::kStrip) keptUndecided_.push_back(limit);
    }
    // The air-drop rule's limit, its figure the drop itself, its bound shared
    // by every cell.
    const int air = layout_.LimitOf(LimitRule::kSpreadOverAirPlane);
    airRow_ = air >= 0 ? &AdvisoryLimitRows()[air] : nullptr;
    if (airRow_) allowedAirDrop_ = airRow_->bound(candidates_.SharedFigures());
    const int factor = layout_.LimitOf(LimitRule::kEnclosedOverSteps);
    factorRow_ = factor >= 0 ? &AdvisoryLimitRows()[factor] : nullptr;
    factorFigures_ = candidates_.SharedFigures();
}

void MaskRules::Start() {
    const SearchLayout& g = layout_;
    w_.strips.resize(static_cast<std::size_t>(g.Planes()) * g.velocities);
    w_.airStrips.resize(static_cast<std::size_t>(g.widths) * g.groups * g.velocities);
    w_.factorStrips.resize(static_cast<std::size_t>(g.widths) * g.tables.size() * g.velocities);
    w_.verdicts.resize(static_cast<std::size_t>(g.Planes()));
}

// The rules of a plane at opening, as it is first opened:
// - per plane: the tube flow is the plane's, so the inlet velocity and its
//   erosional velocity are too: one verdict for every cell;
// - growing with the length: the drop grows with the length in each rounded
//   step when the friction is not negative, so the failing lengths are the
//   longest, from the first that fails (found by bisection); a negative
//   friction gradient is tried length by length. With the wall's factors,
//   the lengths that fail at the least friction of the range fail, those
//   that meet it at the most meet it, and those between are left open;
// - the width and length's fans, from the width.
const PlaneVerdicts& MaskRules::VerdictsOf(int plane) {
    PlaneVerdicts& verdicts = w_.verdicts[plane];
    if (verdicts.stamp == kept_.Stamp()) return verdicts;
    verdicts = PlaneVerdicts();
    verdicts.stamp = kept_.Stamp();
    const TubePlane& tube = kept_.TubePlaneAt(plane);
    const int perPlane = layout_.LimitOf(LimitRule::kExactPerPlane);
    if (perPlane >= 0) {
        LimitFigures f = candidates_.SharedFigures();
        f.inletTubeVelocity = CheckStages::ToFeetPerSecond(tube.flow.inletVelocity);
        f.erosionalVelocity = CheckStages::ErosionalVelocity(tube.flow.inletDensity);
        verdicts.fail[perPlane] = FailsLimit(AdvisoryLimitRows()[perPlane], f) ? layout_.every : 0;
        verdicts.pass[perPlane] = layout_.every & ~verdicts.fail[perPlane];
    }
    const int growing = layout_.LimitOf(LimitRule::kExactGrowingWithLength);
    if (growing >= 0) {
        const FactorRange& friction = stages_.WallFactors().FrictionAt(tube.flow.reynolds);
        verdicts.fail[growing] = DropFailing(plane, friction.low);
        verdicts.pass[growing] =
            layout_.every & ~(friction.high == friction.low ? verdicts.fail[growing] : DropFailing(plane, friction.high));
    }
    const int byWidth = layout_.LimitOf(LimitRule::kExactPerWidthAndLength);
    if (byWidth >= 0) {
        verdicts.fail[byWidth] = widthFails_[layout_.WidthOf(plane)];
        verdicts.pass[byWidth] = layout_.every & ~verdicts.fail[byWidth];
    }
    return verdicts;
}

// The lengths of a plane whose tube-side drop, with the friction
// `frictionFactor` times the plane's, fails its limit.
Mask MaskRules::DropFailing(int plane, double frictionFactor) {
    const AdvisoryLimitRow& row = AdvisoryLimitRows()[layout_.LimitOf(LimitRule::kExactGrowingWithLength)];
    const auto fails = [&](int l) {
        LimitFigures f = candidates_.SharedFigures();
        f.tubePressureDrop = kept_.TubePressureDropAt(plane, l, frictionFactor);
        return FailsLimit(row, f);
    };
    Mask failing = 0;
    if (kept_.TubePlaneAt(plane).flow.gradient >= 0.0) {
        int first = 0;  // the first failing length lies in [first, last]
        int last = layout_.lengths;
        while (first < last) {
            const int middle = (first + last) / 2;
            if (fails(middle)) last = middle;
            else first = middle + 1;
        }
        failing = layout_.every & ~(first == 0 ? 0 : UpTo(first - 1));
    } else {
        for (int l = 0; l < layout_.lengths; ++l) {
            if (fails(l)) failing |= One(l);
        }
    }
    return failing;
}

Strip& MaskRules::Opened(Strip& strip, int plane, int v) {
    strip.open = true;
    const int w = layout_.WidthOf(plane);
    const PlaneVerdicts& verdicts = VerdictsOf(plane);
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        if (!(opening_ & (1u << limit))) continue;
        strip.Fail(limit, verdicts.fail[limit]);
        strip.pass[limit] |= verdicts.pass[limit];
    }
    // The capacity rule, at opening: air that would leave at or above the
    // process inlet leaves no temperature difference, so the rating's LMTD
    // is not a number (or 0 at the inlet itself), and so is its capacity (or
    // 0), short of any required capacity.
    const int capacity = layout_.LimitOf(LimitRule::kSpreadOverPlane);
    if (capacity >= 0 && candidates_.Required() > 0.0) strip.Fail(capacity, kept_.Hot(w, v));
    return strip;
}

// The F rule: F is a function of the table and the air outlet temperature
// alone; over a step clear of its limit its enclosure decides it, elsewhere
// it is computed as the rating computes it. Air at or above the process
// inlet fails it.
FactorStrip& MaskRules::FilledFactor(FactorStrip& strip, int plane, int v, Mask open) {
    const int w = layout_.WidthOf(plane);
    const int table = layout_.tableOf[layout_.ArrangementOf(plane)];
    const AdvisoryLimitRow& row = *factorRow_;
    strip.known |= open;
    const Mask hot = open & kept_.Hot(w, v);
    strip.fail |= hot;
    open &= ~hot;
    const Mask singular = kept_.Singular(w, v);
    for (; open != 0; open &= open - 1) {
        const int l = __builtin_ctzll(open);
        int verdict = 0;
        if (!(singular & One(l))) verdict = steps_.FactorVerdict(table, kept_.StepAt(w, l, v));
        if (verdict == 0) {
            // Only the figures that F's test reads change from cell to cell.
            factorFigures_.airOutletTemperature = kept_.AirOutletAt(w, l, v);
            factorFigures_.correctionFactor = RoetzelNicoleCorrection(kept_.TermsAt(w, l, v), *layout_.tables[table]);
            verdict = FailsLimit(row, factorFigures_) ? -1 : 1;
        }
        (verdict > 0 ? strip.pass : strip.fail) |= One(l);
    }
    return strip;
}

// The air-drop rule: the drop of a rated air cell decides its own limit,
// and, failing, that of the shorter or equal tubes at higher or equal
// velocities of its air plane; meeting, that of the longer or equal at
// lower or equal velocities.
void MaskRules::SpreadAirDrop(int w, int group, int l, int v, double drop) {
    const double allowed = allowedAirDrop_;
    const bool fails = FailsLimit(*airRow_, drop, allowed);
    AirStrip& strip = Stamped(w_.airStrips[layout_.AirStripOf(w, group, v)], kept_.Stamp());
    (fails ? strip.fail : strip.pass) |= One(l);
    if (fails && Down(drop) > allowed) {
        for (int u = v; u < layout_.velocities; ++u) {
            Stamped(w_.airStrips[layout_.AirStripOf(w, group, u)], kept_.Stamp()).fail |= UpTo(l);
        }
    }
    if (!fails && Up(drop) <= allowed) {
        for (int u = 0; u <= v; ++u) {
            Stamped(w_.airStrips[layout_.AirStripOf(w, group, u)], kept_.Stamp()).pass |= layout_.every & ~(One(l) - 1);
        }
    }
}

// The capacity rule: the capacity is C x G with G = max(F, 0) LMTD, a
// function of t alone for each table, bounded over the steps of t: the most
// G from a step on and the least up to it. F is not assumed monotone. A
// rated cell of conductance C0 that fails with C0 x (most G from its step
// on) below the required capacity fails every cell of the plane with shorter
// or equal tubes at a lower or equal velocity (their C is at most C0, their
// t at least its t), and along longer tubes at those velocities each cell
// whose C0 L/L0 x (most G from its own step on) is below it. A rated cell
// that passes with C0 x (least G up to its step) at least the required
// passes every cell of longer or equal tubes at a higher or equal velocity,
// and along shorter tubes each cell whose C0 L/L0 x (least G up to its step)
// reaches it. A cell whose t lies outside the steps or in one that tells
// nothing is left to its own rating.
void MaskRules::SpreadCapacity(const Cell& c, const FactorRange& conductance) {
    const double required = candidates_.Required();
    if (!(required > 0.0)) return;
    const int plane = layout_.PlaneOf(c);
    const int table = layout_.tableOf[c.arrangement];
    const int step = kept_.StepAt(c.width, c.length, c.velocity);
    if (step < 0) return;
    const int limit = layout_.LimitOf(LimitRule::kSpreadOverPlane);
    const double length = kept_.LengthOf(c.length);
    if (Up(conductance.high) * Up(steps_.MostCorrectedFrom(table, step)) < required) {
        for (int v = c.velocity; v >= 0; --v) {
            const Mask singular = kept_.Singular(c.width, v);
            Mask fails = UpTo(c.length);
            for (int l = c.length + 1; l < layout_.lengths; ++l) {
                const int at = kept_.StepAt(c.width, l, v);
                if (at < 0 ||
                    !(Up(conductance.high * kept_.LengthOf(l) / length) * Up(steps_.MostCorrectedFrom(table, at)) <
                      required))
                    break;
                fails |= One(l);
            }
            StripOf(plane, v).Fail(limit, fails & ~singular);
        }
    }
    if (Down(conductance.low) * Down(steps_.LeastCorrectedTo(table, step)) >= required) {
        for (int v = c.velocity; v < layout_.velocities; ++v) {
            const Mask singular = kept_.Singular(c.width, v);
            Mask passes = layout_.every & ~(One(c.length) - 1);
            for (int l = c.length - 1; l >= 0; --l) {
                const int at = kept_.StepAt(c.width, l, v);
                if (at < 0 || !(Down(conductance.low * kept_.LengthOf(l) / length) *
                                    Down(steps_.LeastCorrectedTo(table, at)) >=
                                required))
                    break;
                passes |= One(l);
            }
            StripOf(plane, v).pass[limit] |= passes & ~singular;
        }
    }
}

void MaskRules::Record(const Cell& cell, unsigned failed, const FactorRange& conductance) {
    const int plane = layout_.PlaneOf(cell);
    const Mask bit = One(cell.length);
    Strip& strip = Open(plane, cell.velocity);
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        const bool fails = failed & (1u << limit);
        switch (layout_.keptIn[limit]) {
        case KeptIn::kAirStrip: break;  // recorded when its air cell was computed
        case KeptIn::kFactorStrip: {
            // F as just computed is what its strip would have filled in.
            FactorStrip& factor = FactorStripOf(plane, cell.velocity);
            if (!(factor.known & bit)) {
                factor.known |= bit;
                (fails ? factor.fail : factor.pass) |= bit;
            }
            break;
        }
        default:
            if (fails) strip.Fail(limit, bit);
            else strip.pass[limit] |= bit;
        }
    }
    strip.rated |= bit;
    if (layout_.LimitOf(LimitRule::kSpreadOverPlane) >= 0) SpreadCapacity(cell, conductance);
}


}  // namespace rating
