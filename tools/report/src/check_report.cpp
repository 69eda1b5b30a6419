/*
 * Rates the cooler of a sizing record a second time with rating::RateCheck and writes the result
 * as a text table, as JSON members or as CSV cells. The functions that take a record ask
 * WhyNoDesign before they dereference it, get the figures from Check, and use them only when
 * `rated` is true. No rating is kept between calls, so each output computes its own from the same
 * record and options. The table and the JSON set the module's own figures beside the new ones; the
 * JSON can also carry the advisory design.
 */
#include "report/check_report.h"

#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/advisory_report.h"
#include "report/design_report.h"
#include "report/json_object.h"
#include "report/report_table.h"
#include "rating/correlations.h"

#include <charconv>
#include <cmath>

namespace tool {
namespace {

// How the tube-side coefficient of a regime was found.
const char* TubeCoefficientBasis(rating::TubeRegime regime) {
    // Only words the method for a note; the coefficient itself is found by the rating. The default
    // covers the turbulent regime, so a new regime without a case here would be described as
    // turbulent.
    switch (regime) {
    case rating::TubeRegime::kLaminar: return "laminar, thermally developing (Gnielinski)";
    case rating::TubeRegime::kTransitional: return "transitional, interpolated (Gnielinski 2013)";
    case rating::TubeRegime::kTwoPhase: return "Boyko and Kruzhilin with the gas-phase resistance";
    default: return "turbulent (Gnielinski)";
    }
}

// Gives the module's figures without rating anything: some are taken straight from the record,
// others are derived from it by ModuleRatingOf. That is why this object can still be written when
// the check refuses the cooler.
std::string ModuleRatingJson(const CSizingExpert& r) {
    const ModuleRating m = ModuleRatingOf(r);
    JsonObject o;
    // The widths are one bay's, while duty, air flow, areas, conductance and capacity are totals
    // of the cooler. Mixing the two when adding a member would be wrong by a factor of the number
    // of bays.
    o.Count("bays", m.bays)
        .Count("tubesPerRow", m.tubesPerRow[0])
        .Count("tubesPerBay", m.tubes[0])
        .Number("bayWidthFt", m.bayWidth.perBay)
        .Number("bundleWidthFt", m.bundleWidth.perBay)
        .Number("tubeLengthFt", r.tubeLength)
        .Number("dutyBtuH", m.duty.cooler)
        .Number("airFlowLbH", m.airFlow.cooler)
        .Number("bareAreaFt2", m.bareArea.cooler)
        .Number("finnedAreaFt2", m.finnedArea.cooler)
        .Number("insideAreaFt2", m.insideArea.cooler)
        .Number("conductanceBtuHF", m.conductance.cooler)
        .Number("capacityBtuH", m.capacity.cooler)
        .Number("faceMassVelocity", m.faceMassVelocity)
        .Number("airMassVelocity", r.airMassVelocity)
        .Number("airReynolds", r.airReynolds)
        .Number("airFilmCoefficient", r.airCoefficient)
        .Number("finEfficiency", r.finEfficiency)
        .Number("inletTubeReynolds", m.inletTubeReynolds)
        .Number("outletTubeReynolds", m.outletTubeReynolds)
        .Number("inletTubeCoefficient", r.inletTubeCoefficient)
        .Number("outletTubeCoefficient", r.outletTubeCoefficient)
        .Number("tubeCoefficient", r.meanTubeCoefficient)
        .Number("calculatedU", r.calculatedU)
        .Number("designU", r.designU)
        .Text("designUBasis", m.designUBasis)
        .Number("lmtd", r.lmtd)
        .Number("correctionFactor", r.correctionFactor)
        .Number("correctedLmtd", r.correctedLmtd)
        .Number("capacityRatio", r.capacityRatio)
        .Number("overdesignFactor", r.overdesignFactor);
    return o.Close();
}

std::string CheckJson(const rating::CheckResult& c) {
    // The array is built by hand and handed to Raw below, since it is already JSON and must not be
    // quoted as text. Without findings it is "[]", not null.
    std::string findings = "[";
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        if (i > 0) findings += ", ";
        findings += JsonObject().Text("code", c.findings[i].code).Text("text", c.findings[i].text).Close();
    }
    findings += "]";
    JsonObject o;
    // Everything is in English units, as the keys say; there is no SI form of this object.
    o.Count("tubePasses", c.tubePasses)
        .Count("tubesPerRow", c.tubesPerRow)
        .Number("insideDiameterIn", c.insideDiameter)
        .Number("bareAreaFt2", c.bareArea)
        .Number("moduleBareAreaFt2", c.moduleBareArea)
        .Number("totalOutsideAreaFt2", c.totalOutsideArea)
        .Number("minFlowAreaFt2", c.minFlowArea)
        .Number("airFlowLbH", c.airFlow)
        .Number("faceVelocityFtMin", c.faceVelocity)
        .Number("airReynolds", c.airReynolds)
        .Number("airRowFactor", c.airRowFactor)
        .Number("airFilmCoefficient", c.airFilmCoefficient)
        .Number("finEfficiency", c.finEfficiency)
        .Number("airCoefficientBare", c.airCoefficientBare)
        .Number("tubeReynolds", c.tubeReynolds)
        .Text("tubeRegime", rating::TubeRegimeName(c.tubeRegime))
        .Number("tubeCoefficient", c.tubeCoefficient)
        .Number("wallResistance", c.wallResistance)
        .Number("cleanU", c.cleanU)
        .Number("serviceU", c.serviceU)
        .Number("correctionFactor", c.correctionFactor)
        .Number("lmtd", c.lmtd)
        .Number("capacityBtuH", c.capacity)
        .Number("capacityRatio", c.capacityRatio)
        .Number("airPressureDropPa", c.airPressureDrop)
        .Number("fanTotalPressurePa", c.fanTotalPressure)
        .Number("fanPowerHp", c.fanPower)
        .Number("totalFanPowerHp", c.totalFanPower)
        .Number("driveEfficiency", c.driveEfficiency)
        .Motor("motorHp", c.motorPower)
        .Number("fanDiameterFt", c.fanDiameter)
        .Number("tubeVelocityFtS", c.tubeVelocity)
        .Number("inletTubeVelocityFtS", c.inletTubeVelocity)
        .Number("erosionalVelocityFtS", c.erosionalVelocity)
        .Number("tubePressureDropPsi", c.tubePressureDrop)
        .Number("allowedTubePressureDropPsi", c.allowedTubePressureDrop)
        .Raw("findings", findings);
    return o.Close();
}

// The advisory design rates the module's cooler through the same two calls, so for the same record
// and options its Module column and this check rest on the same input.
rating::CheckResult Check(const CSizingExpert& record, const rating::CheckOptions& options) {
    return rating::RateCheck(CheckInputFromRecord(record, options));
}

}  // namespace

