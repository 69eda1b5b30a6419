/*
 * Turns the check rating of one returned cooler into a text section, JSON members and CSV cells.
 * Each form takes the same path: WhyNoDesign decides whether there is a design at all,
 * CheckInputFromRecord and RateCheck then rate it, and the result's rated flag decides whether
 * figures or only a reason (in the CSV, blank cells) are written. The figures are looked up by key
 * in CheckFigures, so the forms draw on one table. No result is kept between calls, so each
 * rendering rates the record again. Text and CSV can be given in SI units, while the JSON
 * functions take no such choice.
 */
#include "report/check_report.h"

#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/advisory_report.h"
#include "report/design_report.h"
#include "report/figure_schema.h"
#include "report/quantities_report.h"
#include "report/rated_report.h"
#include "report/report_table.h"
#include "report/simulation_report.h"
#include "rating/correlations.h"

#include <charconv>
#include <cmath>

namespace tool {
namespace {

// How the tube-side coefficient of a regime was found.
const char* TubeCoefficientBasis(rating::TubeRegime regime) {
    // The default takes in the turbulent regime and whatever else has no case, so a regime added
    // to the enum would be labelled turbulent here until it gets a case of its own.
    switch (regime) {
    case rating::TubeRegime::kLaminar: return "laminar, thermally developing (Gnielinski)";
    case rating::TubeRegime::kTransitional: return "transitional, interpolated (Gnielinski 2013)";
    case rating::TubeRegime::kTwoPhase: return "Boyko and Kruzhilin with the gas-phase resistance";
    default: return "turbulent (Gnielinski)";
    }
}

// ReportJson writes these figures whenever there is a design, also when the check could not rate
// it.
std::string ModuleRatingJson(const CSizingExpert& r) {
    const ModuleRating m = ModuleRatingOf(r);
    return FiguresJson(ModuleRatingFigures(), RatedRecord{r, m});
}

// The erosional velocity's rule as the check rating's texts write it:
// v = C / sqrt(rho_in), C = 100 ft/s (lb/ft3)^0.5 (API RP 14E, continuous
// service); in SI units C = 100 x 0.3048 x sqrt(16.018463) = 121.99 m/s
// (kg/m3)^0.5, 1 lb/ft3 being 0.45359237 / 0.3048^3 = 16.018463 kg/m3.
constexpr char kErosionalRule[] = "(100 / sqrt(rho_in))";
constexpr char kErosionalRuleSi[] = "(122 / sqrt(rho_in), rho_in in kg/m3)";

// The priced quantities of the module's design, as the check rated it.
rating::DesignQuantities ModuleQuantities(const rating::CheckInput& in, const rating::CheckResult& check) {
    // Takes in.options and not the caller's options: a tube pressure-drop allowance that was not
    // finite has been replaced there by the one from the streams.
    return rating::QuantitiesOf(in.geometry, check, in.options);
}

}  // namespace

namespace {

// The section as its rows and texts give it, before its long lines are wrapped.
std::string Section(const CallRecord& record, const rating::CheckOptions& options, bool si) {
    std::string out =
        "Check rating\n"
        "  Advice only: the returned cooler rated again with the standard correlations of the field\n"
        "  (its real tube area, fin efficiency, wall and fouling, pressure drop and fan power).\n"
        "  It changes nothing that the module returns.\n";
    // An empty reason means that there is a design. The test has to come before the record is
    // dereferenced.
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) return out + "  No design was checked: " + why + ".\n";
    const CSizingExpert& r = *record;

