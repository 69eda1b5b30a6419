// The pruned search of the advisory design, in three parts: the kept stages
// (the check's stages that its cells share, each computed once), the mask
// rules (one for each way the limits' table lets a limit be decided without
// rating a cell) and the search itself (the strips' walks over every bay
// count, and the closest candidate where none is acceptable, in
// advisory_design.cpp).
//
// Notation (these words mean one thing each, here and in the three parts):
//   bay count  the search goes from 1 bay up to the grid's most; everything
//              below is of one bay count, the one being searched.
//   cell       one candidate of the grid at the bay count: a width, an
//              arrangement, a length and a face velocity (Cell).
//   plane      one width and one arrangement; its cells run over length and
//              velocity.
//   strip      the cells of a plane at one velocity, kept as the bits of a
//              64-bit mask, bit l for the l-th length of the grid.
//   group      the arrangements of one number of tube rows: their air side
//              does not depend on the passes.
//   air plane  one width and one group; an air strip is its cells at one
//              velocity, whose air side every plane of the group shares.
//   node       one width, length and velocity: the air flow, the air outlet
//              temperature, the air and F's terms, shared by every
//              arrangement.
//   table      one of Roetzel and Nicole's tables of F; the arrangements of
//              one table share F.
//   step       one of the FactorSteps::kSteps equal steps of the air outlet
//              temperature from the air inlet to the process inlet, over
//              which F and F LMTD are enclosed.
//   rated      a cell is rated when its figures are composed from the kept
//              stages (as RateCheck composes them, so the same figures); a
//              limit is decided for a cell when a mask rule settles it
//              without rating.
// Tube rows are always "rows".
//
// Every rule below is proved in its comment and held by a property test
// (tests/rating/advisory_trends_test.cpp); a build with
// AIRCOOLER_CHECKED_SEARCH runs the plain enumeration beside every search
// and stops at the first difference.
#pragma once

#include "advisory_grid.h"
#include "advisory_steps.h"
#include "check_stages.h"
#include "units/exact_units.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rating {

// The grid has at most kMostCellLengths lengths: a strip is one 64-bit mask.
constexpr int kMostCellLengths = 64;

using Mask = std::uint64_t;
inline Mask One(int l) { return Mask{1} << l; }
inline Mask UpTo(int l) { return l >= 63 ? ~Mask{0} : (One(l + 1) - 1); }  // bits 0..l

// Air rise (deg F) over the absolute air inlet temperature (deg R) up to
// which the search takes the fan power to grow with the tube length (it
// does while the rise is below about 5.5 times: advisory_design.cpp).
constexpr double kMostAirRiseForPower = 2.0;
inline bool PowerGrowsWithLength(double airRiseF, double airInletF) {
    return airRiseF <= kMostAirRiseForPower * (airInletF + units::kRankineAtZeroFahrenheit);
}

// The grid as the search indexes it: its planes, groups, air planes,
// tables and nodes, and which limit each mask rule decides.
struct SearchLayout {
    explicit SearchLayout(const Candidates& candidates);

    int widths = 0;
    int arrangements = 0;
    int lengths = 0;
    int velocities = 0;
    int groups = 0;
    Mask every = 0;                // a bit for every length
    std::vector<int> groupOf;      // per arrangement
    std::vector<int> tableOf;      // per arrangement: which of `tables`
    std::vector<const RoetzelNicoleTable*> tables;
    std::vector<int> groupRows;    // per group: its number of rows
    // Where the mask rules keep what is known of each limit: the air-side
    // drop in the air strips, F in the factor strips, the rest in the
    // strips.
    enum class KeptIn { kStrip, kAirStrip, kFactorStrip };
    std::array<KeptIn, kMostAdvisoryLimits> keptIn{};
    // The limit each rule decides (-1: none); a limit decided only by
    // rating has no entry.
    std::array<int, static_cast<int>(LimitRule::kByRating)> ruleLimit{};

    // Per plane, where its air strips and its factor strips begin.
    std::vector<std::size_t> airStripOfPlane;
    std::vector<std::size_t> factorStripOfPlane;

