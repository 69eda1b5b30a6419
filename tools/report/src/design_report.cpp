/*
 * Turns the record of one sizing run into the plain-text "Design rating" section. The record is
 * first tested for a usable design; without one the section is a single sentence with the reason.
 * Otherwise the figures are brought to a per-bay and a whole-cooler value, and laid out as table
 * rows whose labels and units come from the figure schema by key. Line wrapping is the last step,
 * on the finished text.
 */
#include "report/design_report.h"

#include "common/number_text.h"
#include "report/figure_schema.h"
#include "report/report_table.h"
#include "rating/check_rating.h"

#include <cmath>
#include <string>
#include <vector>

namespace tool {
namespace {

// The lower end of the fully turbulent range of the Dittus-Boelter equation
// (tube side); the air side is held against the range Briggs and Young state.
constexpr rating::ReynoldsRange kDittusBoelterTurbulentRange{10000.0, INFINITY};

// A figure of the module's rating with a value per bay and one for the
// cooler; one that is the same in every bay and for the cooler. The label
// and the units are the figure's (a qualifier follows the label).
void Row(ReportTable& table, const char* key, const std::string& perBay, const std::string& cooler,
         const std::string& note = "", const std::string& qualifier = "") {
    // The lookup aborts the program on a key the rating table lacks, so a key renamed in the
    // schema has to be renamed in the calls below as well.
    const Figure<RatedRecord>& figure = ModuleRatingFigures()[key];
    table.Row((figure.label + qualifier).c_str(), {perBay, cooler}, figure.units, note, figure.onScale);
}

void Same(ReportTable& table, const char* key, const std::string& value, const std::string& note = "") {
    Row(table, key, value, "same", note);
}

std::string Count(long long value) { return std::to_string(value); }

std::string PhaseName(EndPhase phase) {
    // The two-phase case leaves the switch and shares the final return, which also covers a value
    // outside the enumerators. There is no default label, so a compiler that checks enum switches
    // can still point out an enumerator added later.
    switch (phase) {
        case EndPhase::kLiquid:
            return "liquid";
        case EndPhase::kVapor:
            return "vapour";
        case EndPhase::kTwoPhase:
            break;
    }
    return "two-phase";
}

// Which overall coefficient the design took, by the rating's own rule
// (DesignUBasisOf).
std::string DesignUBasisText(const CSizingExpert& r) {
    // The basis is worked out again from the calculated coefficient with the record's own rule,
    // not inferred by comparing the design U with it, so this text and DesignUIsFallback cannot
    // disagree.
    switch (r.DesignUBasisOf(r.calculatedU)) {
        case ::DesignUBasis::kGiven:
            return "the given overall coefficient (the calculated one is not used)";
        case ::DesignUBasis::kCalculated:
            return "the calculated coefficient";
        case ::DesignUBasis::kMidpoint:
            return "the midpoint of the " + ShortText(r.uLowerLimit, 6) + " to " + ShortText(r.uUpperLimit, 6) +
                   " window: the calculated coefficient lies outside it";
        case ::DesignUBasis::kNone:
            break;
    }
    return "none: the calculated coefficient is not a number";
}

}  // namespace

// An empty result means that a design exists; other code relies on that. The null test must come
// first, as the later tests read the record. Passing the last test also guarantees at least one
// bay, which ModuleRatingOf needs for its divisions.
std::string WhyNoDesign(const CallRecord& record) {
    if (!record) return "the call ended before the sizing ran";
    const CSizingExpert& r = *record;
    if (r.status != 1) return "the sizing ended with errors (see the errors)";
    if (r.ratedCandidates == 0 || r.numberOfBays < 1) return "with a bare tube area given the module sizes nothing";
    return "";
}

bool DesignUIsFallback(const CallRecord& record) {
    // The order matters: an empty reason proves that the record is not null, and && reads the
    // record only after that.
    return WhyNoDesign(record).empty() && record->DesignUBasisOf(record->calculatedU) == ::DesignUBasis::kMidpoint;
}

namespace {

std::string RangeNote(double reynolds, const rating::ReynoldsRange& range, const std::string& correlation) {
    // Both tests are negated so that a NaN, which fails every comparison, is reported as below the
    // range and not as inside it. The limits themselves count as inside: against a lowest value of
    // 10000, 10000 is inside and 9999 is below.
    if (!(reynolds >= range.lowest)) return "below the range of " + correlation;
    if (!(reynolds <= range.highest)) return "above the range of " + correlation;
    return "inside the range of " + correlation;
}

}  // namespace

// The record holds some figures for one bay and others for the whole cooler, and the two lambdas
// fill in the missing side. With 3 bays, a duty of 30,000,000 becomes 10,000,000 per bay, while a
// finned area of 5,000 becomes 15,000 for the cooler. Choosing the wrong lambda puts a figure out
// by the square of the bay count. The bay count must not be zero; Section makes sure of it through
// WhyNoDesign.
ModuleRating ModuleRatingOf(const CSizingExpert& r) {
    const double n = static_cast<double>(r.numberOfBays);
    const auto perBay = [n](double bay) { return BayAndCooler{bay, bay * n}; };
    const auto cooler = [n](double whole) { return BayAndCooler{whole / n, whole}; };
    ModuleRating m;
    m.bays = r.numberOfBays;
    m.tubesPerRow[0] = r.tubesPerRow;
    // Index 0 is one bay and index 1 the whole cooler. The cast comes before the multiplication so
    // that the product is formed in long long and not in a narrower type.
    m.tubesPerRow[1] = static_cast<long long>(r.tubesPerRow) * r.numberOfBays;
    m.tubes[0] = r.totalTubes;
    m.tubes[1] = static_cast<long long>(r.totalTubes) * r.numberOfBays;
    m.bayWidth = perBay(r.bayWidth);
    m.bundleWidth = perBay(r.bayWidth * r.bundleWidthFraction);
    m.duty = cooler(r.duty);
    m.airFlow = cooler(r.airFlow);
    m.bareArea = cooler(r.bareTubeArea);
    m.finnedArea = perBay(r.finnedArea);
    m.insideArea = perBay(r.insideArea);
    m.conductance = perBay(r.conductance);
    m.capacity = perBay(r.capacity);
    m.faceMassVelocity = r.FaceMassVelocity();
    m.inletPhase = r.PhaseAtEnd(r.inlet);
    m.outletPhase = r.PhaseAtEnd(r.outlet);
    m.inletTubeReynolds = r.TubeReynoldsAtEnd(r.inlet);
    m.outletTubeReynolds = r.TubeReynoldsAtEnd(r.outlet);
    m.designUBasis = DesignUBasisText(r);
    return m;
}

namespace {

// The section as its rows and texts give it, before its long lines are wrapped.
std::string Section(const CallRecord& record, bool si) {
    std::string out = "Design rating\n";
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) return out + "  No design was rated: " + why + ".\n";
    const CSizingExpert& r = *record;

