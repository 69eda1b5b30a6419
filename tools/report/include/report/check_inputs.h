// The check rating's input, filled from a case file's "check" options and
// from the finished case record of a sizing call (the values the module read,
// after units conversion and defaults, and the design it returned).
#pragma once

#include "casefile/case_file.h"
#include "engine/sizing_expert.h"
#include "rating/check_rating.h"

#include <limits>
#include <string>

namespace tool {

// The allowed tube-side pressure drop of options that leave it to the
// streams' pressures (CheckInputFromRecord works it out).
constexpr double kFromStreamPressures = std::numeric_limits<double>::quiet_NaN();

// Reads the case's "check" options into the rating's units; options the case
// leaves out keep their defaults, but for the allowed tube-side pressure
// drop, which is kFromStreamPressures unless given. Units texts: fouling
// resistances in H*FT2*F/BTU, M2*K/W or H*M2*C/KCAL, the fin conductivity,
// the tube roughness and the three pressures in any conductivity, length or
// pressure units of the host, the fan and drive efficiencies as bare
// fractions; the area cost per area (1/FT2, 1/M2), the power evaluation per
// power (1/KW, 1/HP), the energy price in 1/KWH, the bundle width in length
// units, the densities in density units, the fan tip speed in FT/MIN or M/S,
// the costs per fan and bay, the hours, rate and years bare; an empty units
// text means the rating's units (psi for the tube side, Pa for the air). False, with the problem naming the key
// ("check.fanEfficiency: ..."), for units that do not fit or a value that is
// not finite or out of its range after its conversion.
bool ReadCheckOptions(const casefile::Case& sizingCase, rating::CheckOptions& options, std::string& problem);

// The check input for a record that holds a design (WhyNoDesign of the
// design report empty), one tube pass as the module rates it. An allowed
// tube-side pressure drop that is not finite (kFromStreamPressures) is the
// inlet stream's pressure less the outlet's when the module read both and
// the difference is positive, else 10 psi.
rating::CheckInput CheckInputFromRecord(const CSizingExpert& record, const rating::CheckOptions& options);

}  // namespace tool
