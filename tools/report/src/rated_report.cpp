/*
 * Rates a cooler given by the case next to the module's own design and renders the outcome as text
 * or JSON. Both RateGiven overloads fill a RatedView, from which the renderers then work. Its why
 * string steers them: empty means the cooler was rated, otherwise they give only that reason. The
 * text sets rated and module values side by side, then adds limits, findings, quantities and
 * hotter days; the JSON is built from the rated cooler's results.
 */
#include "report/rated_report.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "report/advisory_report.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/figure_schema.h"
#include "report/json_object.h"
#include "report/quantities_report.h"
#include "report/report_table.h"
#include "report/simulation_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tool {

namespace {

// The given cooler rated against the module's design that `view` holds, its
// input and its check.
RatedView RatedAgainst(RatedView view, const rating::GivenCooler& cooler) {
    // Without a rated module design there is nothing to compare with, so the given cooler is not
    // rated and why passes on the check's reason.
    if (!view.moduleCheck.rated) {
        view.why = "the module's design was not checked: " + view.moduleCheck.notRated;
        return view;
    }
    view.rated = rating::RateGivenCooler(view.input, cooler);
    // view.rated stays filled even when the check refuses the cooler, so readers must test why
    // before using its figures.
    if (!view.rated.cooler.check.rated) view.why = "the check cannot rate it: " + view.rated.cooler.check.notRated;
    return view;
}

}  // namespace

RatedView RateGiven(const CallRecord& record, const rating::CheckOptions& options, const rating::GivenCooler& cooler) {
    RatedView view;
    view.why = WhyNoDesign(record);
    // An empty reason is what allows *record to be read below.
    if (!view.why.empty()) return view;
    view.input = AdvisoryInputFromRecord(*record, options);
    view.moduleCheck = rating::RateCheck(view.input.design);
    return RatedAgainst(std::move(view), cooler);
}

// Takes the input and module check already held by the advice, so the cooler is rated on the same
// basis and the module's check is not run again here.
RatedView RateGiven(const CallRecord& record, const Advice& advice, const rating::GivenCooler& cooler) {
    RatedView view;
    view.why = WhyNoDesign(record);
    if (!view.why.empty()) return view;
    view.input = advice.input;
    view.moduleCheck = advice.moduleCheck;
    return RatedAgainst(std::move(view), cooler);
}

