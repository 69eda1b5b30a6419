// The advisory design: the pruned search against the plain enumeration on
// generated services, and the limits that bind on services built to show
// each one.
#include "rating/advisory_design.h"
#include "rating/correlations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>

namespace {

// Liquid, vapour (a gas cooler), partial and total condensing service.
enum class Service { kLiquid, kVapour, kPartialCondenser, kTotalCondenser };

double Uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

void SetLiquid(rating::ProcessEnd& e, double density, double viscosity, double conductivity, double heatCapacity) {
    e.liquidDensity = density;
    e.liquidViscosity = viscosity;
    e.liquidConductivity = conductivity;
    e.liquidHeatCapacity = heatCapacity;
}

void SetVapour(rating::ProcessEnd& e, double density, double viscosity, double conductivity, double heatCapacity) {
    e.vapourDensity = density;
    e.vapourViscosity = viscosity;
    e.vapourConductivity = conductivity;
    e.vapourHeatCapacity = heatCapacity;
}

// A service of the kind with its properties, temperatures, tube and fin, and
// check options drawn from the ranges of refinery coolers; the air from 70 to
// 100 F.
rating::AdvisoryInput Generated(std::mt19937_64& random, Service service) {
    rating::AdvisoryInput in;
    rating::CoolerGeometry& g = in.design.geometry;
    g.outsideDiameter = 1.0;
    g.wallThickness = Uniform(random, 0.065, 0.109);
    g.finHeight = Uniform(random, 0.5, 0.625);
    g.tubePitch = Uniform(random, 2.3, 2.75);
    g.finsPerInch = 8 + static_cast<int>(Uniform(random, 0.0, 4.0));
    g.finThickness = Uniform(random, 0.012, 0.02);
    g.tubeConductivity = 26.0;
    rating::ProcessData& p = in.design.process;
    p.airInletTemperature = Uniform(random, 70.0, 100.0);
    rating::ProcessEnd& i = p.inlet;
    rating::ProcessEnd& o = p.outlet;
    for (rating::ProcessEnd* e : {&i, &o}) {
        SetLiquid(*e, Uniform(random, 40.0, 58.0), Uniform(random, 0.4, 30.0), Uniform(random, 0.06, 0.09),
                  Uniform(random, 0.45, 0.6));
        SetVapour(*e, Uniform(random, 0.3, 4.0), Uniform(random, 0.025, 0.04), Uniform(random, 0.012, 0.03),
                  Uniform(random, 0.45, 0.6));
    }
    const double flow = std::exp(Uniform(random, std::log(20000.0), std::log(1.5e6)));  // lb/h
    i.temperature = p.airInletTemperature + Uniform(random, 60.0, 200.0);
    switch (service) {
    case Service::kLiquid:
        o.temperature = i.temperature - Uniform(random, 20.0, 0.8 * (i.temperature - p.airInletTemperature));
        i.liquidFlow = o.liquidFlow = flow;
        p.duty = flow * (i.liquidHeatCapacity + o.liquidHeatCapacity) / 2.0 * (i.temperature - o.temperature);
        break;
    case Service::kVapour:
        o.temperature = i.temperature - Uniform(random, 20.0, 0.8 * (i.temperature - p.airInletTemperature));
        i.vapourFlow = o.vapourFlow = flow / 4.0;
        p.duty = flow / 4.0 * (i.vapourHeatCapacity + o.vapourHeatCapacity) / 2.0 * (i.temperature - o.temperature);
        break;
    case Service::kPartialCondenser:
    case Service::kTotalCondenser: {
        const bool total = service == Service::kTotalCondenser;
        const double inletVapour = total ? 1.0 : Uniform(random, 0.5, 0.95);
        const double outletVapour = total ? 0.0 : Uniform(random, 0.05, 0.4);
        o.temperature = i.temperature - Uniform(random, 5.0, 0.5 * (i.temperature - p.airInletTemperature));
        i.vapourFlow = flow / 3.0 * inletVapour;
        i.liquidFlow = flow / 3.0 - i.vapourFlow;
        o.vapourFlow = flow / 3.0 * outletVapour;
        o.liquidFlow = flow / 3.0 - o.vapourFlow;
        const double latent = Uniform(random, 100.0, 150.0);  // BTU/lb
        p.duty = flow / 3.0 * ((inletVapour - outletVapour) * latent + 0.5 * (i.temperature - o.temperature));
        break;
    }
    }
    rating::CheckOptions& options = in.design.options;
    options.tubeFouling = Uniform(random, 0.0, 0.002);
    options.airFouling = Uniform(random, 0.0, 0.001);
    options.allowedTubePressureDrop = Uniform(random, 2.0, 15.0);
    options.allowedAirPressureDrop = Uniform(random, 20.0, 300.0);
    in.overdesignFactor = Uniform(random, 0.9, 1.25);
    return in;
}

// A smaller grid of the same shape, so that the plain enumeration of a few
// hundred services stays quick: every arrangement, fewer widths, lengths,
// velocities and bays.
rating::AdvisoryGrid SmallGrid() {
    rating::AdvisoryGrid grid = rating::StandardAdvisoryGrid();
    grid.mostBays = 4;
    grid.bayWidths = {4.0, 7.0, 10.0, 13.0, 16.0};
    grid.tubeLengths = {10, 15, 20, 25, 30, 35, 40, 45, 50};
    grid.faceVelocities = {300, 400, 500, 600, 700};
    return grid;
}

// Equal as doubles, a NaN equal to a NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void ExpectSameCandidate(const rating::AdvisoryCandidate& fast, const rating::AdvisoryCandidate& plain) {
    EXPECT_EQ(fast.bays, plain.bays);
    EXPECT_EQ(fast.bayWidth, plain.bayWidth);
    EXPECT_EQ(fast.tubeRows, plain.tubeRows);
    EXPECT_EQ(fast.tubePasses, plain.tubePasses);
    EXPECT_EQ(fast.tubeLength, plain.tubeLength);
    EXPECT_EQ(fast.faceVelocity, plain.faceVelocity);
    EXPECT_EQ(fast.fansPerBay, plain.fansPerBay);
    EXPECT_EQ(fast.areaKey, plain.areaKey);
    EXPECT_EQ(fast.failedLimits, plain.failedLimits);
    EXPECT_TRUE(Same(fast.airFlow, plain.airFlow));
    EXPECT_TRUE(Same(fast.airOutletTemperature, plain.airOutletTemperature));
    const rating::CheckResult& f = fast.check;
    const rating::CheckResult& p = plain.check;
    for (const auto& [name, a, b] :
         {std::tuple{"capacity", f.capacity, p.capacity}, {"totalFanPower", f.totalFanPower, p.totalFanPower},
          {"serviceU", f.serviceU, p.serviceU}, {"correctionFactor", f.correctionFactor, p.correctionFactor},
          {"airPressureDrop", f.airPressureDrop, p.airPressureDrop},
          {"tubePressureDrop", f.tubePressureDrop, p.tubePressureDrop},
          {"inletTubeVelocity", f.inletTubeVelocity, p.inletTubeVelocity}, {"bareArea", f.bareArea, p.bareArea}}) {
        EXPECT_TRUE(Same(a, b)) << name << ": " << a << " against " << b;
    }
}

