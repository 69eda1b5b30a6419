#include "report/advisory_report.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/figure_schema.h"
#include "report/json_object.h"
#include "report/quantities_report.h"
#include "report/report_table.h"

#include <cmath>
#include <vector>

namespace tool {
namespace {

using rating::AdvisoryCandidate;
using rating::AdvisoryLimit;

std::string Passes(int passes) { return std::to_string(passes) + (passes == 1 ? " pass" : " passes"); }

// One design in a few words: "2 bays of 12 ft by 36 ft, 4 rows in 4 passes,
// 2 fans per bay, 450 ft/min".
std::string Described(const AdvisoryCandidate& c) {
    return std::to_string(c.bays) + (c.bays == 1 ? " bay" : " bays") + " of " + ShortText(c.bayWidth, 6) +
           " ft by " + ShortText(c.tubeLength, 6) + " ft, " + std::to_string(c.tubeRows) + " rows in " +
           Passes(c.tubePasses) + ", " + std::to_string(c.fansPerBay) + " fans per bay, " +
           ShortText(c.faceVelocity, 6) + " ft/min";
}

// A number of a limit's text, written as its piece says.
std::string LimitNumber(const rating::LimitTextPiece& piece, const rating::LimitFigures& figures) {
    const double value = piece.number(figures);
    if (!std::isfinite(value)) return kNotANumberText;
    switch (piece.style) {
    case rating::NumberStyle::kSignificant: return ShortText(value, piece.digits);
    case rating::NumberStyle::kWhole: return std::to_string(static_cast<long long>(value));
    default: return FixedText(value, piece.digits);
    }
}

// A limit of one candidate with its numbers, as the limit's row words it.
std::string LimitFigures(AdvisoryLimit limit, const AdvisoryCandidate& c, const Advice& advice) {
    if (limit == AdvisoryLimit::kNone) return "";
    const rating::LimitFigures figures = rating::LimitFiguresOf(c, rating::SharedLimitFigures(advice.input));
    std::string text;
    for (const rating::LimitTextPiece& piece : rating::RowOf(limit).text) {
        text += piece.words;
        if (piece.number == nullptr) break;
        text += LimitNumber(piece, figures);
    }
    return text;
}

std::string BindingLine(const char* name, const rating::AdvisoryDesign& d, const Advice& advice) {
    std::string line = std::string("  ") + name + ": binding limit " + rating::AdvisoryLimitName(d.bindingLimit);
    if (d.bindingLimit == AdvisoryLimit::kNone) return line + " (no candidate of its bays comes before it)\n";
    return line + " (the one most failed by the candidates of its bays that come before it); here " +
           LimitFigures(d.bindingLimit, d.design, advice) + "\n";
}

std::string NoDesignNote(const Advice& advice) {
    const AdvisoryCandidate& c = advice.result.closest;
    // F has no value when the air would leave hotter than the process enters
    // (a duty far beyond what the air can take): nor has the capacity then.
    const std::string figures =
        std::isfinite(c.check.correctionFactor)
            ? "F " + FixedText(c.check.correctionFactor, 3) + ", capacity ratio " + FixedText(c.check.capacityRatio, 3)
            : std::string("F and capacity ") + kNotANumberText +
                  ": the correction factor has no value for its air and process temperatures";
    std::string note = "No candidate of up to " + std::to_string(c.bays) + " bays meets every limit. The closest, " +
                       Described(c) + " (" + figures + "), fails ";
    std::string failures;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        if (!(c.failedLimits & (1u << limit))) continue;
        const AdvisoryLimit l = static_cast<AdvisoryLimit>(limit);
        failures += (failures.empty() ? "" : "; ") + std::string(rating::AdvisoryLimitName(l)) + ": " +
                    LimitFigures(l, c, advice);
    }
    return note + failures + ".";
}

rating::DesignQuantities QuantitiesOfDesign(const rating::AdvisoryDesign& d, const Advice& advice) {
    const rating::CheckInput& module = advice.input.design;
    return rating::QuantitiesOf(rating::CandidateGeometry(d.design, module.geometry), d.design.check, module.options);
}

// A design's JSON object with its quantities after its figures.
std::string DesignJson(const rating::AdvisoryDesign& d) {
    std::string figures = FiguresJson(AdvisoryFigures(), d);
    figures.pop_back();  // its closing brace
    return figures + ", \"quantities\": " + QuantitiesJson(d.quantities) + "}";
}

// The frontier's designs, in ascending area.
std::string FrontierJson(const std::vector<rating::FrontierPoint>& frontier) {
    std::string out = "[";
    for (const rating::FrontierPoint& point : frontier)
        out += (out.size() > 1 ? ", " : "") + FiguresJson(FrontierFigures(), point);
    return out + "]";
}

std::string Note(const Advice& advice) {
    return advice.why.empty() ? NoDesignNote(advice) : "No advisory design: " + advice.why + ".";
}

}  // namespace

