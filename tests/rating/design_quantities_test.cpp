// The priced quantities and the total evaluated cost of a design, against
// hand calculations from the formulas and the published reference values of
// the present-worth factor.
#include "rating/check_option_ranges.h"
#include "rating/advisory_design.h"
#include "rating/design_quantities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// (P/A, i, n) = ((1 + i)^n - 1) / (i (1 + i)^n): 10 % over 15 years is
// 7.606079506308366 (the interest tables give 7.6061); one year at 5 % is
// 1 / 1.05; at 0 % the factor is n.
TEST(DesignQuantities, PresentWorthFactor) {
    const struct { double rate, years, factor; } cases[] = {
        {0.10, 15.0, 7.606079506308366},
        {0.05, 1.0, 1.0 / 1.05},
        {0.0, 15.0, 15.0},
        {0.0, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_NEAR(rating::PresentWorthFactor(c.rate, c.years), c.factor, 1e-15 * c.factor);
    }
}

// With the defaults, 0.10 per kWh x 8000 h x 7.606079506308366 =
// 6084.863605046693 per kW; a given evaluation is used as it is, and the
// defaults pass their own ranges with the evaluation not given.
TEST(DesignQuantities, PowerEvaluation) {
    rating::CheckOptions options;
    EXPECT_NEAR(rating::PowerEvaluation(options), 6084.863605046693, 1e-9);
    EXPECT_EQ(rating::OptionOutOfRange(options), "");
    options.powerEvaluation = 1500.0;
    EXPECT_DOUBLE_EQ(rating::PowerEvaluation(options), 1500.0);
    options.powerEvaluation = -1.0;
    EXPECT_EQ(rating::OptionOutOfRange(options), "the check option powerEvaluation is not a cost of at least 0");
}

// Two bays of 13 ft by 30 ft, 4 rows of 50 tubes (Do 1 in, Di 0.8 in),
// 10 fins/in of 0.625 in height and 0.02 in thickness, 2 fans per bay of
// 10 hp shaft power each, drive efficiency 0.8, 15 hp motors.
struct Worked {
    rating::CoolerGeometry geometry;
    rating::CheckResult check;
    rating::CheckOptions options;
};

Worked WorkedDesign() {
    Worked w;
    rating::CoolerGeometry& g = w.geometry;
    g.bays = 2;
    g.fansPerBay = 2;
    g.bayWidth = 13.0;
    g.tubeRows = 4;
    g.tubeLength = 30.0;
    g.outsideDiameter = 1.0;
    g.finsPerInch = 10;
    g.finThickness = 0.02;
    g.finHeight = 0.625;
    rating::CheckResult& c = w.check;
    c.tubesPerRow = 50;
    c.insideDiameter = 0.8;
    c.bareArea = 3000.0;
    c.totalOutsideArea = 60000.0;
    c.fanDiameter = 10.0;
    c.fanPower = 10.0;
    c.totalFanPower = 40.0;
    c.driveEfficiency = 0.8;
    c.motorPower = 15.0;
    w.options.tubeDensity = 490.0;
    w.options.finDensity = 169.0;
    w.options.powerEvaluation = 1000.0;
    return w;
}

TEST(DesignQuantities, OneDesignWorkedByHand) {
    const Worked w = WorkedDesign();
    const rating::DesignQuantities q = rating::QuantitiesOf(w.geometry, w.check, w.options);
    EXPECT_EQ(q.numberOfBays, 2);
    EXPECT_EQ(q.bundlesPerBay, 2);   // ceil(13 / 12)
    EXPECT_EQ(q.tubesTotal, 400);    // 2 bays x 4 rows x 50
    EXPECT_DOUBLE_EQ(q.tubeLength, 30.0);
    EXPECT_DOUBLE_EQ(q.bareArea, 3000.0);
    EXPECT_DOUBLE_EQ(q.finnedArea, 60000.0);
    // Tubes: 400 x 30 ft x pi/4 (1 - 0.64)/144 ft2 x 490 lb/ft3 = 3675 pi lb.
    EXPECT_NEAR(q.tubeMass, 3675.0 * kPi, 1e-9);
    // Fins: 400 x 30 ft x 120 /ft x pi/4 (2.25^2 - 1)/144 ft2 x 0.02/12 ft
    // x 169 lb/ft3 = 2860.677083 pi lb (8987.08 lb).
    EXPECT_NEAR(q.finMass, 12000.0 * 120.0 * 4.0625 / 576.0 / 600.0 * 169.0 * kPi, 1e-9);
    EXPECT_NEAR(q.finMass, 8987.08, 0.01);
    EXPECT_NEAR(q.bundleMass, q.tubeMass + q.finMass, 1e-9);
    EXPECT_EQ(q.fansTotal, 4);
    EXPECT_DOUBLE_EQ(q.fanDiameter, 10.0);
    EXPECT_DOUBLE_EQ(q.motorPower, 15.0);
    EXPECT_DOUBLE_EQ(q.installedMotorPower, 60.0);
    // 40 hp / 0.8 = 50 hp of input, x 0.745699872 kW/hp.
    EXPECT_NEAR(q.inputPower, 37.2849936, 1e-9);
    EXPECT_DOUBLE_EQ(q.plotArea, 780.0);  // 2 x 13 x 30
    // 56 + 30 log10(10000 / 1000) + 10 log10(10 hp) = 96 dB; four fans add
    // 10 log10(4) = 6.0206 dB.
    EXPECT_NEAR(q.soundPowerPerFan, 96.0, 1e-12);
    EXPECT_NEAR(q.soundPower, 102.02059991327962, 1e-12);
    // 100 x 3000 ft2 + 20000 x 4 fans + 30000 x 2 bays; 1000 per kW x 37.285 kW.
    EXPECT_NEAR(q.capitalCost, 440000.0, 1e-9);
    EXPECT_NEAR(q.evaluatedPowerCost, 37284.9936, 1e-8);
    EXPECT_NEAR(q.totalEvaluatedCost, 477284.9936, 1e-8);
}

// The options move each figure they price and nothing else: a wider bundle
// ships one to the bay, a quieter tip speed of 8000 ft/min takes
// 30 log10(0.8) = -2.907 dB, and the default evaluation prices the power at
// 6084.863605046693 per kW.
TEST(DesignQuantities, OptionsMoveTheirFigures) {
    Worked w = WorkedDesign();
    w.options.maxBundleWidth = 13.0;
    w.options.fanTipSpeed = 8000.0;
    w.options.powerEvaluation = rating::kPowerEvaluationFromEnergyPrice;
    w.options.areaCost = 0.0;
    const rating::DesignQuantities q = rating::QuantitiesOf(w.geometry, w.check, w.options);
    EXPECT_EQ(q.bundlesPerBay, 1);
    EXPECT_NEAR(q.soundPowerPerFan, 96.0 + 30.0 * std::log10(0.8), 1e-12);
    EXPECT_NEAR(q.capitalCost, 140000.0, 1e-9);
    EXPECT_NEAR(q.evaluatedPowerCost, 6084.863605046693 * 37.2849936, 1e-7);
}

// An advisory candidate's geometry takes its bays, width, rows, passes,
// length and fans over the module's tube and fin.
TEST(DesignQuantities, CandidateGeometryKeepsTheModulesTubeAndFin) {
    rating::CoolerGeometry base = WorkedDesign().geometry;
    base.tubePitch = 2.5;
    rating::AdvisoryCandidate candidate;
    candidate.bays = 3;
    candidate.bayWidth = 11.5;
    candidate.tubeRows = 6;
    candidate.tubePasses = 6;
    candidate.tubeLength = 36.0;
    candidate.fansPerBay = 3;
    const rating::CoolerGeometry g = rating::CandidateGeometry(candidate, base);
    EXPECT_EQ(g.bays, 3);
    EXPECT_DOUBLE_EQ(g.bayWidth, 11.5);
    EXPECT_EQ(g.tubeRows, 6);
    EXPECT_EQ(g.tubePasses, 6);
    EXPECT_DOUBLE_EQ(g.tubeLength, 36.0);
    EXPECT_EQ(g.fansPerBay, 3);
    EXPECT_DOUBLE_EQ(g.tubePitch, 2.5);
    EXPECT_DOUBLE_EQ(g.finHeight, 0.625);
    EXPECT_EQ(g.finsPerInch, 10);
}

}  // namespace
