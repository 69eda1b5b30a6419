// The advisory design: the pruned search against the plain enumeration on
// generated services and on the grids that once broke it, and the limits
// that bind on services built to show each one.
#include "rating/advisory_design.h"
#include "rating/correlations.h"
#include "rating/generated_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using services::Draws;
using services::Edge;
using services::kEveryEdge;
using services::kEveryKind;
using services::Service;
using services::SetLiquid;

rating::AdvisoryGrid Reversed(rating::AdvisoryGrid grid) {
    std::reverse(grid.tubeLengths.begin(), grid.tubeLengths.end());
    std::reverse(grid.faceVelocities.begin(), grid.faceVelocities.end());
    return grid;
}

rating::AdvisoryGrid WithArrangements(rating::AdvisoryGrid grid, std::vector<rating::TubeArrangement> arrangements) {
    grid.arrangements = std::move(arrangements);
    return grid;
}

// A heavy oil or crude: 3 to 60 lb/ft/h at the inlet and 1.5 to 4 times
// that at the outlet, so that the wall's factors are well below 1 and the
// tube side runs laminar to turbulent over the grid; 0.5 to 5 psi allowed,
// so that the drop, which the wall raises, binds too.
void HeavyOil(std::mt19937_64& random, rating::AdvisoryInput& input) {
    rating::ProcessData& p = input.design.process;
    p.inlet.liquidViscosity = services::Uniform(random, 3.0, 60.0);
    p.outlet.liquidViscosity = p.inlet.liquidViscosity * services::Uniform(random, 1.5, 4.0);
    input.design.options.allowedTubePressureDrop = services::Uniform(random, 0.5, 5.0);
}

// The pruned search must give the plain enumeration's result, field for
// field, on each of these. Where an input once broke the search, its row says
// what it broke.
struct SearchCase {
    const char* name;
    rating::AdvisoryGrid grid;
    Draws draws;
    // What the services must reach, so that the paths behind them were
    // compared: both outcomes (a design, and none within the grid's bays),
    // and these binding limits.
    bool bothOutcomes = false;
    std::vector<rating::AdvisoryLimit> binding = {};
    std::function<void(rating::CheckOptions&)> options = nullptr;  // a change to each service's check options
    // Where the prices put the least-cost design: at the least-area end of
    // the frontier (only the area priced), or at the least-power end (only
    // the power).
    enum class CostEnd { kAny, kLeastArea, kLeastPower } costEnd = CostEnd::kAny;
    // Whether some service's least-cost or least-area design has 2 bays or
    // more.
    bool severalBaysWin = false;
};

void PriceAreaAlone(rating::CheckOptions& o) {
    o.fanCost = o.bayCost = 0.0;
    o.powerEvaluation = 0.0;
}
void PricePowerAlone(rating::CheckOptions& o) {
    o.areaCost = o.fanCost = o.bayCost = 0.0;
    o.powerEvaluation = 1000.0;
}

