// The check rating of a whole cooler: what each finding flags, on small
// cases built from one clean cooler.
#include "rating/check_rating.h"
#include "rating/correlations.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A liquid cooler of one bay that the check rates within every threshold:
// 12 ft by 36 ft, 8 rows of 1 in tubes (wall 0.083 in) at 2.5 in pitch, 10
// fins per inch 0.625 in high, 3 fans; 145000 lb/h of a light oil from 200 F
// to 120 F against air from 90 F to 120 F.
rating::CheckInput CleanCooler() {
    rating::CheckInput in;
    rating::CoolerGeometry& g = in.geometry;
    g.bays = 1;
    g.fansPerBay = 3;
    g.bayWidth = 12.0;
    g.tubeRows = 8;
    g.tubeLength = 36.0;
    g.outsideDiameter = 1.0;
    g.wallThickness = 0.083;
    g.moduleInsideDiameter = 0.834;
    g.tubePitch = 2.5;
    g.finsPerInch = 10;
    g.finThickness = 0.016;
    g.finHeight = 0.625;
    g.tubeConductivity = 26.0;
    rating::ProcessEnd oil;
    oil.liquidFlow = 145000.0;
    oil.liquidDensity = 50.0;
    oil.liquidViscosity = 0.6;
    oil.liquidConductivity = 0.07;
    oil.liquidHeatCapacity = 0.5;
    oil.vapourDensity = 0.5;
    oil.vapourViscosity = 0.03;
    oil.vapourConductivity = 0.015;
    oil.vapourHeatCapacity = 0.45;
    in.process.inlet = oil;
    in.process.outlet = oil;
    in.process.inlet.temperature = 200.0;
    in.process.outlet.temperature = 120.0;
    in.process.duty = 145000.0 * 0.5 * 80.0;  // 5.8 MMBTU/h
    in.process.airInletTemperature = 90.0;
    in.process.airOutletTemperature = 120.0;
    // 49 tubes per row (ceil(12 x 12 x 0.85 / 2.5) = ceil(48.96) = 49), so
    // 8 x 49 tubes of pi x (1/12) ft x 36 ft: 3694.51 ft2.
    in.module.bareArea = 8 * 49 * 3.14159265358979 / 12.0 * 36.0;
    in.module.correctionFactor = 0.9;
    in.module.designU = 60.0;
    in.module.calculatedU = 60.0;
    in.module.uLowerLimit = 10.0;
    in.module.uUpperLimit = 1000.0;
    in.options.tubeFouling = 0.001;  // a fouled cooler: no "clean" finding
    return in;
}

std::vector<std::string> Codes(const rating::CheckResult& result) {
    std::vector<std::string> codes;
    for (const rating::Finding& finding : result.findings) codes.push_back(finding.code);
    return codes;
}

TEST(CheckRating, CleanCoolerHasNoFindings) {
    const rating::CheckResult result = rating::RateCheck(CleanCooler());
    EXPECT_EQ(result.tubesPerRow, 49);
    EXPECT_NEAR(result.bareArea, 3694.51, 0.01);
    // Air: 5.8e6 BTU/h / (0.240279 BTU/lb/F (1006 J/kg/K) x 30 F) = 804620 lb/h
    // of standard air at 0.075 lb/ft3, over the bundle face 0.85 x 12 x 36 ft2:
    // 486.9 ft/min.
    EXPECT_NEAR(result.airFlow, 804620.0, 1.0);
    EXPECT_NEAR(result.faceVelocity, 486.9, 0.1);
    for (const rating::Finding& finding : result.findings) ADD_FAILURE() << finding.code << ": " << finding.text;
}

// A geometry without a tube pitch gives no finite count of tubes: the check
// has no tubes to rate, and its capacity is not a number, rather than an
// undefined conversion to a count (the sanitizer build traps that).
TEST(CheckRating, NoTubePitchRatesNoTubes) {
    rating::CheckInput in = CleanCooler();
    in.geometry.tubePitch = 0.0;
    const rating::CheckResult result = rating::RateCheck(in);
    EXPECT_EQ(result.tubesPerRow, 0);
    EXPECT_EQ(result.bareArea, 0.0);
    EXPECT_FALSE(std::isfinite(result.capacityRatio));
}

