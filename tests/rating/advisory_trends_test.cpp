// The trends the advisory search relies on, each held on generated services:
// neighbouring cells of a plane (one step of length, one step of velocity of
// the standard grid) rated by the check itself (Candidates::RateCandidate,
// as the plain enumeration rates them), and F and F LMTD at points inside
// every step of the air outlet temperature against their enclosures.
//
// A trend breaks for the search when it is violated by more than the margin
// the search gives its bounds: each row below allows exactly that margin,
// written as the search writes the bound (Up and Down of kBoundMargin), and
// none where the search compares the figure itself (the air outlet's step,
// the tube-side drop's bisection, the fan power along the strips the search
// walks).
#include "advisory_search.h"
#include "advisory_steps.h"
#include "check_stages.h"
#include "rating/generated_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rating::AdvisoryCandidate;
using rating::Down;
using rating::Up;
using services::kEveryEdge;
using services::kEveryKind;

// Two neighbouring cells of one plane and bay count, the lower one a step
// shorter or slower than the higher.
struct Sides {
    const AdvisoryCandidate& low;
    const AdvisoryCandidate& high;
    double ratio;         // the higher cell's length or velocity over the lower's
    double tubeGradient;  // Pa/m, the plane's tube-side friction gradient
    const rating::ProcessData& process;
    const rating::CheckOptions& options;
    const rating::WallFactorRanges& wall;  // of the case (CheckStages::WallFactors)
    const rating::FactorRange& friction;   // the wall's friction factors at the plane's Reynolds number
    double wallDiameterRatio;              // D / Di
    double tubeHeadsPsi;                   // the plane's pass velocity heads
};

// `x` at most, or at least, a bound as the search takes it: by no more than
// its margin beyond.
bool AtMost(double x, double bound) { return x <= Up(bound); }
bool AtLeast(double x, double bound) { return x >= Down(bound); }

// The figure grows from the lower cell to the higher, within the margin
// either way the search spreads it: the lower cell is at most Up(higher),
// the higher at least Down(lower).
bool Grows(double low, double high, const Sides&) { return AtMost(low, high) && AtLeast(high, low); }
bool Falls(double low, double high, const Sides&) { return AtMost(high, low) && AtLeast(low, high); }
// The figure over the length falls with the length: the longer cell at most
// the shorter's x L/L0, the shorter at least the longer's x L/L0.
bool FallsOverLength(double low, double high, const Sides& s) {
    return AtMost(high, low * s.ratio) && AtLeast(low, high / s.ratio);
}
// The fan power over V^3 falls with V and over V grows with it: P0 (V/V0)
// <= P <= P0 (V/V0)^3, with the margin the search gives its bounds.
bool WithinVelocityPowers(double low, double high, const Sides& s) {
    return AtMost(high, low * (s.ratio * s.ratio * s.ratio)) && AtLeast(high, low * s.ratio);
}
// Compared as they are, with no margin.
bool NeverRises(double low, double high, const Sides&) { return high <= low; }
bool NeverFalls(double low, double high, const Sides&) { return high >= low; }

bool FrictionNotNegative(const Sides& s) { return s.tubeGradient >= 0.0; }

// The fan power grows with the length along an air strip whose air rises by
// at most kMostAirRiseForPower times its absolute inlet temperature: the
// search's walks take it so there (FastSearch::BeatenFrom).
// Beyond it, on the smallest coolers of a hot gas whose air would leave at
// thousands of degrees, the power may fall with the length.
bool AirRiseWithinPowerBound(const Sides& s) {
    const double airInlet = s.process.airInletTemperature;
    return rating::PowerGrowsWithLength(s.low.airOutletTemperature - airInlet, airInlet);
}
// Along any strip, the search takes the first acceptable cell for the
// strip's best (FastSearch::Walk): the power, compared as it is, must not
// fall between cells whose air leaves below the process inlet, as an
// acceptable cell's does.
bool AirBelowProcessInlet(const Sides& s) { return s.low.airOutletTemperature < s.process.inlet.temperature; }

