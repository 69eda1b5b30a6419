// The hotter days of the module's design as the tool shows them: the
// report's "Hotter days" table, the "simulation" object of --report --json,
// and the columns of --csv --simulate. The design is the check rating's
// cooler (CheckInputFromRecord) simulated at the check option
// simulateAirInlet's air inlet temperatures (rating/simulation.h).
#pragma once

#include "rating/check_rating.h"
#include "rating/simulation.h"
#include "report/design_report.h"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// The cooler of a check input at `airInletsF` (deg F), or at the inlets its
// options name when that is empty (else the defaults).
rating::Simulation HotterDaysOf(const rating::CheckInput& cooler, const std::vector<double>& airInletsF = {});

// The module's design of a record that holds one the check rates, as the
// check rates it; none otherwise (no design, or a cooler the check cannot
// rate).
std::optional<rating::CheckInput> ModuleCooler(const CallRecord& record, const rating::CheckOptions& options);
std::optional<rating::Simulation> ModuleHotterDays(const CallRecord& record, const rating::CheckOptions& options,
                                           const std::vector<double>& airInletsF = {});

// The report's table (rows: the air inlet; the process outlet and the duty
// fraction), the hottest air for the duty and its margin; with `si` in K.
std::string RenderHotterDays(const rating::Simulation& simulation, bool si = false);

// {"points": [...], "hottestAirInletF": ..., "marginF": ...,
// "designAirInletF": ..., "targetOutletF": ...}: each point's figures as
// SimulationFigures names them, then HotterDaysFigures; null for no hottest
// air.
std::string SimulationJson(const rating::Simulation& simulation);

// The columns of --csv --simulate: the hottest air for the duty and its
// margin of the module's design, each cell starting with its comma (empty for
// a call without a design the check rates).
std::string SimulationCsvHeader(bool si = false);
std::string SimulationCsvCells(const CallRecord& record, const rating::CheckOptions& options, bool si = false);

}  // namespace tool