std::vector<SearchCase> SearchCases() {
    return {
    // 60 services of each kind on the small grid; some find no design within
    // its 4 bays, which checks the closest candidate too.
    {"generated services, small grid", services::SmallGrid(), {20261225, kEveryKind, {}, 60}, true,
     {rating::AdvisoryLimit::kCapacity, rating::AdvisoryLimit::kTubePressureDrop,
      rating::AdvisoryLimit::kTubeVelocity, rating::AdvisoryLimit::kAirPressureDrop},
     nullptr, SearchCase::CostEnd::kAny, true},
    // Prices that move the least-cost design to either end of the frontier.
    {"only the bare area priced", services::SmallGrid(), {31, kEveryKind, {}, 6}, false, {}, PriceAreaAlone,
     SearchCase::CostEnd::kLeastArea},
    {"only the fan power priced", services::SmallGrid(), {37, kEveryKind, {}, 6}, false, {}, PricePowerAlone,
     SearchCase::CostEnd::kLeastPower},
    {"a few services, the whole grid", rating::StandardAdvisoryGrid(),
     {7, {Service::kLiquid, Service::kVapour, Service::kPartialCondenser}, {}, 1}},
    // The search read its trends in the listed order: a grid listed longest
    // and fastest first gave wrong designs (their grid order is the listed one).
    {"a grid listed in descending order", Reversed(services::SmallGrid()),
     {11, {Service::kLiquid, Service::kTotalCondenser}, {}, 1}},
    // Services at the edges of the trends (laminar tubes, F near 0.8, air
    // outlet near the process inlet, a hot gas): 30 of each.
    {"edge services", services::EdgeGrid(), {4711, {}, kEveryEdge, 30}},
    // Liquids whose wall makes the tube side depend on each cell's air side:
    // the search rates their tube drop and capacity (its rules for those rest
    // on the tube side of a plane alone).
    {"wall-corrected viscous liquids", services::SmallGrid(), {29, {Service::kLiquid}, {}, 40, HeavyOil}, true,
     {rating::AdvisoryLimit::kCapacity, rating::AdvisoryLimit::kTubePressureDrop}},
    // An arrangement after the first that the check cannot rate (3 rows in 2
    // passes has no F table): the search dereferenced a null table.
    {"a grid with an arrangement the check cannot rate", WithArrangements(services::SmallGrid(), {{4, 1}, {3, 2}}),
     {5, {Service::kLiquid, Service::kPartialCondenser}, {}, 2}},
    // Options outside the ranges the case-file reader keeps to, given to the
    // library directly: the search, reading fan powers of NaN or infinity,
    // answered otherwise than the enumeration.
    {"a fan efficiency of 0", services::SmallGrid(), {3, {Service::kLiquid, Service::kVapour}, {}, 2}, false, {},
     [](rating::CheckOptions& o) { o.fanEfficiency = 0.0; }},
    {"a fan efficiency of NaN", services::SmallGrid(), {3, {Service::kLiquid, Service::kVapour}, {}, 2}, false, {},
     [](rating::CheckOptions& o) { o.fanEfficiency = std::nan(""); }},
    {"an air pressure of 5e-324 Pa", services::SmallGrid(), {3, {Service::kLiquid}, {}, 2}, false, {},
     [](rating::CheckOptions& o) { o.airPressure = 5e-324; }},
    };
}

TEST(AdvisoryDesign, PrunedSearchEqualsPlainEnumeration) {
    for (const SearchCase& c : SearchCases()) {
        SCOPED_TRACE(c.name);
        std::vector<rating::AdvisoryInput> inputs = services::Drawn(c.draws);
        for (rating::AdvisoryInput& input : inputs) {
            if (c.options) c.options(input.design.options);
        }
        int found = 0;
        int severalBays = 0;
        std::set<rating::AdvisoryLimit> binding;
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            const rating::AdvisoryResult plain = rating::EnumerateAdvisoryDesign(inputs[n], c.grid);
            EXPECT_EQ(rating::AdvisoryDifference(rating::SearchAdvisoryDesign(inputs[n], c.grid), plain), "")
                << "service " << n;
            if (!plain.found) continue;
            ++found;
            binding.insert({plain.leastArea.bindingLimit, plain.leastPower.bindingLimit});
            severalBays += plain.leastCost.design.bays >= 2 || plain.leastArea.design.bays >= 2 ? 1 : 0;
            // The frontier's ends are the least-area and the least-power designs.
            ASSERT_FALSE(plain.frontier.empty());
            EXPECT_EQ(plain.frontier.front().bareArea, plain.leastArea.design.check.bareArea) << "service " << n;
            EXPECT_EQ(plain.frontier.back().totalFanPower, plain.leastPower.design.check.totalFanPower)
                << "service " << n;
            // (Of equal area keys, the bare areas differ only by rounding.)
            const rating::CheckResult& cost = plain.leastCost.design.check;
            if (c.costEnd == SearchCase::CostEnd::kLeastArea) {
                EXPECT_EQ(plain.leastCost.design.areaKey, plain.leastArea.design.areaKey) << "service " << n;
            } else if (c.costEnd == SearchCase::CostEnd::kLeastPower) {
                EXPECT_NEAR(cost.totalFanPower, plain.leastPower.design.check.totalFanPower,
                            1e-9 * cost.totalFanPower)
                    << "service " << n;
            }
        }
        if (c.severalBaysWin) {
            EXPECT_GT(severalBays, 0);
        }
        if (c.bothOutcomes) {
            EXPECT_GT(found, 0);
            EXPECT_LT(found, static_cast<int>(inputs.size()));
        }
        for (const rating::AdvisoryLimit limit : c.binding) {
            EXPECT_EQ(binding.count(limit), 1u) << rating::AdvisoryLimitName(limit);
        }
    }
}