void ExpectSameResult(const rating::AdvisoryResult& fast, const rating::AdvisoryResult& plain) {
    ASSERT_EQ(fast.found, plain.found);
    EXPECT_EQ(fast.requiredCapacity, plain.requiredCapacity);
    if (!plain.found) {
        ExpectSameCandidate(fast.closest, plain.closest);
        return;
    }
    {
        SCOPED_TRACE("least area");
        ExpectSameCandidate(fast.leastArea.design, plain.leastArea.design);
        EXPECT_EQ(fast.leastArea.bindingLimit, plain.leastArea.bindingLimit);
    }
    {
        SCOPED_TRACE("least power");
        ExpectSameCandidate(fast.leastPower.design, plain.leastPower.design);
        EXPECT_EQ(fast.leastPower.bindingLimit, plain.leastPower.bindingLimit);
    }
}

// 60 services of each kind on the small grid; some find no design within
// its 4 bays, which checks the closest candidate too.
TEST(AdvisoryDesign, PrunedSearchEqualsPlainEnumerationOnGeneratedServices) {
    std::mt19937_64 random(20261225);
    const rating::AdvisoryGrid grid = SmallGrid();
    int found = 0;
    int cases = 0;
    std::set<rating::AdvisoryLimit> binding;
    for (const Service service :
         {Service::kLiquid, Service::kVapour, Service::kPartialCondenser, Service::kTotalCondenser}) {
        for (int n = 0; n < 60; ++n) {
            const rating::AdvisoryInput in = Generated(random, service);
            SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + ", case " + std::to_string(n));
            const rating::AdvisoryResult plain = rating::EnumerateAdvisoryDesign(in, grid);
            ExpectSameResult(rating::SearchAdvisoryDesign(in, grid), plain);
            found += plain.found ? 1 : 0;
            if (plain.found) binding.insert({plain.leastArea.bindingLimit, plain.leastPower.bindingLimit});
            ++cases;
        }
    }
    // Both outcomes are reached, so both paths were compared.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, cases);
    // Each of these limits binds some design, so the counts behind each were
    // compared too.
    for (const rating::AdvisoryLimit limit :
         {rating::AdvisoryLimit::kCapacity, rating::AdvisoryLimit::kTubePressureDrop,
          rating::AdvisoryLimit::kTubeVelocity, rating::AdvisoryLimit::kAirPressureDrop}) {
        EXPECT_EQ(binding.count(limit), 1u) << rating::AdvisoryLimitName(limit);
    }
}