std::string RenderCheckReport(const CallRecord& record, const rating::CheckOptions& options, bool si) {
    std::string out =
        "Check rating\n"
        "  Advice only: the returned cooler rated again with the standard correlations of the field\n"
        "  (its real tube area, fin efficiency, wall and fouling, pressure drop and fan power).\n"
        "  It changes nothing that the module returns.\n";
    // Both refusals below return the introduction with one sentence, and no table. This one must
    // come first, because the next step dereferences the record.
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) return out + "  No design was checked: " + why + ".\n";
    const CSizingExpert& r = *record;

    const rating::CheckResult c = Check(r, options);
    if (!c.rated) return out + "  The cooler was not checked: " + c.notRated + ".\n";
    // A double, so that the per-bay divisions keep their fractions; it must not be zero. Most
    // totals of the check are for the cooler and are divided by it, but the free-flow area is one
    // bay's and is multiplied. With 3 bays, a bare area of 3000 ft2 shows 1000 per bay, and a
    // free-flow area of 50 ft2 shows 150 for the cooler.
    const double n = static_cast<double>(r.numberOfBays);
    ReportTable table(out, {"Per bay", "Cooler", "Module"}, si);
    const auto row = [&](const char* label, const std::string& perBay, const std::string& cooler,
                         const std::string& module, const char* units, const std::string& note = "") {
        table.Row(label, {perBay, cooler, module}, units, note);
    };
    // For quantities that do not add up over the bays, such as temperatures, coefficients and
    // velocities. The word "same" is not a number, so the SI columns repeat it as it stands.
    const auto same = [&](const char* label, const std::string& value, const std::string& module, const char* units,
                          const std::string& note = "") { row(label, value, "same", module, units, note); };
    table.Heading();
    same("Tube passes", std::to_string(c.tubePasses), "", "");
    // The product is taken in long long, so it cannot overflow an int. The module column is left
    // blank.
    row("Tubes per row", std::to_string(c.tubesPerRow), std::to_string(static_cast<long long>(c.tubesPerRow) * r.numberOfBays), "", "");
    same("Tube inside diameter", FixedText(c.insideDiameter, 3), FixedText(r.tubeInsideDiameter, 3), "in");
    row("Bare tube area", FixedText(c.bareArea / n, 2), FixedText(c.bareArea, 2), FixedText(c.moduleBareArea, 2),
        "ft2", "the returned tubes, bays x tubes x pi D L; the module takes twice the tube length");
    row("Total outside area (fins and tube)", FixedText(c.totalOutsideArea / n, 1), FixedText(c.totalOutsideArea, 1),
        "", "ft2");
    row("Minimum free-flow area", FixedText(c.minFlowArea, 2), FixedText(c.minFlowArea * n, 2), "", "ft2",
        "less the fins' blockage");
    row("Air flow", FixedText(c.airFlow / n, 0), FixedText(c.airFlow, 0), FixedText(r.airFlow, 0), "lb/h");
    same("Face velocity of standard air", FixedText(c.faceVelocity, 0), "", "ft/min",
         "over the bundle face, 0.85 x bay width x tube length");
    // The range test only words the note; the coefficient shown is the same either way.
    same("Air Reynolds number", FixedText(c.airReynolds, 0), FixedText(r.airReynolds, 0), "",
         (rating::kBriggsYoungDataRange.Holds(c.airReynolds) ? "inside the " : "outside the ") +
             rating::RangeText(rating::kBriggsYoungDataRange) + " of the Briggs and Young data");
    same("Tube-row factor (ESDU)", FixedText(c.airRowFactor, 2), "", "", "1 from four rows");
    // The film coefficients stand on different areas, this one on the total outside area and the
    // tube-side one on the inside area. They cannot be combined with each other or with the
    // bare-area U values without converting them first.
    same("Air-side film coefficient", FixedText(c.airFilmCoefficient, 3), FixedText(r.airCoefficient, 3),
         "BTU/h/ft2/F", "on the total outside area, row factor included");
    // The fin conductivity comes from the check options, not from the record, which supplies only
    // that of the tube.
    same("Fin efficiency (Kern and Kraus)", FixedText(c.finEfficiency, 4), ShortText(r.finEfficiency, 6), "",
         "fins of " + ShortText(options.finConductivity, 6) + " BTU/h/ft/F");
    same("Air side on the bare area", FixedText(c.airCoefficientBare, 2), "", "BTU/h/ft2/F");
    same("Tube-side Reynolds number", FixedText(c.tubeReynolds, 0), "", "",
         std::string(rating::TubeRegimeName(c.tubeRegime)) +
             (c.tubeRegime == rating::TubeRegime::kTwoPhase ? ", the whole flow taken as liquid" : ""));
    same("Tube-side film coefficient", FixedText(c.tubeCoefficient, 2), FixedText(r.meanTubeCoefficient, 2),
         "BTU/h/ft2/F", std::string("on the inside area; ") + TubeCoefficientBasis(c.tubeRegime));
    same("Tube velocity", FixedText(c.tubeVelocity, 3), "", "ft/s", "at the mean density");
    // The inlet has its own row because the erosional velocity is worked from the inlet density:
    // 25 lb/ft3 gives 100 / 5 = 20 ft/s. The mean velocity above is not the one to compare with
    // it.
    same("Tube velocity at the inlet", FixedText(c.inletTubeVelocity, 3), "", "ft/s",
         "erosional " + FixedText(c.erosionalVelocity, 2) + " ft/s (100 / sqrt(rho_in))");
    // The 4 velocity heads are counted for each pass, so a cooler of 4 passes is charged 16 in
    // addition to friction.
    same("Tube-side pressure drop", FixedText(c.tubePressureDrop, 3), "", "psi",
         std::string(c.tubeRegime == rating::TubeRegime::kTwoPhase ? "Mueller-Steinhagen and Heck"
                                                                    : "Darcy-Weisbach") +
             " over every pass, 4 velocity heads per pass");
    // The limit is the option if one was given. Otherwise it is the inlet pressure less the
    // outlet's, for example 100 - 94 = 6 psi, or 10 psi when the streams give no usable pair.
    same("Allowed tube-side pressure drop", FixedText(c.allowedTubePressureDrop, 3), "", "psi");
    same("Wall resistance", ShortText(c.wallResistance, 4), "", "h ft2 F/BTU", "on the bare area");
    same("Clean U", FixedText(c.cleanU, 3), FixedText(r.calculatedU, 3), "BTU/h/ft2/F",
         "on the bare area; module: its calculated U");
    // The service U, not the clean one above, enters the capacity below.
    same("Service U", FixedText(c.serviceU, 3), FixedText(r.designU, 3), "BTU/h/ft2/F",
         "with fouling " + ShortText(options.tubeFouling, 4) + " (tube) and " + ShortText(options.airFouling, 4) +
             " (air) h ft2 F/BTU; module: its design U");
    same("LMTD", FixedText(c.lmtd, 3), FixedText(r.lmtd, 3), "F");
    same("Correction factor F (Roetzel and Nicole)", FixedText(c.correctionFactor, 4),
         ShortText(r.correctionFactor, 6), "");
    // A service U of 100 on 1000 ft2 with F 0.95 and an LMTD of 50 F gives 4,750,000 BTU/h; for a
    // duty of 4,500,000 the ratio in the next row is 1.0556. The module's capacity is one bay's,
    // so it is multiplied by the bays to compare with the cooler.
    row("Capacity", FixedText(c.capacity / n, 0), FixedText(c.capacity, 0), FixedText(r.capacity * n, 0), "BTU/h",
        "service U x bare area x F x LMTD");
    same("Capacity ratio (capacity / duty)", FixedText(c.capacityRatio, 4), FixedText(r.capacityRatio, 4), "");
    // This range is separate from that of the Briggs and Young data, so the same Reynolds number
    // can lie inside one and outside the other.
    same("Air-side pressure drop (ESDU)", FixedText(c.airPressureDrop, 1), "", "Pa",
         (rating::kEsduDataRange.Holds(c.airReynolds) ? "inside the " : "outside the ") +
             rating::RangeText(rating::kEsduDataRange) + " of the ESDU data");
    same("Fan total pressure", FixedText(c.fanTotalPressure, 1), "", "Pa",
         "the bundle's drop and the velocity pressure at the fan");
    // The outer brackets around the choice are needed: without them the drive efficiency would be
    // appended only to the text for a motor above the largest size. The module's value is the
    // power it was given, not a result to agree with.
    same("Fan shaft power, per fan", FixedText(c.fanPower, 2), ShortText(r.powerPerFan, 6), "hp",
         (c.motorPower > 0.0 ? "standard motor " + ShortText(c.motorPower, 6) + " hp"
                             : std::string("above the largest standard motor")) +
             " at drive efficiency " + ShortText(c.driveEfficiency, 4) + "; module: the power per fan given");
    row("Fan shaft power, all fans", FixedText(c.totalFanPower / n, 2), FixedText(c.totalFanPower, 2), "", "hp");
    same("Fan diameter at 40 % coverage", FixedText(c.fanDiameter, 2), "", "ft");
    out += "  Findings:\n";
    // Since an unchecked cooler has returned earlier, "none" means that the rating ran and raised
    // nothing.
    if (c.findings.empty()) out += "    none\n";
    for (const rating::Finding& finding : c.findings) out += "    " + finding.code + ": " + finding.text + "\n";
    return out;
}