// The edge services reach their edges: laminar and transitional designs
// among the viscous services; with a close approach, F crosses 0.8 within
// the grid in most services.
TEST(AdvisoryDesign, EdgeServicesReachTheirEdges) {
    std::mt19937_64 random(4711);
    const rating::AdvisoryGrid grid = services::EdgeGrid();
    for (const Edge edge : kEveryEdge) {
        std::set<rating::TubeRegime> regimes;
        int lowFactor = 0;
        for (int n = 0; n < 30; ++n) {
            const rating::AdvisoryInput in = services::EdgeService(random, edge);
            const rating::AdvisoryResult result = rating::SearchAdvisoryDesign(in, grid);
            const rating::AdvisoryCandidate& shown = result.found ? result.leastArea.design : result.closest;
            regimes.insert(shown.check.tubeRegime);
            // F of one pass in 4 rows at the least air flow of a bay in the
            // grid, and at the most.
            const rating::ProcessData& p = in.design.process;
            const auto factorAt = [&p](double airFlow, int bays) {
                return rating::RoetzelNicoleCorrection(
                    p.inlet.temperature, p.outlet.temperature, p.airInletTemperature,
                    rating::AirOutletTemperature(p.airInletTemperature, p.duty / bays, airFlow),
                    *rating::RoetzelNicoleTableFor(4, 1));
            };
            const double least = rating::StandardAirFlow(grid.faceVelocities.front(), grid.bayWidths.front(),
                                                         grid.tubeLengths.front());
            const double most = rating::StandardAirFlow(grid.faceVelocities.back(), grid.bayWidths.back(),
                                                        grid.tubeLengths.back());
            if (!(factorAt(least, 1) >= 0.8) && factorAt(most, grid.mostBays) >= 0.8) ++lowFactor;
        }
        if (edge == Edge::kViscous) {
            EXPECT_EQ(regimes.count(rating::TubeRegime::kLaminar), 1u);
            EXPECT_EQ(regimes.count(rating::TubeRegime::kTransitional), 1u);
        }
        if (edge == Edge::kCloseApproach) {
            EXPECT_GT(lowFactor, 15);
        }
    }
}

// The comparison that the tests and the checked build rely on names the
// first field that differs, and nothing when none does.
TEST(AdvisoryDesign, DifferenceNamesTheFirstDifferingField) {
    std::mt19937_64 random(3);
    const rating::AdvisoryResult result =
        rating::SearchAdvisoryDesign(services::Generated(random, Service::kLiquid), services::SmallGrid());
    ASSERT_TRUE(result.found);
    EXPECT_EQ(rating::AdvisoryDifference(result, result), "");
    rating::AdvisoryResult other = result;
    other.leastPower.design.check.capacity = result.leastPower.design.check.capacity * (1.0 + 1e-15) + 1.0;
    EXPECT_EQ(rating::AdvisoryDifference(result, other).rfind("leastPower.design.check.capacity: ", 0), 0u);
    other = result;
    other.leastArea.bindingLimit = rating::AdvisoryLimit::kNone;
    other.leastArea.design.tubeLength = -1.0;
    EXPECT_EQ(rating::AdvisoryDifference(result, other).rfind("leastArea.bindingLimit: ", 0), 0u);
    other = result;
    other.leastArea.design.check.airPressureDrop = NAN;
    EXPECT_NE(rating::AdvisoryDifference(result, other), "");
    other.found = false;
    EXPECT_EQ(rating::AdvisoryDifference(result, other).rfind("found", 0), 0u);
}

