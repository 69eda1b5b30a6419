// The advisory design's grid of candidates, their plain rating, and the
// orders the designs are chosen by: what the plain enumeration and the
// pruned search share.
#pragma once

#include "rating/advisory_design.h"

#include <vector>

namespace rating {

// The place of a cell in the grid, by the index of each list.
struct Cell {
    int width = 0;
    int arrangement = 0;
    int length = 0;
    int velocity = 0;
};

// What orders the candidates: the whole-number area key, the total fan shaft
// power (hp), the total evaluated cost and the place in the grid (over every
// bay count: bays first).
struct Rank {
    long long area = 0;
    double power = 0.0;
    double cost = 0.0;
    long long index = 0;
};

// Two powers, or two costs, within this fraction of the larger are equal:
// candidates of one face area, air flow and fan power (the same bays x
// length at one width, arrangement and velocity) differ only by rounding,
// and the next key must decide between them.
constexpr double kRankTolerance = 1e-9;

// True when `a` comes before `b` in the least-cost order: cost, area, grid.
// A power or cost that is not a number comes before nothing and nothing
// before it.
bool CostFirst(const Rank& a, const Rank& b);
// True when `a` comes before `b` in the least-area order: area, power, grid.
bool AreaFirst(const Rank& a, const Rank& b);
// True when `a` comes before `b` in the least-power order: power, area, grid.
bool PowerFirst(const Rank& a, const Rank& b);
// The candidates of `ranks` on the area-power frontier, in ascending area:
// those that no other dominates, a dominating b when it has no more area
// and no more power (the powers compared as above), one of them less; of
// two equal, the first in the grid order.
std::vector<std::size_t> FrontierOf(const std::vector<Rank>& ranks);

// What says how near a candidate is to acceptable.
struct Nearness {
    unsigned failed = 0;         // its failed limits
    double capacityRatio = 0.0;  // capacity / duty
    double airOutlet = 0.0;      // deg F
    long long index = 0;         // its place in the grid
};
// True when a candidate is closer to acceptable than another: fewer failed
// limits, then a higher capacity ratio (one that is not a number is the
// lowest), then the cooler air outlet (air that would leave above the
// process inlet has no capacity ratio: the coolest is the nearest to a
// temperature difference), then the grid order.
bool Closer(const Nearness& a, const Nearness& b);

// The grid and the plain rating of its cells.
class Candidates {
public:
    Candidates(const AdvisoryInput& input, const AdvisoryGrid& grid);

    int Widths() const { return static_cast<int>(grid_.bayWidths.size()); }
    int Arrangements() const { return static_cast<int>(grid_.arrangements.size()); }
    int Lengths() const { return static_cast<int>(grid_.tubeLengths.size()); }
    int Velocities() const { return static_cast<int>(grid_.faceVelocities.size()); }
    long long CellCount() const {
        return static_cast<long long>(Widths()) * Arrangements() * Lengths() * Velocities();
    }
    double Required() const { return shared_.requiredCapacity; }
    const AdvisoryGrid& Grid() const { return grid_; }
    const AdvisoryInput& Input() const { return input_; }
    int TubesPerRowOf(int width) const { return tubesPerRow_[width]; }

    // A cell's place in the grid of one bay count, and in the whole grid.
    long long Index(const Cell& cell) const;
    Cell CellOf(long long index) const;
    long long GridIndex(int bays, const Cell& cell) const { return (bays - 1) * CellCount() + Index(cell); }

    // Tubes per bay x tube length (ft) of one bay: the area key over the bays.
    long long BayAreaKey(int width, int arrangement, int length) const {
        return static_cast<long long>(tubesPerRow_[width]) * grid_.arrangements[arrangement].rows *
               wholeLengths_[length];
    }
    int FansPerBay(int width, int length) const { return fans_[width * Lengths() + length]; }
    // The air flow (lb/h) of one bay, and of the whole cooler as the rating
    // is given it.
    double BayAirFlow(const Cell& cell) const;
    double CoolerAirFlow(int bays, const Cell& cell) const { return BayAirFlow(cell) * bays; }
    double AirOutletTemperatureOf(int bays, const Cell& cell) const;
    double ProcessInletTemperature() const { return input_.design.process.inlet.temperature; }

    // The limits' figures that every cell shares (SharedLimitFigures).
    const LimitFigures& SharedFigures() const { return shared_; }

    // The total evaluated cost of a cell of `bays` bays, from its bare area
    // (ft2) and total fan power (hp).
    double CostOf(int bays, const Cell& cell, double bareAreaFt2, double totalFanPowerHp) const {
        return EvaluatedCostOf(bays, bays * FansPerBay(cell.width, cell.length), bareAreaFt2, totalFanPowerHp,
                               input_.design.options.driveEfficiency, input_.design.options, powerEvaluation_)
            .total;
    }

    // The cell rated by the check with its own passes, air flow and air
    // temperatures, and the limits it fails.
    AdvisoryCandidate RateCandidate(int bays, const Cell& cell) const;

private:
    const AdvisoryInput& input_;
    const AdvisoryGrid& grid_;
    LimitFigures shared_;
    double powerEvaluation_ = 0.0;         // per kW of motor input power
    std::vector<int> tubesPerRow_;         // per width
    std::vector<long long> wholeLengths_;  // ft, per length, rounded as the area key takes it
    std::vector<int> fans_;                // per width and length
};

Rank RankOf(const AdvisoryCandidate& candidate, long long index);
// A design, with its limits' uses, grid edges and priced quantities.
AdvisoryDesign DesignOf(const AdvisoryCandidate& candidate, const Candidates& candidates);
FrontierPoint FrontierPointOf(const AdvisoryCandidate& candidate);

}  // namespace rating
