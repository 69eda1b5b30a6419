/*
 * Rates a cooler of given geometry by turning it into an advisory candidate, so that it passes
 * through the same input building, check and limit figures as a candidate. The candidate is built
 * first, then its check input, then the rating. The excess area, limit uses and design quantities
 * are derived from that one check result.
 */
#include "rating/rated_cooler.h"

#include <algorithm>
#include <cmath>

namespace rating {

AdvisoryCandidate GivenCandidate(const AdvisoryInput& module, const GivenCooler& cooler) {
    AdvisoryCandidate c;
    c.bays = cooler.bays;
    c.bayWidth = cooler.bayWidth;
    c.tubeRows = cooler.tubeRows;
    c.tubePasses = cooler.tubePasses;
    c.tubeLength = cooler.tubeLength;
    // A fan count of zero or less counts as not given.
    c.fansPerBay = cooler.fansPerBay > 0 ? cooler.fansPerBay : FewestFansPerBay(cooler.bayWidth, cooler.tubeLength);
    // The air of one bay, lb/h; the check reads the face velocity back from
    // the whole cooler's flow.
    const double bayAirFlow = cooler.faceVelocity > 0.0
                                  ? StandardAirFlow(cooler.faceVelocity, cooler.bayWidth, cooler.tubeLength)
                                  : cooler.airFlow / cooler.bays;
    c.airFlow = bayAirFlow * cooler.bays;
    c.faceVelocity = cooler.faceVelocity > 0.0 ? cooler.faceVelocity : 0.0;
    const ProcessData& process = module.design.process;
    // Duty and air flow are both shares of one bay here, while c.airFlow holds the whole cooler's
    // flow.
    c.airOutletTemperature = AirOutletTemperature(process.airInletTemperature, process.duty / cooler.bays, bayAirFlow);
    CoolerGeometry geometry = CandidateGeometry(c, module.design.geometry);
    // Tubes of all bays times the length rounded to a whole number: 2 bays x 43 tubes x 4 rows x
    // 40 gives 13760. Lengths 39.6 and 40.4 give the same key.
    c.areaKey = static_cast<long long>(cooler.bays) * TubesPerRow(geometry) * cooler.tubeRows *
                std::llround(cooler.tubeLength);
    return c;
}

CheckInput GivenCoolerInput(const AdvisoryInput& module, const GivenCooler& cooler) {
    return CandidateCheckInput(GivenCandidate(module, cooler), module.design);
}

double ExcessAreaPercent(double capacityRatio, double overdesignFactor) {
    // A ratio of 1.32 at factor 1.1 gives 20 percent; a factor below 1 counts as 1. A shortfall
    // comes out negative.
    return (capacityRatio / std::max(1.0, overdesignFactor) - 1.0) * 100.0;
}

RatedCooler RateGivenCooler(const AdvisoryInput& module, const GivenCooler& cooler) {
    RatedCooler rated;
    rated.cooler = GivenCandidate(module, cooler);
    const CheckInput in = CandidateCheckInput(rated.cooler, module.design);
    rated.cooler.check = RateCheck(in);
    const CheckResult& check = rated.cooler.check;
    // An unrated cooler returns with its candidate and check only; a face velocity that was not
    // given stays 0.
    if (!check.rated) return rated;
    // A given air flow: the face velocity of standard air that it is.
    if (rated.cooler.faceVelocity <= 0.0) rated.cooler.faceVelocity = check.faceVelocity;
    const LimitFigures figures = LimitFiguresOf(rated.cooler, SharedLimitFigures(module));
    rated.cooler.failedLimits = FailedLimits(figures);
    rated.excessAreaPercent = ExcessAreaPercent(check.capacityRatio, module.overdesignFactor);
    rated.limitUses = LimitUsesOf(figures);
    rated.holdingLimit = HoldingLimit(rated.limitUses);
    rated.quantities = QuantitiesOf(in.geometry, check, in.options);
    return rated;
}

}  // namespace rating