// A light-oil cooler (145000 lb/h, 0.6 lb/ft/h, 200 F to 120 F against air
// at 90 F) with an allowed air-side drop of 30 Pa. The drop grows about as
// V^1.8 and is near 30 Pa at 300 ft/min on 3 and 4 rows, so only the lowest
// velocity keeps within the limit, while the smaller coolers that carry the
// duty do it at higher velocities: the least-area design stands at the
// lowest velocity of the grid, its air-side drop near the allowed.
TEST(AdvisoryDesign, LowAllowedAirPressureDropHoldsTheLeastAreaAtTheLowestVelocity) {
    rating::AdvisoryInput in;
    rating::CoolerGeometry& g = in.design.geometry;
    services::SetWorkedTube(g);
    rating::ProcessData& p = in.design.process;
    SetLiquid(p.inlet, 50.0, 0.6, 0.07, 0.5);
    p.inlet.liquidFlow = 145000.0;
    p.outlet = p.inlet;
    p.inlet.temperature = 200.0;
    p.outlet.temperature = 120.0;
    p.duty = 145000.0 * 0.5 * 80.0;
    p.airInletTemperature = 90.0;
    in.design.options.tubeFouling = 0.001;
    in.design.options.airFouling = 0.0005;
    in.design.options.allowedAirPressureDrop = 30.0;
    in.overdesignFactor = 1.1;
    const rating::AdvisoryResult result = rating::SearchAdvisoryDesign(in);
    ASSERT_TRUE(result.found);
    const int air = static_cast<int>(rating::AdvisoryLimit::kAirPressureDrop);
    for (const rating::AdvisoryDesign* d : {&result.leastArea, &result.leastPower}) {
        EXPECT_EQ(d->design.faceVelocity, 300.0);
        EXPECT_TRUE(d->gridEdges & (1u << static_cast<int>(rating::GridEdge::kFaceVelocityMin)));
        EXPECT_GT(d->limitUse[air], 0.7);
        EXPECT_LE(d->limitUse[air], 1.0);
        EXPECT_LE(d->design.check.airPressureDrop, 30.0);
        EXPECT_GE(d->design.check.capacity, 1.1 * p.duty);
    }
}

}  // namespace

// docs/method.md lists the limits' table as the code has it: each row's
// name, in order, and the rule that decides it.
TEST(AdvisoryDesign, MethodDocumentListsTheLimitsTable) {
    std::ifstream file(std::string(AIRCOOLER_SOURCE_DIR) + "/docs/method.md");
    ASSERT_TRUE(file) << "docs/method.md";
    const std::map<rating::LimitRule, std::string> words = {
        {rating::LimitRule::kExactPerWidthAndLength, "exact per width and length"},
        {rating::LimitRule::kExactPerPlane, "exact per plane"},
        {rating::LimitRule::kExactGrowingWithLength, "exact, growing with the length"},
        {rating::LimitRule::kSpreadOverPlane, "spread over the plane"},
        {rating::LimitRule::kSpreadOverAirPlane, "spread over the air plane"},
        {rating::LimitRule::kEnclosedOverSteps, "enclosed over steps"},
        {rating::LimitRule::kByRating, "by rating"},
    };
    std::vector<std::string> documented;
    bool inTable = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("| Limit | Met when | Decided by |", 0) == 0) inTable = true;
        else if (inTable && line.rfind("| `", 0) == 0) documented.push_back(line);
        else if (inTable && line.rfind("|---", 0) != 0) break;
    }
    ASSERT_EQ(documented.size(), static_cast<std::size_t>(rating::AdvisoryLimitCount()));
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        const rating::AdvisoryLimitRow& row = rating::AdvisoryLimitRows()[limit];
        const std::string& line = documented[limit];
        EXPECT_EQ(line.rfind(std::string("| `") + row.name + "` |", 0), 0u) << line;
        EXPECT_NE(line.find("| " + words.at(row.rule) + " |"), std::string::npos) << line;
    }
}

// A duty so large that the air of every candidate would leave above the
// process inlet: every candidate fails the capacity and F, with no capacity
// ratio to tell them apart. The closest is then the one whose air leaves
// coolest, the most air: the widest bay and longest tube at the highest
// velocity (m = V x 0.85 W L x 0.075 x 60), not the first of the grid.
TEST(AdvisoryDesign, ClosestOfNoTemperatureDifferenceHasTheCoolestAir) {
    std::mt19937_64 random(12);
    rating::AdvisoryInput in = services::Generated(random, Service::kLiquid);
    rating::ProcessData& p = in.design.process;
    p.duty *= 1e4;
    in.design.options.allowedTubePressureDrop = 1e9;
    in.design.options.allowedAirPressureDrop = 1e9;
    p.inlet.liquidDensity = p.outlet.liquidDensity = 60.0;  // the erosional velocity far above the tubes'
    rating::AdvisoryGrid grid;
    grid.mostBays = 1;
    grid.bayWidths = {8.0, 10.0};
    grid.arrangements = {{4, 1}};
    grid.tubeLengths = {20.0, 30.0};
    grid.faceVelocities = {300.0, 700.0};
    // 2 fans cover 0.4 x 0.85 W L within W on each of these bays.
    for (const rating::AdvisoryResult& result :
         {rating::EnumerateAdvisoryDesign(in, grid), rating::SearchAdvisoryDesign(in, grid)}) {
        ASSERT_FALSE(result.found);
        const rating::AdvisoryCandidate& c = result.closest;
        EXPECT_EQ(c.failedLimits, (1u << static_cast<int>(rating::AdvisoryLimit::kCapacity)) |
                                      (1u << static_cast<int>(rating::AdvisoryLimit::kCorrectionFactor)));
        EXPECT_GT(c.airOutletTemperature, p.inlet.temperature);
        EXPECT_EQ(c.bayWidth, 10.0);
        EXPECT_EQ(c.tubeLength, 30.0);
        EXPECT_EQ(c.faceVelocity, 700.0);
    }
}

