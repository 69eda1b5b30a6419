#include "advisory_grid.h"

#include <algorithm>
#include <cmath>

namespace rating {

bool AreaFirst(const Rank& a, const Rank& b) {
    if (a.area != b.area) return a.area < b.area;
    if (a.power != b.power) return a.power < b.power;
    return a.index < b.index;
}

bool PowerFirst(const Rank& a, const Rank& b) {
    if (a.power != b.power) return a.power < b.power;
    if (a.area != b.area) return a.area < b.area;
    return a.index < b.index;
}

bool Closer(const Nearness& a, const Nearness& b) {
    const int countA = __builtin_popcount(a.failed);
    const int countB = __builtin_popcount(b.failed);
    if (countA != countB) return countA < countB;
    const double ratioA = std::isnan(a.capacityRatio) ? -HUGE_VAL : a.capacityRatio;
    const double ratioB = std::isnan(b.capacityRatio) ? -HUGE_VAL : b.capacityRatio;
    if (ratioA != ratioB) return ratioA > ratioB;
    const double outletA = std::isnan(a.airOutlet) ? HUGE_VAL : a.airOutlet;
    const double outletB = std::isnan(b.airOutlet) ? HUGE_VAL : b.airOutlet;
    if (outletA != outletB) return outletA < outletB;
    return a.index < b.index;
}

void CountFailures(unsigned failed, LimitCounts& counts) {
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        if (failed & (1u << limit)) ++counts[limit];
    }
}

AdvisoryLimit MostFailed(const LimitCounts& counts) {
    int most = -1;
    for (int limit = 0; limit < AdvisoryLimitCount(); ++limit) {
        if (counts[limit] > 0 && (most < 0 || counts[limit] > counts[most])) most = limit;
    }
    return most < 0 ? AdvisoryLimit::kNone : static_cast<AdvisoryLimit>(most);
}

Candidates::Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid)
    : input_(input), grid_(grid), shared_(SharedLimitFigures(input)) {
    const int widths = Widths();
    tubesPerRow_.resize(widths);
    for (const double length : grid.tubeLengths) wholeLengths_.push_back(std::llround(length));
    fans_.resize(static_cast<std::size_t>(widths) * Lengths());
    for (int w = 0; w < widths; ++w) {
        CoolerGeometry geometry = input.design.geometry;
        geometry.bayWidth = grid.bayWidths[w];
        tubesPerRow_[w] = TubesPerRow(geometry);
        for (int l = 0; l < Lengths(); ++l) fans_[w * Lengths() + l] = FewestFansPerBay(grid.bayWidths[w], grid.tubeLengths[l]);
    }
}

long long Candidates::Index(const Cell& cell) const {
    return ((static_cast<long long>(cell.width) * Arrangements() + cell.arrangement) * Lengths() + cell.length) *
               Velocities() +
           cell.velocity;
}

Cell Candidates::CellOf(long long index) const {
    Cell cell;
    cell.velocity = static_cast<int>(index % Velocities());
    index /= Velocities();
    cell.length = static_cast<int>(index % Lengths());
    index /= Lengths();
    cell.arrangement = static_cast<int>(index % Arrangements());
    cell.width = static_cast<int>(index / Arrangements());
    return cell;
}

double Candidates::BayAirFlow(const Cell& cell) const {
    return StandardAirFlow(grid_.faceVelocities[cell.velocity], grid_.bayWidths[cell.width],
                           grid_.tubeLengths[cell.length]);
}

double Candidates::AirOutletTemperatureOf(int bays, const Cell& cell) const {
    return AirOutletTemperature(input_.design.process.airInletTemperature, input_.design.process.duty / bays,
                                BayAirFlow(cell));
}

LimitFigures SharedLimitFigures(const AdvisoryInput& input) {
    LimitFigures f;
    f.requiredCapacity = input.design.process.duty * std::max(1.0, input.overdesignFactor);
    f.duty = input.design.process.duty;
    f.allowedTubePressureDrop = input.design.options.allowedTubePressureDrop;
    f.allowedAirPressureDrop = input.design.options.allowedAirPressureDrop;
    f.processInletTemperature = input.design.process.inlet.temperature;
    return f;
}

LimitFigures LimitFiguresOf(const AdvisoryCandidate& candidate, const LimitFigures& shared) {
    const CheckResult& r = candidate.check;
    LimitFigures f = shared;
    f.capacity = r.capacity;
    f.tubePressureDrop = r.tubePressureDrop;
    f.inletTubeVelocity = r.inletTubeVelocity;
    f.erosionalVelocity = r.erosionalVelocity;
    f.airPressureDrop = r.airPressureDrop;
    f.airOutletTemperature = candidate.airOutletTemperature;
    f.correctionFactor = r.correctionFactor;
    f.fansPerBay = candidate.fansPerBay;
    return f;
}

AdvisoryCandidate Candidates::RateCandidate(int bays, const Cell& cell) const {
    AdvisoryCandidate c;
    c.bays = bays;
    c.bayWidth = grid_.bayWidths[cell.width];
    c.tubeRows = grid_.arrangements[cell.arrangement].rows;
    c.tubePasses = grid_.arrangements[cell.arrangement].passes;
    c.tubeLength = grid_.tubeLengths[cell.length];
    c.faceVelocity = grid_.faceVelocities[cell.velocity];
    c.fansPerBay = FansPerBay(cell.width, cell.length);
    c.airFlow = CoolerAirFlow(bays, cell);
    c.airOutletTemperature = AirOutletTemperatureOf(bays, cell);
    c.areaKey = bays * BayAreaKey(cell.width, cell.arrangement, cell.length);
    CheckInput in = input_.design;
    in.geometry = CandidateGeometry(c, input_.design.geometry);
    in.process.airFlow = c.airFlow;
    in.process.airOutletTemperature = c.airOutletTemperature;
    c.check = RateCheckFigures(in);
    c.failedLimits = FailedLimits(LimitFiguresOf(c, shared_));
    return c;
}

CoolerGeometry CandidateGeometry(const AdvisoryCandidate& candidate, const CoolerGeometry& base) {
    CoolerGeometry g = base;
    g.bays = candidate.bays;
    g.bayWidth = candidate.bayWidth;
    g.tubeRows = candidate.tubeRows;
    g.tubePasses = candidate.tubePasses;
    g.tubeLength = candidate.tubeLength;
    g.fansPerBay = candidate.fansPerBay;
    return g;
}

Rank RankOf(const AdvisoryCandidate& candidate, long long index) {
    return {candidate.areaKey, candidate.check.totalFanPower, index};
}

}  // namespace rating