std::string RenderReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                             const rating::CheckOptions& options, AdvisoryPart part) {
    std::string out = casefile::RenderJson(outcome);  // "{...}\n"
    // Takes off the closing brace and the newline so that members can be added, and every return
    // below puts them back. This relies on RenderJson ending in exactly those two characters and
    // having written at least one member, as the added text begins with a comma.
    out.erase(out.size() - 2);
    const std::string why = WhyNoDesign(record);
    // Worked out before the branches, so that each return can append it. Advise tests the record
    // itself, so this call is allowed even when there is no design. When the part is not included
    // the keys are absent, not null.
    const std::string advisory =
        part == AdvisoryPart::kIncluded ? AdvisoryJsonMembers(Advise(record, options)) : std::string();
    if (!why.empty()) {
        return out + ", \"rating\": null, \"check\": null, \"checkNote\": " +
               casefile::JsonString("No design was checked: " + why + ".") + advisory + "}\n";
    }
    const rating::CheckResult check = Check(*record, options);
    if (!check.rated) {
        // The module's figures are still given, since they need only the record; just the check is
        // null, with the reason in `checkNote`. That key is absent when the check succeeds.
        return out + ", \"rating\": " + ModuleRatingJson(*record) + ", \"check\": null, \"checkNote\": " +
               casefile::JsonString("The cooler was not checked: " + check.notRated + ".") + advisory + "}\n";
    }
    return out + ", \"rating\": " + ModuleRatingJson(*record) + ", \"check\": " + CheckJson(check) + advisory +
           "}\n";
}

