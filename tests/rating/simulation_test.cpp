// The cooler at other air inlet temperatures: a cooler whose capacity is its
// duty carries all of it at its own air temperature and no more above it;
// the admissible duty fractions by hand; the capped points.
#include "rating/check_rating.h"
#include "rating/generated_services.h"
#include "rating/simulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One bay of 10 ft by 30 ft, 4 rows of 1 in tubes at 2.5 in pitch, 10 fins
// per inch; 300000 lb/h of a crude from 250 F to 200 F against air from 95 F,
// 330000 lb/h of it.
rating::CheckInput CrudeCooler() {
    rating::CheckInput in;
    rating::CoolerGeometry& g = in.geometry;
    g.bays = 1;
    g.fansPerBay = 2;
    g.bayWidth = 10.0;
    g.tubeRows = 4;
    g.tubeLength = 30.0;
    services::SetWorkedTube(g);
    rating::ProcessEnd& a = in.process.inlet;
    a.liquidFlow = 300000.0;
    a.temperature = 250.0;
    a.liquidDensity = 52.0;
    a.liquidViscosity = 3.0 * 2.419;  // lb/ft/h
    a.liquidConductivity = 0.07;
    a.liquidHeatCapacity = 0.55;
    a.vapourDensity = 0.4;
    a.vapourViscosity = 0.03;
    a.vapourConductivity = 0.015;
    a.vapourHeatCapacity = 0.45;
    rating::ProcessEnd& b = in.process.outlet;
    b = a;
    b.temperature = 200.0;
    b.liquidDensity = 53.0;
    b.liquidViscosity = 8.0 * 2.419;
    b.liquidConductivity = 0.071;
    b.liquidHeatCapacity = 0.53;
    in.process.airInletTemperature = 95.0;
    in.process.airFlow = 330000.0;
    return in;
}

// The cooler with the duty, and the air outlet of its heat balance, at which
// its check capacity is its duty: capacity(Q) - Q falls with Q (the air
// leaves hotter), so bisection on Q finds it.
rating::CheckInput WithCapacityRatioOne(rating::CheckInput in) {
    double low = 1e5;
    double high = 1e8;
    for (int step = 0; step < 200; ++step) {
        const double duty = (low + high) / 2.0;
        in.process.duty = duty;
        in.process.airOutletTemperature =
            rating::AirOutletTemperature(in.process.airInletTemperature, duty, in.process.airFlow);
        (rating::RateCheckFigures(in).capacity > duty ? low : high) = duty;
    }
    return in;
}

TEST(Simulation, CoolerAtItsCapacityCarriesItsDutyAtItsOwnAir) {
    const rating::CheckInput cooler = WithCapacityRatioOne(CrudeCooler());
    ASSERT_NEAR(rating::RateCheckFigures(cooler).capacityRatio, 1.0, 1e-12);
    const rating::CoolerSimulator simulator(cooler);
    const rating::SimulationPoint design = simulator.At(95.0);
    EXPECT_NEAR(design.dutyFraction, 1.0, 1e-9);
    EXPECT_FALSE(design.capped);
    EXPECT_NEAR(design.processOutletTemperature, 200.0, 50.0 * 1e-9);
    EXPECT_DOUBLE_EQ(design.airFlow, 330000.0);
    EXPECT_TRUE(std::isnan(design.outletVapourFraction));  // one phase
    const std::optional<double> hottest = simulator.HottestAirForDuty();
    ASSERT_TRUE(hottest.has_value());
    EXPECT_NEAR(*hottest, 95.0, 1e-6);

    // 9 F hotter: less duty; the fans move (95 + 459.67) / (104 + 459.67) of
    // the air's mass, and the air leaves at t + phi Q / (m cp).
    const rating::SimulationPoint hotter = simulator.At(104.0);
    EXPECT_LT(hotter.dutyFraction, 1.0);
    EXPECT_NEAR(hotter.airFlow, 330000.0 * 554.67 / 563.67, 1e-9 * 330000.0);
    EXPECT_NEAR(hotter.processOutletTemperature, 250.0 - hotter.dutyFraction * 50.0, 1e-9);
    EXPECT_NEAR(hotter.airOutletTemperature,
                rating::AirOutletTemperature(104.0, hotter.dutyFraction * cooler.process.duty, hotter.airFlow), 1e-9);

    const rating::Simulation simulation = simulator.Simulate(rating::DefaultSimulatedAirInlets(95.0));
    ASSERT_EQ(simulation.points.size(), 3u);
    EXPECT_EQ(simulation.points[1].airInletTemperature, 104.0);  // + 5 K
    EXPECT_EQ(simulation.points[2].airInletTemperature, 113.0);  // + 10 K
    EXPECT_NEAR(simulation.margin, 0.0, 1e-6);
}