// The conductance U A (BTU/h/F) of a cell whose tube side takes the factor
// `factor` in place of its wall's: the search spreads the capacity from the
// conductances at the two ends of the case's range of factors (at a factor
// of 1 without a wall correction, the check's own conductance to rounding).
//     1/U = 1/h_air,bare + R_wall + (D/Di)/(factor h_tube) + R_f,air + R_f,tube (D/Di)
double ConductanceAt(const AdvisoryCandidate& c, const Sides& s, double factor) {
    const rating::CheckResult& r = c.check;
    const double diameterRatio = s.wallDiameterRatio;
    const double tubeSide = r.tubeCoefficient / r.wallHeatTransferFactor * factor;
    const double clean = 1.0 / (1.0 / r.airCoefficientBare + r.wallResistance + diameterRatio / tubeSide);
    const double service = 1.0 / (1.0 / clean + s.options.airFouling + s.options.tubeFouling * diameterRatio);
    return service * r.bareArea;
}
double ConductanceAtLeastFactor(const AdvisoryCandidate& c, const Sides& s) {
    return ConductanceAt(c, s, s.wall.heatTransfer.low);
}
double ConductanceAtMostFactor(const AdvisoryCandidate& c, const Sides& s) {
    return ConductanceAt(c, s, s.wall.heatTransfer.high);
}
// The check's figures that the other trends are of.
double AirOutlet(const AdvisoryCandidate& c, const Sides&) { return c.airOutletTemperature; }
double AirDrop(const AdvisoryCandidate& c, const Sides&) { return c.check.airPressureDrop; }
double FanPower(const AdvisoryCandidate& c, const Sides&) { return c.check.totalFanPower; }
// The tube-side drop (psi) without the wall's friction factor, and with
// the least and the most of the plane's range: the drop is its heads plus
// its friction, which the factor scales.
double TubeDropAt(const AdvisoryCandidate& c, const Sides& s, double factor) {
    const double friction = (c.check.tubePressureDrop - s.tubeHeadsPsi) / c.check.wallFrictionFactor;
    return friction * factor + s.tubeHeadsPsi;
}
double TubeDropAtLeastFriction(const AdvisoryCandidate& c, const Sides& s) { return TubeDropAt(c, s, s.friction.low); }
double TubeDropAtMostFriction(const AdvisoryCandidate& c, const Sides& s) { return TubeDropAt(c, s, s.friction.high); }

enum class Along { kLength, kVelocity };

struct Trend {
    const char* name;
    Along along;
    double (*figure)(const AdvisoryCandidate&, const Sides&);
    bool (*holds)(double low, double high, const Sides&);
    bool (*applies)(const Sides&) = nullptr;  // null: at every pair
};

// Each trend with the rule of the search that relies on it.
const Trend kTrends[] = {
    // The capacity rule (MaskRules::SpreadCapacity): C grows with L and V,
    // C / L falls with L; the air outlet's step, which bounds F LMTD, falls
    // with L and V.
    // With the wall's factors, at each end of their range.
    {"conductance grows with the length", Along::kLength, ConductanceAtLeastFactor, Grows},
    {"conductance grows with the velocity", Along::kVelocity, ConductanceAtLeastFactor, Grows},
    {"conductance over the length falls with the length", Along::kLength, ConductanceAtLeastFactor,
     FallsOverLength},
    {"conductance at the most factor grows with the length", Along::kLength, ConductanceAtMostFactor, Grows},
    {"conductance at the most factor grows with the velocity", Along::kVelocity, ConductanceAtMostFactor, Grows},
    {"conductance at the most factor over the length falls with the length", Along::kLength,
     ConductanceAtMostFactor, FallsOverLength},
    {"air outlet temperature falls with the length", Along::kLength, AirOutlet, NeverRises},
    {"air outlet temperature falls with the velocity", Along::kVelocity, AirOutlet, NeverRises},
    // The air-drop rule (MaskRules::SpreadAirDrop).
    {"air-side drop falls with the length", Along::kLength, AirDrop, Falls},
    {"air-side drop grows with the velocity", Along::kVelocity, AirDrop, Grows},
    // The tube-drop rule (MaskRules::VerdictsOf) bisects on the drop itself.
    // With the wall's factors, at each end of their range.
    {"tube-side drop grows with the length", Along::kLength, TubeDropAtLeastFriction, NeverFalls,
     FrictionNotNegative},
    {"tube-side drop at the most friction grows with the length", Along::kLength, TubeDropAtMostFriction,
     NeverFalls, FrictionNotNegative},
    // The strips' walks and their beat (FastSearch::Walk, BeatenFrom and
    // FirstBeatenVelocity): the power grows with the velocity, and with the
    // length where the air rise lets it. The last two rows are trends of the
    // fan power that no rule of the search reads now; they stay as checks of
    // the check's fan power.
    {"fan power grows with the velocity", Along::kVelocity, FanPower, Grows},
    {"fan power grows with the length", Along::kLength, FanPower, Grows, AirRiseWithinPowerBound},
    {"fan power never falls with the length below the process inlet", Along::kLength, FanPower, NeverFalls,
     AirBelowProcessInlet},
    {"fan power over the length falls with the length", Along::kLength, FanPower, FallsOverLength},
    {"fan power between V and V^3", Along::kVelocity, FanPower, WithinVelocityPowers},
};
constexpr std::size_t kTrendCount = sizeof(kTrends) / sizeof(kTrends[0]);

