/*
 * Runs the advisory search for one call record and turns its result into a text section, JSON
 * members, CSV cells, and the data of a sketch and of a frontier chart. Advise comes first: the
 * Advice it fills is what the other entry points read, except the CSV header, which needs none. A
 * non-empty why means that the search did not run; an empty why with result.found false means that
 * it ran and nothing met the limits. The outputs test both before they read the three designs, and
 * fall back on a note, an empty cell or a null pointer.
 */
#include "report/advisory_report.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/figure_schema.h"
#include "report/json_object.h"
#include "report/quantities_report.h"
#include "report/report_table.h"
#include "report/simulation_report.h"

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
    // Lengths and face velocity go through ShortText with 6 digits and stay in English units; a
    // caller with an SI view converts the finished sentence.
    return std::to_string(c.bays) + (c.bays == 1 ? " bay" : " bays") + " of " + ShortText(c.bayWidth, 6) +
           " ft by " + ShortText(c.tubeLength, 6) + " ft, " + std::to_string(c.tubeRows) + " rows in " +
           Passes(c.tubePasses) + ", " + std::to_string(c.fansPerBay) + " fans per bay, " +
           ShortText(c.faceVelocity, 6) + " ft/min";
}

// A number of a limit's text, written as its piece says.
std::string LimitNumber(const rating::LimitTextPiece& piece, const rating::LimitFigures& figures) {
    // The piece must have a number function. LimitFigures leaves its loop before it passes one
    // without.
    const double value = piece.number(figures);
    // This test comes before the switch because the cast to long long below is undefined for NaN
    // or infinity.
    if (!std::isfinite(value)) return kNotANumberText;
    switch (piece.style) {
    case rating::NumberStyle::kSignificant: return ShortText(value, piece.digits);
    // The cast drops the fraction and does not round: 2.9 would be written as 2.
    case rating::NumberStyle::kWhole: return std::to_string(static_cast<long long>(value));
    default: return FixedText(value, piece.digits);
    }
}

// A limit of one candidate with its numbers, as the limit's row words it.
std::string LimitFigures(AdvisoryLimit limit, const AdvisoryCandidate& c, const Advice& advice) {
    // kNone names no limit, so it leaves before RowOf is asked for a row.
    if (limit == AdvisoryLimit::kNone) return "";
    // Two sources are joined here: what the whole search shares, taken from its input, and what
    // belongs to this candidate.
    const rating::LimitFigures figures = rating::LimitFiguresOf(c, rating::SharedLimitFigures(advice.input));
    std::string text;
    // The row's text is a run of pieces, each some words and then a number. A piece without a
    // number ends the text: its words are still written, and pieces after it are not read.
    for (const rating::LimitTextPiece& piece : rating::RowOf(limit).text) {
        text += piece.words;
        if (piece.number == nullptr) break;
        text += LimitNumber(piece, figures);
    }
    return text;
}

// Valid only after a search that found nothing (why empty, found false), since it explains the
// failure through result.closest. The figures are English; Section converts the whole note for the
// SI view.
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
    // A limit's enum value is its bit in failedLimits, so limits 0 and 2 failing gives 1 + 4 = 5,
    // and the loop writes those two in enum order, separated by "; ".
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        if (!(c.failedLimits & (1u << limit))) continue;
        const AdvisoryLimit l = static_cast<AdvisoryLimit>(limit);
        failures += (failures.empty() ? "" : "; ") + std::string(rating::AdvisoryLimitName(l)) + ": " +
                    LimitFigures(l, c, advice);
    }
    return note + failures + ".";
}

// The three designs: the key of each in the JSON, its name in the report's
// words, and where the result holds it.
struct NamedDesign {
    const char* key;
    const char* words;
    // A pointer to member, so that one constant table serves any search result: result.*design
    // picks the design out of the result at hand.
    const rating::AdvisoryDesign rating::AdvisoryResult::*design;
};
// The order here is the order of the designs in the JSON and of the hotter-days tables in the
// report. The keys are also what AdvisoryDesignNamed accepts.
const NamedDesign kNamedDesigns[] = {
    {"leastCost", "the least-cost design", &rating::AdvisoryResult::leastCost},
    {"leastArea", "the least-area design", &rating::AdvisoryResult::leastArea},
    {"leastPower", "the least-power design", &rating::AdvisoryResult::leastPower},
};