Advice Advise(const CallRecord& record, const rating::CheckOptions& options) {
    Advice advice;
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) {
        advice.why = why;
        return advice;
    }
    advice.input.design = CheckInputFromRecord(*record, options);
    advice.input.overdesignFactor = record->overdesignFactor;
    advice.moduleCheck = rating::RateCheck(advice.input.design);
    if (!advice.moduleCheck.rated) {
        advice.why = "the cooler was not checked: " + advice.moduleCheck.notRated;
        return advice;
    }
    advice.result = rating::SearchAdvisoryDesign(advice.input);
    return advice;
}

namespace {

// The section as its rows and texts give it, before its long lines are wrapped.
std::string Section(const Advice& advice, bool si) {
    std::string out =
        "Advisory design\n"
        "  Advice only: the smallest coolers of this tube and fin that the check rating says carry the duty\n"
        "  within its limits (capacity, tube-side pressure drop and velocity, air-side pressure drop, F and\n"
        "  fans). It changes nothing that the module returns.\n";
    if (!advice.why.empty() || !advice.result.found)
        return out + "  " + (si ? casefile::SiSentence(Note(advice)) : Note(advice)) + "\n";
    const rating::CheckInput& module = advice.input.design;
    const rating::CheckResult& m = advice.moduleCheck;
    const AdvisoryCandidate& a = advice.result.leastArea.design;
    const AdvisoryCandidate& p = advice.result.leastPower.design;
    ReportTable table(out, {"Module", "Least area", "Least power"}, si);
    // An advisory figure's row, its label and units from the figure's entry.
    const auto row = [&](const char* key, const std::string& ofModule, const std::string& ofArea,
                         const std::string& ofPower) {
        const Figure<rating::AdvisoryDesign>& figure = AdvisoryFigures()[key];
        table.Row(figure.label, {ofModule, ofArea, ofPower}, figure.units, "", figure.onScale);
    };
    const auto each = [&](const char* key, auto figure, int decimals) {
        row(key, FixedText(figure(m), decimals), FixedText(figure(a.check), decimals),
            FixedText(figure(p.check), decimals));
    };
    const auto count = [](int n) { return std::to_string(n); };
    table.Heading();
    row("numberOfBays", count(module.geometry.bays), count(a.bays), count(p.bays));
    row("bayWidthFt", FixedText(module.geometry.bayWidth, 2), FixedText(a.bayWidth, 2), FixedText(p.bayWidth, 2));
    row("tubeLengthFt", FixedText(module.geometry.tubeLength, 2), FixedText(a.tubeLength, 2),
        FixedText(p.tubeLength, 2));
    row("tubeRows", count(module.geometry.tubeRows), count(a.tubeRows), count(p.tubeRows));
    row("tubePasses", count(module.geometry.tubePasses), count(a.tubePasses), count(p.tubePasses));
    row("fansPerBay", count(module.geometry.fansPerBay), count(a.fansPerBay), count(p.fansPerBay));
    each("fanDiameterFt", [](const rating::CheckResult& r) { return r.fanDiameter; }, 2);
    each("faceVelocityFtMin", [](const rating::CheckResult& r) { return r.faceVelocity; }, 0);
    each("airFlowLbH", [](const rating::CheckResult& r) { return r.airFlow; }, 0);
    row("airOutletTemperatureF", FixedText(module.process.airOutletTemperature, 1),
        FixedText(a.airOutletTemperature, 1), FixedText(p.airOutletTemperature, 1));
    each("bareAreaFt2", [](const rating::CheckResult& r) { return r.bareArea; }, 1);
    each("serviceU", [](const rating::CheckResult& r) { return r.serviceU; }, 3);
    each("correctionFactor", [](const rating::CheckResult& r) { return r.correctionFactor; }, 4);
    each("capacityRatio", [](const rating::CheckResult& r) { return r.capacityRatio; }, 4);
    each("airPressureDropPa", [](const rating::CheckResult& r) { return r.airPressureDrop; }, 1);
    each("fanPowerHp", [](const rating::CheckResult& r) { return r.fanPower; }, 2);
    each("totalFanPowerHp", [](const rating::CheckResult& r) { return r.totalFanPower; }, 2);
    const auto motor = [si](const rating::CheckResult& r) {
        const std::string largest = si ? casefile::SiLike("100", "hp") : "100";  // the largest standard motor
        return r.motorPower > 0.0 ? ShortText(r.motorPower, 6) : "above " + largest;
    };
    row("motorHp", motor(m), motor(a.check), motor(p.check));
    each("tubeVelocityFtS", [](const rating::CheckResult& r) { return r.tubeVelocity; }, 3);
    each("tubePressureDropPsi", [](const rating::CheckResult& r) { return r.tubePressureDrop; }, 3);
    each("allowedTubePressureDropPsi", [](const rating::CheckResult& r) { return r.allowedTubePressureDrop; }, 3);
    out += table.Words(BindingLine("Least area", advice.result.leastArea, advice));
    out += table.Words(BindingLine("Least power", advice.result.leastPower, advice));
    const rating::DesignQuantities ofModule = rating::QuantitiesOf(module.geometry, m, module.options);
    return out + RenderQuantities({"Module", "Least area", "Least power"},
                                  {ofModule, QuantitiesOfDesign(advice.result.leastArea, advice),
                                   QuantitiesOfDesign(advice.result.leastPower, advice)},
                                  module.options, si);
}

}  // namespace

