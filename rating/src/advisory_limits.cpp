#include "rating/advisory_limits.h"

#include "rating/check_rating.h"

#include <cmath>

namespace rating {
namespace {

using F = LimitFigures;

// F as the limit reads it: F where the air leaves below the process inlet
// and F is finite; else not a number, which no bound meets (air at or above
// the process inlet leaves no temperature difference to correct).
double UsableCorrectionFactor(const F& f) {
    return f.airOutletTemperature < f.processInletTemperature && std::isfinite(f.correctionFactor)
               ? f.correctionFactor
               : NAN;
}

constexpr AdvisoryLimitRow kRows[] = {
    {AdvisoryLimit::kCapacity,
     "capacity",
     LimitSense::kAtLeast,
     [](const F& f) { return f.capacity; },
     [](const F& f) { return f.requiredCapacity; },
     LimitRule::kSpreadOverPlane,
     LimitHold::kCanHold,
     {{"capacity ", [](const F& f) { return f.capacity; }, NumberStyle::kFixed, 0},
      {" BTU/h against the ", [](const F& f) { return f.requiredCapacity; }, NumberStyle::kFixed, 0},
      {" BTU/h required (duty x ", [](const F& f) { return f.requiredCapacity / f.duty; }, NumberStyle::kSignificant,
       4},
      {")"}}},
    {AdvisoryLimit::kTubePressureDrop,
     "tube-pressure-drop",
     LimitSense::kAtMost,
     [](const F& f) { return f.tubePressureDrop; },
     [](const F& f) { return f.allowedTubePressureDrop; },
     LimitRule::kExactGrowingWithLength,
     LimitHold::kCanHold,
     {{"tube-side pressure drop ", [](const F& f) { return f.tubePressureDrop; }, NumberStyle::kFixed, 2},
      {" psi against the allowed ", [](const F& f) { return f.allowedTubePressureDrop; }, NumberStyle::kFixed, 2},
      {" psi"}}},
    {AdvisoryLimit::kTubeVelocity,
     "tube-velocity",
     LimitSense::kAtMost,
     [](const F& f) { return f.inletTubeVelocity; },
     [](const F& f) { return f.erosionalVelocity; },
     LimitRule::kExactPerPlane,
     LimitHold::kCanHold,
     {{"inlet tube velocity ", [](const F& f) { return f.inletTubeVelocity; }, NumberStyle::kFixed, 2},
      {" ft/s against the erosional ", [](const F& f) { return f.erosionalVelocity; }, NumberStyle::kFixed, 2},
      {" ft/s"}}},
    {AdvisoryLimit::kAirPressureDrop,
     "air-pressure-drop",
     LimitSense::kAtMost,
     [](const F& f) { return f.airPressureDrop; },
     [](const F& f) { return f.allowedAirPressureDrop; },
     LimitRule::kSpreadOverAirPlane,
     LimitHold::kCanHold,
     {{"air-side pressure drop ", [](const F& f) { return f.airPressureDrop; }, NumberStyle::kFixed, 1},
      {" Pa against the allowed ", [](const F& f) { return f.allowedAirPressureDrop; }, NumberStyle::kFixed, 1},
      {" Pa"}}},
    {AdvisoryLimit::kCorrectionFactor,
     "correction-factor",
     LimitSense::kAtLeast,
     UsableCorrectionFactor,
     [](const F&) { return kLowestCorrectionFactor; },
     LimitRule::kEnclosedOverSteps,
     LimitHold::kCanHold,
     {{"correction factor F ", [](const F& f) { return f.correctionFactor; }, NumberStyle::kFixed, 3},
      {" (at least ", [](const F&) { return kLowestCorrectionFactor; }, NumberStyle::kFixed, 2},
      {"), air out at ", [](const F& f) { return f.airOutletTemperature; }, NumberStyle::kFixed, 1},
      {" F against the process inlet at ", [](const F& f) { return f.processInletTemperature; }, NumberStyle::kFixed,
       1},
      {" F"}}},
    {AdvisoryLimit::kFans,
     "fans",
     LimitSense::kAtMost,
     [](const F& f) { return static_cast<double>(f.fansPerBay); },
     [](const F&) { return static_cast<double>(kMostFansPerBay); },
     LimitRule::kExactPerWidthAndLength,
     LimitHold::kWholeNumber,
     {{"", [](const F& f) { return static_cast<double>(f.fansPerBay); }, NumberStyle::kWhole, 0},
      {" fans per bay needed for 40 % coverage (at most ", [](const F&) { return double{kMostFansPerBay}; },
       NumberStyle::kWhole, 0},
      {")"}}},
#ifdef AIRCOOLER_ADVISORY_EXTRA_LIMIT
    // A test build's limit, decided only by rating: an inlet tube velocity
    // of at least 3 ft/s, the usual least velocity against fouling in
    // liquid service. It shows that a limit is one row: the search must
    // still give the plain enumeration's designs with it.
    {static_cast<AdvisoryLimit>(6),
     "least-tube-velocity",
     LimitSense::kAtLeast,
     [](const F& f) { return f.inletTubeVelocity; },
     [](const F&) { return 3.0; },
     LimitRule::kByRating,
     LimitHold::kCanHold,
     {{"inlet tube velocity ", [](const F& f) { return f.inletTubeVelocity; }, NumberStyle::kFixed, 2},
      {" ft/s (at least ", [](const F&) { return 3.0; }, NumberStyle::kFixed, 2},
      {" ft/s)"}}},
#endif
};

constexpr int kCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// Each row stands at the place of its limit; the failed limits are bits of
// an unsigned.
constexpr bool RowsInOrder() {
    for (int i = 0; i < kCount; ++i) {
        if (static_cast<int>(kRows[i].limit) != i) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "each limit's row at the place of its AdvisoryLimit");
static_assert(kCount <= kMostAdvisoryLimits, "room for each limit in the per-limit arrays");

// The search has one rule of each way of deciding but rating, and each
// reads the figure of its limit: a second limit of one of those ways needs
// its own rule.
constexpr bool OneLimitPerRule() {
    for (int i = 0; i < kCount; ++i) {
        for (int j = i + 1; j < kCount; ++j) {
            if (kRows[i].rule == kRows[j].rule && kRows[i].rule != LimitRule::kByRating) return false;
        }
    }
    return true;
}
static_assert(OneLimitPerRule(), "one limit for each of the search's rules, but rating");

}  // namespace

const AdvisoryLimitRow* AdvisoryLimitRows() { return kRows; }
int AdvisoryLimitCount() { return kCount; }
const AdvisoryLimitRow& RowOf(AdvisoryLimit limit) { return kRows[static_cast<int>(limit)]; }

const char* AdvisoryLimitName(AdvisoryLimit limit) {
    const int index = static_cast<int>(limit);
    return index >= 0 && index < kCount ? kRows[index].name : "none";
}

bool FailsLimit(const AdvisoryLimitRow& row, double figure, double bound) {
    return row.sense == LimitSense::kAtLeast ? !(figure >= bound) : !(figure <= bound);
}

bool FailsLimit(const AdvisoryLimitRow& row, const LimitFigures& figures) {
    return FailsLimit(row, row.figure(figures), row.bound(figures));
}

unsigned FailedLimits(const LimitFigures& figures) {
    unsigned failed = 0;
    for (int limit = 0; limit < kCount; ++limit) {
        if (FailsLimit(kRows[limit], figures)) failed |= 1u << limit;
    }
    return failed;
}

double LimitUse(const AdvisoryLimitRow& row, const LimitFigures& figures) {
    const double figure = row.figure(figures);
    const double bound = row.bound(figures);
    return row.sense == LimitSense::kAtMost ? figure / bound : bound / figure;
}

LimitUses LimitUsesOf(const LimitFigures& figures) {
    LimitUses uses{};
    for (int limit = 0; limit < kCount; ++limit) uses[limit] = LimitUse(kRows[limit], figures);
    return uses;
}

AdvisoryLimit HoldingLimit(const LimitUses& uses) {
    int holding = -1;
    for (int limit = 0; limit < kCount; ++limit) {
        if (kRows[limit].hold != LimitHold::kCanHold) continue;
        const bool higher = std::isnan(uses[limit]) ? !(holding >= 0 && std::isnan(uses[holding]))
                                                    : holding < 0 || uses[limit] > uses[holding];
        if (higher) holding = limit;
    }
    return static_cast<AdvisoryLimit>(holding);
}

}  // namespace rating