// A design's JSON object with its quantities and its hotter days (at the
// module's air inlets) after its figures.
std::string DesignJson(const rating::AdvisoryDesign& d, const Advice& advice) {
    // FiguresJson gives a closed object. Its last character has to be the brace, as it is cut off
    // blindly so that two more members can follow before the object is closed again.
    std::string figures = FiguresJson(AdvisoryFigures(), d);
    figures.pop_back();  // its closing brace
    // The hotter days are not kept in the Advice: they are simulated again at each call, over the
    // module's design as the base cooler.
    return figures + ", \"quantities\": " + QuantitiesJson(d.quantities) +
           ", \"simulation\": " + SimulationJson(CandidateHotterDays(d.design, advice.input.design)) + "}";
}

// The frontier's designs, in ascending area.
std::string FrontierJson(const std::vector<rating::FrontierPoint>& frontier) {
    // The text holds just "[" until the first point is in, so a size above 1 means that a comma is
    // due. An empty frontier gives "[]".
    std::string out = "[";
    for (const rating::FrontierPoint& point : frontier)
        out += (out.size() > 1 ? ", " : "") + FiguresJson(FrontierFigures(), point);
    return out + "]";
}

// The sentence for either way of having no design. A set why is quoted as it is; an empty one is
// taken to mean that the search ran and failed, so this must not be called when a design was
// found.
std::string Note(const Advice& advice) {
    return advice.why.empty() ? NoDesignNote(advice) : "No advisory design: " + advice.why + ".";
}

}  // namespace

// Works in three steps, each depending on the one before: is there a module design, does the check
// rate it, and what does the search find. The first two stop with why set and leave result as
// constructed. A search that finds nothing is not reported in why but by result.found.
Advice Advise(const CallRecord& record, const rating::CheckOptions& options) {
    Advice advice;
    const std::string why = WhyNoDesign(record);
    if (!why.empty()) {
        advice.why = why;
        return advice;
    }
    // The record is dereferenced here, which relies on WhyNoDesign having returned an empty text
    // for it.
    advice.input = AdvisoryInputFromRecord(*record, options);
    // The check is kept in the Advice so that the report, the limit figures and the chart can show
    // the module's numbers without running it again.
    advice.moduleCheck = rating::RateCheck(advice.input.design);
    if (!advice.moduleCheck.rated) {
        // On this path input and moduleCheck are already filled, although there is no search
        // result.
        advice.why = "the cooler was not checked: " + advice.moduleCheck.notRated;
        return advice;
    }
    advice.result = rating::SearchAdvisoryDesign(advice.input);
    return advice;
}