// What the pairs showed of each trend: how many it was tested on, how many
// broke it, and the first that did.
struct Tally {
    long long tested = 0;
    long long broken = 0;
    std::string first;
};

// The planes to rate: `planes` of each service drawn, each at a bay count,
// width and arrangement drawn from the standard grid, over all its lengths
// and velocities.
struct Sweep {
    services::Draws draws;
    int planes = 1;
};

struct SweepResult {
    std::vector<Tally> tallies = std::vector<Tally>(kTrendCount);
    std::set<rating::TubeRegime> regimes;  // of the planes rated
    long long wallCells = 0;               // cells whose wall factors were held to the case's ranges
    long long wallOutside = 0;             // of them, outside the ranges
    std::string firstWallOutside;
};

std::string Describe(const std::string& service, const Sides& s, double low, double high) {
    std::ostringstream text;
    text.precision(17);
    text << service << ", " << s.low.bays << " bays, width " << s.low.bayWidth << " ft, " << s.low.tubeRows
         << " rows in " << s.low.tubePasses << " passes: L " << s.low.tubeLength << " -> " << s.high.tubeLength
         << " ft, V " << s.low.faceVelocity << " -> " << s.high.faceVelocity << " ft/min: " << low << " -> "
         << high << " (air " << s.low.airOutletTemperature << " -> " << s.high.airOutletTemperature << " F)";
    return text.str();
}

// Rates one plane on the grid and tests every trend on its neighbouring
// cells.
void TestPlane(const rating::AdvisoryInput& in, const rating::AdvisoryGrid& grid, int bays, int w, int a,
               const std::string& service, SweepResult& result) {
    const rating::Candidates candidates(in, grid);
    const int lengths = candidates.Lengths();
    const int velocities = candidates.Velocities();
    std::vector<AdvisoryCandidate> cells;
    for (int l = 0; l < lengths; ++l) {
        for (int v = 0; v < velocities; ++v) cells.push_back(candidates.RateCandidate(bays, {w, a, l, v}));
    }
    const auto at = [&](int l, int v) -> const AdvisoryCandidate& { return cells[l * velocities + v]; };
    const AdvisoryCandidate& first = cells.front();
    result.regimes.insert(first.check.tubeRegime);
    const rating::CheckStages stages(in.design);
    const rating::TubeFlowStage flow =
        stages.TubeFlowOf(bays, static_cast<double>(first.check.tubesPerRow) * first.tubeRows / first.tubePasses,
                          first.tubePasses);
    const double tubeGradient = flow.gradient;
    const rating::WallFactorRanges& wall = stages.WallFactors();
    const rating::FactorRange& friction = wall.FrictionAt(flow.reynolds);
    const double diameterRatio = in.design.geometry.outsideDiameter / first.check.insideDiameter;
    const double headsPsi = rating::CheckStages::ToPsi(flow.heads);
    // Each cell's own wall factors lie in the case's ranges, the bounds that
    // the capacity spread and the tube-drop rule take for them.
    for (const AdvisoryCandidate& cell : cells) {
        const rating::CheckResult& r = cell.check;
        const rating::FactorRange& heat = wall.heatTransfer;
        ++result.wallCells;
        if (!(AtLeast(r.wallHeatTransferFactor, heat.low) && AtMost(r.wallHeatTransferFactor, heat.high) &&
              AtLeast(r.wallFrictionFactor, friction.low) && AtMost(r.wallFrictionFactor, friction.high))) {
            if (result.wallOutside++ == 0) {
                result.firstWallOutside = service + ": factors " + std::to_string(r.wallHeatTransferFactor) + ", " +
                                          std::to_string(r.wallFrictionFactor) + " outside [" +
                                          std::to_string(heat.low) + ", " + std::to_string(heat.high) + "], [" +
                                          std::to_string(friction.low) + ", " + std::to_string(friction.high) + "]";
            }
        }
    }
    for (int l = 0; l < lengths; ++l) {
        for (int v = 0; v < velocities; ++v) {
            for (std::size_t t = 0; t < kTrendCount; ++t) {
                const Trend& trend = kTrends[t];
                const bool alongLength = trend.along == Along::kLength;
                if (alongLength ? l + 1 == lengths : v + 1 == velocities) continue;
                const AdvisoryCandidate& high = alongLength ? at(l + 1, v) : at(l, v + 1);
                const double ratio = alongLength ? grid.tubeLengths[l + 1] / grid.tubeLengths[l]
                                                 : grid.faceVelocities[v + 1] / grid.faceVelocities[v];
                const Sides sides{at(l, v),  high,   ratio,         tubeGradient, in.design.process, in.design.options,
                                  wall,       friction, diameterRatio, headsPsi};
                if (trend.applies && !trend.applies(sides)) continue;
                Tally& tally = result.tallies[t];
                ++tally.tested;
                const double lowFigure = trend.figure(sides.low, sides);
                const double highFigure = trend.figure(sides.high, sides);
                if (trend.holds(lowFigure, highFigure, sides)) continue;
                if (tally.broken++ == 0) tally.first = Describe(service, sides, lowFigure, highFigure);
            }
        }
    }
}