// phi_max by hand: the outlet 250 - 50 phi above the air, and each property
// inlet + phi (outlet - inlet) above 0.
struct LargestCase {
    const char* what;
    double airInletF;
    double outletViscosity;  // lb/ft/h, the inlet's 3 x 2.419
    double expected;
};
const LargestCase kLargest[] = {
    {"the whole line admissible", 95.0, 8.0 * 2.419, 2.0},
    {"the outlet reaches 180 F air at phi = 70/50", 180.0, 8.0 * 2.419, 1.4},
    {"the viscosity 3 - 2.4 phi cP reaches 0 at phi = 1.25", 95.0, 0.6 * 2.419, 1.25},
    {"air at the process inlet: no duty at all", 250.0, 8.0 * 2.419, 0.0},
};

TEST(Simulation, LargestDutyFractionIsTheAdmissibleEnd) {
    for (const LargestCase& c : kLargest) {
        SCOPED_TRACE(c.what);
        rating::CheckInput in = CrudeCooler();
        in.process.duty = 4e6;
        in.process.outlet.liquidViscosity = c.outletViscosity;
        const double largest = rating::CoolerSimulator(in).LargestDutyFraction(c.airInletF);
        EXPECT_LE(largest, c.expected);
        EXPECT_GE(largest, c.expected - 1e-12);
    }
}

// A total condenser (all vapour to all liquid) has phi_max = 1 exactly, where
// its outlet is all liquid: with area to spare it is capped there. A liquid
// cooler with area to spare is capped at phi = 2.
TEST(Simulation, CoolerWithAreaToSpareIsCapped) {
    rating::CheckInput condenser = CrudeCooler();
    condenser.process.inlet.liquidFlow = 0.0;
    condenser.process.inlet.vapourFlow = 30000.0;
    condenser.process.inlet.temperature = 220.0;
    condenser.process.outlet.liquidFlow = 30000.0;
    condenser.process.outlet.vapourFlow = 0.0;
    condenser.process.outlet.temperature = 200.0;
    condenser.process.duty = 1e6;
    condenser.process.airFlow = 0.0;
    condenser.process.airOutletTemperature = 140.0;
    const rating::SimulationPoint point = rating::CoolerSimulator(condenser).At(95.0);
    EXPECT_TRUE(point.capped);
    EXPECT_EQ(point.dutyFraction, 1.0);
    EXPECT_EQ(point.outletVapourFraction, 0.0);
    EXPECT_EQ(point.duty, 1e6);

    rating::CheckInput liquid = CrudeCooler();
    liquid.process.duty = 2e5;  // a tenth of what the cooler carries
    liquid.process.airOutletTemperature = rating::AirOutletTemperature(95.0, 2e5, liquid.process.airFlow);
    const rating::SimulationPoint spare = rating::CoolerSimulator(liquid).At(95.0);
    EXPECT_TRUE(spare.capped);
    EXPECT_EQ(spare.dutyFraction, 2.0);
    EXPECT_DOUBLE_EQ(spare.processOutletTemperature, 150.0);
}

// A cooler that does not carry its duty even with air 100 F colder has no
// hottest air.
TEST(Simulation, NoHottestAirWhenEvenColdAirFallsShort) {
    rating::CheckInput in = CrudeCooler();
    in.process.duty = 1e8;
    in.process.airOutletTemperature = rating::AirOutletTemperature(95.0, 1e8, in.process.airFlow);
    const rating::Simulation simulation = rating::CoolerSimulator(in).Simulate({95.0});
    EXPECT_FALSE(simulation.hottestAirInlet.has_value());
    EXPECT_TRUE(std::isnan(simulation.margin));
}

}  // namespace
