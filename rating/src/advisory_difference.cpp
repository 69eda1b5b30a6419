/*
 * Finds the first field in which two advisory results differ and names it by its dotted path with
 * both values, an empty string meaning no difference. AdvisoryDifference descends from the result
 * through its designs and frontier to the check figures, and each helper puts its own name in
 * front of what the one below returns. Doubles are compared without a tolerance, so a change in
 * the last bit counts. AbortOnAdvisoryDifference holds a search result to the enumeration over the
 * same input and grid in this way, and ends the process on a mismatch.
 */
#include "rating/advisory_design.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rating {
namespace {

// Equal as doubles, a NaN equal to a NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Seventeen significant digits tell any two unequal doubles apart, so a last-bit difference still
// shows in the text. Counts pass through double as well: 3 and 4 for bays read "bays: 3 against
// 4".
std::string Differs(const std::string& field, double a, double b) {
    // At %.17g a double takes at most 24 characters, so two of them and the words between fit well
    // within 160.
    char text[160];
    std::snprintf(text, sizeof text, ": %.17g against %.17g", a, b);
    return field + text;
}

// The check figures, every field of CheckResult but the findings (which
// RateCheckFigures does not fill in).
std::string CheckDifference(const CheckResult& a, const CheckResult& b) {
    if (a.rated != b.rated) return "rated";
    if (a.notRated != b.notRated) return "notRated";
    if (a.tubeRegime != b.tubeRegime) return "tubeRegime";
    if (a.wallCorrected != b.wallCorrected) return "wallCorrected";
    if (a.wallSettled != b.wallSettled) return "wallSettled";
    // The number of findings is compared, not their content.
    if (a.findings.size() != b.findings.size()) return "findings";
    // The braced list needs one element type, so fields can join this loop only if they have the
    // same type as these two; the doubles have their own table below.
    for (const auto& [name, field] : {std::pair{"tubePasses", &CheckResult::tubePasses},
                                      std::pair{"tubesPerRow", &CheckResult::tubesPerRow}}) {
        if (a.*field != b.*field) return Differs(name, a.*field, b.*field);
    }
    // A double added to CheckResult goes unchecked until it has a row here. The order of the rows
    // decides which name is reported when several figures differ.
    static const std::pair<const char*, double CheckResult::*> kFigures[] = {
        {"insideDiameter", &CheckResult::insideDiameter},
        {"bareArea", &CheckResult::bareArea},
        {"moduleBareArea", &CheckResult::moduleBareArea},
        {"totalOutsideArea", &CheckResult::totalOutsideArea},
        {"minFlowArea", &CheckResult::minFlowArea},
        {"airFlow", &CheckResult::airFlow},
        {"faceVelocity", &CheckResult::faceVelocity},
        {"airReynolds", &CheckResult::airReynolds},
        {"airRowFactor", &CheckResult::airRowFactor},
        {"airFilmCoefficient", &CheckResult::airFilmCoefficient},
        {"finEfficiency", &CheckResult::finEfficiency},
        {"airCoefficientBare", &CheckResult::airCoefficientBare},
        {"tubeReynolds", &CheckResult::tubeReynolds},
        {"tubeCoefficient", &CheckResult::tubeCoefficient},
        {"wallTemperature", &CheckResult::wallTemperature},
        {"wallViscosity", &CheckResult::wallViscosity},
        {"bulkViscosity", &CheckResult::bulkViscosity},
        {"wallHeatTransferFactor", &CheckResult::wallHeatTransferFactor},
        {"wallFrictionFactor", &CheckResult::wallFrictionFactor},
        {"wallResistance", &CheckResult::wallResistance},
        {"cleanU", &CheckResult::cleanU},
        {"serviceU", &CheckResult::serviceU},
        {"correctionFactor", &CheckResult::correctionFactor},
        {"lmtd", &CheckResult::lmtd},
        {"capacity", &CheckResult::capacity},
        {"capacityRatio", &CheckResult::capacityRatio},
        {"airPressureDrop", &CheckResult::airPressureDrop},
        {"fanTotalPressure", &CheckResult::fanTotalPressure},
        {"fanPower", &CheckResult::fanPower},
        {"totalFanPower", &CheckResult::totalFanPower},
        {"driveEfficiency", &CheckResult::driveEfficiency},
        {"motorPower", &CheckResult::motorPower},
        {"fanDiameter", &CheckResult::fanDiameter},
        {"tubeVelocity", &CheckResult::tubeVelocity},
        {"inletTubeVelocity", &CheckResult::inletTubeVelocity},
        {"erosionalVelocity", &CheckResult::erosionalVelocity},
        {"tubePressureDrop", &CheckResult::tubePressureDrop},
        {"allowedTubePressureDrop", &CheckResult::allowedTubePressureDrop},
    };
    for (const auto& [name, field] : kFigures) {
        // Same rather than !=, because a figure left NaN on both sides would otherwise count as a
        // difference.
        if (!Same(a.*field, b.*field)) return Differs(name, a.*field, b.*field);
    }
    return "";
}

// The choices that define a candidate come before its rated figures, so two different designs are
// reported by, say, their bays and not by a capacity that follows from them.
std::string CandidateDifference(const AdvisoryCandidate& a, const AdvisoryCandidate& b) {
    static const std::pair<const char*, int AdvisoryCandidate::*> kCounts[] = {
        {"bays", &AdvisoryCandidate::bays},
        {"tubeRows", &AdvisoryCandidate::tubeRows},
        {"tubePasses", &AdvisoryCandidate::tubePasses},
        {"fansPerBay", &AdvisoryCandidate::fansPerBay},
    };
    for (const auto& [name, field] : kCounts) {
        if (a.*field != b.*field) return Differs(name, a.*field, b.*field);
    }
    static const std::pair<const char*, double AdvisoryCandidate::*> kFigures[] = {
        {"bayWidth", &AdvisoryCandidate::bayWidth},
        {"tubeLength", &AdvisoryCandidate::tubeLength},
        {"faceVelocity", &AdvisoryCandidate::faceVelocity},
        {"airFlow", &AdvisoryCandidate::airFlow},
        {"airOutletTemperature", &AdvisoryCandidate::airOutletTemperature},
        {"totalEvaluatedCost", &AdvisoryCandidate::totalEvaluatedCost},
    };
    for (const auto& [name, field] : kFigures) {
        if (!Same(a.*field, b.*field)) return Differs(name, a.*field, b.*field);
    }
    // The keys are compared as they are and become doubles just for the message.
    if (a.areaKey != b.areaKey) return Differs("areaKey", static_cast<double>(a.areaKey), b.areaKey);
    if (a.failedLimits != b.failedLimits) return Differs("failedLimits", a.failedLimits, b.failedLimits);
    const std::string check = CheckDifference(a.check, b.check);
    // The prefix goes on a real difference alone: callers test for an empty string, and a bare
    // "check." would read as a mismatch.
    return check.empty() ? "" : "check." + check;
}

// A mismatch deep inside comes out as a path such as "leastCost.design.check.capacity: 1 against
// 2". The limit and edge results are compared before the candidate they were derived from, so they
// are named first if both differ.
std::string DesignDifference(const char* name, const AdvisoryDesign& a, const AdvisoryDesign& b) {
    if (a.bindingLimit != b.bindingLimit) {
        return std::string(name) + ".bindingLimit: " + AdvisoryLimitName(a.bindingLimit) + " against " +
               AdvisoryLimitName(b.bindingLimit);
    }
    if (a.gridEdges != b.gridEdges) return std::string(name) + Differs(".gridEdges", a.gridEdges, b.gridEdges);
    // The loop number serves both as index into limitUse and as AdvisoryLimit, so the enumerators
    // must run from 0 without gaps.
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        if (!Same(a.limitUse[limit], b.limitUse[limit])) {
            return std::string(name) + ".limitUse." + AdvisoryLimitName(static_cast<AdvisoryLimit>(limit)) +
                   Differs("", a.limitUse[limit], b.limitUse[limit]);
        }
    }
    // Of the quantities, the total evaluated cost alone is compared.
    if (!Same(a.quantities.totalEvaluatedCost, b.quantities.totalEvaluatedCost)) {
        return std::string(name) +
               Differs(".quantities.totalEvaluatedCost", a.quantities.totalEvaluatedCost, b.quantities.totalEvaluatedCost);
    }
    const std::string design = CandidateDifference(a.design, b.design);
    return design.empty() ? "" : std::string(name) + ".design." + design;
}