// The use of each limit, worked from its definition on figures made up to
// put each limit at a known use: figure / bound for a limit of at most,
// bound / figure for one of at least; the holding limit is the highest use
// among the limits that can hold, the fans (a whole number) never.
TEST(AdvisoryDesign, LimitUsesAndTheHoldingLimit) {
    rating::LimitFigures f;
    f.capacity = 1.25e6;
    f.requiredCapacity = 1.0e6;  // capacity use 0.8
    f.duty = 1.0e6;
    f.tubePressureDrop = 4.5;
    f.allowedTubePressureDrop = 5.0;  // 0.9
    f.inletTubeVelocity = 6.0;
    f.erosionalVelocity = 12.0;  // 0.5
    f.airPressureDrop = 100.0;
    f.allowedAirPressureDrop = 250.0;  // 0.4
    f.airOutletTemperature = 120.0;
    f.processInletTemperature = 200.0;
    f.correctionFactor = 0.9;  // 0.8 / 0.9
    f.fansPerBay = 3;          // 1: at its bound, but it holds nothing
    const rating::LimitUses uses = rating::LimitUsesOf(f);
    const double expected[] = {0.8, 0.9, 0.5, 0.4, 0.8 / 0.9, 1.0};
    for (int limit = 0; limit < 6; ++limit) EXPECT_DOUBLE_EQ(uses[limit], expected[limit]) << limit;
    EXPECT_EQ(rating::HoldingLimit(uses), rating::AdvisoryLimit::kTubePressureDrop);
    // A tie goes to the first limit of the table.
    f.capacity = f.requiredCapacity / 0.9;
    EXPECT_EQ(rating::HoldingLimit(rating::LimitUsesOf(f)), rating::AdvisoryLimit::kCapacity);
    // Air that leaves above the process inlet leaves F no use: it is the
    // highest of all.
    f.airOutletTemperature = 210.0;
    EXPECT_TRUE(std::isnan(rating::LimitUsesOf(f)[4]));
    EXPECT_EQ(rating::HoldingLimit(rating::LimitUsesOf(f)), rating::AdvisoryLimit::kCorrectionFactor);
}

namespace {

// Over services of every kind and edge on the standard grid, each limit
// that can hold a design holds one of the three designs of some service,
// and each end of the grid's ranges is reached by one: the uses and the
// edges are each shown by a case.
TEST(AdvisoryDesign, EveryHoldingLimitAndGridEdgeIsReached) {
    std::set<rating::AdvisoryLimit> holding;
    unsigned edges = 0;
    for (const rating::AdvisoryInput& in : services::Drawn({99, kEveryKind, kEveryEdge, 15})) {
        const rating::AdvisoryResult r = rating::SearchAdvisoryDesign(in);
        if (!r.found) continue;
        for (const rating::AdvisoryDesign* d : {&r.leastCost, &r.leastArea, &r.leastPower}) {
            holding.insert(d->bindingLimit);
            edges |= d->gridEdges;
        }
    }
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit) {
        const rating::AdvisoryLimitRow& row = rating::AdvisoryLimitRows()[limit];
        EXPECT_EQ(holding.count(row.limit), row.hold == rating::LimitHold::kCanHold ? 1u : 0u) << row.name;
    }
    for (int edge = 0; edge < rating::kGridEdgeCount; ++edge) {
        EXPECT_TRUE(edges & (1u << edge)) << rating::GridEdgeName(static_cast<rating::GridEdge>(edge));
    }
}

}  // namespace
