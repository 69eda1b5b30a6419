// The check rating as the tool shows it: the report's "Check rating" section,
// the JSON object of --report --json, and the check columns of --csv --check.
// Each reads the finished case record of one sizing call; a record without a
// sized design gives the reason in place of the figures.
#pragma once

#include "casefile/case_file.h"
#include "engine/sizing_expert.h"
#include "rating/check_rating.h"
#include "rating/rated_cooler.h"
#include "report/advisory_report.h"
#include "report/design_report.h"

#include <optional>
#include <string>

namespace tool {

// The report's section after the module's rating: the check figures per bay
// and for the cooler, each beside the module's own where there is one, then
// the findings. With `si`, the quantities with English units in SI units too.
std::string RenderCheckReport(const CallRecord& record, const rating::CheckOptions& options, bool si = false);

// A text of the check rating (a finding, the reason it did not rate) in SI
// units: its figures as casefile::SiSentence writes them, and the erosional
// velocity's rule with its constant for a density in kg/m3.
std::string CheckTextInSi(const std::string& text);

// One case of --report --json, on one line ended by a line feed: the four
// lists as RenderJson writes them, then "rating" (the module's rating figures
// of the report), "check" (the check figures and findings), "quantities" and
// "simulation" (the design's priced quantities and hotter days), or "check"
// and "simulation" null with the reason in "checkNote" when the check could
// not rate the design ("rating" null too when the call sized no design); then
// "advisory" (AdvisoryJsonMembers), or null with "advisoryNote", unless
// `advisory` leaves them out (its search costs far more than the rest, and a
// study's table wants only the check); with `rate`, a cooler to rate,
// "rated" (RatedJsonMembers) before them. Counts, areas, flows, the conductance
// and the capacity are for the whole cooler unless the key says per bay;
// numbers that are not finite are written null.
enum class AdvisoryPart { kIncluded, kLeftOut };
std::string RenderReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                             const rating::CheckOptions& options,
                             AdvisoryPart advisory = AdvisoryPart::kIncluded,
                             const std::optional<rating::GivenCooler>& rate = std::nullopt);
// The same with the advisory designs of `advice`, the caller's search of this
// call (Advise), so that a caller that also sketches them searches once (the
// rated cooler rated against the module's check that `advice` holds).
std::string RenderReportJson(const casefile::Outcome& outcome, const CallRecord& record,
                             const rating::CheckOptions& options, const Advice& advice,
                             const std::optional<rating::GivenCooler>& rate = std::nullopt);

// The check columns of a CSV row: a header text and the cells, each starting
// with its comma (empty cells for a call that sized no design). The figures
// are in English units (U BTU/h/ft2/F, face velocity ft/min, fan power hp;
// the air pressure drop in Pa), with `si` in SI units named in the header.
std::string CheckCsvHeader(bool si = false);
std::string CheckCsvCells(const CallRecord& record, const rating::CheckOptions& options, bool si = false);

}  // namespace tool