    // This one input serves the check, the quantities and the hotter days at the end, so all three
    // see the same geometry and the same pressure-drop allowance.
    const rating::CheckInput in = CheckInputFromRecord(r, options);
    const rating::CheckResult c = rating::RateCheck(in);
    // Without a rating only the reason is used: no table, findings, quantities or hotter days
    // follow.
    if (!c.rated)
        return out + "  The cooler was not checked: " + (si ? CheckTextInSi(c.notRated) : c.notRated) + ".\n";
    // Some figures are held for the whole cooler (bareArea, airFlow, capacity, totalFanPower) and
    // are divided by n for the bay column; minFlowArea and the module's r.capacity are held per
    // bay and are multiplied by n. With 4 bays, a checked capacity of 8000000 shows as 2000000 per
    // bay, and a module capacity of 2000000 shows as 8000000. A new row has to settle first which
    // kind its figure is.
    const double n = static_cast<double>(r.numberOfBays);
    ReportTable table(out, {"Per bay", "Cooler", "Module"}, si);
    // A check figure's row, its label and units from the figure's entry.
    const auto row = [&](const char* key, const std::string& perBay, const std::string& cooler,
                         const std::string& module, const std::string& note = "") {
        const Figure<rating::CheckResult>& figure = CheckFigures()[key];
        table.Row(figure.label, {perBay, cooler, module}, figure.units, note, figure.onScale);
    };
    // For figures that are not summed over the bays, such as a temperature, a coefficient or the
    // power of one fan: the cooler column then says "same". An empty module text marks a figure
    // for which the row has no module value.
    const auto same = [&](const char* key, const std::string& value, const std::string& module,
                          const std::string& note = "") { row(key, value, "same", module, note); };
    // A fouling resistance in the wall resistance's units, written after both.
    const char* englishFoulingUnits = CheckFigures()["wallResistance"].units;
    casefile::SiValue siFouling;
    // The zero is only a probe: the conversion is asked for the name of the SI units, and its
    // value is not used. If the units cannot be converted, the English name stays.
    const std::string foulingUnits =
        si && casefile::ToSi(0.0, englishFoulingUnits, siFouling) ? siFouling.units : englishFoulingUnits;
    // The note names the units once, after both resistances, so each number is converted by itself
    // here. SiLike starts from the text already shortened to 4 digits, not from the full value.
    const auto fouling = [&](double resistance) {
        const std::string english = ShortText(resistance, 4);
        return si ? casefile::SiLike(english, englishFoulingUnits) : english;
    };
    // A text of the section in the view's units.
    const auto words = [si](const std::string& text) { return si ? CheckTextInSi(text) : text; };
    table.Heading();
    same("tubePasses", std::to_string(c.tubePasses), "");
    // The cast comes before the product, so the multiplication itself is done in long long and not
    // just its result widened.
    row("tubesPerRow", std::to_string(c.tubesPerRow), std::to_string(static_cast<long long>(c.tubesPerRow) * r.numberOfBays), "");
    same("insideDiameterIn", FixedText(c.insideDiameter, 3), FixedText(r.tubeInsideDiameter, 3));
    row("bareAreaFt2", FixedText(c.bareArea / n, 2), FixedText(c.bareArea, 2), FixedText(c.moduleBareArea, 2),
        "the returned tubes, bays x tubes x pi D L; the module takes twice the tube length");
    row("totalOutsideAreaFt2", FixedText(c.totalOutsideArea / n, 1), FixedText(c.totalOutsideArea, 1), "");
    row("minFlowAreaFt2", FixedText(c.minFlowArea, 2), FixedText(c.minFlowArea * n, 2), "", "less the fins' blockage");
    row("airFlowLbH", FixedText(c.airFlow / n, 0), FixedText(c.airFlow, 0), FixedText(r.airFlow, 0));
    same("faceVelocityFtMin", FixedText(c.faceVelocity, 0), "", "over the bundle face, 0.85 x bay width x tube length");
    same("airReynolds", FixedText(c.airReynolds, 0), FixedText(r.airReynolds, 0),
         (rating::kBriggsYoungDataRange.Holds(c.airReynolds) ? "inside the " : "outside the ") +
             rating::RangeText(rating::kBriggsYoungDataRange) + " of the Briggs and Young data");
    same("airRowFactor", FixedText(c.airRowFactor, 2), "", "1 from four rows");
    same("airFilmCoefficient", FixedText(c.airFilmCoefficient, 3), FixedText(r.airCoefficient, 3),
         "on the total outside area, row factor included");
    same("finEfficiency", FixedText(c.finEfficiency, 4), ShortText(r.finEfficiency, 6),
         "fins of " + ShortText(options.finConductivity, 6) + " BTU/h/ft/F");
    same("airCoefficientBare", FixedText(c.airCoefficientBare, 2), "");
    same("tubeReynolds", FixedText(c.tubeReynolds, 0), "",
         std::string(rating::TubeRegimeName(c.tubeRegime)) +
             (c.tubeRegime == rating::TubeRegime::kTwoPhase ? ", the whole flow taken as liquid" : ""));
    same("tubeCoefficient", FixedText(c.tubeCoefficient, 2), FixedText(r.meanTubeCoefficient, 2),
         std::string("on the inside area; ") + TubeCoefficientBasis(c.tubeRegime));
    same("wallTemperatureF", FixedText(c.wallTemperature, 1), "",
         c.tubeRegime == rating::TubeRegime::kTwoPhase
             ? "two-phase: the bulk temperature"
             : "the bulk less the tube film's share of the fall to the mean air temperature");
    // wallCorrected decides the notes of this row and of the two factor rows below; the three have
    // to go by the same flag, or the viscosity would be explained one way and its factors another.
    same("wallViscosityCp", FixedText(c.wallViscosity, 4), "",
         c.wallCorrected ? "on Andrade's line through the two ends; " + FixedText(c.bulkViscosity, 4) + " cP at the bulk"
                   : std::string("the bulk's mean: no liquid viscosity line"));
    const std::string none = "no wall correction (a vapour, two-phase, or a liquid whose ends give no viscosity line)";
    same("wallHeatTransferFactor", FixedText(c.wallHeatTransferFactor, 4), "",
         c.wallCorrected ? "Kays and Crawford, a liquid cooled at the wall: (mu_b/mu_w)^0.14 laminar, ^0.25 turbulent"
                         : none);
    same("wallFrictionFactor", FixedText(c.wallFrictionFactor, 4), "",
         c.wallCorrected ? "(mu_b/mu_w)^-0.5 laminar, ^-0.25 from Re 2300" : none);
    same("tubeVelocityFtS", FixedText(c.tubeVelocity, 3), "", "at the mean density");
    // The velocity and its rule are joined before the conversion, so that CheckTextInSi changes
    // both; a metric velocity beside the constant 100 would not agree.
    same("inletTubeVelocityFtS", FixedText(c.inletTubeVelocity, 3), "",
         words("erosional " + FixedText(c.erosionalVelocity, 2) + " ft/s " + kErosionalRule));
    same("tubePressureDropPsi", FixedText(c.tubePressureDrop, 3), "",
         std::string(c.tubeRegime == rating::TubeRegime::kTwoPhase ? "Mueller-Steinhagen and Heck"
                                                                    : "Darcy-Weisbach") +
             " over every pass, 4 velocity heads per pass");
    same("allowedTubePressureDropPsi", FixedText(c.allowedTubePressureDrop, 3), "");
    same("wallResistance", ShortText(c.wallResistance, 4), "", "on the bare area");
    same("cleanU", FixedText(c.cleanU, 3), FixedText(r.calculatedU, 3), "on the bare area; module: its calculated U");
    same("serviceU", FixedText(c.serviceU, 3), FixedText(r.designU, 3),
         "with fouling " + fouling(options.tubeFouling) + " (tube) and " + fouling(options.airFouling) + " (air) " +
             foulingUnits + "; module: its design U");
    same("lmtd", FixedText(c.lmtd, 3), FixedText(r.lmtd, 3));
    same("correctionFactor", FixedText(c.correctionFactor, 4), ShortText(r.correctionFactor, 6));
    row("capacityBtuH", FixedText(c.capacity / n, 0), FixedText(c.capacity, 0), FixedText(r.capacity * n, 0),
        "service U x bare area x F x LMTD");
    same("capacityRatio", FixedText(c.capacityRatio, 4), FixedText(r.capacityRatio, 4));
    same("airPressureDropPa", FixedText(c.airPressureDrop, 1), "",
         (rating::kEsduDataRange.Holds(c.airReynolds) ? "inside the " : "outside the ") +
             rating::RangeText(rating::kEsduDataRange) + " of the ESDU data");
    same("fanTotalPressurePa", FixedText(c.fanTotalPressure, 1), "",
         "the bundle's drop and the velocity pressure at the fan");
    // A motor power of 0 stands for no standard motor being large enough, so it is put in words
    // and not printed as 0 hp.
    same("fanPowerHp", FixedText(c.fanPower, 2), ShortText(r.powerPerFan, 6),
         (c.motorPower > 0.0 ? "standard motor " + ShortText(c.motorPower, 6) + " hp"
                             : std::string("above the largest standard motor")) +
             " at drive efficiency " + ShortText(c.driveEfficiency, 4) + "; module: the power per fan given");
    row("totalFanPowerHp", FixedText(c.totalFanPower / n, 2), FixedText(c.totalFanPower, 2), "");
    same("fanDiameterFt", FixedText(c.fanDiameter, 2), "");
    out += "  Findings:\n";
    if (c.findings.empty()) out += "    none\n";
    // Only the text of a finding is converted; its code reads the same in both views.
    for (const rating::Finding& finding : c.findings)
        out += "    " + finding.code + ": " + words(finding.text) + "\n";
    out += RenderQuantities({"Cooler"}, {ModuleQuantities(in, c)}, options, si);
    return out + RenderHotterDays(HotterDaysOf(in), si);
}

}  // namespace