namespace {

// The module's design as a candidate of the grid, for its limits' figures:
// its geometry, the air outlet it was sized for and its check.
AdvisoryCandidate ModuleCandidate(const Advice& advice) {
    // The values come from three places: the geometry, the process data (air outlet) and the check
    // (face velocity, air flow). failedLimits is not set here, so a caller that needs the module's
    // failures must work them out from its limit figures, as AdvisoryFrontierChart does.
    const rating::CoolerGeometry& g = advice.input.design.geometry;
    AdvisoryCandidate c;
    c.bays = g.bays;
    c.bayWidth = g.bayWidth;
    c.tubeRows = g.tubeRows;
    c.tubePasses = g.tubePasses;
    c.tubeLength = g.tubeLength;
    c.faceVelocity = advice.moduleCheck.faceVelocity;
    c.fansPerBay = g.fansPerBay;
    c.airFlow = advice.moduleCheck.airFlow;
    c.airOutletTemperature = advice.input.design.process.airOutletTemperature;
    c.check = advice.moduleCheck;
    return c;
}

// Sends the module's design through the same LimitFiguresOf as a candidate, so that its limit uses
// and failures can be set beside those of the advisory designs.
rating::LimitFigures ModuleLimitFigures(const Advice& advice) {
    return rating::LimitFiguresOf(ModuleCandidate(advice), rating::SharedLimitFigures(advice.input));
}

// A design's grid edges by name ("faceVelocity-min, fansPerBay-max"), or "none".
std::string GridEdgesText(unsigned edges) {
    // Edge number e is bit e of the mask: a mask of 5 names edges 0 and 2, and a mask of 0 gives
    // "none".
    std::string text;
    for (int edge = 0; edge < rating::kGridEdgeCount; ++edge) {
        if (edges & (1u << edge))
            text += (text.empty() ? "" : ", ") + std::string(rating::GridEdgeName(static_cast<rating::GridEdge>(edge)));
    }
    return text.empty() ? "none" : text;
}

// A use can be a ratio without a finite value; it is then written as words and not as digits.
std::string UseText(double use) { return std::isfinite(use) ? FixedText(use, 3) : kNotANumberText; }

// "Least cost, the recommended design: 2 bays of ...; total evaluated cost
// 456151; held by capacity (use 0.978) ...; at the grid's edges ...".
std::string DesignLine(const char* name, const rating::AdvisoryDesign& d, const Advice& advice) {
    std::string line = std::string("  ") + name + ": " + Described(d.design) + "; total evaluated cost " +
                       FixedText(d.quantities.totalEvaluatedCost, 0) + "; ";
    // kNone is dealt with before the cast below, because limitUse is indexed by the enum value of
    // a real limit.
    if (d.bindingLimit == AdvisoryLimit::kNone) {
        line += "held by no limit";
    } else {
        const int at = static_cast<int>(d.bindingLimit);
        line += std::string("held by ") + rating::AdvisoryLimitName(d.bindingLimit) + " (use " +
                UseText(d.limitUse[at]) + ": " + LimitFigures(d.bindingLimit, d.design, advice) + ")";
    }
    // The line is built wholly in English units. Section passes it through ReportTable::Words,
    // which converts its figures when the SI view is on.
    return line + "; at the grid's edges: " + GridEdgesText(d.gridEdges) + ".\n";
}

// The doubles are compared exactly, so a match depends on the point holding the candidate's grid
// values bit for bit, not rounded or recomputed ones. The fans per bay are not compared.
bool SameCell(const rating::FrontierPoint& p, const AdvisoryCandidate& c) {
    return p.bays == c.bays && p.bayWidth == c.bayWidth && p.tubeRows == c.tubeRows &&
           p.tubePasses == c.tubePasses && p.tubeLength == c.tubeLength && p.faceVelocity == c.faceVelocity;
}

// A plain scan. Section uses it to decide whether to explain why the least-cost design is missing
// from the frontier.
bool OnFrontier(const rating::AdvisoryResult& result, const AdvisoryCandidate& c) {
    for (const rating::FrontierPoint& p : result.frontier) {
        if (SameCell(p, c)) return true;
    }
    return false;
}

// The frontier's rows that the report shows: every one up to
// kMostFrontierRows, else that many evenly spaced along it, both ends among
// them (k (n - 1) / (rows - 1) rounded, distinct since n - 1 > rows - 1).
constexpr std::size_t kMostFrontierRows = 12;
// Returns indices into the frontier, in ascending order. For n = 0 the list is empty, and n = 12
// still gives all the rows.
std::vector<std::size_t> ShownFrontierRows(std::size_t n) {
    std::vector<std::size_t> rows;
    if (n <= kMostFrontierRows) {
        for (std::size_t i = 0; i < n; ++i) rows.push_back(i);
        return rows;
    }
    // Adding 5 before the division by 11 rounds to the nearest row. With n = 13, k = 5 gives (60 +
    // 5) / 11 = 5 and k = 6 gives (72 + 5) / 11 = 7, so row 6 alone is left out; k = 11 gives 137
    // / 11 = 12, the last row.
    for (std::size_t k = 0; k < kMostFrontierRows; ++k)
        rows.push_back((k * (n - 1) + (kMostFrontierRows - 1) / 2) / (kMostFrontierRows - 1));
    return rows;
}

// One column of the frontier's table: its heading, its English units ("" for
// none) and a point's value as the English view writes it.
struct FrontierColumn {
    const char* heading;
    const char* units;
    // A plain function pointer; the table's lambdas convert to it because they capture nothing.
    std::string (*text)(const rating::FrontierPoint&);
};
// The texts are always English. FrontierTable converts them by the column's units, so a column
// with empty units, such as the cost, reads the same in both views.
const FrontierColumn kFrontierColumns[] = {
    {"Bays", "", [](const rating::FrontierPoint& p) { return std::to_string(p.bays); }},
    {"Width", "ft", [](const rating::FrontierPoint& p) { return FixedText(p.bayWidth, 2); }},
    {"Rows/passes", "",
     [](const rating::FrontierPoint& p) { return std::to_string(p.tubeRows) + "/" + std::to_string(p.tubePasses); }},
    {"Length", "ft", [](const rating::FrontierPoint& p) { return FixedText(p.tubeLength, 2); }},
    {"Face velocity", "ft/min", [](const rating::FrontierPoint& p) { return FixedText(p.faceVelocity, 0); }},
    {"Bare area", "ft2", [](const rating::FrontierPoint& p) { return FixedText(p.bareArea, 1); }},
    {"Fan power", "hp", [](const rating::FrontierPoint& p) { return FixedText(p.totalFanPower, 2); }},
    {"Total evaluated cost", "", [](const rating::FrontierPoint& p) { return FixedText(p.totalEvaluatedCost, 0); }},
};

// The frontier as a table: a heading line, a units line, then its rows, each
// column right-aligned to its widest text; with `si` the figures in SI units.
std::string FrontierTable(const std::vector<rating::FrontierPoint>& frontier, bool si) {
    const std::vector<std::size_t> shown = ShownFrontierRows(frontier.size());
    constexpr std::size_t kColumns = std::size(kFrontierColumns);
    std::vector<std::vector<std::string>> lines(shown.size() + 2, std::vector<std::string>(kColumns));
    std::size_t width[kColumns] = {};
    for (std::size_t c = 0; c < kColumns; ++c) {
        const FrontierColumn& column = kFrontierColumns[c];
        casefile::SiValue converted;
        // The 0.0 is a dummy: the call is made to learn whether these units have an SI form and
        // what its units are called. The converted number is not used.
        const bool inSi = si && column.units[0] != '\0' && casefile::ToSi(0.0, column.units, converted);
        lines[0][c] = column.heading;
        lines[1][c] = inSi ? converted.units : column.units;
        for (std::size_t r = 0; r < shown.size(); ++r) {
            // The English text is made first and SiLike works from that text, so the SI figure
            // follows the digits shown and not the full double.
            const std::string english = column.text(frontier[shown[r]]);
            lines[r + 2][c] = inSi ? casefile::SiLike(english, column.units) : english;
        }
        // Taken once the column's cells are all filled, headings and units included. No cell is
        // then wider than its column, which keeps the unsigned subtraction in the padding below
        // from wrapping round.
        for (const std::vector<std::string>& line : lines) width[c] = std::max(width[c], line[c].size());
    }
    std::string out;
    for (const std::vector<std::string>& line : lines) {
        std::string text = "  ";
        for (std::size_t c = 0; c < kColumns; ++c)
            text += (c == 0 ? "" : "  ") + std::string(width[c] - line[c].size(), ' ') + line[c];
        // The last column has no units, so the units line would otherwise end in padding.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + "\n";
    }
    return out;
}

// The section as its rows and texts give it, before its long lines are wrapped.
std::string Section(const Advice& advice, bool si) {
    // This string collects the whole section. The two ReportTables below hold a reference to it,
    // so table rows and directly added text land in the order of the statements.
    std::string out =
        "Advisory design\n"
        "  Advice only: coolers of this tube and fin that the check rating says carry the duty within its\n"
        "  limits (capacity, tube-side pressure drop and velocity, air-side pressure drop, F and fans),\n"
        "  chosen among every bay count 1 to 20: the least total evaluated cost (capital + evaluated fan\n"
        "  power), the recommended design, then the least bare area and the least fan power. It changes\n"
        "  nothing that the module returns.\n";
    // Past this point the three designs and the frontier are read without further tests.
    if (!advice.why.empty() || !advice.result.found)
        return out + "  " + (si ? casefile::SiSentence(Note(advice)) : Note(advice)) + "\n";
    const rating::AdvisoryResult& result = advice.result;
    const rating::CheckInput& module = advice.input.design;
    const rating::CheckResult& m = advice.moduleCheck;
    // The order must match the column headings below, and also the list of quantities given to
    // RenderQuantities.
    const rating::AdvisoryDesign* const designs[] = {&result.leastCost, &result.leastArea, &result.leastPower};
    const std::vector<std::string> columns = {"Module", "Least cost", "Least area", "Least power"};
    ReportTable table(out, columns, si);
    // An advisory figure's row, its label and units from the figure's entry:
    // the module's value, then each design's.
    const auto row = [&](const char* key, const std::string& ofModule, auto ofDesign) {
        // The key must be one that the advisory figure table knows, as the row's label, units and
        // temperature-scale flag all come from that entry.
        const Figure<rating::AdvisoryDesign>& figure = AdvisoryFigures()[key];
        std::vector<std::string> values = {ofModule};
        for (const rating::AdvisoryDesign* d : designs) values.push_back(ofDesign(d->design));
        table.Row(figure.label, values, figure.units, "", figure.onScale);
    };
    // For figures that the check works out: one reader is applied to the module's check and to
    // each design's, so the columns cannot differ in source or decimals.
    const auto each = [&](const char* key, auto figure, int decimals) {
        row(key, FixedText(figure(m), decimals),
            [&](const AdvisoryCandidate& c) { return FixedText(figure(c.check), decimals); });
    };
    // For whole numbers held by the candidate itself; the module's value is passed in because it
    // sits in another type.
    const auto count = [&](const char* key, int ofModule, int AdvisoryCandidate::*field) {
        row(key, std::to_string(ofModule), [&](const AdvisoryCandidate& c) { return std::to_string(c.*field); });
    };
    // As count, but for doubles with fixed decimals. Despite its name it also writes the air
    // outlet temperature.
    const auto length = [&](const char* key, double ofModule, double AdvisoryCandidate::*field, int decimals) {
        row(key, FixedText(ofModule, decimals),
            [&](const AdvisoryCandidate& c) { return FixedText(c.*field, decimals); });
    };
    table.Heading();
    count("numberOfBays", module.geometry.bays, &AdvisoryCandidate::bays);
    length("bayWidthFt", module.geometry.bayWidth, &AdvisoryCandidate::bayWidth, 2);
    length("tubeLengthFt", module.geometry.tubeLength, &AdvisoryCandidate::tubeLength, 2);
    count("tubeRows", module.geometry.tubeRows, &AdvisoryCandidate::tubeRows);
    count("tubePasses", module.geometry.tubePasses, &AdvisoryCandidate::tubePasses);
    count("fansPerBay", module.geometry.fansPerBay, &AdvisoryCandidate::fansPerBay);
    each("fanDiameterFt", [](const rating::CheckResult& r) { return r.fanDiameter; }, 2);
    each("faceVelocityFtMin", [](const rating::CheckResult& r) { return r.faceVelocity; }, 0);
    each("airFlowLbH", [](const rating::CheckResult& r) { return r.airFlow; }, 0);
    length("airOutletTemperatureF", module.process.airOutletTemperature, &AdvisoryCandidate::airOutletTemperature, 1);
    each("bareAreaFt2", [](const rating::CheckResult& r) { return r.bareArea; }, 1);
    each("serviceU", [](const rating::CheckResult& r) { return r.serviceU; }, 3);
    each("correctionFactor", [](const rating::CheckResult& r) { return r.correctionFactor; }, 4);
    each("capacityRatio", [](const rating::CheckResult& r) { return r.capacityRatio; }, 4);
    each("airPressureDropPa", [](const rating::CheckResult& r) { return r.airPressureDrop; }, 1);
    each("fanPowerHp", [](const rating::CheckResult& r) { return r.fanPower; }, 2);
    each("totalFanPowerHp", [](const rating::CheckResult& r) { return r.totalFanPower; }, 2);
    // A motor power that is not positive is shown as "above" the 100 hp size. A positive one is
    // written in English units here, and Row converts it for the SI view.
    const auto motor = [si](const rating::CheckResult& r) {
        const std::string largest = si ? casefile::SiLike("100", "hp") : "100";  // the largest standard motor
        return r.motorPower > 0.0 ? ShortText(r.motorPower, 6) : "above " + largest;
    };
    row("motorHp", motor(m), [&](const AdvisoryCandidate& c) { return motor(c.check); });
    each("tubeVelocityFtS", [](const rating::CheckResult& r) { return r.tubeVelocity; }, 3);
    each("tubePressureDropPsi", [](const rating::CheckResult& r) { return r.tubePressureDrop; }, 3);
    each("allowedTubePressureDropPsi", [](const rating::CheckResult& r) { return r.allowedTubePressureDrop; }, 3);

    // Each limit's use, the module's beside the designs'.
    out += "  Use of each limit: how much of its bound a design takes, 1 at the bound and above 1 past it\n"
           "  (figure / bound; for capacity the required over the design's, for F 0.8 / F).\n";
    // A second table over the same string and columns, so that its columns line up with those of
    // the first.
    ReportTable uses(out, columns, si);
    uses.Heading("Limit");
    // The module's uses are worked out here, while the designs bring theirs in limitUse. Both are
    // indexed by the limit's enum value.
    const rating::LimitUses ofModule = rating::LimitUsesOf(ModuleLimitFigures(advice));
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        std::vector<std::string> values = {UseText(ofModule[limit])};
        for (const rating::AdvisoryDesign* d : designs) values.push_back(UseText(d->limitUse[limit]));
        uses.Row(rating::AdvisoryLimitName(static_cast<AdvisoryLimit>(limit)), values, "");
    }
    out += "  A design is held by its limit of highest use. The fans per bay are a whole number and never\n"
           "  hold one: a design at 3 fans per bay says so by its grid edge fansPerBay-max. A grid edge is a\n"
           "  value at an end of the grid's range, where the design would have gone further had the grid\n"
           "  let it.\n";
    out += table.Words(DesignLine("Least cost, the recommended design", result.leastCost, advice));
    out += table.Words(DesignLine("Least area", result.leastArea, advice));
    out += table.Words(DesignLine("Least power", result.leastPower, advice));
    if (!OnFrontier(result, result.leastCost.design))
        out += "  The least-cost design is not on the area-power frontier: its capital depends on its fans and\n"
               "  bays, not on its bare area and fan power alone.\n";
    // The module's quantities are priced here with its own check options; the three designs carry
    // theirs from the search. Pricing options that differed between the two would make the columns
    // incomparable.
    out += RenderQuantities(columns,
                            {rating::QuantitiesOf(module.geometry, m, module.options), result.leastCost.quantities,
                             result.leastArea.quantities, result.leastPower.quantities},
                            module.options, si);
    const std::size_t n = result.frontier.size();
    out += "  Area-power frontier: the " + std::to_string(n) + (n == 1 ? " design" : " designs") +
           " that no other acceptable candidate beats in both bare area and fan power, in ascending area" +
           (n > kMostFrontierRows ? "; " + std::to_string(kMostFrontierRows) +
                                        " shown, evenly along it, its two ends among them"
                                  : "") +
           ". Its ends are the least-area and the least-power designs.\n";
    out += FrontierTable(result.frontier, si);
    // Simulates each design anew, at the module's air inlets. Passing the design's name also
    // leaves out the list of assumptions.
    for (const NamedDesign& named : kNamedDesigns)
        out += RenderHotterDays(CandidateHotterDays((result.*named.design).design, module), si, named.words);
    return out;
}

}  // namespace

