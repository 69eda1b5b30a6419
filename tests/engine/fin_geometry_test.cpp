// Fin geometry, area ratio, process and air properties, and the air flow.
#include "engine/loaded_case.h"

#include <gtest/gtest.h>

namespace {

// Checks the steps that turn tube, fin and stream data into the values a rating needs, each
// against figures worked by hand. The area ratio step runs the clearance and spacing checks
// itself, and the full stage adds the process and air properties. Touching fins bring a warning
// and a wider pitch, whereas a missing fin gap is an error that sets the status to 0 yet lets the
// later steps run. The air flow needs the air properties prepared first, because it divides by
// their mean heat capacity.
const char* const kClearanceRevised =
    "Computed clearance b/w adjacent finned-tubes is less than or equal to zero; Tube pitch is revised assuming a "
    "1/8 inch clearance.";
const char* const kNoFinSpacing = "Computed fin spacing is less than or equal to zero";

// The standard 1 in tube (0.93 in inside) with 0.625 in fins, 11 per inch,
// 0.02 in thick, at the 2.375 in pitch.
CSizingExpert StandardTubeRecord() {
    // The status starts at 1 so that an error shows as a drop to 0. As given, the clearance (0.125
    // in) and the fin spacing (0.0709 in) are both positive, so neither check reports anything
    // until a test changes a field.
    CSizingExpert record(0);
    record.status = 1;
    record.tubeOutsideDiameter = 1.0;
    record.tubeInsideDiameter = 0.93;
    record.tubePitch = 2.375;
    record.finHeight = 0.625;
    record.finsPerInch = 11;
    record.finThickness = 0.02;
    return record;
}

// The clearance is the pitch less the outside diameter less two fin heights. The inputs are exact
// binary fractions, so the touching case reaches zero without rounding and really tests the
// boundary. The revised pitch is written back to the record, where later steps read it.
TEST(FinGeometry, TouchingFinsWidenThePitchToAnEighthInchClearance) {
    const struct {
        const char* what;
        double outside, finHeight, pitch;
        double clearance, revisedPitch;
        const char* warning;
    } cases[] = {
        // (2.25 - 2) - 2 x 0.625 = -1.0: pitch 2 + 1.25 + 0.125 = 3.375 (above the standard pitches).
        {"overlapping", 2.0, 0.625, 2.25, 0.125, 3.375, kClearanceRevised},
        // (2.25 - 1.25) - 2 x 0.5 = 0 exactly, which counts as touching: 1.25 + 1 + 0.125 = 2.375.
        {"touching", 1.25, 0.5, 2.25, 0.125, 2.375, kClearanceRevised},
        // (2.5 - 1) - 2 x 0.625 = 0.25: nothing changes.
        {"clear", 1.0, 0.625, 2.5, 0.25, 2.5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSizingExpert record(0);
        record.status = 1;
        record.tubeOutsideDiameter = c.outside;
        record.finHeight = c.finHeight;
        record.tubePitch = c.pitch;
        record.ComputeFinClearance();
        EXPECT_DOUBLE_EQ(record.finClearance, c.clearance);
        EXPECT_DOUBLE_EQ(record.tubePitch, c.revisedPitch);
        EXPECT_EQ(TextsOf(record.warnings), OneOrNone(c.warning));
        EXPECT_EQ(record.errors.GetCount(), 0);
        // The revision repairs the geometry, so it is a warning and the run may go on.
        EXPECT_EQ(record.status, 1);
    }
}

// The spacing is the fin pitch, 1 / fins per inch, less the fin thickness. It is stored even when
// it is refused: 11 fins per inch at 0.1 in leave -0.0091 in on the record, so a caller has to
// look at the status before relying on it.
TEST(FinGeometry, FinsAtLeastAsThickAsTheirPitchAreAnError) {
    const struct {
        int finsPerInch;
        double thickness, spacing;
        const char* error;
    } cases[] = {
        {11, 0.02, 1.0 / 11.0 - 0.02, nullptr},  // 0.0709 in
        {8, 0.125, 0.0, kNoFinSpacing},          // 1/8 - 0.125 = 0 exactly
        {11, 0.1, 1.0 / 11.0 - 0.1, kNoFinSpacing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finsPerInch << " fins per inch, " << c.thickness << " in");
        CSizingExpert record(0);
        record.status = 1;
        record.finsPerInch = c.finsPerInch;
        record.finThickness = c.thickness;
        record.ComputeFinSpacing();
        EXPECT_DOUBLE_EQ(record.finPitch, 1.0 / c.finsPerInch);
        EXPECT_DOUBLE_EQ(record.finSpacing, c.spacing);
        EXPECT_EQ(TextsOf(record.errors), OneOrNone(c.error));
        EXPECT_EQ(record.status, c.error == nullptr ? 1 : 0);
    }
}

TEST(FinGeometry, AreaRatioOfTheStandardOneInchTube) {
    // Df = 1 + 2 x 0.625 = 2.25 in. Per fin pitch, over pi:
    //   fin faces 0.5 x (2.25 x 2.25 - 1 x 1) = 0.5 x (5.0625 - 1) = 2.03125
    //   bare tube (1/11 - 0.02) x 1          = 0.0709091
    //   fin tip   0.02 x 2.25                 = 0.045
    //   outside                               = 2.1471591
    //   inside    (1/11) x 0.93               = 0.0845455
    // ratio 2.1471591 / 0.0845455 = 25.3965.
    CSizingExpert record = StandardTubeRecord();
    // Neither check is called beforehand; the clearance asserted below is filled in by this call.
    record.ComputeAreaRatio();
    EXPECT_NEAR(record.areaRatio, 25.3965, 1e-4);
    EXPECT_DOUBLE_EQ(record.finClearance, 0.125);  // 2.375 - 1 - 1.25
    EXPECT_DOUBLE_EQ(record.tubePitch, 2.375);
    EXPECT_EQ(record.warnings.GetCount() + record.errors.GetCount(), 0);
}

TEST(FinGeometry, AreaRatioIsComputedAfterAFinSpacingError) {
    // 8 fins per inch 0.125 in thick leave no gap: the error, and the ratio with
    // s = 0: (2.03125 + 0 + 0.125 x 2.25) / (0.125 x 0.93) = 2.3125 / 0.11625 = 19.8925.
    CSizingExpert record = StandardTubeRecord();
    record.finsPerInch = 8;
    record.finThickness = 0.125;
    // The error does not cut the calculation short. The ratio divides by fin pitch times inside
    // diameter, not by the spacing, so a zero gap just removes the bare tube term and causes no
    // division by zero.
    record.ComputeAreaRatio();
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(kNoFinSpacing));
    EXPECT_NEAR(record.areaRatio, 19.8925, 1e-4);
}

// Liquid and vapour are filled independently and in either direction: the last row takes the
// liquid density from the outlet and the vapour density from the inlet. A tiny positive value such
// as 1e-6 counts as missing, as does a negative one. With both ends missing the zeros stay, and
// with both given neither is changed.
TEST(ProcessProperties, MissingDensitiesAreTakenFromTheOtherEnd) {
    const struct {
        double inletLiquid, outletLiquid, inletVapor, outletVapor;
        double expectedInletLiquid, expectedOutletLiquid, expectedInletVapor, expectedOutletVapor;
    } cases[] = {
        {0.0, 45.0, 0.0, 0.3, 45.0, 45.0, 0.3, 0.3},
        {45.0, 0.0, 0.3, 0.0, 45.0, 45.0, 0.3, 0.3},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {40.0, 45.0, 0.2, 0.3, 40.0, 45.0, 0.2, 0.3},
        {1e-6, 45.0, 0.3, -1.0, 45.0, 45.0, 0.3, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inletLiquid << "/" << c.outletLiquid << " liquid, " << c.inletVapor
                                        << "/" << c.outletVapor << " vapour");
        CSizingExpert record(0);
        record.inlet = LiquidEnd(1.0, 300.0);
        record.outlet = LiquidEnd(1.0, 150.0);
        // The densities are set after the whole ends are assigned, since the assignment would
        // overwrite them.
        record.inlet.liquidDensity = c.inletLiquid;
        record.outlet.liquidDensity = c.outletLiquid;
        record.inlet.vaporDensity = c.inletVapor;
        record.outlet.vaporDensity = c.outletVapor;
        record.PrepareProcessProperties();
        EXPECT_EQ(record.inlet.liquidDensity, c.expectedInletLiquid);
        EXPECT_EQ(record.outlet.liquidDensity, c.expectedOutletLiquid);
        EXPECT_EQ(record.inlet.vaporDensity, c.expectedInletVapor);
        EXPECT_EQ(record.outlet.vaporDensity, c.expectedOutletVapor);
    }
}

// The four expected results all differ, so a property read from the wrong phase or the wrong end
// would show up here.
TEST(ProcessProperties, PrandtlNumberOfEachPhaseAtEachEnd) {
    CSizingExpert record(0);
    record.inlet = LiquidEnd(1.0, 300.0);  // 2.42 lb/ft/h, 0.5 BTU/lb/F, 0.08 BTU/h/ft/F
    record.inlet.vaporViscosity = 0.04;
    record.inlet.vaporHeatCapacity = 0.5;
    record.inlet.vaporConductivity = 0.02;
    record.outlet.liquidViscosity = 4.84;
    record.outlet.liquidHeatCapacity = 0.45;
    record.outlet.liquidConductivity = 0.09;
    record.outlet.vaporViscosity = 0.036;
    record.outlet.vaporHeatCapacity = 0.48;
    record.outlet.vaporConductivity = 0.016;
    record.PrepareProcessProperties();
    EXPECT_NEAR(record.inletLiquidPrandtl, 15.125, 1e-9);  // 2.42 x 0.5 / 0.08
    EXPECT_NEAR(record.inletVaporPrandtl, 1.0, 1e-9);      // 0.04 x 0.5 / 0.02
    EXPECT_NEAR(record.outletLiquidPrandtl, 24.2, 1e-9);   // 4.84 x 0.45 / 0.09
    EXPECT_NEAR(record.outletVaporPrandtl, 1.08, 1e-9);    // 0.036 x 0.48 / 0.016
}

TEST(AirProperties, MeanPrandtlNumberAndMeanPropertiesOfTheFixedAir) {
    // Inlet 0.04466 x 0.24052 / 0.01521 = 0.0107416 / 0.01521 = 0.70622;
    // outlet 0.04751 x 0.24076 / 0.01626 = 0.0114385 / 0.01626 = 0.70348;
    // their mean 0.70485 (the Prandtl number of the mean properties would be
    // 0.046085 x 0.24064 / 0.015735 = 0.70479).
    CSizingExpert record(0);
    // No air property is set on the record beforehand, so these results do not depend on any case
    // input.
    record.PrepareAirProperties();
    for (double prandtl : {record.airInletPrandtl, record.airOutletPrandtl, record.airPrandtl}) {
        EXPECT_GT(prandtl, 0.70);
        EXPECT_LT(prandtl, 0.71);
    }
    EXPECT_NEAR(record.airInletPrandtl, 0.70622, 1e-5);
    EXPECT_NEAR(record.airOutletPrandtl, 0.70348, 1e-5);
    // The tolerance of 1e-5 is tight enough to tell the mean of the two end values, 0.70485, from
    // the 0.70479 that the mean properties would give.
    EXPECT_NEAR(record.airPrandtl, 0.70485, 1e-5);
    EXPECT_DOUBLE_EQ(record.airHeatCapacity, 0.24064);  // (0.24052 + 0.24076) / 2
    EXPECT_DOUBLE_EQ(record.airViscosity, 0.046085);    // (0.04466 + 0.04751) / 2
    EXPECT_DOUBLE_EQ(record.airConductivity, 0.015735); // (0.01521 + 0.01626) / 2
}

TEST(AirFlow, AirThatCarriesTheDutyAwayWithTheDesignRise) {
    // 1e6 BTU/h / (0.24064 BTU/lb/F x (150 - 90) F) = 1e6 / 14.4384 = 69259.75 lb/h.
    CSizingExpert record(0);
    record.duty = 1.0e6;
    record.airInlet.temperature = 90.0;
    record.airOutlet.temperature = 150.0;
    // This has to come before the air flow, which divides by the mean heat capacity it sets. The
    // second flow below reuses that value, so one call is enough.
    record.PrepareAirProperties();
    record.ComputeAirFlow();
    EXPECT_NEAR(record.airFlow, 69259.75, 0.01);
    // One of four bays carries a quarter of the duty and needs a quarter of the air.
    record.duty = 0.25e6;
    // The flow follows the duty now on the record, so it must be recomputed whenever the duty
    // changes: 0.25e6 / 14.4384 = 17314.94 lb/h.
    record.ComputeAirFlow();
    EXPECT_NEAR(record.airFlow, 69259.75 / 4.0, 0.01);
}

// The fin error comes from the first part of the stage, so the density, the process Prandtl number
// and the air Prandtl number each show that a later step still ran.
TEST(FinGeometry, StageRunsEveryStepAfterAFinSpacingError) {
    CSizingExpert record = StandardTubeRecord();
    record.finsPerInch = 8;
    record.finThickness = 0.125;
    record.inlet = LiquidEnd(1.0, 300.0);
    record.outlet = LiquidEnd(1.0, 150.0);
    // Clearing the density after the outlet is assigned gives the fill step something visible to
    // do.
    record.outlet.liquidDensity = 0.0;
    record.PrepareGeometryAndProperties();
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.outlet.liquidDensity, 50.0);        // from the inlet
    EXPECT_NEAR(record.inletLiquidPrandtl, 15.125, 1e-9);  // 2.42 x 0.5 / 0.08
    EXPECT_NEAR(record.airPrandtl, 0.70485, 1e-5);
}

}  // namespace