    int Planes() const { return widths * arrangements; }
    int PlaneOf(const Cell& cell) const { return cell.width * arrangements + cell.arrangement; }
    int WidthOf(int plane) const { return plane / arrangements; }
    int ArrangementOf(int plane) const { return plane % arrangements; }
    int AirPlaneOf(int width, int group) const { return width * groups + group; }
    // The kept stages lie strip by strip (a width, or an air plane, and a
    // velocity), the lengths of a strip side by side, as the search reads
    // them.
    long long NodeOf(int w, int l, int v) const { return (static_cast<long long>(w) * velocities + v) * lengths + l; }
    long long AirCellOf(int airPlane, int l, int v) const {
        return (static_cast<long long>(airPlane) * velocities + v) * lengths + l;
    }
    std::size_t StripOf(int plane, int v) const { return static_cast<std::size_t>(plane) * velocities + v; }
    std::size_t AirStripOf(int w, int group, int v) const {
        return static_cast<std::size_t>(AirPlaneOf(w, group)) * velocities + v;
    }
    std::size_t AirStripOf(int plane, int v) const { return airStripOfPlane[plane] + v; }
    std::size_t FactorStripOf(int plane, int v) const { return factorStripOfPlane[plane] + v; }
    int LimitOf(LimitRule rule) const { return ruleLimit[static_cast<int>(rule)]; }
};

// ---------------------------------------------------------------------------
// The working arrays, kept for the thread between searches so that a search
// allocates and clears nothing once its thread has run one: an entry is
// valid for the bay count whose stamp it carries (the banks, for the search
// whose stamp they carry).

// What the mask rules know of a strip: for each limit kept here the lengths
// known to fail it and those known to meet it. The air-side drop is kept in
// the air strips, F in the factor strips.
struct Strip {
    std::array<Mask, kMostAdvisoryLimits> fail{};
    std::array<Mask, kMostAdvisoryLimits> pass{};
    std::uint32_t stamp = 0;
    bool open = false;
    Mask rated = 0;    // the lengths rated
    Mask failing = 0;  // the lengths known to fail any limit kept here
    void Fail(int limit, Mask lengths) {
        fail[limit] |= lengths;
        failing |= lengths;
    }
};
// What is known of F along a strip of one width and table (every plane of
// that table reads it).
struct FactorStrip {
    std::uint32_t stamp = 0;
    Mask fail = 0;
    Mask pass = 0;
    Mask known = 0;  // the lengths filled in
};
// What is known of the air-side drop along an air strip (every plane of the
// air plane reads it).
struct AirStrip {
    std::uint32_t stamp = 0;
    Mask fail = 0;
    Mask pass = 0;
};
// Which kept stages of a strip of nodes, or of an air strip, are there: one
// bit a length. A kept entry is read only under its bit, so that a look
// that finds nothing touches no cold memory.
struct KeptBits {
    std::uint32_t stamp = 0;
    Mask air = 0;    // nodes: the air; air strips: the air cell
    Mask terms = 0;  // nodes: F's terms
};
// The air of a node, with its fin efficiencies as they are first needed.
struct AirNode {
    AirStage air;
    double finFactor[2] = {0.0, 0.0};  // the row factors of the two kept fin efficiencies, 0 unused
    double finEfficiency[2] = {0.0, 0.0};
};
// The air side of a cell of an air plane: its drop (Pa) and fan power (hp).
struct AirCell {
    double pressureDrop = 0.0;
    double power = 0.0;
};
// The tube side of a plane.
struct TubePlane {
    std::uint32_t stamp = 0;
    TubeFlowStage flow;
    std::array<double, kMostCellLengths> coefficient{};  // W/(m2 K), per length
    Mask coefficientKnown = 0;
};
// The verdicts of a plane's rules at opening, per limit, as the plane is
// first opened: the lengths known to fail and those known to meet it.
struct PlaneVerdicts {
    std::uint32_t stamp = 0;
    std::array<Mask, kMostAdvisoryLimits> fail{};
    std::array<Mask, kMostAdvisoryLimits> pass{};
};
// A bank of the grid, as it is first needed.
struct Bank {
    std::uint32_t stamp = 0;
    BankStage stage;
};