// The tube side by regime: 145000 lb/h in 392 tubes of 0.834 in is
// G = 369.9 / (pi/4 x 0.0695^2) = 97502 lb/h/ft2, so Re = G Di / mu =
// 11294 at mu 0.6 lb/ft/h, 5647 at 1.2 and 226 at 30; vapour at the inlet
// makes it two-phase, which has no pressure drop.
TEST(CheckRating, TubeSideRegimes) {
    const struct {
        double viscosity, inletVapour;
        rating::TubeRegime regime;
        double reynolds;
    } cases[] = {
        {0.6, 0.0, rating::TubeRegime::kTurbulent, 11294.0},
        {1.2, 0.0, rating::TubeRegime::kTransitional, 5647.0},
        {30.0, 0.0, rating::TubeRegime::kLaminar, 225.9},
        {0.6, 50000.0, rating::TubeRegime::kTwoPhase, 11294.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reynolds);
        rating::CheckInput in = CleanCooler();
        in.process.inlet.liquidViscosity = in.process.outlet.liquidViscosity = c.viscosity;
        in.process.inlet.liquidFlow -= c.inletVapour;
        in.process.inlet.vapourFlow = c.inletVapour;
        const rating::CheckResult result = rating::RateCheck(in);
        EXPECT_EQ(result.tubeRegime, c.regime);
        EXPECT_NEAR(result.tubeReynolds, c.reynolds, c.reynolds * 1e-4);
        EXPECT_GT(result.tubeCoefficient, 0.0);
    }
}

// Fouling adds to the clean resistance: the air side's on the bare area, the
// tube side's scaled by D/Di = 1 / 0.834.
TEST(CheckRating, FoulingResistancesAddToTheCleanOne) {
    rating::CheckInput in = CleanCooler();
    in.options.airFouling = 0.001;
    in.options.tubeFouling = 0.002;
    const rating::CheckResult fouled = rating::RateCheck(in);
    EXPECT_NEAR(1.0 / fouled.serviceU - 1.0 / fouled.cleanU, 0.001 + 0.002 / 0.834, 1e-12);
    EXPECT_DOUBLE_EQ(fouled.cleanU, rating::RateCheck(CleanCooler()).cleanU);
    EXPECT_LT(fouled.capacityRatio, rating::RateCheck(CleanCooler()).capacityRatio);
}

