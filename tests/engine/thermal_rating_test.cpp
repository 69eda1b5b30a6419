// Thermal rating of one candidate bay: a rating worked out by hand, the tube
// count and areas, the two ends of the tubes, the design coefficient window
// and the fin efficiency default.
#include "engine/sizing_expert.h"
#include "engine/rating_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Relative tolerance of values worked out by hand to 15 digits.
void ExpectClose(double actual, double expected) { EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9); }

// The candidate worked out below: one bay 10 ft wide, 4 rows, working length 60 ft.
void PrepareWorkedCandidate(CSizingExpert& record) {
    PrepareRatingRecord(record);
    record.bayWidth = 10.0;
    record.tubeRows = 4;
    record.tubeLength = 60.0;
}

}  // namespace

// The tests' way to the tube-side correlations, which the rating keeps to
// itself: one tube end, and the two-phase multiplier, each from the Prandtl
// numbers (the rating takes their factors Pr^0.4, which it computes once).
struct CSizingExpertTestAccess {
    static double TubeSideCoefficientAt(CSizingExpert& record, double liquidViscosity, double liquidDensity,
                                        double liquidConductivity, double liquidPrandtl, double vaporViscosity,
                                        double vaporDensity, double vaporConductivity, double vaporPrandtl,
                                        double vaporFlow) {
        return record.TubeSideCoefficientFromFactors(liquidViscosity, liquidDensity, liquidConductivity,
                                                     std::pow(liquidPrandtl, 0.4), vaporViscosity, vaporDensity,
                                                     vaporConductivity, std::pow(vaporPrandtl, 0.4), vaporFlow);
    }
    static double TwoPhaseCoefficient(CSizingExpert& record, double liquidViscosity, double liquidDensity,
                                      double liquidConductivity, double liquidPrandtl, double vaporDensity,
                                      double vaporFraction) {
        return record.TwoPhaseCoefficientFromFactor(liquidViscosity, liquidDensity, liquidConductivity,
                                                    std::pow(liquidPrandtl, 0.4), vaporDensity, vaporFraction);
    }
};

// A candidate of the fixture's partial condenser: one bay 10 ft wide, 4 rows,
// working length 60 ft (a 30 ft tube). Worked out from the formulas:
//   tubes per row   ceil(10 x 12 x 0.85 / 2.375) = ceil(42.947) = 43
//   tube length     4 x 43 x 60 = 10320 ft
//   inside area     3.141592654 x 0.93/12 x 10320 = 2512.6458046692 ft2
//   finned area     25.396505376344 x 2512.6458 = 63812.422687130 ft2
//   bare area       3.141592654 x 1/12 x 10320 = 2701.76968244 ft2
//   air flow        5e6 / 0.24064 / 60 = 346298.75886525 lb/h
//   free-flow area  (43 + 2) x (1.375/12) x 60 / 2 = 154.6875 ft2
//   mass velocity   346298.76 / 154.6875 = 2238.6990472097 lb/h/ft2
//   air Re          2238.699 x (1/12) / 0.046085 = 4048.1339684093
//   air Nu          0.134 Re^0.681 0.70484818^(1/3) (0.0709091/0.625)^0.2
//                   (0.0709091/0.02)^0.1134 = 25.486355727828
//   h_o             25.486356 x 0.015735 / (1/12) = 4.8123336885285
//   tube mass flux  (100000 / 172) / (3.141592654/4 x (0.93/12)^2) = 123247.54200507
//   inlet, x = 5000/100000 = 0.05, two-phase:
//     Re 123247.54 x 0.0775 / 1.2 = 7959.7370878277, Pr 1.2 x 0.55/0.07
//     h_lo 0.023 Re^0.8 Pr^0.4 x 0.07/0.0775 = 67.300998906000
//     rho_m 1/(0.95/45 + 0.05/0.5) = 8.2568807339450 lb/ft3
//     h_in 67.300999 x sqrt(45/8.2568807) = 157.11576392238
//   outlet, x = 0, liquid: Re 4775.8422526966, Pr 2.0 x 0.5/0.075,
//     h_out 55.043098121741
//   h_i             (157.115764 + 55.043098) / 2 = 106.07943102206
//   UA              1 / (1/(4.8123337 x 63812.42 x 1) + 1/(106.079431 x 2512.6458))
//                   = 142690.17048281 BTU/h/degF
//   U               142690.17 / 2701.7697 = 52.813595255811 (inside 10..1000)
//   capacity ratio  52.813595 x 2701.7697 x (0.9 x 60/ln 2.5) / 5e6 = 1.6818393852596
TEST(ThermalRating, WorkedCandidate) {
    CSizingExpert record(0);
    PrepareWorkedCandidate(record);

    record.RateDesign();

    EXPECT_EQ(record.tubesPerRow, 43);
    EXPECT_EQ(record.totalTubes, 172);
    EXPECT_EQ(record.tubesPerPass, 172);
    ExpectClose(record.totalTubeLength, 10320.0);
    ExpectClose(record.insideArea, 2512.6458046692);
    ExpectClose(record.finnedArea, 63812.422687130);
    ExpectClose(record.bareTubeArea, 2701.76968244);
    ExpectClose(record.airMassVelocity, 2238.6990472097);
    ExpectClose(record.airReynolds, 4048.1339684093);
    ExpectClose(record.airNusselt, 25.486355727828);
    ExpectClose(record.airCoefficient, 4.8123336885285);
    ExpectClose(record.tubeMassFlux, 123247.54200507);
    ExpectClose(record.inletTubeCoefficient, 157.11576392238);
    ExpectClose(record.outletTubeCoefficient, 55.043098121741);
    ExpectClose(record.meanTubeCoefficient, 106.07943102206);
    ExpectClose(record.conductance, 142690.17048281);
    ExpectClose(record.calculatedU, 52.813595255811);
    EXPECT_EQ(record.designU, record.calculatedU);
    ExpectClose(record.capacityRatio, 1.6818393852596);
    EXPECT_EQ(record.ratedCandidates, 1);
}