std::string RenderAdvisoryReport(const Advice& advice, bool si) { return WrappedLines(Section(advice, si)); }

std::string AdvisoryJsonMembers(const Advice& advice) {
    if (!advice.why.empty() || !advice.result.found) {
        return ", \"advisory\": null, \"advisoryNote\": " + casefile::JsonString(Note(advice));
    }
    return ", \"advisory\": " + JsonObject()
                                    .Raw("leastCost", DesignJson(advice.result.leastCost))
                                    .Raw("leastArea", DesignJson(advice.result.leastArea))
                                    .Raw("leastPower", DesignJson(advice.result.leastPower))
                                    .Raw("frontier", FrontierJson(advice.result.frontier))
                                    .Raw("costBasis", CostBasisJson(advice.input.design.options))
                                    .Close();
}

namespace {
const CsvColumn kAdvisoryCsvColumns[] = {
    {"numberOfBays", "bays"}, {"bayWidthFt", "bay width"}, {"tubeLengthFt", "tube length"},
    {"tubeRows", "rows"},     {"tubePasses", "passes"},    {"bareAreaFt2", "bare area"},
    {"totalFanPowerHp", "total fan power"},
};
}  // namespace

std::string AdvisoryCsvHeader(bool si) { return CsvHeader("advisory", AdvisoryFigures(), kAdvisoryCsvColumns, si); }

std::string AdvisoryCsvCells(const Advice& advice, bool si) {
    if (!advice.why.empty() || !advice.result.found) return ",,,,,,,";
    const AdvisoryCandidate& c = advice.result.leastArea.design;
    const FigureTable<rating::AdvisoryDesign>& figures = AdvisoryFigures();
    // A figure in its English units as `english` writes it, or in SI units.
    const auto cell = [&](double value, const char* key, const std::string& english) {
        return CsvCell(value, figures[key].units, english, si, figures[key].onScale);
    };
    return "," + std::to_string(c.bays) + cell(c.bayWidth, "bayWidthFt", ShortText(c.bayWidth, 6)) +
           cell(c.tubeLength, "tubeLengthFt", ShortText(c.tubeLength, 6)) + "," + std::to_string(c.tubeRows) + "," +
           std::to_string(c.tubePasses) + cell(c.check.bareArea, "bareAreaFt2", FixedText(c.check.bareArea, 1)) +
           cell(c.check.totalFanPower, "totalFanPowerHp", FixedText(c.check.totalFanPower, 2));
}

bool AdvisorySketch(const std::string& caseName, const Advice& advice, SketchDesign& design, std::string& why,
                    AdvisoryChoice choice) {
    if (!advice.why.empty() || !advice.result.found) {
        why = Note(advice);
        return false;
    }
    const bool leastArea = choice == AdvisoryChoice::kLeastArea;
    const bool leastCost = choice == AdvisoryChoice::kLeastCost;
    const AdvisoryCandidate& c = (leastCost   ? advice.result.leastCost
                                  : leastArea ? advice.result.leastArea
                                              : advice.result.leastPower)
                                     .design;
    design.heading = leastCost   ? "Advisory design (least cost)"
                     : leastArea ? "Advisory design (least area)"
                                 : "Advisory design (least power)";
    design.caseName = caseName;
    design.duty = advice.input.design.process.duty;
    design.bays = c.bays;
    design.fansPerBay = c.fansPerBay;
    design.bayWidth = c.bayWidth;
    design.tubeRows = c.tubeRows;
    design.tubeLength = c.tubeLength;
    design.bareTubeArea = c.check.bareArea;
    design.overallU = c.check.serviceU;
    return true;
}

}  // namespace tool