// The wall of a liquid cooled at the wall, laminar, transitional and
// turbulent, in 1 and 8 passes: its temperature satisfies its own equation,
//     T_w = T_b - (T_b - T_am) ((D/Di) / h_i) U
// with the final h_i and U (T_b 160 F, T_am 105 F, D/Di = 1/0.834), to 1e-9
// K; its viscosity and factors are those of Andrade's line through the two
// ends at T_w with Kays and Crawford's exponents; and h_i is the heat factor
// times the coefficient of the same oil without a line (both ends at the
// mean viscosity: the same Re and Pr). A vapour, a two-phase service and a
// liquid whose ends share a viscosity take no factor.
TEST(CheckRating, WallOfALiquidCooledAtTheWall) {
    constexpr double kCentipoise = 0.45359237 / (0.3048 * 3600.0) * 1e3;  // per lb/ft/h
    const auto kelvin = [](double f) { return (f + 459.67) * 5.0 / 9.0; };
    const struct {
        double inlet, outlet;  // lb/ft/h
        int passes;
        rating::TubeRegime regime;
    } cases[] = {
        {0.3, 0.9, 1, rating::TubeRegime::kTurbulent},     {0.6, 1.8, 1, rating::TubeRegime::kTransitional},
        {20.0, 40.0, 1, rating::TubeRegime::kLaminar},     {0.3, 0.9, 8, rating::TubeRegime::kTurbulent},
        {20.0, 40.0, 8, rating::TubeRegime::kLaminar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inlet) + " to " + std::to_string(c.outlet) + ", passes " + std::to_string(c.passes));
        rating::CheckInput in = CleanCooler();
        in.geometry.tubePasses = c.passes;
        in.process.inlet.liquidViscosity = c.inlet;
        in.process.outlet.liquidViscosity = c.outlet;
        const rating::CheckResult r = rating::RateCheck(in);
        in.process.inlet.liquidViscosity = in.process.outlet.liquidViscosity = (c.inlet + c.outlet) / 2.0;
        const rating::CheckResult plain = rating::RateCheck(in);
        ASSERT_EQ(r.tubeRegime, c.regime);
        EXPECT_TRUE(r.wallCorrected && r.wallSettled);
        EXPECT_NEAR(r.wallTemperature, 160.0 - 55.0 * (1.0 / 0.834) / r.tubeCoefficient * r.serviceU, 1e-9 * 1.8);
        // Andrade: mu = mu_out exp(b (1/T - 1/T_out)), b = ln(mu_in/mu_out) / (1/T_in - 1/T_out).
        const double slope = std::log(c.inlet / c.outlet) / (1.0 / kelvin(200.0) - 1.0 / kelvin(120.0));
        const auto line = [&](double f) { return c.outlet * std::exp(slope * (1.0 / kelvin(f) - 1.0 / kelvin(120.0))); };
        const double ratio = line(160.0) / line(r.wallTemperature);
        EXPECT_NEAR(r.wallViscosity, line(r.wallTemperature) * kCentipoise, r.wallViscosity * 1e-10);
        const bool laminar = c.regime == rating::TubeRegime::kLaminar;
        double factor = std::pow(ratio, laminar ? 0.14 : 0.25);
        if (c.regime == rating::TubeRegime::kTransitional) {
            const double pr = 0.5 * (c.inlet + c.outlet) / 2.0 / 0.07;
            const double share = (r.tubeReynolds - 2300.0) / (1e4 - 2300.0);
            const double lam = (1.0 - share) * rating::LaminarDevelopingNusselt(2300.0, pr, 0.834 / (36.0 * 12.0));
            const double turb = share * rating::TurbulentNusselt(1e4, pr);
            factor = (lam * std::pow(ratio, 0.14) + turb * std::pow(ratio, 0.25)) / (lam + turb);
        }
        EXPECT_NEAR(r.wallHeatTransferFactor, factor, factor * 1e-10);
        EXPECT_NEAR(r.wallFrictionFactor, std::pow(ratio, laminar ? -0.5 : -0.25), r.wallFrictionFactor * 1e-10);
        EXPECT_NEAR(r.tubeCoefficient, r.wallHeatTransferFactor * plain.tubeCoefficient, r.tubeCoefficient * 1e-12);
        EXPECT_LT(r.wallTemperature, 160.0);
        EXPECT_GT(r.tubePressureDrop, plain.tubePressureDrop);
        EXPECT_FALSE(plain.wallCorrected);
    }
    // No factor: the oil of both ends alike; all vapour; vapour at the inlet.
    const std::function<void(rating::CheckInput&)> uncorrected[] = {
        [](rating::CheckInput&) {},
        [](rating::CheckInput& in) {
            for (rating::ProcessEnd* end : {&in.process.inlet, &in.process.outlet}) {
                end->vapourFlow = end->liquidFlow;
                end->liquidFlow = 0.0;
            }
            in.process.outlet.vapourViscosity = 0.04;
        },
        [](rating::CheckInput& in) {
            in.process.inlet.vapourFlow = 50000.0;
            in.process.inlet.liquidFlow -= 50000.0;
            in.process.outlet.liquidViscosity = 1.2;
        },
    };
    for (std::size_t n = 0; n < std::size(uncorrected); ++n) {
        SCOPED_TRACE(n);
        rating::CheckInput in = CleanCooler();
        uncorrected[n](in);
        const rating::CheckResult r = rating::RateCheck(in);
        EXPECT_FALSE(r.wallCorrected);
        EXPECT_EQ(r.wallHeatTransferFactor, 1.0);
        EXPECT_EQ(r.wallFrictionFactor, 1.0);
        EXPECT_EQ(r.wallViscosity, r.bulkViscosity);
        if (r.tubeRegime == rating::TubeRegime::kTwoPhase) {
            EXPECT_NEAR(r.wallTemperature, 160.0, 1e-9);
            EXPECT_NEAR(r.wallViscosity, 0.9 * kCentipoise, 1e-12);  // the liquid's mean of 0.6 and 1.2
        } else {
            EXPECT_NEAR(r.wallTemperature, 160.0 - 55.0 * (1.0 / 0.834) / r.tubeCoefficient * r.serviceU, 1e-9);
        }
    }
}