namespace {

std::string Note(const RatedView& view) { return "No cooler was rated: " + view.why + "."; }

// The check figures of the section's table (CheckFigures).
using CheckRow = FigureRow<rating::CheckResult>;
// Each getter runs once for the rated cooler and once for the module, so both columns show the
// same figure with the same decimals. Keys must exist in CheckFigures.
const CheckRow kCheckRows[] = {
    {"tubesPerRow", [](const rating::CheckResult& c) { return double(c.tubesPerRow); }, -1},
    {"bareAreaFt2", [](const rating::CheckResult& c) { return c.bareArea; }, 1},
    {"totalOutsideAreaFt2", [](const rating::CheckResult& c) { return c.totalOutsideArea; }, 0},
    {"airFlowLbH", [](const rating::CheckResult& c) { return c.airFlow; }, 0},
    {"faceVelocityFtMin", [](const rating::CheckResult& c) { return c.faceVelocity; }, 0},
    {"airReynolds", [](const rating::CheckResult& c) { return c.airReynolds; }, 0},
    {"airFilmCoefficient", [](const rating::CheckResult& c) { return c.airFilmCoefficient; }, 3},
    {"finEfficiency", [](const rating::CheckResult& c) { return c.finEfficiency; }, 4},
    {"tubeReynolds", [](const rating::CheckResult& c) { return c.tubeReynolds; }, 0},
    {"tubeCoefficient", [](const rating::CheckResult& c) { return c.tubeCoefficient; }, 2},
    {"serviceU", [](const rating::CheckResult& c) { return c.serviceU; }, 3},
    {"lmtd", [](const rating::CheckResult& c) { return c.lmtd; }, 3},
    {"correctionFactor", [](const rating::CheckResult& c) { return c.correctionFactor; }, 4},
    {"capacityBtuH", [](const rating::CheckResult& c) { return c.capacity; }, 0},
    {"capacityRatio", [](const rating::CheckResult& c) { return c.capacityRatio; }, 4},
    {"airPressureDropPa", [](const rating::CheckResult& c) { return c.airPressureDrop; }, 1},
    {"fanDiameterFt", [](const rating::CheckResult& c) { return c.fanDiameter; }, 2},
    {"fanPowerHp", [](const rating::CheckResult& c) { return c.fanPower; }, 2},
    {"totalFanPowerHp", [](const rating::CheckResult& c) { return c.totalFanPower; }, 2},
    {"tubeVelocityFtS", [](const rating::CheckResult& c) { return c.tubeVelocity; }, 3},
    {"inletTubeVelocityFtS", [](const rating::CheckResult& c) { return c.inletTubeVelocity; }, 3},
    {"erosionalVelocityFtS", [](const rating::CheckResult& c) { return c.erosionalVelocity; }, 2},
    {"tubePressureDropPsi", [](const rating::CheckResult& c) { return c.tubePressureDrop; }, 3},
    {"allowedTubePressureDropPsi", [](const rating::CheckResult& c) { return c.allowedTubePressureDrop; }, 3},
};

// The section as its rows and texts give it, before its long lines are wrapped.
std::string Section(const RatedView& view, bool si) {
    std::string out =
        "Rated cooler\n"
        "  Advice only: the cooler the case gives, rated by the check with the module's tube and fin,\n"
        "  process data, duty, overdesign factor and check options. It changes nothing that the module\n"
        "  returns.\n";
    if (!view.why.empty()) return out + "  " + (si ? CheckTextInSi(Note(view)) : Note(view)) + "\n";
    const rating::AdvisoryCandidate& c = view.rated.cooler;
    const rating::CoolerGeometry& module = view.input.design.geometry;
    ReportTable table(out, {"Rated", "Module"}, si);
    // Serves the rows that need their own source for each column. Values arrive as finished text
    // because counts and measures are formatted differently.
    const auto given = [&](const char* key, const std::string& rated, const std::string& ofModule) {
        const Figure<rating::RatedCooler>& figure = RatedFigures()[key];
        table.Row(figure.label, {rated, ofModule}, figure.units, "", figure.onScale);
    };
    const auto count = [](int n) { return std::to_string(n); };
    table.Heading();
    given("numberOfBays", count(c.bays), count(module.bays));
    given("bayWidthFt", FixedText(c.bayWidth, 2), FixedText(module.bayWidth, 2));
    given("tubeLengthFt", FixedText(c.tubeLength, 2), FixedText(module.tubeLength, 2));
    given("tubeRows", count(c.tubeRows), count(module.tubeRows));
    given("tubePasses", count(c.tubePasses), count(module.tubePasses));
    given("fansPerBay", count(c.fansPerBay), count(module.fansPerBay));
    // The module's air outlet temperature comes from its process data, not from its geometry like
    // the rows above.
    given("airOutletTemperatureF", FixedText(c.airOutletTemperature, 1),
          FixedText(view.input.design.process.airOutletTemperature, 1));
    for (const CheckRow& row : kCheckRows) {
        const Figure<rating::CheckResult>& figure = CheckFigures()[row.key];
        table.Row(figure.label, {RowValueText(row.value(c.check), row.decimals),
                                 RowValueText(row.value(view.moduleCheck), row.decimals)},
                  figure.units, "", figure.onScale);
    }
    const double factor = view.input.overdesignFactor;  // the duty x max(1, it) is asked for
    // The sign picks the word and fabs then drops it: -3.2 prints "Missing area: 3.2 %", and
    // exactly 0 counts as excess. An overdesign factor of 0.9 is shown as 1.0000.
    const double excess = view.rated.excessAreaPercent;
    out += "  " + std::string(excess >= 0.0 ? "Excess" : "Missing") + " area: " +
           FixedText(std::fabs(excess), 1) + " % (capacity ratio " + FixedText(c.check.capacityRatio, 4) +
           " over the " + FixedText(std::max(1.0, factor), 4) + " the overdesign factor asks for)\n";
    out += "  Use of each limit (1 at its bound, above 1 past it):\n";
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        const rating::AdvisoryLimit l = static_cast<rating::AdvisoryLimit>(limit);
        std::string line = std::string("    ") + rating::AdvisoryLimitName(l);
        // Pads to 26 characters so that the numbers line up: a 10-letter name is 14 with its
        // indent and gets 12 spaces. Names of 22 letters or more get one space, which also keeps
        // the unsigned subtraction from wrapping round.
        line.append(line.size() < 26 ? 26 - line.size() : 1, ' ');
        line += FixedText(view.rated.limitUses[limit], 3);
        // Bit n of failedLimits belongs to the limit with value n, so limit 3 is tested with mask
        // 8. A limit that both fails and holds the cooler gets both marks.
        if (c.failedLimits & (1u << limit)) line += "  fails";
        if (l == view.rated.holdingLimit) line += "  holds the cooler";
        out += line + "\n";
    }
    out += "  Findings:\n";
    if (c.check.findings.empty()) out += "    none\n";
    for (const rating::Finding& finding : c.check.findings)
        out += "    " + finding.code + ": " + (si ? CheckTextInSi(finding.text) : finding.text) + "\n";
    const rating::CheckOptions& options = view.input.design.options;
    // The module's quantities are worked out here from its geometry and check, while the rated
    // cooler's are already in the view. Their order must follow the column names.
    return out +
           RenderQuantities({"Rated", "Module"},
                            {view.rated.quantities, rating::QuantitiesOf(module, view.moduleCheck, options)}, options,
                            si) +
           RenderHotterDays(CandidateHotterDays(c, view.input.design), si, "the rated cooler");
}

std::string LimitUseJson(const rating::LimitUses& uses) {
    JsonObject o;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit)
        o.Raw(rating::AdvisoryLimitName(static_cast<rating::AdvisoryLimit>(limit)), casefile::JsonNumber(uses[limit]));
    return o.Close();
}

}  // namespace

// Wrapping comes last, so it covers the quantities and hotter-day texts that Section appends as
// well.
std::string RenderRatedReport(const RatedView& view, bool si) { return WrappedLines(Section(view, si)); }

// Returns members, not a whole object: the text starts with a comma, so it has to follow an
// earlier member of an open object. If nothing was rated, the reason stands beside the null in
// ratedNote.
std::string RatedJsonMembers(const RatedView& view) {
    if (!view.why.empty()) return ", \"rated\": null, \"ratedNote\": " + casefile::JsonString(Note(view));
    std::string figures = FiguresJson(RatedFigures(), view.rated);
    // Reopens the object so that check, limitUse, quantities and simulation land inside rated:
    // {"a": 1} becomes {"a": 1, "check": ...}, and the last "}" closes it again. This relies on
    // FiguresJson ending exactly in its brace.
    figures.pop_back();  // its closing brace
    return ", \"rated\": " + figures + ", \"check\": " + FiguresJson(CheckFigures(), view.rated.cooler.check) +
           ", \"limitUse\": " + LimitUseJson(view.rated.limitUses) +
           ", \"quantities\": " + QuantitiesJson(view.rated.quantities) +
           ", \"simulation\": " + SimulationJson(CandidateHotterDays(view.rated.cooler, view.input.design)) + "}";
}

}  // namespace tool