std::string RenderCheckReport(const CallRecord& record, const rating::CheckOptions& options, bool si) {
    return WrappedLines(Section(record, options, si));
}

// The constant of the erosional rule depends on the units of density, so it is exchanged as a
// whole phrase after the sentence's conversion. At 4 lb/ft3 the English rule gives 100 / 2 = 50
// ft/s; the same density is 64.07 kg/m3, and 122 / 8.005 gives 15.24 m/s, the same speed. Only the
// first occurrence is replaced, and a text without the phrase keeps what SiSentence gave.
std::string CheckTextInSi(const std::string& text) {
    std::string si = casefile::SiSentence(text);
    const std::size_t rule = si.find(kErosionalRule);
    // The sizeof of the array counts its terminating null, which is not part of the text found,
    // hence the 1 taken off.
    if (rule != std::string::npos) si.replace(rule, sizeof kErosionalRule - 1, kErosionalRuleSi);
    return si;
}

namespace {

// The report's JSON with the advisory members of `advice` (none when it is
// null) at its end, and the members of the rated cooler (none without one)
// before them, rated against the module's check that `advice` holds.
std::string ReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                       const rating::CheckOptions& options, const Advice* advice,
                       const std::optional<rating::GivenCooler>& rate) {
    // Built before the record is tested for a design, so AdvisoryJsonMembers and RateGiven are
    // also called for records without one. The text is joined on with no separator, so it must be
    // empty or bring its own leading comma.
    std::string advisory = advice != nullptr ? AdvisoryJsonMembers(*advice) : std::string();
    if (rate) {
        advisory = RatedJsonMembers(advice != nullptr ? RateGiven(record, *advice, *rate)
                                                      : RateGiven(record, options, *rate)) +
                   advisory;
    }
    std::string out = casefile::RenderJson(outcome);  // "{...}\n"
    // Drops the closing brace and the newline so that members can be added to the same object.
    // Each return below has to put both back.
    out.erase(out.size() - 2);
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) {
        return out + ", \"rating\": null, \"check\": null, \"checkNote\": " +
               casefile::JsonString("No design was checked: " + why + ".") + ", \"simulation\": null" + advisory +
               "}\n";
    }
    // The check is made here from the record and options even when advice is at hand.
    const rating::CheckInput in = CheckInputFromRecord(*record, options);
    const rating::CheckResult check = rating::RateCheck(in);
    if (!check.rated) {
        // The member "quantities" is written only with a rated check; here and without a design
        // this function leaves it out, while "check" and "simulation" stay as null.
        return out + ", \"rating\": " + ModuleRatingJson(*record) + ", \"check\": null, \"checkNote\": " +
               casefile::JsonString("The cooler was not checked: " + check.notRated + ".") + ", \"simulation\": null" +
               advisory + "}\n";
    }
    return out + ", \"rating\": " + ModuleRatingJson(*record) + ", \"check\": " + FiguresJson(CheckFigures(), check) +
           ", \"quantities\": " + QuantitiesJson(ModuleQuantities(in, check)) + ", \"simulation\": " +
           SimulationJson(HotterDaysOf(in)) + advisory + "}\n";
}

}  // namespace