struct FindingCase {
    const char* code;
    std::function<void(rating::CheckInput&)> change;
};

const FindingCase kFindingCases[] = {
    // Half the rows: about half the capacity.
    {"undersized", [](rating::CheckInput& in) { in.geometry.tubeRows = 4; in.module.bareArea /= 2.0; }},
    // A quarter of the duty.
    {"oversized", [](rating::CheckInput& in) { in.process.duty /= 4.0; }},
    // The module's area on twice the tube length.
    {"area-basis", [](rating::CheckInput& in) { in.module.bareArea *= 2.0; }},
    {"design-u-fallback",
     [](rating::CheckInput& in) {
         in.module.calculatedU = 1200.0;
         in.module.designU = 505.0;
         in.module.designUIsMidpoint = true;
     }},
    // The air heats by 10 F instead of 40 F: four times the air flow.
    {"face-velocity-high", [](rating::CheckInput& in) { in.process.airOutletTemperature = 100.0; }},
    // The face twice as long for the same air.
    {"face-velocity-low",
     [](rating::CheckInput& in) { in.geometry.tubeLength = 72.0; in.module.bareArea *= 2.0; }},
    // A tenth of the air: Re falls under 1100 (and the face velocity under 300).
    {"air-reynolds-range", [](rating::CheckInput& in) { in.process.duty /= 10.0; }},
    // A viscous oil: Re = G Di / mu drops below 2300.
    {"tube-laminar",
     [](rating::CheckInput& in) { in.process.inlet.liquidViscosity = in.process.outlet.liquidViscosity = 30.0; }},
    // A 2.5 ft bay with 1 fan over 36 ft: the 40 % fan is sqrt(4 x 0.4 x 90 / pi) = 6.77 ft across.
    {"fan-coverage", [](rating::CheckInput& in) { in.geometry.bayWidth = 2.5; in.geometry.fansPerBay = 1; }},
    {"one-fan", [](rating::CheckInput& in) { in.geometry.fansPerBay = 1; }},
    {"tube-length", [](rating::CheckInput& in) { in.geometry.tubeLength = 52.0; in.module.bareArea *= 52.0 / 36.0; }},
    // Roetzel and Nicole give about 0.9 for these temperatures and 8 rows.
    {"correction-factor", [](rating::CheckInput& in) { in.module.correctionFactor = 1.0; }},
    // Re 5647 at mu 1.2 lb/ft/h.
    {"tube-transitional",
     [](rating::CheckInput& in) { in.process.inlet.liquidViscosity = in.process.outlet.liquidViscosity = 1.2; }},
    {"tube-pressure-drop", [](rating::CheckInput& in) { in.options.allowedTubePressureDrop = 0.01; }},
    // All vapour of 0.05 lb/ft3: G / rho = 97502 / 3600 / 0.05 = 542 ft/s
    // against the erosional 100 / sqrt(0.05) = 447 ft/s.
    {"tube-velocity",
     [](rating::CheckInput& in) {
         for (rating::ProcessEnd* end : {&in.process.inlet, &in.process.outlet}) {
             end->vapourFlow = end->liquidFlow;
             end->liquidFlow = 0.0;
             end->vapourDensity = 0.05;
         }
     }},
    {"air-pressure-drop", [](rating::CheckInput& in) { in.options.allowedAirPressureDrop = 1.0; }},
    // The air leaves hotter than the oil: the temperatures cross.
    {"correction-factor-low", [](rating::CheckInput& in) { in.process.airOutletTemperature = 150.0; }},
    // A tenth of the air: the air Reynolds number below 5000.
    {"air-pressure-drop-range", [](rating::CheckInput& in) { in.process.duty /= 10.0; }},
    {"fans-per-bay", [](rating::CheckInput& in) { in.geometry.fansPerBay = 4; }},
    // The oil thrice as viscous at its outlet: turbulent, the wall near the
    // air gives (mu_b/mu_w)^0.25 below 0.9.
    {"wall-viscosity",
     [](rating::CheckInput& in) {
         in.process.inlet.liquidViscosity = 0.3;
         in.process.outlet.liquidViscosity = 0.9;
     }},
    {"clean", [](rating::CheckInput& in) { in.options.tubeFouling = 0.0; }},
};

