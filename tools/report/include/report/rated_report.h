// A cooler the engineer gives, rated as the tool shows it: the report's
// "Rated cooler" section and the "rated" member of --report --json. The
// cooler comes from the case's "rate" object or from --rate; its tube and
// fin, process data, duty, overdesign factor and check options are those of
// the module's design in the finished case record.
#pragma once

#include "rating/rated_cooler.h"
#include "report/design_report.h"

#include <string>

namespace tool {

struct Advice;  // report/advisory_report.h

// The given cooler rated for one record: the module's design as the rating
// takes it, the module's own check beside it and the rating; `why` says why
// there is none (no design sized, or the check could not rate the module's
// design or the given cooler).
struct RatedView {
    std::string why;
    rating::AdvisoryInput input;
    rating::CheckResult moduleCheck;
    rating::RatedCooler rated;
};
RatedView RateGiven(const CallRecord& record, const rating::CheckOptions& options, const rating::GivenCooler& cooler);
// The same with the module's design and its check as `advice`, the caller's
// search of this record (Advise), holds them: the check is not run again.
RatedView RateGiven(const CallRecord& record, const Advice& advice, const rating::GivenCooler& cooler);

// The section after the check rating: the given cooler beside the module's
// design, its excess area, each limit's use and the limit that holds it, its
// findings, its priced quantities and its hotter days. With `si`, the
// figures with English units in SI units too.
std::string RenderRatedReport(const RatedView& view, bool si = false);

// `, "rated": {...}` (RatedFigures, then "check", "limitUse", "quantities"
// and "simulation", as SimulationJson writes it), or `, "rated": null,
// "ratedNote": "..."` when there is none.
std::string RatedJsonMembers(const RatedView& view);

}  // namespace tool
