/*
 * Turns the finished record of a sizing call into a plain text report and works out the figures
 * that the record does not hold itself. WhyNoDesign is the gate: RenderDesignReport and
 * DesignUIsFallback ask it first and go on to the record's fields only when it returns an empty
 * text. The record is read and never changed. The report grows in one string: a summary line, then
 * the table rows, then fixed closing remarks, so the order of the calls is the order of the
 * printed lines.
 */
#include "report/design_report.h"

#include "common/number_text.h"
#include "report/report_table.h"

#include <cmath>
#include <string>
#include <vector>

namespace tool {
namespace {

// Stated range of the Briggs and Young correlation (air side) and the lower
// end of the fully turbulent range of the Dittus-Boelter equation (tube side).
constexpr double kBriggsYoungLowestReynolds = 1000.0;
// The Reynolds limits only choose the wording of a note; no figure is altered or refused because
// of them. The notes in RenderDesignReport spell the same numbers out as text, so a changed limit
// needs its text changed too.
constexpr double kBriggsYoungHighestReynolds = 8000.0;
constexpr double kDittusBoelterLowestReynolds = 10000.0;

constexpr double kInchesPerFoot = 12.0;

// A quantity with a value per bay and one for the cooler; one that is the
// same in every bay and for the cooler.
void Row(ReportTable& table, const char* label, const std::string& perBay, const std::string& cooler,
         const char* units, const std::string& note = "") {
    table.Row(label, {perBay, cooler}, units, note);
}

void Same(ReportTable& table, const char* label, const std::string& value, const char* units,
          const std::string& note = "") {
    table.Row(label, {value, "same"}, units, note);
}

std::string Count(long long value) { return std::to_string(value); }

// The phase in which the rating takes one end of the tubes.
EndPhase PhaseAtEnd(const CSizingExpert& r, const StreamState& end) { return PhaseOf(end.vaporFlow / r.processFlow); }

// The two-phase case leaves the switch for the last return, which also gives a value outside the
// enumerators a text.
std::string PhaseName(EndPhase phase) {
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

}  // namespace

double TubeReynoldsAtEnd(const CSizingExpert& r, const StreamState& end) {
    // The phase comes from the end's vapour flow as a fraction of the whole process flow, so
    // processFlow must not be zero.
    const double viscosity = PhaseAtEnd(r, end) == EndPhase::kVapor ? end.vaporViscosity : end.liquidViscosity;
    // The inside diameter is held in inches and has to be in feet here. A flux of 240000, a 1 in
    // diameter and a viscosity of 2 give 240000 x (1 / 12) / 2 = 10000.
    return r.tubeMassFlux * (r.tubeInsideDiameter / kInchesPerFoot) / viscosity;
}

// By the rating's own rule (DesignUBasisOf).
std::string DesignUBasis(const CSizingExpert& r) {
    // The leading :: is needed: inside namespace tool the plain name DesignUBasis finds this
    // function, not the engine's enumeration.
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

double FaceMassVelocity(const CSizingExpert& r) {
    const double bundleWidth = r.bayWidth * r.bundleWidthFraction;  // ft, one bay
    // The air flow is the cooler's and the face is one bay's, so the flow is divided first. With
    // 900000 lb/h, 3 bays 10 ft wide, a width fraction of 0.9 and 30 ft tubes: 300000 / (9 x 30) =
    // 1111.1 lb/h/ft2. The number of bays must not be zero.
    return (r.airFlow / r.numberOfBays) / (bundleWidth * r.tubeLength);
}

std::string WhyNoDesign(const CallRecord& record) {
    // This test has to come first, since the lines below dereference the optional.
    if (!record) return "the call ended before the sizing ran";
    const CSizingExpert& r = *record;
    if (r.status != 1) return "the sizing ended with errors (see the errors)";
    // Refusing fewer than one bay also protects the divisions by the number of bays in the report.
    if (r.ratedCandidates == 0 || r.numberOfBays < 1) return "with a bare tube area given the module sizes nothing";
    return "";
}

bool DesignUIsFallback(const CallRecord& record) {
    // The && keeps the record from being dereferenced when it is empty, because WhyNoDesign then
    // returns a reason.
    return WhyNoDesign(record).empty() && record->DesignUBasisOf(record->calculatedU) == ::DesignUBasis::kMidpoint;
}

namespace {

std::string RangeNote(double reynolds, double low, double high, const char* correlation) {
    // Both limits count as inside: 1000 and 8000 are inside a range of 1000 to 8000. The negated
    // comparison makes a Reynolds number that is not a number read as below the range instead of
    // inside it.
    if (!(reynolds >= low)) return std::string("below the range of ") + correlation;
    if (!(reynolds <= high)) return std::string("above the range of ") + correlation;
    return std::string("inside the range of ") + correlation;
}

}  // namespace

std::string RenderDesignReport(const CallRecord& record, bool si) {
    std::string out = "Design rating\n";
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) return out + "  No design was rated: " + why + ".\n";
    const CSizingExpert& r = *record;

    const int bays = r.numberOfBays;
    const double n = static_cast<double>(bays);
    const double bundleWidth = r.bayWidth * r.bundleWidthFraction;  // ft, one bay
    const double faceMassVelocity = FaceMassVelocity(r);
    const double inletReynolds = TubeReynoldsAtEnd(r, r.inlet);
    const double outletReynolds = TubeReynoldsAtEnd(r, r.outlet);

    out += "  " + Count(bays) + (bays == 1 ? " bay" : " bays") + " of " + ShortText(r.bayWidth, 6) + " ft by " +
           ShortText(r.tubeLength, 6) + " ft, " + Count(r.tubeRows) + " tube rows, " +
           ShortText(r.tubeOutsideDiameter, 6) + " in tubes at " + ShortText(r.tubePitch, 6) + " in pitch, " +
           ShortText(r.finHeight, 6) + " in fins at " + Count(r.finsPerInch) + " per inch\n";

    ReportTable table(out, {"Per bay", "Cooler"}, si);
    table.Heading();
    // The cast comes before the product, so that the multiplication itself is done in long long.
    Row(table, "Tubes per row", Count(r.tubesPerRow), Count(static_cast<long long>(r.tubesPerRow) * bays), "");
    Row(table, "Tubes", Count(r.totalTubes), Count(static_cast<long long>(r.totalTubes) * bays), "");
    Row(table, "Bay width", FixedText(r.bayWidth, 3), FixedText(r.bayWidth * n, 3), "ft");
    const std::string bundleLabel = "Bundle width (" + ShortText(r.bundleWidthFraction, 6) + " of the bay width)";
    Row(table, bundleLabel.c_str(), FixedText(bundleWidth, 3), FixedText(bundleWidth * n, 3), "ft");
    // Bays add to the width but not to the length, so both columns show the same figure.
    Row(table, "Tube length", FixedText(r.tubeLength, 3), FixedText(r.tubeLength, 3), "ft");
    // Fields held for the cooler are divided by n and fields held for one bay are multiplied by
    // it. With 4 bays, a bareTubeArea of 8000 prints as 2000.00 and 8000.00, while a finnedArea of
    // 40000 prints as 40000.0 and 160000.0.
    Row(table, "Duty", FixedText(r.duty / n, 0), FixedText(r.duty, 0), "BTU/h");
    Row(table, "Air flow", FixedText(r.airFlow / n, 0), FixedText(r.airFlow, 0), "lb/h");
    Row(table, "Bare tube area", FixedText(r.bareTubeArea / n, 2), FixedText(r.bareTubeArea, 2), "ft2");
    Row(table, "Finned area", FixedText(r.finnedArea, 1), FixedText(r.finnedArea * n, 1), "ft2");
    Row(table, "Tube inside area", FixedText(r.insideArea, 2), FixedText(r.insideArea * n, 2), "ft2");
    Row(table, "Conductance UA", FixedText(r.conductance, 1), FixedText(r.conductance * n, 1), "BTU/h/F");
    Row(table, "Capacity", FixedText(r.capacity, 0), FixedText(r.capacity * n, 0), "BTU/h",
              "design U x bare tube area x corrected LMTD");
    Same(table, "Air face mass velocity", FixedText(faceMassVelocity, 1), "lb/h/ft2",
               "one bay's air flow over its bundle face, bundle width x tube length");
    Same(table, "Air mass velocity in the free area", FixedText(r.airMassVelocity, 1), "lb/h/ft2");
    Same(table, "Air Reynolds number", FixedText(r.airReynolds, 0), "",
               RangeNote(r.airReynolds, kBriggsYoungLowestReynolds, kBriggsYoungHighestReynolds,
                         "Briggs and Young, 1000 to 8000"));
    Same(table, "Air-side film coefficient", FixedText(r.airCoefficient, 3), "BTU/h/ft2/F",
               "on the finned area, with a fin efficiency of " + ShortText(r.finEfficiency, 6));
    // An upper limit of INFINITY leaves only the lower one to be tested, so this note never says
    // above the range.
    Same(table, "Tube-side film coefficient, inlet end", FixedText(r.inletTubeCoefficient, 2), "BTU/h/ft2/F",
               PhaseName(PhaseAtEnd(r, r.inlet)) + ", Reynolds number " + FixedText(inletReynolds, 0) + ", " +
                   RangeNote(inletReynolds, kDittusBoelterLowestReynolds, INFINITY,
                             "Dittus-Boelter, above 10000"));
    Same(table, "Tube-side film coefficient, outlet end", FixedText(r.outletTubeCoefficient, 2), "BTU/h/ft2/F",
               PhaseName(PhaseAtEnd(r, r.outlet)) + ", Reynolds number " + FixedText(outletReynolds, 0) + ", " +
                   RangeNote(outletReynolds, kDittusBoelterLowestReynolds, INFINITY,
                             "Dittus-Boelter, above 10000"));
    Same(table, "Tube-side film coefficient, mean", FixedText(r.meanTubeCoefficient, 2), "BTU/h/ft2/F");
    Same(table, "Calculated U", FixedText(r.calculatedU, 3), "BTU/h/ft2/F", "on the bare tube area");
    Same(table, "Design U", FixedText(r.designU, 3), "BTU/h/ft2/F", DesignUBasis(r));
    Same(table, "LMTD", FixedText(r.lmtd, 3), "F");
    Same(table, "Correction factor F", ShortText(r.correctionFactor, 6), "");
    Same(table, "Corrected LMTD", FixedText(r.correctedLmtd, 3), "F");
    Same(table, "Capacity ratio (capacity / duty)", FixedText(r.capacityRatio, 4), "",
               "required: at least the overdesign factor " + ShortText(r.overdesignFactor, 6));
    // These remarks are fixed text, not derived from the record, and must be kept in step with the
    // rating by hand.
    out += "  The areas and the conductance are taken on twice the tube length, as the rating takes them;\n"
           "  the air free-flow area on the tube length itself.\n"
           "  Not modelled: fan power, air- and tube-side pressure drops, fin efficiency (taken as given),\n"
           "  tube wall and fouling resistances.\n";
    return out;
}

}  // namespace tool