// Wrapping comes last because the SI conversion changes the length of sentences. It sees table
// rows as well, so a table wider than 100 characters would be broken.
std::string RenderAdvisoryReport(const Advice& advice, bool si) { return WrappedLines(Section(advice, si)); }

// The text starts with a comma, so it must be added to a JSON object that is still open and
// already has a member. Both forms write the "advisory" key, which lets a reader test it for null.
std::string AdvisoryJsonMembers(const Advice& advice) {
    if (!advice.why.empty() || !advice.result.found) {
        return ", \"advisory\": null, \"advisoryNote\": " + casefile::JsonString(Note(advice));
    }
    JsonObject o;
    for (const NamedDesign& named : kNamedDesigns) o.Raw(named.key, DesignJson(advice.result.*named.design, advice));
    return ", \"advisory\": " + o.Raw("frontier", FrontierJson(advice.result.frontier))
                                    .Raw("costBasis", CostBasisJson(advice.input.design.options))
                                    .Close();
}

// The pointer leads into the caller's Advice and is valid only as long as that object lives. The
// key must match exactly, as in "leastCost"; an unknown key gives null, just as having no design
// does.
const rating::AdvisoryDesign* AdvisoryDesignNamed(const Advice& advice, const std::string& key) {
    if (!advice.why.empty() || !advice.result.found) return nullptr;
    for (const NamedDesign& named : kNamedDesigns) {
        if (key == named.key) return &(advice.result.*named.design);
    }
    return nullptr;
}

