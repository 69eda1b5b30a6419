// The advisory design: a search, beside the module's own, for the smallest
// cooler that the check rating says carries the duty within the limits a
// reviewing engineer applies. The tube and fin geometry, the process data and
// the check options stay those of the module's design; the search varies the
// bays, the bay width, the tube rows and passes, the tube length and the face
// velocity (and with them the air flow, the air outlet temperature and the
// fans). It is advice: it never changes what the module returns.
//
// English units at the boundary, as the check rating's.
#pragma once

#include "rating/advisory_limits.h"
#include "rating/check_rating.h"

#include <string>
#include <vector>

namespace rating {

struct TubeArrangement {
    int rows = 0;
    int passes = 1;
};

// The candidates: every combination of bays 1 to mostBays and the listed
// widths, arrangements, lengths and face velocities, in this order.
struct AdvisoryGrid {
    int mostBays = 0;
    std::vector<double> bayWidths;       // ft
    std::vector<TubeArrangement> arrangements;
    std::vector<double> tubeLengths;     // ft
    std::vector<double> faceVelocities;  // ft/min of standard air over the bundle face
};

// Bays 1 to 20; widths 4.0 to 16.0 ft by 0.5; (R, 1) for R = 3 to 8, (3, 3),
// (4, 2), (4, 4), (R, R) for R = 5 to 8; lengths 10 to 50 ft by 1; face
// velocities 300 to 700 ft/min by 50.
AdvisoryGrid StandardAdvisoryGrid();

struct AdvisoryInput {
    // The module's design as the check rates it: its tube and fin geometry,
    // the process data and air inlet temperature the module read, the duty
    // and the check options. Its bays, width, rows, passes, length, fans,
    // air flow and air outlet temperature are what the search replaces.
    CheckInput design;
    double overdesignFactor = 1.0;  // the module's; the search asks for max(1, it) times the duty
};

// One candidate of the grid and its check rating (figures only).
struct AdvisoryCandidate {
    int bays = 0;
    double bayWidth = 0.0;              // ft
    int tubeRows = 0;
    int tubePasses = 1;
    double tubeLength = 0.0;            // ft
    double faceVelocity = 0.0;          // ft/min
    int fansPerBay = 0;                 // the fewest, at least 2, at 40 % coverage within the bay width
    double airFlow = 0.0;               // lb/h, whole cooler
    double airOutletTemperature = 0.0;  // deg F
    long long areaKey = 0;              // bays x tubes per bay x tube length (ft): orders the bare areas
    CheckResult check;
    unsigned failedLimits = 0;          // bit (1 << AdvisoryLimit) for each limit it fails
};

// The figures that every candidate of a search shares: the required
// capacity (the duty x max(1, overdesign factor)), the duty, the allowed
// drops and the process inlet temperature.
LimitFigures SharedLimitFigures(const AdvisoryInput& input);
// The geometry of a candidate: the module's tube and fin geometry (`base`)
// with the candidate's bays, width, rows, passes, length and fans.
CoolerGeometry CandidateGeometry(const AdvisoryCandidate& candidate, const CoolerGeometry& base);
// The limits' figures of a rated candidate, its own over the shared ones.
LimitFigures LimitFiguresOf(const AdvisoryCandidate& candidate, const LimitFigures& shared);

struct AdvisoryDesign {
    AdvisoryCandidate design;
    AdvisoryLimit bindingLimit = AdvisoryLimit::kNone;
};

struct AdvisoryResult {
    bool found = false;
    AdvisoryDesign leastArea;   // least bare area, then least fan power, then the grid order
    AdvisoryDesign leastPower;  // least fan power, then least bare area, then the grid order
    // No design: the candidate of the most bays that fails the fewest limits
    // (then the highest capacity ratio, then the grid order).
    AdvisoryCandidate closest;
    double requiredCapacity = 0.0;  // BTU/h, the duty x max(1, overdesign factor)
};

// The search, by exact pruning: the same result as EnumerateAdvisoryDesign.
AdvisoryResult SearchAdvisoryDesign(const AdvisoryInput& input, const AdvisoryGrid& grid = StandardAdvisoryGrid());

// The plain enumeration: every candidate of every bay count up to the first
// that has an acceptable one, each rated.
AdvisoryResult EnumerateAdvisoryDesign(const AdvisoryInput& input,
                                       const AdvisoryGrid& grid = StandardAdvisoryGrid());

// The first field in which two results differ, with both values
// ("leastArea.design.check.capacity: 1.2 against 1.3"); empty when every
// field agrees (a NaN agrees with a NaN).
std::string AdvisoryDifference(const AdvisoryResult& a, const AdvisoryResult& b);

// The checked build (AIRCOOLER_CHECKED_SEARCH) runs the plain enumeration
// beside every search and calls this: it writes the first difference to
// standard error and aborts, or returns when there is none.
void AbortOnAdvisoryDifference(const AdvisoryResult& search, const AdvisoryInput& input, const AdvisoryGrid& grid);

}  // namespace rating
