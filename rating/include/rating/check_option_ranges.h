// The range of each check option: the case-file reader refuses a value
// outside it, and the check rates no input that holds one (a fan efficiency
// of 0 or NaN would make every fan power infinite or NaN).
#pragma once

#include "rating/check_rating.h"

#include <cmath>
#include <limits>
#include <string>

namespace rating {

// Below this air pressure (Pa; 1 % of the standard atmosphere, the air some
// 30 km up) the air's density is near 0 and the air-side figures are no
// longer finite numbers: no cooler works there.
constexpr double kLeastAirPressure = 1000.0;

struct OptionRange {
    const char* name;            // the key of the case file's "check" object
    double CheckOptions::*option;
    double least;
    bool leastIncluded;          // the least value itself is in the range
    double most;                 // included
    const char* words;           // the range as a message gives it
    // NaN stands for an option not given, which is worked out from others
    // (the power evaluation from the energy price).
    bool mayBeNotGiven = false;

    bool Holds(double value) const {
        return std::isfinite(value) && (leastIncluded ? value >= least : value > least) && value <= most;
    }
    bool HoldsOrNotGiven(double value) const { return Holds(value) || (mayBeNotGiven && std::isnan(value)); }
};

constexpr double kNoMost = std::numeric_limits<double>::max();
constexpr double kHoursInALeapYear = 8784.0;

constexpr OptionRange kOptionRanges[] = {
    {"tubeFouling", &CheckOptions::tubeFouling, 0.0, true, kNoMost, "a fouling resistance of at least 0"},
    {"airFouling", &CheckOptions::airFouling, 0.0, true, kNoMost, "a fouling resistance of at least 0"},
    {"finConductivity", &CheckOptions::finConductivity, 0.0, false, kNoMost, "a conductivity above 0"},
    {"fanEfficiency", &CheckOptions::fanEfficiency, 0.0, false, 1.0, "a fraction above 0 and at most 1"},
    {"tubeRoughness", &CheckOptions::tubeRoughness, 0.0, true, kNoMost, "a roughness of at least 0"},
    {"allowedTubePressureDrop", &CheckOptions::allowedTubePressureDrop, 0.0, false, kNoMost,
     "a pressure drop above 0"},
    {"allowedAirPressureDrop", &CheckOptions::allowedAirPressureDrop, 0.0, false, kNoMost, "a pressure drop above 0"},
    {"airPressure", &CheckOptions::airPressure, kLeastAirPressure, true, kNoMost, "a pressure of at least 1000 Pa"},
    {"driveEfficiency", &CheckOptions::driveEfficiency, 0.0, false, 1.0, "a fraction above 0 and at most 1"},
    {"areaCost", &CheckOptions::areaCost, 0.0, true, kNoMost, "a cost of at least 0"},
    {"fanCost", &CheckOptions::fanCost, 0.0, true, kNoMost, "a cost of at least 0"},
    {"bayCost", &CheckOptions::bayCost, 0.0, true, kNoMost, "a cost of at least 0"},
    {"powerEvaluation", &CheckOptions::powerEvaluation, 0.0, true, kNoMost, "a cost of at least 0", true},
    {"energyPrice", &CheckOptions::energyPrice, 0.0, true, kNoMost, "a price of at least 0"},
    {"operatingHours", &CheckOptions::operatingHours, 0.0, false, kHoursInALeapYear,
     "a number of hours above 0 and at most 8784"},
    {"interestRate", &CheckOptions::interestRate, 0.0, true, kNoMost, "a rate of at least 0"},
    {"evaluationYears", &CheckOptions::evaluationYears, 0.0, false, kNoMost, "a number of years above 0"},
    {"maxBundleWidth", &CheckOptions::maxBundleWidth, 0.0, false, kNoMost, "a width above 0"},
    {"tubeDensity", &CheckOptions::tubeDensity, 0.0, false, kNoMost, "a density above 0"},
    {"finDensity", &CheckOptions::finDensity, 0.0, false, kNoMost, "a density above 0"},
    {"fanTipSpeed", &CheckOptions::fanTipSpeed, 0.0, false, kNoMost, "a speed above 0"},
};

// The range of the option named `name`; null for a name that is no option.
inline const OptionRange* OptionRangeOf(const std::string& name) {
    for (const OptionRange& range : kOptionRanges) {
        if (name == range.name) return &range;
    }
    return nullptr;
}

// Why the check cannot rate with these options: the first outside its range
// ("the check option fanEfficiency is not a fraction above 0 and at most 1");
// empty when every option is in range.
inline std::string OptionOutOfRange(const CheckOptions& options) {
    for (const OptionRange& range : kOptionRanges) {
        if (!range.HoldsOrNotGiven(options.*range.option))
            return std::string("the check option ") + range.name + " is not " + range.words;
    }
    return "";
}

}  // namespace rating