TEST(CheckRating, EachFindingIsFlaggedByItsCase) {
    for (const FindingCase& c : kFindingCases) {
        SCOPED_TRACE(c.code);
        rating::CheckInput in = CleanCooler();
        c.change(in);
        const std::vector<std::string> codes = Codes(rating::RateCheck(in));
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end());
    }
}

// Passes: n passes take the bay's flow through a n-th of its tubes, so the
// velocity and Re grow n-fold; a pass arrangement without a Roetzel and Nicole
// table, a roughness beyond Colebrook's range, or an end with a negative flow,
// is not rated (and RateCheck does not throw).
TEST(CheckRating, TubePasses) {
    rating::CheckInput in = CleanCooler();
    const rating::CheckResult one = rating::RateCheck(in);
    in.geometry.tubePasses = 8;
    const rating::CheckResult eight = rating::RateCheck(in);
    ASSERT_TRUE(eight.rated) << eight.notRated;
    EXPECT_EQ(eight.tubePasses, 8);
    EXPECT_NEAR(eight.tubeVelocity, 8.0 * one.tubeVelocity, one.tubeVelocity * 1e-12);
    EXPECT_NEAR(eight.tubeReynolds, 8.0 * one.tubeReynolds, one.tubeReynolds * 1e-12);
    EXPECT_GT(eight.correctionFactor, one.correctionFactor);

    const std::pair<int, int> arrangements[] = {{8, 1}, {8, 8}, {4, 2}, {1, 1}, {8, 2}, {3, 2}, {4, 3}, {8, 0}};
    for (const auto& [rows, passes] : arrangements) {
        const bool rated = passes == 1 || passes == rows || (passes == 2 && rows == 4);
        EXPECT_EQ(rating::TubePassesRated(rows, passes), rated) << rows << " rows, " << passes << " passes";
        in.geometry.tubeRows = rows;
        in.geometry.tubePasses = passes;
        const rating::CheckResult result = rating::RateCheck(in);
        EXPECT_EQ(result.rated, rated);
        EXPECT_EQ(result.notRated.empty(), rated);
        if (!rated) {
            EXPECT_TRUE(result.findings.empty());
        }
    }

    // Colebrook's range: e/D up to 0.05 (0.834 in: 0.0417 in).
    rating::CheckInput rough = CleanCooler();
    rough.options.tubeRoughness = 0.0417;
    EXPECT_TRUE(rating::RateCheck(rough).rated);
    rough.options.tubeRoughness = 0.0418;
    EXPECT_NE(rating::RateCheck(rough).notRated.find("roughness"), std::string::npos);

    rating::CheckInput negative = CleanCooler();
    negative.process.outlet.vapourFlow = -1000.0;
    const rating::CheckResult refused = rating::RateCheck(negative);
    EXPECT_FALSE(refused.rated);
    EXPECT_NE(refused.notRated.find("outlet"), std::string::npos) << refused.notRated;
}