SweepResult Swept(const Sweep& sweep) {
    const rating::AdvisoryGrid grid = rating::StandardAdvisoryGrid();
    const std::vector<rating::AdvisoryInput> inputs = services::Drawn(sweep.draws);
    std::mt19937_64 random(sweep.draws.seed + 1);  // the planes' draws
    SweepResult result;
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        for (int p = 0; p < sweep.planes; ++p) {
            const int bays = 1 + static_cast<int>(random() % grid.mostBays);
            const int w = static_cast<int>(random() % grid.bayWidths.size());
            const int a = static_cast<int>(random() % grid.arrangements.size());
            TestPlane(inputs[n], grid, bays, w, a, services::DrawnName(sweep.draws, n), result);
        }
    }
    return result;
}

void ExpectEveryTrendHolds(const SweepResult& result) {
    for (std::size_t t = 0; t < kTrendCount; ++t) {
        SCOPED_TRACE(kTrends[t].name);
        const Tally& tally = result.tallies[t];
        EXPECT_GT(tally.tested, 0);
        EXPECT_EQ(tally.broken, 0) << "of " << tally.tested << "; first: " << tally.first;
    }
    EXPECT_GT(result.wallCells, 0);
    EXPECT_EQ(result.wallOutside, 0) << "of " << result.wallCells << "; first: " << result.firstWallOutside;
}

TEST(AdvisoryTrends, HoldOnGeneratedServices) {
    const SweepResult result = Swept({{20260301, kEveryKind, {}, 60}, 5});
    ExpectEveryTrendHolds(result);
    // The tube side was rated in one phase and in two.
    EXPECT_EQ(result.regimes.count(rating::TubeRegime::kTurbulent), 1u);
    EXPECT_EQ(result.regimes.count(rating::TubeRegime::kTwoPhase), 1u);
}

// Laminar and transitional tubes, F near its limit, air leaving near the
// process inlet, a hot gas.
TEST(AdvisoryTrends, HoldOnEdgeServices) {
    const SweepResult result = Swept({{4711, {}, kEveryEdge, 40}, 5});
    ExpectEveryTrendHolds(result);
    EXPECT_EQ(result.regimes.count(rating::TubeRegime::kLaminar), 1u);
    EXPECT_EQ(result.regimes.count(rating::TubeRegime::kTransitional), 1u);
}

// A cell's fan power is at least its bays times one bay's with the air at
// the inlet temperature throughout (the cold power the search bounds the
// shortest cells of its strips by, FastSearch::ColdBayPower), within the
// margin the search gives it: at one cell the air-side drop grows with the
// mean air temperature. Every cell of the small grid over its bay counts,
// on services of every kind and edge.
TEST(AdvisoryTrends, FanPowerAtLeastTheColdPower) {
    const rating::AdvisoryGrid grid = services::SmallGrid();
    Tally tally;
    for (const rating::AdvisoryInput& input : services::Drawn({271, kEveryKind, kEveryEdge, 3})) {
        const rating::Candidates candidates(input, grid);
        for (int bays = 1; bays <= grid.mostBays; ++bays) {
            for (long long index = 0; index < candidates.CellCount(); index += 7) {
                const rating::Cell cell = candidates.CellOf(index);
                const AdvisoryCandidate c = candidates.RateCandidate(bays, cell);
                rating::AdvisoryCandidate one = c;
                one.bays = 1;
                rating::CheckInput cold = input.design;
                cold.geometry = rating::CandidateGeometry(one, input.design.geometry);
                cold.process.airFlow = candidates.BayAirFlow(cell);
                cold.process.airOutletTemperature = input.design.process.airInletTemperature;
                const double coldPower = rating::RateCheckFigures(cold).totalFanPower;
                ++tally.tested;
                if (!(c.check.totalFanPower >= Down(bays * coldPower)) && tally.broken++ == 0) {
                    std::ostringstream text;
                    text << c.check.totalFanPower << " hp against " << bays << " x " << coldPower << " hp cold";
                    tally.first = text.str();
                }
            }
        }
    }
    EXPECT_GT(tally.tested, 0);
    EXPECT_EQ(tally.broken, 0) << "of " << tally.tested << "; first: " << tally.first;
}

