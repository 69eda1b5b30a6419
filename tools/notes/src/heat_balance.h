// The duty against the heat that the streams give up: what a case's streams
// tell of the heat that the cooler removes, and the note on a duty that is
// far from it (a duty in kW typed as W, or in W typed as BTU/H).
#pragma once

#include "casefile/case_file.h"

#include <optional>
#include <string>

namespace tool {

// A stream property as the module reads it: the first of that name, with a
// units text that the host converts to the module's units, a finite number
// there. None when the module keeps its built-in value or takes no flow.
std::optional<double> ReadProperty(const casefile::Stream& stream, const char* property);

// The module's units of a stream property of its catalogue ("LB/H" for a flow).
std::string ModuleUnitsOf(const char* property);

// The heat that the hot stream gives up between the inlet and the outlet, in
// BTU/H, as far as the streams tell it. With no change of phase both bounds
// are the sensible heat; where vapour condenses (or flashes) the latent heat
// is not given, and the bounds hold any latent heat from none to that of
// water for every pound that changes phase.
struct HeatBounds {
    double least = 0.0;
    double most = 0.0;
    bool changesPhase = false;
};

// The bounds, when both ends give their temperature and the heat capacity of
// each phase that flows there; none otherwise.
std::optional<HeatBounds> StreamHeat(const casefile::Stream& inlet, const casefile::Stream& outlet);

// The note on a duty of `number` `units` (dutyBtuPerHour in the module's
// units) that is more than 3 times the most, or less than a third of the
// least, that the streams give up: both figures, and the text the duty most
// likely meant where a power of ten or another heat-rate unit explains the
// difference. "" for a duty within that.
std::string HeatBalanceProblem(double number, const std::string& units, double dutyBtuPerHour,
                               const HeatBounds& heat);

// The heat-rate units text, of the case's unit system, in which `number`
// comes nearest the heat the streams give up (for a duty given without
// units): "KW" for 8944 in a metric case whose streams give up 8.9 MW. ""
// when none comes within a factor of 3.
std::string DutyUnitsFor(double number, const HeatBounds& heat, bool metric);

}  // namespace tool