struct SearchWorkspace {
    std::uint32_t stamp = 0;
    // The kept stages.
    std::vector<Bank> banks;              // per width, group and length
    std::vector<KeptBits> nodeBits;       // per width and velocity
    std::vector<AirNode> airNodes;        // per node
    std::vector<RoetzelNicoleTerms> terms;  // per node: F's terms at its air outlet
    std::vector<KeptBits> airCellBits;    // per air strip
    std::vector<AirCell> airCells;        // per air plane, velocity and length
    std::vector<TubePlane> tubePlanes;    // per plane
    std::vector<std::uint32_t> rowStamps; // per width and velocity: its nodes' temperatures computed
    std::vector<double> airOutlets;       // deg F, per node
    std::vector<int> steps;               // per node: FactorSteps::StepOf
    std::vector<Mask> singular;           // per width and velocity: lengths whose step tells nothing
    std::vector<Mask> hot;                // per width and velocity: lengths whose air leaves at or above the process inlet
    // What the mask rules know.
    std::vector<Strip> strips;              // per plane and velocity
    std::vector<AirStrip> airStrips;        // per air plane and velocity
    std::vector<FactorStrip> factorStrips;  // per width, table and velocity
    std::vector<PlaneVerdicts> verdicts;    // per plane

    // A new stamp; all entries are cleared when the stamps wrap round.
    std::uint32_t NextStamp() {
        if (++stamp == 0) {
            *this = SearchWorkspace();
            stamp = 1;
        }
        return stamp;
    }
};

SearchWorkspace& ThreadWorkspace();

// An entry of the workspace for the present stamp, cleared when it carries
// another.
template <class Entry>
Entry& Stamped(Entry& entry, std::uint32_t stamp) {
    if (entry.stamp != stamp) {
        entry = Entry();
        entry.stamp = stamp;
    }
    return entry;
}

// ---------------------------------------------------------------------------
// The kept stages: the check's stages that the cells share, each computed the
// first time a cell needs it (CheckStages computes them; RateCheck composes
// the same ones).
class KeptStages {
public:
    KeptStages(const Candidates& candidates, const CheckStages& stages, const SearchLayout& layout,
               const FactorSteps& steps, SearchWorkspace& workspace);

    // A new bay count.
    void Start(int bays);
    int Bays() const { return bays_; }
    std::uint32_t Stamp() const { return stamp_; }

    // Each stage kept the first time it is asked for (the look-ups are
    // inline; the computing is not).
    const BankStage& BankOf(int w, int group, int l) {
        Bank& bank = w_.banks[(static_cast<std::size_t>(w) * layout_.groups + group) * layout_.lengths + l];
        if (bank.stamp != searchStamp_) ComputeBank(bank, w, group, l);
        return bank.stage;
    }
    AirNode& NodeAt(int w, int l, int v) {
        AirNode& node = w_.airNodes[layout_.NodeOf(w, l, v)];
        KeptBits& kept = NodeBits(w, v);
        if (!(kept.air & One(l))) ComputeNode(node, kept, w, l, v);
        return node;
    }
    double FinEfficiencyAt(AirNode& node, int rows);
    const RoetzelNicoleTerms& TermsAt(int w, int l, int v) {
        RoetzelNicoleTerms& terms = w_.terms[layout_.NodeOf(w, l, v)];
        KeptBits& kept = NodeBits(w, v);
        if (!(kept.terms & One(l))) ComputeTerms(terms, kept, w, l, v);
        return terms;
    }
    TubePlane& TubePlaneAt(int plane) {
        TubePlane& tube = w_.tubePlanes[plane];
        if (tube.stamp != stamp_) ComputeTubePlane(tube, plane);
        return tube;
    }
    double TubeCoefficientAt(int plane, int l) {
        TubePlane& tube = TubePlaneAt(plane);
        if (!(tube.coefficientKnown & One(l))) ComputeTubeCoefficient(tube, l);
        return tube.coefficient[l];
    }
    // The tube-side pressure drop (psi) of a plane's cells of the l-th
    // length, with the friction `frictionFactor` times the plane's.
    double TubePressureDropAt(int plane, int l, double frictionFactor);
    // The air side of an air plane's cell; `fresh` is set when it was
    // computed by this call.
    const AirCell& AirCellAt(int w, int group, int l, int v, bool& fresh) {
        AirCell& cell = w_.airCells[layout_.AirCellOf(layout_.AirPlaneOf(w, group), l, v)];
        KeptBits& kept = Stamped(w_.airCellBits[layout_.AirStripOf(w, group, v)], stamp_);
        fresh = !(kept.air & One(l));
        if (fresh) ComputeAirCell(cell, kept, w, group, l, v);
        return cell;
    }