// F and F LMTD (F counted 0 where negative) at points inside every step of
// the air outlet temperature, wherever the search reads the step (Usable),
// lie in the step's enclosures within the margin the search gives them (in
// FactorVerdict, and in the capacity rule through the most F LMTD from a
// step on and the least up to it), for every table of the standard grid.
// The points are those of the cells the rating would give: F from the terms
// at the air outlet temperature, as RateCheckFigures takes it.
TEST(AdvisoryTrends, FactorStepsEncloseFAndCorrectedDifference) {
    std::vector<const rating::RoetzelNicoleTable*> tables;
    for (const rating::TubeArrangement& a : rating::StandardAdvisoryGrid().arrangements) {
        const rating::RoetzelNicoleTable* table = rating::RoetzelNicoleTableFor(a.rows, a.passes);
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    }
    const char* kChecks[] = {"F within its enclosure", "F LMTD within its enclosure",
                             "F LMTD at most the most from its step on", "F LMTD at least the least up to its step"};
    constexpr int kCheckCount = sizeof(kChecks) / sizeof(kChecks[0]);
    std::vector<Tally> tallies(kCheckCount);
    long long belowLowest = 0;  // points whose F is below the limit's
    const services::Draws draws{1009, kEveryKind, kEveryEdge, 40};
    const std::vector<rating::AdvisoryInput> inputs = services::Drawn(draws);
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        const rating::AdvisoryInput& in = inputs[n];
        const rating::CheckStages stages(in.design);
        const rating::FactorSteps steps(stages, in.design.process, tables, rating::kLowestCorrectionFactor);
        for (int k = 0; k < rating::FactorSteps::kSteps; ++k) {
            const double start = steps.StepStart(k);
            const double end = steps.StepStart(k + 1);
            // The step's start, two points inside and the last number before its end.
            for (const double t : {start, start + 0.37 * (end - start), start + 0.73 * (end - start),
                                   std::nextafter(end, start)}) {
                const int step = steps.StepOf(t);
                if (!steps.Usable(step, t)) continue;
                const rating::RoetzelNicoleTerms terms = stages.TemperatureTermsAt(t);
                for (std::size_t table = 0; table < tables.size(); ++table) {
                    const int i = static_cast<int>(table);
                    const double factor = rating::RoetzelNicoleCorrection(terms, *tables[table]);
                    const double corrected = rating::EffectiveCorrectionFactor(factor) * terms.lmtd;
                    const rating::Interval f = steps.FactorOver(i, step);
                    const rating::Interval g = steps.CorrectedOver(i, step);
                    const bool holds[kCheckCount] = {
                        AtLeast(factor, f.low) && AtMost(factor, f.high),
                        AtLeast(corrected, g.low) && AtMost(corrected, g.high),
                        AtMost(corrected, steps.MostCorrectedFrom(i, step)),
                        AtLeast(corrected, steps.LeastCorrectedTo(i, step)),
                    };
                    belowLowest += factor < rating::kLowestCorrectionFactor ? 1 : 0;
                    for (int c = 0; c < kCheckCount; ++c) {
                        ++tallies[c].tested;
                        if (holds[c] || tallies[c].broken++ > 0) continue;
                        std::ostringstream text;
                        text.precision(17);
                        text << services::DrawnName(draws, n) << ", table " << table << ", step " << step
                             << ", air outlet " << t << " F: F " << factor << " in [" << f.low << ", " << f.high
                             << "], F LMTD " << corrected << " in [" << g.low << ", " << g.high << "], least up to "
                             << steps.LeastCorrectedTo(i, step) << ", most from " << steps.MostCorrectedFrom(i, step);
                        tallies[c].first = text.str();
                    }
                }
            }
        }
    }
    for (int c = 0; c < kCheckCount; ++c) {
        SCOPED_TRACE(kChecks[c]);
        EXPECT_GT(tallies[c].tested, 0);
        EXPECT_EQ(tallies[c].broken, 0) << "of " << tallies[c].tested << "; first: " << tallies[c].first;
    }
    // The enclosures were tested on both sides of the F limit.
    EXPECT_GT(belowLowest, 0);
    EXPECT_LT(belowLowest, tallies[0].tested);
}

}  // namespace