    // This must stay below the early return: with no usable design the record may be null or its
    // bay count zero.
    const ModuleRating m = ModuleRatingOf(r);
    ReportTable table(out, {"Per bay", "Cooler"}, si);
    out += "  " + table.Words(Count(m.bays) + (m.bays == 1 ? " bay" : " bays") + " of " + ShortText(r.bayWidth, 6) +
                              " ft by " + ShortText(r.tubeLength, 6) + " ft, " + Count(r.tubeRows) + " tube rows, " +
                              ShortText(r.tubeOutsideDiameter, 6) + " in tubes at " + ShortText(r.tubePitch, 6) +
                              " in pitch, " + ShortText(r.finHeight, 6) + " in fins at " + Count(r.finsPerInch) +
                              " per inch") +
           "\n";

    const std::string dittusBoelter =
        "Dittus-Boelter, above " + FixedText(kDittusBoelterTurbulentRange.lowest, 0);
    // Writes a pair from ModuleRatingOf with the same number of decimals in both columns. Figures
    // that do not come as such a pair use Row or Same directly.
    const auto row = [&table](const char* key, const BayAndCooler& value, int decimals, const std::string& note = "",
                              const std::string& qualifier = "") {
        Row(table, key, FixedText(value.perBay, decimals), FixedText(value.cooler, decimals), note, qualifier);
    };
    table.Heading();
    Row(table, "tubesPerRow", Count(m.tubesPerRow[0]), Count(m.tubesPerRow[1]));
    Row(table, "tubesPerBay", Count(m.tubes[0]), Count(m.tubes[1]));
    row("bayWidthFt", m.bayWidth, 3);
    // The empty note holds the place before the qualifier, which is added to the label: a fraction
    // of 0.95 reads "Bundle width (0.95 of the bay width)".
    row("bundleWidthFt", m.bundleWidth, 3, "", " (" + ShortText(r.bundleWidthFraction, 6) + " of the bay width)");
    Row(table, "tubeLengthFt", FixedText(r.tubeLength, 3), FixedText(r.tubeLength, 3));
    row("dutyBtuH", m.duty, 0);
    row("airFlowLbH", m.airFlow, 0);
    row("bareAreaFt2", m.bareArea, 2);
    row("finnedAreaFt2", m.finnedArea, 1);
    row("insideAreaFt2", m.insideArea, 2);
    row("conductanceBtuHF", m.conductance, 1);
    row("capacityBtuH", m.capacity, 0, "design U x bare tube area x corrected LMTD");
    Same(table, "faceMassVelocity", FixedText(m.faceMassVelocity, 1),
         "one bay's air flow over its bundle face, bundle width x tube length");
    Same(table, "airMassVelocity", FixedText(r.airMassVelocity, 1));
    Same(table, "airReynolds", FixedText(r.airReynolds, 0),
         RangeNote(r.airReynolds, rating::kBriggsYoungStatedRange,
                   "Briggs and Young, " + rating::RangeText(rating::kBriggsYoungStatedRange)));
    Same(table, "airFilmCoefficient", FixedText(r.airCoefficient, 3),
         "on the finned area, with a fin efficiency of " + ShortText(r.finEfficiency, 6));
    Same(table, "inletTubeCoefficient", FixedText(r.inletTubeCoefficient, 2),
         PhaseName(m.inletPhase) + ", Reynolds number " + FixedText(m.inletTubeReynolds, 0) + ", " +
             RangeNote(m.inletTubeReynolds, kDittusBoelterTurbulentRange, dittusBoelter));
    Same(table, "outletTubeCoefficient", FixedText(r.outletTubeCoefficient, 2),
         PhaseName(m.outletPhase) + ", Reynolds number " + FixedText(m.outletTubeReynolds, 0) + ", " +
             RangeNote(m.outletTubeReynolds, kDittusBoelterTurbulentRange, dittusBoelter));
    Same(table, "tubeCoefficient", FixedText(r.meanTubeCoefficient, 2));
    Same(table, "calculatedU", FixedText(r.calculatedU, 3), "on the bare tube area");
    Same(table, "designU", FixedText(r.designU, 3), m.designUBasis);
    Same(table, "lmtd", FixedText(r.lmtd, 3));
    Same(table, "correctionFactor", ShortText(r.correctionFactor, 6));
    Same(table, "correctedLmtd", FixedText(r.correctedLmtd, 3));
    Same(table, "capacityRatio", FixedText(r.capacityRatio, 4),
         "required: at least the overdesign factor " + ShortText(r.overdesignFactor, 6));
    out += "  The areas and the conductance are taken on twice the tube length, as the rating takes them;\n"
           "  the air free-flow area on the tube length itself.\n"
           "  Not modelled: fan power, air- and tube-side pressure drops, fin efficiency (taken as given),\n"
           "  tube wall and fouling resistances.\n";
    return out;
}

}  // namespace

std::string RenderDesignReport(const CallRecord& record, bool si) { return WrappedLines(Section(record, si)); }

}  // namespace tool