// The names must keep the order and number of the cells in CheckCsvCells. Only the SI header
// states units.
std::string CheckCsvHeader(bool si) {
    if (si)
        return ",check capacity ratio,check service U [W/m2/K],check face velocity [m/s],"
               "check air pressure drop [Pa],check fan power [kW],check tube pressure drop [kPa],"
               "check allowed tube pressure drop [kPa],check findings";
    return ",check capacity ratio,check service U,check face velocity,check air pressure drop,check fan power,"
           "check tube pressure drop,check allowed tube pressure drop,check findings";
}

std::string CheckCsvCells(const CallRecord& record, const rating::CheckOptions& options, bool si) {
    // One comma for each of the eight columns, so a row without a check still lines up with the
    // header.
    constexpr const char* kNoCheck = ",,,,,,,,";
    if (!WhyNoDesign(record).empty()) return kNoCheck;
    const rating::CheckResult c = Check(*record, options);
    if (!c.rated) return kNoCheck;
    // A figure in its English units to `decimals` places, or in SI units.
    const auto cell = [si](double value, const char* englishUnits, int decimals) {
        casefile::SiValue converted;
        // The decimals apply to English figures only; a converted figure gets the default
        // precision of SiNumberText.
        if (si && casefile::ToSi(value, englishUnits, converted)) return "," + casefile::SiNumberText(converted.value);
        return "," + FixedText(value, decimals);
    };
    std::string codes;
    // Only the codes go into the row, joined by " | " so that several share one cell. They are
    // written without quotes, so a code must not contain a comma.
    for (const rating::Finding& finding : c.findings) codes += (codes.empty() ? "" : " | ") + finding.code;
    // The air-side drop is in Pa in both views and needs no conversion. The fan power is that of
    // one fan, whereas the advisory column gives the total of the cooler, so the two are not
    // directly comparable.
    return "," + FixedText(c.capacityRatio, 4) + cell(c.serviceU, "BTU/h/ft2/F", 3) +
           cell(c.faceVelocity, "ft/min", 1) + "," + FixedText(c.airPressureDrop, 1) + cell(c.fanPower, "hp", 2) +
           cell(c.tubePressureDrop, "psi", 3) + cell(c.allowedTubePressureDrop, "psi", 3) + "," + codes;
}

}  // namespace tool