std::string FrontierDifference(const std::vector<FrontierPoint>& a, const std::vector<FrontierPoint>& b) {
    // The sizes must be settled first, since the loop below indexes b by the length of a.
    if (a.size() != b.size()) return Differs("frontier.size", static_cast<double>(a.size()), b.size());
    static const std::pair<const char*, double FrontierPoint::*> kFigures[] = {
        {"bayWidth", &FrontierPoint::bayWidth},           {"tubeLength", &FrontierPoint::tubeLength},
        {"faceVelocity", &FrontierPoint::faceVelocity},   {"bareArea", &FrontierPoint::bareArea},
        {"totalFanPower", &FrontierPoint::totalFanPower}, {"totalEvaluatedCost", &FrontierPoint::totalEvaluatedCost},
    };
    // Points are matched by position, so the same points in another order count as a difference.
    for (std::size_t k = 0; k < a.size(); ++k) {
        const std::string at = "frontier[" + std::to_string(k) + "].";
        for (const auto& [name, field] : {std::pair{"bays", &FrontierPoint::bays},
                                          std::pair{"tubeRows", &FrontierPoint::tubeRows},
                                          std::pair{"tubePasses", &FrontierPoint::tubePasses}}) {
            if (a[k].*field != b[k].*field) return at + Differs(name, a[k].*field, b[k].*field);
        }
        for (const auto& [name, field] : kFigures) {
            if (!Same(a[k].*field, b[k].*field)) return at + Differs(name, a[k].*field, b[k].*field);
        }
    }
    return "";
}

}  // namespace

