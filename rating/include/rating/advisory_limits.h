// The limits of the advisory design, as one table: each limit's name, the
// figure it tests against its bound and in which sense, the text that shows
// it with its numbers, and how the search may decide it without rating a
// candidate. The test of a candidate, the search's rules, the limits' uses,
// the report's texts, the JSON names and the docs all read this table; a
// limit is added by adding its row (one decided only by rating needs nothing
// else).
//
// English units, as the check rating's.
#pragma once

#include <array>
#include <cstddef>

namespace rating {

// The limits, in the order of the table (which breaks ties between the uses
// of the limits that hold a design). kNone names no limit.
enum class AdvisoryLimit {
    kCapacity,          // check capacity at least the duty x the overdesign factor
    kTubePressureDrop,  // at most the allowed tube-side pressure drop
    kTubeVelocity,      // inlet tube velocity at most the erosional velocity
    kAirPressureDrop,   // at most the allowed air-side pressure drop
    kCorrectionFactor,  // air outlet below the process inlet, F finite and at least 0.8
    kFans,              // at most 3 fans per bay
    kNone = -1,
};

// The figures of a rated candidate that the limits read.
struct LimitFigures {
    double capacity = 0.0;                 // BTU/h, whole cooler
    double requiredCapacity = 0.0;         // BTU/h, the duty x max(1, overdesign factor)
    double duty = 0.0;                     // BTU/h
    double tubePressureDrop = 0.0;         // psi
    double allowedTubePressureDrop = 0.0;  // psi
    double inletTubeVelocity = 0.0;        // ft/s
    double erosionalVelocity = 0.0;        // ft/s
    double airPressureDrop = 0.0;          // Pa
    double allowedAirPressureDrop = 0.0;   // Pa
    double airOutletTemperature = 0.0;     // deg F
    double processInletTemperature = 0.0;  // deg F
    double correctionFactor = 0.0;
    int fansPerBay = 0;
};

// How the search may decide a limit for a cell without rating it. Each way
// is one rule of the search, proved in its comment there and held by a
// property test; a limit whose figure has no such trend is decided by rating.
enum class LimitRule {
    kExactPerWidthAndLength,  // from the bay width and the tube length alone
    kExactPerPlane,           // one verdict for every cell of a width and arrangement
    kExactGrowingWithLength,  // from the plane's tube flow and the length; the figure grows with the length
    kSpreadOverPlane,         // the capacity: the conductance grows with length and velocity, F LMTD bounded over steps
    kSpreadOverAirPlane,      // the air-side drop: falls with the length, grows with the velocity
    kEnclosedOverSteps,       // F: a function of the air outlet temperature, enclosed over its steps
    kByRating,                // only by rating the cell
};

// The sense of a limit: the figure must be at least, or at most, its bound;
// a figure that is not a number meets neither.
enum class LimitSense { kAtLeast, kAtMost };

// Whether a limit can hold a design: a limit on a figure that varies
// continuously can; one on a whole number (the fans of a bay) is reached
// without holding it, since no smaller step of the design would meet it
// more closely.
enum class LimitHold { kCanHold, kWholeNumber };

// How a number of a limit's text is written: fixed decimals, significant
// digits, or a whole number.
enum class NumberStyle { kFixed, kSignificant, kWhole };

// One piece of a limit's text: words, then a number (none after the last).
struct LimitTextPiece {
    const char* words = "";
    double (*number)(const LimitFigures&) = nullptr;
    NumberStyle style = NumberStyle::kFixed;
    int digits = 0;
};

constexpr std::size_t kMostLimitTextPieces = 5;

struct AdvisoryLimitRow {
    AdvisoryLimit limit;
    const char* name;  // as the report and the JSON write it
    LimitSense sense;
    double (*figure)(const LimitFigures&);
    double (*bound)(const LimitFigures&);
    LimitRule rule;
    LimitHold hold;
    // "tube-side pressure drop 3.21 psi against the allowed 10.00 psi".
    LimitTextPiece text[kMostLimitTextPieces];
};

// The most rows the table may have: the search keeps a mask of lengths,
// and a design a use, per limit, in arrays of this size.
constexpr int kMostAdvisoryLimits = 8;

// The rows, one per limit in the order of AdvisoryLimit.
const AdvisoryLimitRow* AdvisoryLimitRows();
int AdvisoryLimitCount();
const AdvisoryLimitRow& RowOf(AdvisoryLimit limit);

// The name of a limit, "none" for kNone.
const char* AdvisoryLimitName(AdvisoryLimit limit);

// True when the figure does not meet its bound in the row's sense (a figure
// or bound that is not a number fails).
bool FailsLimit(const AdvisoryLimitRow& row, double figure, double bound);
bool FailsLimit(const AdvisoryLimitRow& row, const LimitFigures& figures);
// The limits that `figures` fail, bit (1 << limit) each.
unsigned FailedLimits(const LimitFigures& figures);

// The use of a limit: how much of its bound a design takes, 1 at the bound
// and above 1 past it: figure / bound for a limit of at most, bound /
// figure for one of at least (capacity: the required capacity / the
// capacity; F: 0.8 / F). Not a number where the figure is not (F of air
// that leaves at or above the process inlet).
double LimitUse(const AdvisoryLimitRow& row, const LimitFigures& figures);

// Each limit's use, in the order of the table (the entries past
// AdvisoryLimitCount() are 0).
using LimitUses = std::array<double, kMostAdvisoryLimits>;
LimitUses LimitUsesOf(const LimitFigures& figures);

// The limit that holds a design: the highest use among the limits that can
// hold one, ties to the first in the table's order (a use that is not a
// number is above every other); none without such a limit.
AdvisoryLimit HoldingLimit(const LimitUses& uses);

}  // namespace rating
