// The advisory design: a search, beside the module's own, for the coolers
// that the check rating says carry the duty within the limits a reviewing
// engineer applies, and of those the one of least total evaluated cost, the
// least bare area, the least fan power and the area-power frontier between
// the last two. The tube and fin geometry, the process data and
// the check options stay those of the module's design; the search varies the
// bays, the bay width, the tube rows and passes, the tube length and the face
// velocity (and with them the air flow, the air outlet temperature and the
// fans). It is advice: it never changes what the module returns.
//
// English units at the boundary, as the check rating's.
#pragma once

#include "rating/advisory_limits.h"
#include "rating/check_rating.h"
#include "rating/design_quantities.h"

#include <string>
#include <vector>

namespace rating {

struct TubeArrangement {
    int rows = 0;
    int passes = 1;
};

// The candidates: every combination of bays 1 to mostBays and the listed
// widths, arrangements, lengths and face velocities; the grid order is bays,
// width, arrangement, length, velocity, each as listed.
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
    double totalEvaluatedCost = 0.0;    // capital and evaluated fan power, at the check options' prices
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
// The check input of a candidate: the module's design (`module`) with the
// candidate's geometry (CandidateGeometry), air flow and air outlet
// temperature; what the search rates it with, and what a simulation of the
// candidate starts from.
CheckInput CandidateCheckInput(const AdvisoryCandidate& candidate, const CheckInput& module);
// The limits' figures of a rated candidate, its own over the shared ones.
LimitFigures LimitFiguresOf(const AdvisoryCandidate& candidate, const LimitFigures& shared);

// The ends of the grid's ranges that a design can stand at: a design
// pressed against one would have gone further had the grid let it.
enum class GridEdge {
    kBaysMax,
    kBayWidthMin,
    kBayWidthMax,
    kTubeRowsMax,
    kTubeLengthMin,
    kTubeLengthMax,
    kFaceVelocityMin,
    kFaceVelocityMax,
    kFansPerBayMax,
};
constexpr int kGridEdgeCount = 9;
// "bays-max", "bayWidth-min", ..., "fansPerBay-max".
const char* GridEdgeName(GridEdge edge);
// The edges a candidate stands at, bit (1 << GridEdge) each.
unsigned GridEdgesOf(const AdvisoryCandidate& candidate, const AdvisoryGrid& grid);

struct AdvisoryDesign {
    AdvisoryCandidate design;
    LimitUses limitUse{};                              // per limit, in the table's order
    AdvisoryLimit bindingLimit = AdvisoryLimit::kNone;  // the limit of the highest use that can hold it
    unsigned gridEdges = 0;                             // bit (1 << GridEdge) each
    DesignQuantities quantities;
};

// A design of the area-power frontier: no acceptable candidate has both
// less bare area and less fan power.
struct FrontierPoint {
    int bays = 0;
    double bayWidth = 0.0;       // ft
    int tubeRows = 0;
    int tubePasses = 1;
    double tubeLength = 0.0;     // ft
    double faceVelocity = 0.0;   // ft/min
    double bareArea = 0.0;       // ft2, physical
    double totalFanPower = 0.0;  // hp
    double totalEvaluatedCost = 0.0;
};

struct AdvisoryResult {
    bool found = false;
    // Among the acceptable candidates of every bay count, the first under
    // each key (two powers or costs within 1e-9 of the larger are equal,
    // and the next key decides):
    AdvisoryDesign leastCost;   // total evaluated cost, then area, then the grid order: the recommended design
    AdvisoryDesign leastArea;   // bare area, then fan power, then the grid order
    AdvisoryDesign leastPower;  // fan power, then bare area, then the grid order
    std::vector<FrontierPoint> frontier;  // in ascending area: its ends are least area and least power
    // No design: the candidate of the most bays that fails the fewest limits
    // (then the highest capacity ratio, then the coolest air, then the grid
    // order).
    AdvisoryCandidate closest;
    double requiredCapacity = 0.0;  // BTU/h, the duty x max(1, overdesign factor)
};

// The search, by exact pruning: the same result as EnumerateAdvisoryDesign.
AdvisoryResult SearchAdvisoryDesign(const AdvisoryInput& input, const AdvisoryGrid& grid = StandardAdvisoryGrid());

// The plain enumeration: every candidate of every bay count rated.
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