    // The air outlet temperatures of a width and velocity, and their steps,
    // computed for all its lengths the first time one is asked for.
    double AirOutletAt(int w, int l, int v) { return w_.airOutlets[RowAt(w, v) * layout_.lengths + l]; }
    int StepAt(int w, int l, int v) { return w_.steps[RowAt(w, v) * layout_.lengths + l]; }
    // The lengths of a width and velocity whose step tells nothing of F,
    // and those whose air leaves at or above the process inlet.
    Mask Singular(int w, int v) { return w_.singular[RowAt(w, v)]; }
    Mask Hot(int w, int v) { return w_.hot[RowAt(w, v)]; }

    double LengthOf(int l) const { return candidates_.Grid().tubeLengths[l]; }

private:
    // The row of nodes of a width and velocity, its temperatures computed.
    std::size_t RowAt(int w, int v) {
        const std::size_t row = static_cast<std::size_t>(w) * layout_.velocities + v;
        if (w_.rowStamps[row] != stamp_) ComputeRow(row, w, v);
        return row;
    }
    void ComputeRow(std::size_t row, int w, int v);
    KeptBits& NodeBits(int w, int v) {
        return Stamped(w_.nodeBits[static_cast<std::size_t>(w) * layout_.velocities + v], stamp_);
    }
    void ComputeBank(Bank& bank, int w, int group, int l);
    void ComputeNode(AirNode& node, KeptBits& kept, int w, int l, int v);
    void ComputeTerms(RoetzelNicoleTerms& terms, KeptBits& kept, int w, int l, int v);
    void ComputeTubePlane(TubePlane& tube, int plane);
    void ComputeTubeCoefficient(TubePlane& tube, int l);
    void ComputeAirCell(AirCell& cell, KeptBits& kept, int w, int group, int l, int v);

    const Candidates& candidates_;
    const CheckStages& stages_;
    const SearchLayout& layout_;
    const FactorSteps& steps_;
    SearchWorkspace& w_;
    std::uint32_t searchStamp_ = 0;  // marks the banks of this search
    int bays_ = 0;
    std::uint32_t stamp_ = 0;  // marks the kept stages and strips of this bay count
};

// ---------------------------------------------------------------------------
// The mask rules: what the strips know of each limit, one rule for each way
// of deciding in the limits' table, and the record of a rated cell.
class MaskRules {
public:
    using KeptIn = SearchLayout::KeptIn;
    MaskRules(const Candidates& candidates, const CheckStages& stages, const SearchLayout& layout,
              const FactorSteps& steps, KeptStages& kept, SearchWorkspace& workspace);

    // A new bay count (after the kept stages' Start).
    void Start();

    // A strip, opened: the limits its exact rules decide filled in.
    Strip& Open(int plane, int v) {
        Strip& strip = StripOf(plane, v);
        return strip.open ? strip : Opened(strip, plane, v);
    }
    FactorStrip& FactorStripOf(int plane, int v) {
        return Stamped(w_.factorStrips[layout_.FactorStripOf(plane, v)], kept_.Stamp());
    }
    AirStrip& AirStripOf(int plane, int v) { return Stamped(w_.airStrips[layout_.AirStripOf(plane, v)], kept_.Stamp()); }