// A fin efficiency of 0.8 scales the air-side resistance only:
//   UA = 1 / (1/(4.8123337 x 63812.42 x 0.8) + 1/(106.079431 x 2512.6458)) = 127839.74202097
TEST(ThermalRating, FinEfficiencyScalesOnlyTheAirSide) {
    CSizingExpert record(0);
    PrepareWorkedCandidate(record);
    record.finEfficiency = 0.8;
    record.RateDesign();
    ExpectClose(record.conductance, 127839.74202097);
    EXPECT_EQ(record.finEfficiency, 0.8);
}

// Fin efficiency of 1e-5 or less is not given and becomes 1 for good.
TEST(ThermalRating, FinEfficiencyDefault) {
    struct Case { double given; double used; };
    const Case kCases[] = {{0.0, 1.0}, {5e-6, 1.0}, {1e-5, 1.0}, {-0.3, 1.0}, {0.8, 0.8}, {1.2e-5, 1.2e-5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record(0);
        record.finEfficiency = c.given;
        record.DefaultFinEfficiency();
        EXPECT_EQ(record.finEfficiency, c.used);
    }
}

// A bay 10 ft wide at a 2.5 in pitch: 10 x 12 x 0.85 / 2.5 = 40.8, so 41 tubes
// a row; with 4 rows and a working length of 40 ft, 4 x 41 x 40 = 6560 ft of
// tube, and the free-flow area (41 + 2) x (1.5/12) x 40 / 2 = 43 x 2.5 ft2.
TEST(ThermalRating, TubeCountAndFreeFlowArea) {
    CSizingExpert record(0);
    PrepareRatingRecord(record);
    record.tubePitch = 2.5;
    record.bayWidth = 10.0;
    record.tubeRows = 4;
    record.tubeLength = 40.0;
    record.airFlow = 43.0 * 2.5 * 1000.0;  // 1000 lb/h/ft2 through 43 x 2.5 ft2

    record.ComputeBundleGeometry();
    EXPECT_EQ(record.tubesPerRow, 41);
    ExpectClose(record.totalTubeLength, 6560.0);
    ExpectClose(record.insideArea, 3.141592654 * 0.93 / 12.0 * 6560.0);
    ExpectClose(record.bareTubeArea, 3.141592654 / 12.0 * 6560.0);
    ExpectClose(record.finnedArea, 40562.935351509);  // 25.396505376344 (the fixture's fins) x 1597.1857053 ft2

    record.ComputeAirSideCoefficient();
    ExpectClose(record.tubeGap, 0.125);
    ExpectClose(record.airMassVelocity, 1000.0);
}

// Which correlation rates one end: the vapour fraction over the mean total
// flow, liquid at or below 1e-5, vapour at or above 0.99999. With a mass flux
// of 120000 lb/h/ft2 in a 0.93 in tube:
//   liquid (mu 2.0, k 0.08, Pr 12.5): Re = 120000 x 0.0775 / 2.0 = 4650
//   vapour (mu 0.05, k 0.02, Pr 0.9): Re = 120000 x 0.0775 / 0.05 = 186000,
//     h = 0.023 x 186000^0.8 x 0.9^0.4 x 0.02 / 0.0775 = 93.489640188685
//   liquid only: h_lo = 0.023 x 4650^0.8 x 12.5^0.4 x 0.08 / 0.0775 = 56.007022902763
TEST(ThermalRating, PhaseOfOneTubeEnd) {
    enum class Phase { kLiquid, kTwoPhase, kVapour };
    struct Case { double vaporFlow; Phase phase; };
    const Case kCases[] = {
        {0.0, Phase::kLiquid}, {1.0, Phase::kLiquid},  // 1/100000 = 1e-5 exactly
        {1.01, Phase::kTwoPhase}, {50000.0, Phase::kTwoPhase}, {99998.9, Phase::kTwoPhase},
        {99999.0, Phase::kVapour}, {100000.0, Phase::kVapour},  // 99999/100000 = 0.99999
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.vaporFlow);
        CSizingExpert record(0);
        record.tubeInsideDiameter = 0.93;
        record.tubeMassFlux = 120000.0;
        record.processFlow = 100000.0;
        record.mixtureDensity = -1.0;  // marks an end not rated as two-phase
        const double h = CSizingExpertTestAccess::TubeSideCoefficientAt(record, 2.0, 50.0, 0.08, 12.5, 0.05, 1.0,
                                                                         0.02, 0.9, c.vaporFlow);
        EXPECT_EQ(h, record.tubeCoefficient);
        if (c.phase == Phase::kLiquid) {
            ExpectClose(record.tubeReynolds, 4650.0);
            ExpectClose(h, 56.007022902763);
            EXPECT_EQ(record.mixtureDensity, -1.0);
        } else if (c.phase == Phase::kVapour) {
            ExpectClose(record.tubeReynolds, 186000.0);
            ExpectClose(h, 93.489640188685);
            EXPECT_EQ(record.mixtureDensity, -1.0);
        } else {
            const double x = c.vaporFlow / 100000.0;
            ExpectClose(record.mixtureDensity, 1.0 / ((1.0 - x) / 50.0 + x / 1.0));
            ExpectClose(record.liquidOnlyCoefficient, 56.007022902763);
        }
    }
}