namespace {

// A column of --csv --advisory: its name after the design's prefix, its
// figure (whose units the advisory figure table gives) and its cell: the
// value, and the text of the English view.
struct DesignCsvColumn {
    const char* name;
    // Looks up the units in AdvisoryFigures, for the heading and the cell alike.
    const char* key;
    double (*value)(const rating::AdvisoryDesign&);
    // The cell's text in the English view, with its own rounding; value hands over the full number
    // beside it.
    std::string (*english)(const rating::AdvisoryDesign&);
    bool costOnly;  // written for the least-cost design only
};
using rating::AdvisoryDesign;
// The last column alone is for the least-cost design, so the two designs take 7 + 8 = 15 columns.
// Header and cells both follow this order.
const DesignCsvColumn kDesignCsvColumns[] = {
    {"bays", "numberOfBays", [](const AdvisoryDesign& d) { return double(d.design.bays); },
     [](const AdvisoryDesign& d) { return std::to_string(d.design.bays); }, false},
    {"bay width", "bayWidthFt", [](const AdvisoryDesign& d) { return d.design.bayWidth; },
     [](const AdvisoryDesign& d) { return ShortText(d.design.bayWidth, 6); }, false},
    {"tube length", "tubeLengthFt", [](const AdvisoryDesign& d) { return d.design.tubeLength; },
     [](const AdvisoryDesign& d) { return ShortText(d.design.tubeLength, 6); }, false},
    {"rows", "tubeRows", [](const AdvisoryDesign& d) { return double(d.design.tubeRows); },
     [](const AdvisoryDesign& d) { return std::to_string(d.design.tubeRows); }, false},
    {"passes", "tubePasses", [](const AdvisoryDesign& d) { return double(d.design.tubePasses); },
     [](const AdvisoryDesign& d) { return std::to_string(d.design.tubePasses); }, false},
    {"bare area", "bareAreaFt2", [](const AdvisoryDesign& d) { return d.design.check.bareArea; },
     [](const AdvisoryDesign& d) { return FixedText(d.design.check.bareArea, 1); }, false},
    {"total fan power", "totalFanPowerHp", [](const AdvisoryDesign& d) { return d.design.check.totalFanPower; },
     [](const AdvisoryDesign& d) { return FixedText(d.design.check.totalFanPower, 2); }, false},
    {"total evaluated cost", "totalEvaluatedCost",
     [](const AdvisoryDesign& d) { return d.quantities.totalEvaluatedCost; },
     [](const AdvisoryDesign& d) { return FixedText(d.quantities.totalEvaluatedCost, 0); }, true},
};

// The designs of the columns, in order: the least-area design under the
// columns' first prefix (as the tool wrote it before there were three), then
// the least-cost one with its cost.
struct CsvDesign {
    const char* prefix;
    const rating::AdvisoryDesign rating::AdvisoryResult::*design;
    // Whether this design also gets the columns marked costOnly.
    bool withCost;
};
const CsvDesign kCsvDesigns[] = {
    {"advisory", &rating::AdvisoryResult::leastArea, false},
    {"advisory least-cost", &rating::AdvisoryResult::leastCost, true},
};

}  // namespace