// A few services on the whole grid.
TEST(AdvisoryDesign, PrunedSearchEqualsPlainEnumerationOnTheWholeGrid) {
    std::mt19937_64 random(7);
    for (const Service service : {Service::kLiquid, Service::kVapour, Service::kPartialCondenser}) {
        const rating::AdvisoryInput in = Generated(random, service);
        SCOPED_TRACE(static_cast<int>(service));
        ExpectSameResult(rating::SearchAdvisoryDesign(in), rating::EnumerateAdvisoryDesign(in));
    }
}

// A grid whose lengths and velocities are listed longest and fastest first:
// the search reads its trends in ascending order, so such a grid must still
// give the plain enumeration's designs (their grid order is the listed one).
TEST(AdvisoryDesign, PrunedSearchEqualsPlainEnumerationOnAGridListedDescending) {
    std::mt19937_64 random(11);
    rating::AdvisoryGrid grid = SmallGrid();
    std::reverse(grid.tubeLengths.begin(), grid.tubeLengths.end());
    std::reverse(grid.faceVelocities.begin(), grid.faceVelocities.end());
    for (const Service service : {Service::kLiquid, Service::kTotalCondenser}) {
        const rating::AdvisoryInput in = Generated(random, service);
        SCOPED_TRACE(static_cast<int>(service));
        ExpectSameResult(rating::SearchAdvisoryDesign(in, grid), rating::EnumerateAdvisoryDesign(in, grid));
    }
}

// Services built to sit where a trend of the check could break, each drawn
// from a generated one of its kind: viscous liquids whose tube side is
// laminar or transitional over the widths and arrangements; a close approach
// of the process outlet to the air inlet (F near 0.8 within the grid); a
// process inlet little above the air, so that the air outlet nears it; a
// partial condenser with a close approach; a hot gas whose air rises by more
// than twice its absolute inlet temperature on the smallest coolers.
enum class Edge { kViscous, kCloseApproach, kWarmInlet, kCloseCondenser, kHotGas };

rating::AdvisoryInput EdgeService(std::mt19937_64& random, Edge edge) {
    const Service kinds[] = {Service::kLiquid, Service::kLiquid, Service::kLiquid, Service::kPartialCondenser,
                             Service::kVapour};
    rating::AdvisoryInput in = Generated(random, kinds[static_cast<int>(edge)]);
    rating::ProcessData& p = in.design.process;
    const double heatCapacity = (p.inlet.liquidHeatCapacity + p.outlet.liquidHeatCapacity) / 2.0;
    const auto liquidDuty = [&p, heatCapacity] {
        p.duty = p.inlet.liquidFlow * heatCapacity * (p.inlet.temperature - p.outlet.temperature);
    };
    switch (edge) {
    case Edge::kViscous:
        p.inlet.liquidFlow = p.outlet.liquidFlow = Uniform(random, 20000.0, 120000.0);
        p.inlet.liquidViscosity = Uniform(random, 5.0, 40.0);
        p.outlet.liquidViscosity = p.inlet.liquidViscosity * Uniform(random, 1.0, 2.0);
        liquidDuty();
        break;
    case Edge::kCloseApproach:
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 8.0, 20.0);
        liquidDuty();
        break;
    case Edge::kWarmInlet:
        p.inlet.temperature = p.airInletTemperature + Uniform(random, 25.0, 40.0);
        p.outlet.temperature = p.inlet.temperature - Uniform(random, 5.0, 15.0);
        liquidDuty();
        break;
    case Edge::kCloseCondenser:
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 10.0, 20.0);
        break;
    case Edge::kHotGas: {
        const double flow = p.inlet.vapourFlow;
        const double cp = (p.inlet.vapourHeatCapacity + p.outlet.vapourHeatCapacity) / 2.0;
        p.inlet.temperature = p.airInletTemperature + Uniform(random, 1300.0, 1500.0);
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 100.0, 300.0);
        p.duty = flow * cp * (p.inlet.temperature - p.outlet.temperature);
        break;
    }
    }
    return in;
}