    // F filled in for the lengths of `lengths` of a strip (the F rule).
    FactorStrip& FillFactor(int plane, int v, Mask lengths) {
        FactorStrip& strip = FactorStripOf(plane, v);
        const Mask open = lengths & ~strip.known;
        return open == 0 ? strip : FilledFactor(strip, plane, v, open);
    }
    // The air side of an air plane's cell; its drop, when first computed,
    // decides the air-side limit of the cell and spreads over its air plane.
    const AirCell& AirSide(int w, int group, int l, int v) {
        bool fresh = false;
        const AirCell& cell = kept_.AirCellAt(w, group, l, v, fresh);
        if (fresh && airRow_ != nullptr) SpreadAirDrop(w, group, l, v, cell.pressureDrop);
        return cell;
    }
    // A rated cell's limits recorded where each is kept; its capacity spread
    // over its plane.
    // `conductance`: the most and the least conductance (BTU/h/F) that the
    // cell's air side gives with the wall's factors of the case (both the
    // cell's own without a wall correction).
    void Record(const Cell& cell, unsigned failed, const FactorRange& conductance);

    // The lengths of a strip known to fail, and to meet, a limit.
    struct Known {
        Mask fail = 0;
        Mask pass = 0;
    };
    Known KnownOf(int limit, int plane, int v) {
        switch (layout_.keptIn[limit]) {
        case KeptIn::kAirStrip: {
            const AirStrip& air = AirStripOf(plane, v);
            return {air.fail, air.pass};
        }
        case KeptIn::kFactorStrip: {
            const FactorStrip& factor = FactorStripOf(plane, v);
            return {factor.fail, factor.pass};
        }
        default: {
            const Strip& strip = Open(plane, v);
            return {strip.fail[limit], strip.pass[limit]};
        }
        }
    }
    // The lengths of a strip known to fail any limit.
    Mask Failing(int plane, int v) {
        return Open(plane, v).failing | AirStripOf(plane, v).fail | FactorStripOf(plane, v).fail;
    }
    Mask Rated(int plane, int v) { return Open(plane, v).rated; }

    // True for the limits that the exact rules decide when a strip opens.
    bool DecidedAtOpening(int limit) const { return atOpening_ & (1u << limit); }
    // The limits that a strip keeps but no exact rule decides (the capacity,
    // and those decided only by rating).
    const std::vector<int>& KeptUndecided() const { return keptUndecided_; }

private:
    Strip& Opened(Strip& strip, int plane, int v);
    FactorStrip& FilledFactor(FactorStrip& strip, int plane, int v, Mask open);
    void SpreadAirDrop(int w, int group, int l, int v, double drop);
    void SpreadCapacity(const Cell& cell, const FactorRange& conductance);
    const PlaneVerdicts& VerdictsOf(int plane);
    Mask DropFailing(int plane, double frictionFactor);
    Strip& StripOf(int plane, int v) { return Stamped(w_.strips[layout_.StripOf(plane, v)], kept_.Stamp()); }

    const Candidates& candidates_;
    const CheckStages& stages_;
    const SearchLayout& layout_;
    const FactorSteps& steps_;
    KeptStages& kept_;
    SearchWorkspace& w_;
    std::vector<Mask> widthFails_;  // per width: the lengths failing the width-and-length rule's limit
    unsigned opening_ = 0;          // the limits the rules at opening decide, for some lengths or all
    unsigned atOpening_ = 0;        // the limits they decide for every length
    std::vector<int> keptUndecided_;
    const AdvisoryLimitRow* airRow_ = nullptr;     // the air-drop rule's limit
    double allowedAirDrop_ = 0.0;                  // Pa, its bound
    const AdvisoryLimitRow* factorRow_ = nullptr;  // the F rule's limit
    LimitFigures factorFigures_;                   // the F rule's figures, the shared ones filled in
};

}  // namespace rating