// Each heading brings its own leading comma, so the result is appended to an existing header line.
// The loops and the skip test must stay the same as in AdvisoryCsvCells, or the cells would slip
// under the wrong headings.
std::string AdvisoryCsvHeader(bool si) {
    std::string out;
    for (const CsvDesign& design : kCsvDesigns) {
        for (const DesignCsvColumn& column : kDesignCsvColumns) {
            if (column.costOnly && !design.withCost) continue;
            out += "," + CsvHeading(design.prefix, column.name, AdvisoryFigures()[column.key].units, si);
        }
    }
    return out;
}

std::string AdvisoryCsvCells(const Advice& advice, bool si) {
    // Without a design the row still gets its 15 commas, so that columns after these keep their
    // places.
    const bool none = !advice.why.empty() || !advice.result.found;
    std::string out;
    for (const CsvDesign& design : kCsvDesigns) {
        // Binding the reference is harmless without a design: the conditional below then writes a
        // bare comma and does not call the column's functions.
        const rating::AdvisoryDesign& d = advice.result.*design.design;
        for (const DesignCsvColumn& column : kDesignCsvColumns) {
            if (column.costOnly && !design.withCost) continue;
            out += none ? "," : CsvCell(column.value(d), AdvisoryFigures()[column.key].units, column.english(d), si);
        }
    }
    return out;
}