// x = 0.5, rho_l = 50, rho_v = 1: rho_m = 1 / (0.5/50 + 0.5/1) = 1 / (0.01 + 0.5)
// = 1.9607843 lb/ft3, and h = h_lo sqrt(50 / 1.9607843) = h_lo sqrt(25.5).
TEST(ThermalRating, TwoPhaseMultiplier) {
    CSizingExpert record(0);
    record.tubeInsideDiameter = 0.93;
    record.tubeMassFlux = 120000.0;
    const double h = CSizingExpertTestAccess::TwoPhaseCoefficient(record, 2.0, 50.0, 0.08, 12.5, 1.0, 0.5);
    ExpectClose(record.mixtureDensity, 1.0 / (0.01 + 0.5));
    ExpectClose(record.liquidOnlyCoefficient, 56.007022902763);
    ExpectClose(h, 56.007022902763 * std::sqrt(25.5));
    EXPECT_EQ(h, record.tubeCoefficient);
}

// The design coefficient: the user's when given (no limit), otherwise the
// calculated one inside the window, ends included, and the midpoint outside;
// a calculated coefficient that is not a number gives none.
// The fixture candidate's U is 52.8136 (worked above); scaling every film
// conductivity by k scales both film coefficients and so U by k (the Prandtl
// numbers are held): k = 9.99/52.8136 gives U = 9.99, k = 1500/52.8136 gives 1500.
TEST(ThermalRating, DesignCoefficientChoice) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double specifiedU;
        double targetU;       // calculated U wanted; 0: the fixture's own, NaN: unusable data
        double lowerShift;    // window ends are moved onto the calculated U when set
        double upperShift;
        double expected;      // NaN: not a number; -1: the calculated U
    };
    const Case kCases[] = {
        {"just below the window", 0.0, 9.99, 0, 0, 505.0},
        {"above the window", 0.0, 1500.0, 0, 0, 505.0},
        {"inside the window", 0.0, 0.0, 0, 0, -1.0},
        {"on the lower end", 0.0, 0.0, 1, 0, -1.0},
        {"on the upper end", 0.0, 0.0, 0, 1, -1.0},
        {"given, below the window", 3.0, 9.99, 0, 0, 3.0},
        {"given, not a number calculated", 40.0, nan, 0, 0, 40.0},
        {"not a number calculated", 0.0, nan, 0, 0, nan},
    };
    constexpr double kFixtureU = 52.813595255811;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CSizingExpert record(0);
        PrepareWorkedCandidate(record);
        record.specifiedU = c.specifiedU;
        if (std::isnan(c.targetU)) {
            record.inlet.liquidViscosity = -1.2;  // a negative viscosity: Re^0.8 is not a number
            record.outlet.liquidViscosity = -2.0;
        } else if (c.targetU > 0.0) {
            const double k = c.targetU / kFixtureU;
            record.airConductivity *= k;
            record.inlet.liquidConductivity *= k;
            record.outlet.liquidConductivity *= k;
        }
        if (c.lowerShift != 0 || c.upperShift != 0) {
            record.RateDesign();
            if (c.lowerShift != 0) record.uLowerLimit = record.calculatedU;
            if (c.upperShift != 0) record.uUpperLimit = record.calculatedU;
        }
        record.RateDesign();
        if (c.targetU > 0.0) ExpectClose(record.calculatedU, c.targetU);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(record.calculatedU));
            EXPECT_TRUE(std::isnan(record.designU));
            EXPECT_TRUE(std::isnan(record.capacityRatio));
        } else if (c.expected < 0.0) {
            EXPECT_EQ(record.designU, record.calculatedU);
        } else {
            EXPECT_EQ(record.designU, c.expected);
            // capacity = U A F LMTD with the bare area of 2701.76968244 ft2
            ExpectClose(record.capacity, c.expected * 2701.76968244 * record.correctedLmtd);
        }
    }
}