// Options outside the ranges that the case-file reader keeps to (a library
// caller may give any): not rated, the option named.
TEST(CheckRating, OptionsOutOfRangeAreNotRated) {
    const struct {
        const char* option;
        std::function<void(rating::CheckOptions&)> change;
    } kOutOfRange[] = {
        {"fanEfficiency", [](rating::CheckOptions& o) { o.fanEfficiency = 0.0; }},
        {"fanEfficiency", [](rating::CheckOptions& o) { o.fanEfficiency = std::nan(""); }},
        {"fanEfficiency", [](rating::CheckOptions& o) { o.fanEfficiency = -0.5; }},
        {"driveEfficiency", [](rating::CheckOptions& o) { o.driveEfficiency = 1.5; }},
        {"airPressure", [](rating::CheckOptions& o) { o.airPressure = 5e-324; }},
        {"airPressure", [](rating::CheckOptions& o) { o.airPressure = 999.0; }},
        {"tubeFouling", [](rating::CheckOptions& o) { o.tubeFouling = -1e-4; }},
        {"finConductivity", [](rating::CheckOptions& o) { o.finConductivity = INFINITY; }},
        {"allowedAirPressureDrop", [](rating::CheckOptions& o) { o.allowedAirPressureDrop = 0.0; }},
    };
    for (const auto& c : kOutOfRange) {
        SCOPED_TRACE(c.option);
        rating::CheckInput in = CleanCooler();
        c.change(in.options);
        const rating::CheckResult result = rating::RateCheck(in);
        EXPECT_FALSE(result.rated);
        EXPECT_NE(result.notRated.find(std::string("the check option ") + c.option + " is not"), std::string::npos)
            << result.notRated;
        EXPECT_TRUE(result.findings.empty());
    }
    rating::CheckInput lowest = CleanCooler();
    lowest.options.airPressure = 1000.0;
    lowest.options.fanEfficiency = 1.0;
    EXPECT_TRUE(rating::RateCheck(lowest).rated);
}

// A given air flow is rated as is, whatever the air temperatures say; the
// face velocity and the fan share it.
TEST(CheckRating, GivenAirFlowIsRatedAsIs) {
    rating::CheckInput in = CleanCooler();
    in.process.airFlow = 2.0 * 804620.0;
    const rating::CheckResult result = rating::RateCheck(in);
    EXPECT_DOUBLE_EQ(result.airFlow, 2.0 * 804620.0);
    EXPECT_NEAR(result.faceVelocity, 2.0 * 486.9, 0.2);
}

// The fans, by hand: 804620 lb/h = 101.380 kg/s of air entering at 90 F,
// 1.15592 kg/m3 at 101325 Pa: 87.705 m3/s for the bay, 29.235 m3/s a fan.
// The 40 % fan over 0.85 x 12 x 36 / 3 = 122.4 ft2 is
// sqrt(4 x 0.4 x 122.4 / pi) = 7.8954 ft = 2.40653 m across, 4.54853 m2, so
// 6.42735 m/s and a velocity pressure of 1.15592 x 6.42735^2 / 2 = 23.876 Pa.
// A site at 84000 Pa has thinner air: more volume, more velocity pressure.
TEST(CheckRating, FanTotalPressureAndPower) {
    rating::CheckInput in = CleanCooler();
    const rating::CheckResult result = rating::RateCheck(in);
    EXPECT_NEAR(result.fanDiameter, 7.8954, 1e-4);
    EXPECT_NEAR(rating::BundleFaceArea(12.0, 36.0), 367.2, 1e-9);
    EXPECT_NEAR(result.fanTotalPressure - result.airPressureDrop, 23.876, 0.001);
    EXPECT_NEAR(result.fanPower, 29.235 * result.fanTotalPressure / 0.65 / 745.7, 0.001);
    EXPECT_NEAR(result.totalFanPower, 3.0 * result.fanPower, 1e-12);
    EXPECT_EQ(result.driveEfficiency, 0.95);

    in.options.airPressure = 84000.0;
    const rating::CheckResult high = rating::RateCheck(in);
    EXPECT_NEAR(high.fanTotalPressure - high.airPressureDrop, 23.876 * 101325.0 / 84000.0, 0.001);
    EXPECT_GT(high.airPressureDrop, result.airPressureDrop);
}

}  // namespace