// The shortest and longest tubes, the lowest and highest velocities, every
// arrangement.
rating::AdvisoryGrid EdgeGrid() {
    rating::AdvisoryGrid grid = rating::StandardAdvisoryGrid();
    grid.mostBays = 4;
    grid.bayWidths = {4.0, 9.5, 16.0};
    grid.tubeLengths = {10, 11, 12, 30, 48, 49, 50};
    grid.faceVelocities = {300, 350, 650, 700};
    return grid;
}

TEST(AdvisoryDesign, PrunedSearchEqualsPlainEnumerationAtTheEdgesOfTheTrends) {
    std::mt19937_64 random(4711);
    const rating::AdvisoryGrid grid = EdgeGrid();
    for (const Edge edge : {Edge::kViscous, Edge::kCloseApproach, Edge::kWarmInlet, Edge::kCloseCondenser,
                            Edge::kHotGas}) {
        std::set<rating::TubeRegime> regimes;
        int lowFactor = 0;
        for (int n = 0; n < 30; ++n) {
            const rating::AdvisoryInput in = EdgeService(random, edge);
            SCOPED_TRACE("edge " + std::to_string(static_cast<int>(edge)) + ", case " + std::to_string(n));
            const rating::AdvisoryResult plain = rating::EnumerateAdvisoryDesign(in, grid);
            ExpectSameResult(rating::SearchAdvisoryDesign(in, grid), plain);
            const rating::AdvisoryCandidate& shown = plain.found ? plain.leastArea.design : plain.closest;
            regimes.insert(shown.check.tubeRegime);
            // F of one pass in 4 rows at the least air flow of a bay in the
            // grid, and at the most.
            const rating::ProcessData& p = in.design.process;
            const auto factorAt = [&p, &grid](double airFlow, int bays) {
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
        // The edge is reached: laminar and transitional designs among the
        // viscous services; with a close approach, F crosses 0.8 within the
        // grid in most services.
        if (edge == Edge::kViscous) {
            EXPECT_EQ(regimes.count(rating::TubeRegime::kLaminar), 1u);
            EXPECT_EQ(regimes.count(rating::TubeRegime::kTransitional), 1u);
        }
        if (edge == Edge::kCloseApproach) {
            EXPECT_GT(lowFactor, 15);
        }
    }
}

// A light-oil cooler (145000 lb/h, 0.6 lb/ft/h, 200 F to 120 F against air
// at 90 F) with an allowed air-side drop of 30 Pa. The drop grows about as
// V^1.8 and is near 30 Pa at 300 ft/min on 3 and 4 rows, so only the lowest
// velocity keeps within the limit, while the smaller coolers that carry the
// duty do it at higher velocities: the air-side drop binds the least-area
// design.
TEST(AdvisoryDesign, LowAllowedAirPressureDropBindsTheLeastArea) {
    rating::AdvisoryInput in;
    rating::CoolerGeometry& g = in.design.geometry;
    g.outsideDiameter = 1.0;
    g.wallThickness = 0.083;
    g.tubePitch = 2.5;
    g.finsPerInch = 10;
    g.finThickness = 0.016;
    g.finHeight = 0.625;
    g.tubeConductivity = 26.0;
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
    EXPECT_EQ(result.leastArea.bindingLimit, rating::AdvisoryLimit::kAirPressureDrop);
    for (const rating::AdvisoryDesign* d : {&result.leastArea, &result.leastPower}) {
        EXPECT_EQ(d->design.faceVelocity, 300.0);
        EXPECT_LE(d->design.check.airPressureDrop, 30.0);
        EXPECT_GE(d->design.check.capacity, 1.1 * p.duty);
    }
}

}  // namespace
