#include "report/advisory_report.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/json_object.h"
#include "report/report_table.h"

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
    std::string note = "No candidate of up to " + std::to_string(c.bays) +
                       " bays meets every limit. The closest, " + Described(c) + " (F " +
                       FixedText(c.check.correctionFactor, 3) + ", capacity ratio " +
                       FixedText(c.check.capacityRatio, 3) + "), fails ";
    std::string failures;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        if (!(c.failedLimits & (1u << limit))) continue;
        const AdvisoryLimit l = static_cast<AdvisoryLimit>(limit);
        failures += (failures.empty() ? "" : "; ") + std::string(rating::AdvisoryLimitName(l)) + ": " +
                    LimitFigures(l, c, advice);
    }
    return note + failures + ".";
}

std::string DesignJson(const rating::AdvisoryDesign& d) {
    const AdvisoryCandidate& c = d.design;
    const rating::CheckResult& r = c.check;
    JsonObject o;
    o.Count("numberOfBays", c.bays)
        .Number("bayWidthFt", c.bayWidth)
        .Number("tubeLengthFt", c.tubeLength)
        .Count("tubeRows", c.tubeRows)
        .Count("tubePasses", c.tubePasses)
        .Count("fansPerBay", c.fansPerBay)
        .Number("fanDiameterFt", r.fanDiameter)
        .Number("faceVelocityFtMin", c.faceVelocity)
        .Number("airFlowLbH", c.airFlow)
        .Number("airOutletTemperatureF", c.airOutletTemperature)
        .Number("bareAreaFt2", r.bareArea)
        .Number("serviceU", r.serviceU)
        .Number("correctionFactor", r.correctionFactor)
        .Number("capacityRatio", r.capacityRatio)
        .Number("airPressureDropPa", r.airPressureDrop)
        .Number("fanPowerHp", r.fanPower)
        .Number("totalFanPowerHp", r.totalFanPower)
        .Motor("motorHp", r.motorPower)
        .Number("tubeVelocityFtS", r.tubeVelocity)
        .Number("tubePressureDropPsi", r.tubePressureDrop)
        .Number("allowedTubePressureDropPsi", r.allowedTubePressureDrop)
        .Text("bindingLimit", rating::AdvisoryLimitName(d.bindingLimit));
    return o.Close();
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

std::string RenderAdvisoryReport(const Advice& advice, bool si) {
    std::string out =
        "Advisory design\n"
        "  Advice only: the smallest coolers of this tube and fin that the check rating says carry the duty\n"
        "  within its limits (capacity, tube-side pressure drop and velocity, air-side pressure drop, F and\n"
        "  fans). It changes nothing that the module returns.\n";
    if (!advice.why.empty() || !advice.result.found) return out + "  " + Note(advice) + "\n";
    const rating::CheckInput& module = advice.input.design;
    const rating::CheckResult& m = advice.moduleCheck;
    const AdvisoryCandidate& a = advice.result.leastArea.design;
    const AdvisoryCandidate& p = advice.result.leastPower.design;
    ReportTable table(out, {"Module", "Least area", "Least power"}, si);
    const auto row = [&](const char* label, const std::string& ofModule, const std::string& ofArea,
                         const std::string& ofPower, const char* units) {
        table.Row(label, {ofModule, ofArea, ofPower}, units);
    };
    const auto each = [&](const char* label, auto figure, int decimals, const char* units) {
        row(label, FixedText(figure(m), decimals), FixedText(figure(a.check), decimals),
            FixedText(figure(p.check), decimals), units);
    };
    const auto count = [](int n) { return std::to_string(n); };
    table.Heading();
    row("Bays", count(module.geometry.bays), count(a.bays), count(p.bays), "");
    row("Bay width", FixedText(module.geometry.bayWidth, 2), FixedText(a.bayWidth, 2), FixedText(p.bayWidth, 2), "ft");
    row("Tube length", FixedText(module.geometry.tubeLength, 2), FixedText(a.tubeLength, 2),
        FixedText(p.tubeLength, 2), "ft");
    row("Tube rows", count(module.geometry.tubeRows), count(a.tubeRows), count(p.tubeRows), "");
    row("Tube passes", count(module.geometry.tubePasses), count(a.tubePasses), count(p.tubePasses), "");
    row("Fans per bay", count(module.geometry.fansPerBay), count(a.fansPerBay), count(p.fansPerBay), "");
    each("Fan diameter at 40 % coverage", [](const rating::CheckResult& r) { return r.fanDiameter; }, 2, "ft");
    each("Face velocity of standard air", [](const rating::CheckResult& r) { return r.faceVelocity; }, 0, "ft/min");
    each("Air flow", [](const rating::CheckResult& r) { return r.airFlow; }, 0, "lb/h");
    row("Air outlet temperature", FixedText(module.process.airOutletTemperature, 1),
        FixedText(a.airOutletTemperature, 1), FixedText(p.airOutletTemperature, 1), "F");
    each("Bare tube area (physical)", [](const rating::CheckResult& r) { return r.bareArea; }, 1, "ft2");
    each("Service U", [](const rating::CheckResult& r) { return r.serviceU; }, 3, "BTU/h/ft2/F");
    each("Correction factor F", [](const rating::CheckResult& r) { return r.correctionFactor; }, 4, "");
    each("Capacity ratio (capacity / duty)", [](const rating::CheckResult& r) { return r.capacityRatio; }, 4, "");
    each("Air-side pressure drop", [](const rating::CheckResult& r) { return r.airPressureDrop; }, 1, "Pa");
    each("Fan shaft power, per fan", [](const rating::CheckResult& r) { return r.fanPower; }, 2, "hp");
    each("Fan shaft power, whole cooler", [](const rating::CheckResult& r) { return r.totalFanPower; }, 2, "hp");
    const auto motor = [](const rating::CheckResult& r) {
        return r.motorPower > 0.0 ? ShortText(r.motorPower, 6) : std::string("above 100");
    };
    row("Motor size", motor(m), motor(a.check), motor(p.check), "hp");
    each("Tube velocity", [](const rating::CheckResult& r) { return r.tubeVelocity; }, 3, "ft/s");
    each("Tube-side pressure drop", [](const rating::CheckResult& r) { return r.tubePressureDrop; }, 3, "psi");
    each("Allowed tube-side pressure drop", [](const rating::CheckResult& r) { return r.allowedTubePressureDrop; },
         3, "psi");
    out += BindingLine("Least area", advice.result.leastArea, advice);
    out += BindingLine("Least power", advice.result.leastPower, advice);
    return out;
}

std::string AdvisoryJsonMembers(const Advice& advice) {
    if (!advice.why.empty() || !advice.result.found) {
        return ", \"advisory\": null, \"advisoryNote\": " + casefile::JsonString(Note(advice));
    }
    return ", \"advisory\": " + JsonObject()
                                    .Raw("leastArea", DesignJson(advice.result.leastArea))
                                    .Raw("leastPower", DesignJson(advice.result.leastPower))
                                    .Close();
}

std::string AdvisoryCsvHeader(bool si) {
    if (si)
        return ",advisory bays,advisory bay width [m],advisory tube length [m],advisory rows,advisory passes,"
               "advisory bare area [m2],advisory total fan power [kW]";
    return ",advisory bays,advisory bay width,advisory tube length,advisory rows,advisory passes,"
           "advisory bare area,advisory total fan power";
}

std::string AdvisoryCsvCells(const Advice& advice, bool si) {
    if (!advice.why.empty() || !advice.result.found) return ",,,,,,,";
    const AdvisoryCandidate& c = advice.result.leastArea.design;
    // A figure in its English units as `english` writes it, or in SI units.
    const auto cell = [si](double value, const char* englishUnits, const std::string& english) {
        casefile::SiValue converted;
        if (si && casefile::ToSi(value, englishUnits, converted)) return "," + casefile::SiNumberText(converted.value);
        return "," + english;
    };
    return "," + std::to_string(c.bays) + cell(c.bayWidth, "ft", ShortText(c.bayWidth, 6)) +
           cell(c.tubeLength, "ft", ShortText(c.tubeLength, 6)) + "," + std::to_string(c.tubeRows) + "," +
           std::to_string(c.tubePasses) + cell(c.check.bareArea, "ft2", FixedText(c.check.bareArea, 1)) +
           cell(c.check.totalFanPower, "hp", FixedText(c.check.totalFanPower, 2));
}

bool AdvisorySketch(const std::string& caseName, const Advice& advice, SketchDesign& design, std::string& why) {
    if (!advice.why.empty() || !advice.result.found) {
        why = Note(advice);
        return false;
    }
    const AdvisoryCandidate& c = advice.result.leastArea.design;
    design.heading = "Advisory design (least area)";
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
