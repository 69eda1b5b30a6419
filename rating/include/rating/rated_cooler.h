// Rating a cooler the engineer gives: a vendor's offer, an existing unit or
// a layout the plot fixes. Its bays, bay width, tube length, rows and passes,
// its air (a face velocity or a mass flow) and, if given, its fans replace
// the module's; the tube and fin geometry, the process data, the duty, the
// overdesign factor and the check options stay those of the module's design,
// as the advisory design takes them (AdvisoryInput). The check rates it with
// its findings, and the advisory design's limits say how much of each bound
// it takes. Advice only: it changes nothing that the module returns.
//
// English units at the boundary, as the check rating's.
#pragma once

#include "rating/advisory_design.h"
#include "rating/advisory_limits.h"
#include "rating/check_rating.h"
#include "rating/design_quantities.h"

namespace rating {

// The cooler given. Exactly one of faceVelocity and airFlow is above 0.
struct GivenCooler {
    int bays = 0;
    double bayWidth = 0.0;      // ft
    double tubeLength = 0.0;    // ft
    int tubeRows = 0;
    int tubePasses = 1;         // a pair that TubePassesRated takes
    double faceVelocity = 0.0;  // ft/min of standard air over the bundle face; 0: from airFlow
    double airFlow = 0.0;       // lb/h, whole cooler; used when faceVelocity is 0
    int fansPerBay = 0;         // 0: FewestFansPerBay
};

// The given cooler as a candidate of the advisory design: its geometry, its
// fans, its air flow and the air outlet temperature by the duty's heat
// balance, each worked out as the advisory design works out a candidate's
// (a face velocity gives each bay StandardAirFlow; a given flow is shared
// equally between the bays). Not rated: `check` is left empty.
AdvisoryCandidate GivenCandidate(const AdvisoryInput& module, const GivenCooler& cooler);

// The check input of the given cooler: the module's design with the given
// geometry, air flow and air outlet temperature (what a simulation of the
// cooler starts from).
CheckInput GivenCoolerInput(const AdvisoryInput& module, const GivenCooler& cooler);

// The excess area of a design, in per cent: the capacity ratio over the
// ratio the duty asks for, max(1, overdesign factor), less 1, x 100; below
// 0 the area that is missing.
double ExcessAreaPercent(double capacityRatio, double overdesignFactor);

struct RatedCooler {
    AdvisoryCandidate cooler;      // with its check rating, findings included
    double excessAreaPercent = 0.0;
    LimitUses limitUses{};         // each limit's use, in the table's order
    AdvisoryLimit holdingLimit = AdvisoryLimit::kNone;
    DesignQuantities quantities;
};

// Rates the given cooler. A cooler the check cannot rate comes back with
// `cooler.check.rated` false and the reason in `cooler.check.notRated`, the
// other figures unset.
RatedCooler RateGivenCooler(const AdvisoryInput& module, const GivenCooler& cooler);

}  // namespace rating