// Every use squares; a square is the product x * x, bit for bit.
TEST(ThermalRating, PowerOfAWholeNumber) {
    const double x = 0.93 / 12.0;
    EXPECT_EQ(CSizingExpert::Power(x, 2), x * x);
    EXPECT_EQ(CSizingExpert::Power(3.0, 2), 9.0);
    EXPECT_EQ(CSizingExpert::Power(2.0, 3), 8.0);
    EXPECT_EQ(CSizingExpert::Power(2.0, 0), 1.0);
    EXPECT_EQ(CSizingExpert::Power(2.0, -2), 0.25);
}

// The rating calls the observer once per candidate, after the capacity ratio
// is known.
TEST(ThermalRating, ObserverSeesEachRating) {
    struct Seen { int calls = 0; double ratio = 0.0; };
    Seen seen;
    CSizingExpert record(0);
    PrepareWorkedCandidate(record);
    record.candidateObserverContext = &seen;
    record.candidateObserver = [](const CSizingExpert& r, void* context) {
        auto* s = static_cast<Seen*>(context);
        ++s->calls;
        s->ratio = r.capacityRatio;
    };
    record.RateDesign();
    record.RateDesign();
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(record.ratedCandidates, 2);
    EXPECT_EQ(seen.ratio, record.capacityRatio);
}
