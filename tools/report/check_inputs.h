// The check rating's input, filled from a case file's "check" options and
// from the finished case record of a sizing call (the values the module read,
// after units conversion and defaults, and the design it returned).
#pragma once

#include "casefile/case_file.h"
#include "engine/sizing_expert.h"
#include "rating/check_rating.h"

#include <string>

namespace tool {

// Reads the case's "check" options into the rating's English units; options
// the case leaves out keep their defaults. Units texts: fouling resistances in
// H*FT2*F/BTU, M2*K/W or H*M2*C/KCAL, the fin conductivity and the tube
// roughness in any conductivity or length units of the host, the fan
// efficiency as a bare fraction; an empty units text means the English units.
// False, with the problem naming the key ("check.fanEfficiency: ..."), for
// units that do not fit or a value out of its range.
bool ReadCheckOptions(const casefile::Case& sizingCase, rating::CheckOptions& options, std::string& problem);

// The check input for a record that holds a design (WhyNoDesign of the
// design report empty).
rating::CheckInput CheckInputFromRecord(const CSizingExpert& record, const rating::CheckOptions& options);

}  // namespace tool