// Returns false with why set and the sketch untouched, or true with the sketch filled and why left
// as it was.
bool AdvisorySketch(const std::string& caseName, const Advice& advice, SketchDesign& design, std::string& why,
                    AdvisoryChoice choice) {
    if (!advice.why.empty() || !advice.result.found) {
        why = Note(advice);
        return false;
    }
    // A choice that is neither least area nor least cost falls through to least power, in the
    // design and in the heading alike. A new choice would need a branch in both.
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
    // The duty is the module's, since a candidate is sized for that same duty and holds none of
    // its own here.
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

// Fills the chart only when there is a design; otherwise it returns false with why set and leaves
// the chart alone. All the areas and powers are handed over in English units, ft2 and hp.
bool AdvisoryFrontierChart(const std::string& caseName, const Advice& advice, FrontierChart& chart,
                           std::string& why) {
    if (!advice.why.empty() || !advice.result.found) {
        why = Note(advice);
        return false;
    }
    const rating::AdvisoryResult& result = advice.result;
    chart.caseName = caseName;
    // Points are appended, whereas marks and caption are replaced, so the caller should pass a
    // chart whose frontier is empty.
    for (const rating::FrontierPoint& p : result.frontier) chart.frontier.push_back({p.bareArea, p.totalFanPower});
    const auto at = [](const AdvisoryCandidate& c) { return FrontierChartPoint{c.check.bareArea, c.check.totalFanPower}; };
    chart.marks = {{FrontierMarkKind::kLeastCost, "least cost", at(result.leastCost.design)},
                   {FrontierMarkKind::kLeastArea, "least area", at(result.leastArea.design)},
                   {FrontierMarkKind::kLeastPower, "least power", at(result.leastPower.design)}};
    const std::size_t n = result.frontier.size();
    chart.caption = {"The " + std::to_string(n) + (n == 1 ? " design" : " designs") +
                     " that no other acceptable candidate beats in both bare area and fan power."};
    // Worked out from the module's limit figures, with one bit per limit. Zero means that it meets
    // them all, and only then is it marked on the chart.
    const unsigned failed = rating::FailedLimits(ModuleLimitFigures(advice));
    if (failed == 0) {
        chart.marks.push_back({FrontierMarkKind::kModule, "module's design", at(ModuleCandidate(advice))});
        chart.caption.push_back("The module's design meets every limit and is ringed.");
        return true;
    }
    // Names the failed limits in enum order: bits 0 and 1 set give the first two names with a
    // comma between them. The chart is still complete, so this path returns true as well.
    std::string fails;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        if (failed & (1u << limit))
            fails += (fails.empty() ? "" : ", ") + std::string(rating::AdvisoryLimitName(static_cast<AdvisoryLimit>(limit)));
    }
    chart.caption.push_back("The module's design is left out: it fails " + fails + ".");
    return true;
}

}  // namespace tool
