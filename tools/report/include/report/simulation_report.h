// The hotter days of a cooler as the tool shows them: the report's "Hotter
// days" tables, the "simulation" objects of --report --json, and the columns
// of --csv --simulate. The module's design is the check rating's cooler
// (CheckInputFromRecord); an advisory design or a rated cooler is its
// candidate over it (rating::CandidateCheckInput). Each is simulated at the
// module's air inlets: the check option simulateAirInlet's temperatures, else
// the defaults of the module's design air inlet (rating/simulation.h).
#pragma once

#include "rating/check_rating.h"
#include "rating/simulation.h"
#include "report/advisory_report.h"
#include "report/design_report.h"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// The cooler of a check input at `airInletsF` (deg F), or at the inlets its
// options name when that is empty (else the defaults).
rating::Simulation HotterDaysOf(const rating::CheckInput& cooler, const std::vector<double>& airInletsF = {});

// The hotter days of an advisory design or a rated cooler (`candidate`)
// over the module's design (`module`), at `airInletsF` or, when that is
// empty, at the module's air inlets.
rating::Simulation CandidateHotterDays(const rating::AdvisoryCandidate& candidate, const rating::CheckInput& module,
                                       const std::vector<double>& airInletsF = {});

// The module's design of a record that holds one the check rates, as the
// check rates it; none otherwise (no design, or a cooler the check cannot
// rate).
std::optional<rating::CheckInput> ModuleCooler(const CallRecord& record, const rating::CheckOptions& options);
// The same from the advisory search of a record (Advise), which has checked
// the module's design: the check is not run again.
std::optional<rating::CheckInput> ModuleCooler(const Advice& advice);
std::optional<rating::Simulation> ModuleHotterDays(const CallRecord& record, const rating::CheckOptions& options,
                                           const std::vector<double>& airInletsF = {});

// The report's table (rows: the air inlet; the process outlet and the duty
// fraction), the hottest air for the duty and its margin; with `si` in K.
// Headed by what the simulation assumes; with `cooler` ("the least-cost
// design") headed by its name, the assumptions left to the module's table.
std::string RenderHotterDays(const rating::Simulation& simulation, bool si = false, const std::string& cooler = "");

// {"points": [...], "hottestAirInletF": ..., "marginF": ...,
// "designAirInletF": ..., "targetOutletF": ...}: each point's figures as
// SimulationFigures names them, then HotterDaysFigures; null for no hottest
// air.
std::string SimulationJson(const rating::Simulation& simulation);

// The columns of --csv --simulate: the hottest air for the duty and its
// margin of the module's design, then of the recommended (least-cost)
// advisory design, both of the search `advice`, each cell starting with its comma (empty for
// a call without a design the check rates, or without an advisory design,
// or for a cooler whose hottest air is none).
std::string SimulationCsvHeader(bool si = false);
std::string SimulationCsvCells(const Advice& advice, bool si = false);

}  // namespace tool
