// The check rating's input, filled from a case file's "check" options and
// from the finished case record of a sizing call (the values the module read,
// after units conversion and defaults, and the design it returned).
#pragma once

#include "casefile/case_file.h"
#include "engine/sizing_expert.h"
#include "rating/check_rating.h"
#include "rating/rated_cooler.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The module's design as the advisory design and a rated cooler take it:
// the check input of the record and the module's overdesign factor.
rating::AdvisoryInput AdvisoryInputFromRecord(const CSizingExpert& record, const rating::CheckOptions& options);

// The values of a cooler to rate, by key (casefile::kRateKeys), as the case's
// "rate" object or --rate gives them.
using RateValues = std::vector<std::pair<std::string, casefile::Quantity>>;

// Reads a cooler to rate into English units. The counts (bays, tubeRows,
// tubePasses, fansPerBay) are bare whole numbers; bayWidth and tubeLength
// take length units, faceVelocity FT/MIN or M/S (of standard air over the
// bundle face), airFlow mass flow units (the whole cooler); an empty units
// text is the English one (ft, ft/min, lb/h). Every key but fansPerBay is
// needed, and exactly one of faceVelocity and airFlow. False, with the
// problem naming the key after `where` ("rate." or "--rate ": "rate.bayWidth:
// expected a length from 1 ft to 100 ft"), for a missing key, units that do not fit,
// a value out of its range, or rows and passes that the check does not rate.
bool ReadGivenCooler(const RateValues& values, const std::string& where, rating::GivenCooler& cooler,
                     std::string& problem);

// The cooler that a case asks to rate (its "rate" object), none when it gives
// none; false, with the problem ("rate.KEY: ..."), when it cannot be read.
bool ReadCaseRate(const casefile::Case& sizingCase, std::optional<rating::GivenCooler>& cooler,
                  std::string& problem);

// The text of --rate, "bays=2,bayWidth=14ft,tubeLength=40ft,tubeRows=4,
// tubePasses=4,faceVelocity=500": KEY=VALUE pairs split by commas, each
// VALUE a number followed by its units text, if any ("14ft", "4.267 m",
// "2.54m/s"), read whatever the process locale. False, with the problem
// naming the key ("--rate bays: expected a number, got \"two\""), for a pair
// without "=", a key that is no key of "rate" or is given twice, or a
// value that does not start with a number.
bool ParseRateText(const std::string& text, RateValues& values, std::string& problem);

}  // namespace tool