std::string AdvisoryDifference(const AdvisoryResult& a, const AdvisoryResult& b) {
    if (a.found != b.found) return Differs("found", a.found, b.found);
    if (!Same(a.requiredCapacity, b.requiredCapacity))
        return Differs("requiredCapacity", a.requiredCapacity, b.requiredCapacity);
    // Both flags are known to be equal here, so testing one is enough. With nothing found, the
    // closest candidates are compared and the designs and frontier are left out.
    if (!a.found) {
        const std::string closest = CandidateDifference(a.closest, b.closest);
        return closest.empty() ? "" : "closest." + closest;
    }
    // The braced list builds all four strings before the loop starts, so each comparison runs even
    // when the first one differs; the order just picks which is reported.
    for (const std::string& difference :
         {DesignDifference("leastCost", a.leastCost, b.leastCost), DesignDifference("leastArea", a.leastArea, b.leastArea),
          DesignDifference("leastPower", a.leastPower, b.leastPower), FrontierDifference(a.frontier, b.frontier)}) {
        if (!difference.empty()) return difference;
    }
    return "";
}

// Each call runs the enumeration again, on top of the search already done. The message gives the
// search's value first, then the enumeration's.
void AbortOnAdvisoryDifference(const AdvisoryResult& search, const AdvisoryInput& input, const AdvisoryGrid& grid) {
    const std::string difference = AdvisoryDifference(search, EnumerateAdvisoryDesign(input, grid));
    if (difference.empty()) return;
    std::fprintf(stderr, "advisory search differs from the plain enumeration in %s (search against enumeration)\n",
                 difference.c_str());
    std::abort();
}

}  // namespace rating