std::string RenderReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                             const rating::CheckOptions& options, AdvisoryPart part,
                             const std::optional<rating::GivenCooler>& rate) {
    // With the advisory part left out, Advise is not run at all, and a given cooler is rated from
    // the options instead of from the advice.
    if (part == AdvisoryPart::kLeftOut) return ReportJson(outcome, record, options, nullptr, rate);
    const Advice advice = Advise(record, options);
    return ReportJson(outcome, record, options, &advice, rate);
}

// For a caller that already holds the advice, which spares a second Advise. The advice must come
// from the same record and options: the check members are worked out from those two, and the
// advisory members from the advice.
std::string RenderReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                             const rating::CheckOptions& options, const Advice& advice,
                             const std::optional<rating::GivenCooler>& rate) {
    return ReportJson(outcome, record, options, &advice, rate);
}

namespace {
// The order here is the order of the cells that CheckCsvCells writes; the two are matched by
// position alone.
const CsvColumn kCheckCsvColumns[] = {
    {"capacityRatio", "capacity ratio"},   {"serviceU", "service U"},
    {"faceVelocityFtMin", "face velocity"}, {"airPressureDropPa", "air pressure drop"},
    {"fanPowerHp", "fan power"},            {"tubePressureDropPsi", "tube pressure drop"},
    {"allowedTubePressureDropPsi", "allowed tube pressure drop"},
    {"wallHeatTransferFactor", "wall heat-transfer factor"}, {"findings", "findings"},
};
}  // namespace

