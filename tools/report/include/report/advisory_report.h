// The advisory design as the tool shows it: the report's "Advisory design"
// section, the "advisory" members of --report --json, the columns of
// --csv --advisory, the design that --svg --advisory draws and the chart of
// --svg --frontier. Each reads the finished case record of one sizing call;
// a record without a checked design gives the reason instead.
#pragma once

#include "rating/advisory_design.h"
#include "rating/check_rating.h"
#include "report/design_report.h"
#include "plot/frontier_chart.h"
#include "sketch/cooler_sketch.h"

#include <string>

namespace tool {

// The search for one record: its input, the check of the module's own
// design, and the result; `why` says why there is none (no design sized, or
// the check could not rate it).
struct Advice {
    std::string why;
    rating::AdvisoryInput input;
    rating::CheckResult moduleCheck;
    rating::AdvisoryResult result;
};
Advice Advise(const CallRecord& record, const rating::CheckOptions& options);

// The section after the check rating: a table of the module's design beside
// the least-cost, least-area and least-power designs; each limit's use for
// all four; for each design its total evaluated cost, the limit that holds
// it and its grid edges; the priced quantities of the four with the prices
// used; the area-power frontier in at most 12 rows, its ends among them;
// the hotter days of each design.
std::string RenderAdvisoryReport(const Advice& advice, bool si = false);

// `, "advisory": {"leastCost": {...}, "leastArea": {...}, "leastPower":
// {...}, "frontier": [...], "costBasis": {...}}` (each design's figures,
// its limits' uses, grid edges, quantities and hotter days as
// SimulationJson writes them; the frontier in ascending area), or
// `, "advisory": null, "advisoryNote": "..."` when there is none.
std::string AdvisoryJsonMembers(const Advice& advice);

// The design of `advice` that the JSON names `key` ("leastCost",
// "leastArea" or "leastPower"); null for another key or no design.
const rating::AdvisoryDesign* AdvisoryDesignNamed(const Advice& advice, const std::string& key);

// The columns of --csv --advisory: the least-area design's bays, width,
// length, rows, passes, bare area and total fan power ("advisory ..."), then
// the same of the least-cost design and its total evaluated cost
// ("advisory least-cost ..."); empty cells when there is none, each cell
// starting with its comma; with `si` the lengths, the areas and the powers
// in SI units, named in the header.
std::string AdvisoryCsvHeader(bool si);
std::string AdvisoryCsvCells(const Advice& advice, bool si);

// The least-area design (or the least-power or least-cost one) as the
// sketch draws it, headed as advice ("Advisory design (least area)"). False, with the
// reason, when there is none.
enum class AdvisoryChoice { kLeastArea, kLeastPower, kLeastCost };
bool AdvisorySketch(const std::string& caseName, const Advice& advice, SketchDesign& design, std::string& why,
                    AdvisoryChoice choice = AdvisoryChoice::kLeastArea);

// The chart of --svg --frontier: every point of the area-power frontier, the
// three designs marked and named, and the module's design when it meets
// every limit (else the caption says it is left out and which it fails).
// False, with the reason, when there is no design.
bool AdvisoryFrontierChart(const std::string& caseName, const Advice& advice, FrontierChart& chart,
                           std::string& why);

}  // namespace tool