// Takes the same si as the rows under it, or the header and the cells would be in different units.
std::string CheckCsvHeader(bool si) { return CsvHeader("check", CheckFigures(), kCheckCsvColumns, si); }

std::string CheckCsvCells(const CallRecord& record, const rating::CheckOptions& options, bool si) {
    // Has to hold one comma per column of kCheckCsvColumns, so that a row without a check stays as
    // wide as the others. A column added there needs a comma here and a cell in the last return.
    constexpr const char* kNoCheck = ",,,,,,,,,";
    if (!WhyNoDesign(record).empty()) return kNoCheck;
    const rating::CheckResult c = rating::RateCheck(CheckInputFromRecord(*record, options));
    if (!c.rated) return kNoCheck;
    const FigureTable<rating::CheckResult>& figures = CheckFigures();
    // A figure in its English units to `decimals` places, or in SI units.
    const auto cell = [&](double value, const char* key, int decimals) {
        return CsvCell(value, figures[key].units, FixedText(value, decimals), si, figures[key].onScale);
    };
    // Several codes share the one last cell, as in "A | B". They are written without quotes, so a
    // code must not contain a comma; no findings leave the cell empty.
    std::string codes;
    for (const rating::Finding& finding : c.findings) codes += (codes.empty() ? "" : " | ") + finding.code;
    // The comma before the codes is written by hand because they do not go through CsvCell as the
    // figures do.
    return cell(c.capacityRatio, "capacityRatio", 4) + cell(c.serviceU, "serviceU", 3) +
           cell(c.faceVelocity, "faceVelocityFtMin", 1) + cell(c.airPressureDrop, "airPressureDropPa", 1) +
           cell(c.fanPower, "fanPowerHp", 2) + cell(c.tubePressureDrop, "tubePressureDropPsi", 3) +
           cell(c.allowedTubePressureDrop, "allowedTubePressureDropPsi", 3) +
           cell(c.wallHeatTransferFactor, "wallHeatTransferFactor", 4) + "," + codes;
}

}  // namespace tool
