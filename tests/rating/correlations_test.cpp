// Each correlation of the check rating against published reference values
// (the values of an open-source heat-transfer library's own tests), to 1e-9
// relative.
#include "rating/correlations.h"

#include "../../rating/src/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kRelative = 1e-9;

void ExpectRelative(double actual, double expected) { EXPECT_NEAR(actual, expected, std::fabs(expected) * kRelative); }

// 4 rows of 20 tubes, 3 m long, D 25.4 mm, fin tip diameter 57.2 mm, fins
// 0.406 mm thick at 2.309 mm, pitches 60.33 mm across and 52.07 mm along the
// air flow.
rating::FinnedTubeBank ReferenceBank() {
    rating::FinnedTubeBank bank;
    bank.tubesPerRow = 20;
    bank.rows = 4;
    bank.tubeLength = 3.0;
    bank.outsideDiameter = 0.0254;
    bank.finDiameter = 0.0572;
    bank.finThickness = 0.000406;
    bank.finInterval = 0.002309;
    bank.pitchNormal = 0.06033;
    bank.pitchParallel = 0.05207;
    return bank;
}

TEST(Correlations, FinnedBankAreas) {
    const rating::BankAreas areas = rating::FinnedBankAreas(ReferenceBank());
    ExpectRelative(areas.total, 452.22587589442134);
    ExpectRelative(areas.minimumFlow, 1.7603093113902122);
    ExpectRelative(areas.areaIncrease, 23.613511660977412);
}

// Briggs and Young with the fins at the Kern and Kraus efficiency, on the
// bare-tube basis: 21.56 kg/s of air, cp 1007, mu 1.85e-5, k 0.0263, fins of
// conductivity 205.
TEST(Correlations, BriggsYoungBareTubeBasis) {
    const rating::FinnedTubeBank bank = ReferenceBank();
    const rating::BankAreas areas = rating::FinnedBankAreas(bank);
    const double film = rating::BriggsYoungCoefficient(bank, areas, rating::BriggsYoungFinFactor(bank), 21.56, 1007.0,
                                                       1.85e-5, 0.0263);
    const double efficiency =
        rating::KernKrausFinEfficiency(bank.outsideDiameter, bank.finDiameter, bank.finThickness, 205.0, film);
    ExpectRelative(rating::BareTubeBasisCoefficient(film, efficiency, areas), 1422.8722403237716);
}

// The modified Bessel functions at the arguments of the published tables
// (Abramowitz and Stegun, Handbook of Mathematical Functions, 1964, table
// 9.11), to their ten digits: the power series (x = 1) and the integral.
TEST(ModifiedBessel, PublishedValues) {
    const struct {
        double x, i0, i1, k0, k1;
    } cases[] = {
        {1.0, 1.266065878, 0.5651591040, 0.4210244382, 0.6019072302},
        {2.0, 2.279585302, 1.590636855, 0.1138938727, 0.1398658818},
        {5.0, 27.23987182, 24.33564214, 3.691098334e-3, 4.044613445e-3},
        {10.0, 2815.716628, 2670.988304, 1.778006232e-5, 1.864877345e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const rating::ModifiedBessel b = rating::ModifiedBesselFunctions(c.x);
        EXPECT_NEAR(b.i0, c.i0, c.i0 * 5e-10);
        EXPECT_NEAR(b.i1, c.i1, c.i1 * 5e-10);
        EXPECT_NEAR(b.k0, c.k0, c.k0 * 5e-10);
        EXPECT_NEAR(b.k1, c.k1, c.k1 * 5e-10);
    }
}

// Over the fin efficiency's whole range, on a log grid and on both sides of
// the changes of method (x = 1.5 and 30): each function against the standard
// library's independent implementation, and the four together against the
// Wronskian I0 K1 + I1 K0 = 1/x (Abramowitz and Stegun 9.6.15).
TEST(ModifiedBessel, AgreeWithTheStandardLibraryAndTheWronskian) {
    constexpr double kToStandard = 5e-15;
    constexpr double kToWronskian = 2e-15;
    std::vector<double> arguments;
    for (int i = 0; i <= 400; ++i) arguments.push_back(1e-3 * std::pow(6e5, i / 400.0));  // 1e-3 to 600
    for (const double change : {1.5, 30.0}) {
        arguments.push_back(std::nextafter(change, 0.0));
        arguments.push_back(change);
        arguments.push_back(std::nextafter(change, HUGE_VAL));
    }
    for (const double x : arguments) {
        SCOPED_TRACE(x);
        const rating::ModifiedBessel b = rating::ModifiedBesselFunctions(x);
        const double expected[] = {std::cyl_bessel_i(0.0, x), std::cyl_bessel_i(1.0, x), std::cyl_bessel_k(0.0, x),
                                   std::cyl_bessel_k(1.0, x)};
        const double actual[] = {b.i0, b.i1, b.k0, b.k1};
        for (int f = 0; f < 4; ++f) EXPECT_NEAR(actual[f], expected[f], expected[f] * kToStandard) << f;
        EXPECT_NEAR(x * (b.i0 * b.k1 + b.i1 * b.k0), 1.0, kToWronskian);
    }
}

// An argument that is not a positive number gives not a number (and ends).
TEST(ModifiedBessel, NotAPositiveArgument) {
    for (const double x : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        const rating::ModifiedBessel b = rating::ModifiedBesselFunctions(x);
        EXPECT_TRUE(std::isnan(b.i0) && std::isnan(b.i1) && std::isnan(b.k0) && std::isnan(b.k1));
    }
}

TEST(Correlations, KernKrausFinEfficiency) {
    ExpectRelative(rating::KernKrausFinEfficiency(0.0254, 0.05715, 3.8e-4, 200.0, 58.0), 0.8412588620231153);
}

// Fins that hardly conduct (m r_e beyond the Bessel functions' range): the
// large-argument form must meet the Bessel form, evaluated here at the same
// point, to the O((m r_o)^-2) of its expansion; and an infinite, zero,
// negative or undefined film coefficient gives zero or not a number.
TEST(Correlations, KernKrausFinEfficiencyOfFinsThatHardlyConduct) {
    const double ro = 0.0127;
    const double re = 0.028575;
    const double t = 3.8e-4;
    const double h = 58.0;
    const double m = 601.0 / re;  // just beyond the Bessel form's range
    const double k = 2.0 * h / (t * m * m);
    const double exact = 2.0 * ro / (m * (re * re - ro * ro)) *
                         (std::cyl_bessel_i(1.0, m * re) * std::cyl_bessel_k(1.0, m * ro) -
                          std::cyl_bessel_k(1.0, m * re) * std::cyl_bessel_i(1.0, m * ro)) /
                         (std::cyl_bessel_i(0.0, m * ro) * std::cyl_bessel_k(1.0, m * re) +
                          std::cyl_bessel_i(1.0, m * re) * std::cyl_bessel_k(0.0, m * ro));
    EXPECT_NEAR(rating::KernKrausFinEfficiency(2.0 * ro, 2.0 * re, t, k, h), exact, exact * 1e-5);

    EXPECT_EQ(rating::KernKrausFinEfficiency(2.0 * ro, 2.0 * re, t, 200.0, HUGE_VAL), 0.0);
    for (const double film : {0.0, -58.0, std::nan("")}) {
        SCOPED_TRACE(film);
        EXPECT_TRUE(std::isnan(rating::KernKrausFinEfficiency(2.0 * ro, 2.0 * re, t, 200.0, film)));
    }
}

// The reference values of the Roetzel and Nicole tables, with the coefficients
// of each table checked through them (the one-pass 1- to 3-row tables at the
// first temperatures; no reference value is published for them, so there the
// factor must differ from the 4-row one's, showing each table is its own).
// More rows than a table has take the 4-row table; arrangements without a
// table are refused.
TEST(Correlations, RoetzelNicoleCorrection) {
    const struct {
        double hotIn, hotOut, coldIn, coldOut;
        int rows, passes;
        double factor;
    } cases[] = {
        {125.0, 45.0, 25.0, 95.0, 4, 1, 0.5505093604092706},
        {125.0, 45.0, 25.0, 95.0, 8, 1, 0.5505093604092706},
        {93.0, 52.0, 35.0, 54.59, 4, 2, 0.9570456123827128},
        {125.0, 45.0, 25.0, 95.0, 2, 2, 0.628892450984216},
        {125.0, 45.0, 25.0, 95.0, 3, 3, 0.7895159305090949},
        {125.0, 45.0, 25.0, 95.0, 4, 4, 0.8868407608497659},
        {125.0, 45.0, 25.0, 95.0, 6, 6, 0.8868407608497659},
        {125.0, 45.0, 25.0, 95.0, 4, 2, 0.7042900389411688},
        {93.0, 52.0, 35.0, 54.59, 2, 2, 0.9553758498665321},
        {93.0, 52.0, 35.0, 54.59, 3, 3, 0.9797636159385181},
        {93.0, 52.0, 35.0, 54.59, 4, 4, 0.9869960837247934},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.passes) + " passes");
        const rating::RoetzelNicoleTable* table = rating::RoetzelNicoleTableFor(c.rows, c.passes);
        ASSERT_NE(table, nullptr);
        ExpectRelative(rating::RoetzelNicoleCorrection(c.hotIn, c.hotOut, c.coldIn, c.coldOut, *table), c.factor);
    }
    double previous = 0.5505093604092706;
    for (const int rows : {3, 2, 1}) {
        const double factor = rating::RoetzelNicoleCorrection(125.0, 45.0, 25.0, 95.0,
                                                              *rating::RoetzelNicoleTableFor(rows, 1));
        EXPECT_GT(std::fabs(factor - previous), 1e-3) << rows;
        previous = factor;
    }
    for (const auto& [rows, passes] : {std::pair{3, 2}, {5, 2}, {4, 3}, {0, 1}, {2, 4}}) {
        EXPECT_EQ(rating::RoetzelNicoleTableFor(rows, passes), nullptr) << rows << " rows, " << passes << " passes";
    }
}

TEST(Correlations, EsduHighFinPressureDrop) {
    ExpectRelative(rating::EsduHighFinPressureDrop(0.914, 0.048666666666666664,
                                                   rating::EsduBankFactor(4.583333333333335, rating::EsduPitchFactor(0.0164, 0.0313, 0.0271)),
                                                   0.36584601891874957, 0.0164, 4, 1.217, 1.8e-5),
                   485.6307687791502);
}

// Gnielinski with f 0.0185 at Re 1e5, Pr 1.2; the one-phase Nusselt number in
// each regime, worked from the formulas (laminar Re 1000 and 150,
// transitional Re 5000).
TEST(Correlations, TubeSideNusselt) {
    ExpectRelative(rating::GnielinskiNusselt(1e5, 1.2, 0.0185), 254.62682749359632);
    ExpectRelative(rating::OnePhaseNusselt(1000.0, 50.0, 0.02 / 6.0), 8.426160638771844);
    ExpectRelative(rating::OnePhaseNusselt(5000.0, 7.0, 0.02 / 6.0), 31.70976967014773);
    ExpectRelative(rating::OnePhaseNusselt(150.0, 300.0, 0.002), 6.901844203860563);
}

// The one-phase Nusselt number has no step where the regimes meet.
TEST(Correlations, TubeSideNusseltIsContinuousAtTheRegimeLimits) {
    for (const double prandtl : {0.7, 7.0, 300.0}) {
        for (const double diameterOverLength : {1e-4, 0.02 / 6.0, 0.05}) {
            SCOPED_TRACE(std::to_string(prandtl) + " " + std::to_string(diameterOverLength));
            for (const double limit : {rating::kLaminarLimit, rating::kTurbulentLimit}) {
                const double below = rating::OnePhaseNusselt(std::nextafter(limit, 0.0), prandtl, diameterOverLength);
                const double at = rating::OnePhaseNusselt(limit, prandtl, diameterOverLength);
                EXPECT_NEAR(below, at, at * 1e-9) << limit;
            }
        }
    }
}

// The gas-phase resistance adds Z / h_g to the condensing resistance, and
// nothing when Z is not positive.
TEST(Correlations, SilverBellGhaly) {
    EXPECT_DOUBLE_EQ(rating::SilverBellGhalyCoefficient(2000.0, 100.0, 0.25), 1.0 / (1.0 / 2000.0 + 0.25 / 100.0));
    EXPECT_EQ(rating::SilverBellGhalyCoefficient(2000.0, 100.0, 0.0), 2000.0);
    EXPECT_EQ(rating::SilverBellGhalyCoefficient(2000.0, 100.0, -0.1), 2000.0);
}

// Mueller-Steinhagen and Heck: 0.6 kg/s at x 0.1 in a smooth 0.05 m tube
// (outside reference); the exact means of the same flow from x 0 to 1 (a
// total condenser, where the Simpson rule on 20 intervals gave 3564.12;
// from the Beta integrals) and from 0.05 to 0.6 (worked from the
// antiderivative), to 1e-12; either
// direction of x; over a range of x, the mean meets the mean of the local
// gradients by a fine midpoint sum; fractions within 1e-6 take the gradient
// at their mean.
TEST(Correlations, MullerSteinhagenHeck) {
    const double flux = 0.6 / (3.14159265358979323846 / 4.0 * 0.05 * 0.05);
    const rating::TwoPhaseFluid fluid{915.0, 2.67, 180e-6, 14e-6};
    const auto gradient = [&](double in, double out) {
        return rating::MullerSteinhagenHeckGradient(flux, 0.05, 0.0, fluid, rating::MullerSteinhagenHeckMeanOf(in, out));
    };
    ExpectRelative(gradient(0.1, 0.1), 793.4465457435078);
    // From x 0 to 1 by the Beta integrals, not the antiderivative: the
    // means of (1 - x)^(1/3) and x (1 - x)^(1/3) over [0, 1] are 3/4 and
    // B(2, 4/3) = 9/28, so the weights are A's 3/4 - 2 x 9/28 = 3/28 and B's
    // 2 x 9/28 + 1/4 = 25/28; A and B are the gradients at x 0 and x 1,
    // whose weights are (1, 0) and (0, 1). The value is 3584.400989837077.
    const double total = (3.0 * gradient(0.0, 0.0) + 25.0 * gradient(1.0, 1.0)) / 28.0;
    EXPECT_NEAR(gradient(1.0, 0.0), total, total * 1e-12);
    EXPECT_NEAR(gradient(0.0, 1.0), total, total * 1e-12);
    EXPECT_NEAR(gradient(0.6, 0.05), 2426.318536189543, 2426.318536189543 * 1e-12);
    // The mean from x 0.2 to 0.8 against a midpoint sum of the gradients at
    // equal fractions (10^4 intervals).
    double sum = 0.0;
    constexpr int kSteps = 10000;
    for (int j = 0; j < kSteps; ++j) {
        const double x = 0.2 + (j + 0.5) * 0.6 / kSteps;
        sum += gradient(x, x);
    }
    EXPECT_NEAR(gradient(0.8, 0.2), sum / kSteps, sum / kSteps * 1e-7);
    const double half = std::ldexp(1.0, -21);  // 4.8e-7, so that the ends and their mean are exact
    EXPECT_EQ(gradient(0.25 + half, 0.25 - half), gradient(0.25, 0.25));
}

// Kays and Crawford's factors of the viscosity ratio on a liquid (the
// values of the open-source ht library's wall_factor_Nu and wall_factor_fd,
// and worked from them): heated, r = 8e-4 / 3e-4, turbulent; cooled, r =
// 3e-4 / 8e-4, turbulent and laminar; to 1e-12.
TEST(Correlations, KaysCrawfordWallFactors) {
    const struct {
        double ratio;
        bool turbulent, heated;
        double nusselt, friction;  // the factors r^n, r^m; 0: no reference
    } cases[] = {
        {8e-4 / 3e-4, true, true, 1.1139265634480144, 0.7825422900366437},
        {3e-4 / 8e-4, true, false, 0.7825422900366437, 1.277886208492545},
        {3e-4 / 8e-4, false, false, 0.8716946438932578, 1.6329931618554523},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + (c.turbulent ? " turbulent" : " laminar"));
        const rating::WallExponents e = rating::KaysCrawfordLiquidExponents(c.turbulent, c.heated);
        EXPECT_NEAR(std::pow(c.ratio, e.nusselt), c.nusselt, c.nusselt * 1e-12);
        EXPECT_NEAR(std::pow(c.ratio, e.friction), c.friction, c.friction * 1e-12);
    }
}

// Andrade's line passes through its two points, and at the temperature whose
// 1/T is the mean of theirs gives the geometric mean of their viscosities.
TEST(Correlations, AndradeLine) {
    const rating::AndradeLine line = rating::AndradeLineThrough(380.0, 2e-3, 320.0, 9e-3);
    ExpectRelative(line.At(380.0), 2e-3);
    ExpectRelative(line.At(320.0), 9e-3);
    ExpectRelative(line.At(2.0 / (1.0 / 380.0 + 1.0 / 320.0)), std::sqrt(2e-3 * 9e-3));
}

// The ends of Nu each take their own factor: laminar Nu x fl, turbulent Nu x
// ft, and in between (1 - g) Nu_lam(2300) fl + g Nu_turb(1e4) ft.
TEST(Correlations, TubeSideNusseltEndsTakeTheirFactors) {
    const double dOverL = 0.02 / 6.0;
    ExpectRelative(rating::OnePhaseNusseltEndsOf(1000.0, 50.0, dOverL).With(0.8, 0.5), 0.8 * 8.426160638771844);
    ExpectRelative(rating::OnePhaseNusseltEndsOf(2e4, 7.0, dOverL).With(0.8, 0.5),
                   0.5 * rating::TurbulentNusselt(2e4, 7.0));
    const double share = (5000.0 - 2300.0) / (1e4 - 2300.0);
    ExpectRelative(rating::OnePhaseNusseltEndsOf(5000.0, 7.0, dOverL).With(0.8, 0.5),
                   (1.0 - share) * rating::LaminarDevelopingNusselt(2300.0, 7.0, dOverL) * 0.8 +
                       share * rating::TurbulentNusselt(1e4, 7.0) * 0.5);
}

// The ESDU row factor on fewer than four rows.
TEST(Correlations, EsduRowFactor) {
    const std::pair<int, double> cases[] = {{1, 0.76}, {2, 0.84}, {3, 0.92}, {4, 1.0}, {10, 1.0}};
    for (const auto& [rows, factor] : cases) EXPECT_EQ(rating::EsduRowFactor(rows), factor) << rows;
}

// 0.35 kg/s in a 0.03 m tube, rho_v 6.36, rho_l 582.9, k_l 0.098, mu_l 159e-6,
// cp_l 2520, at the one vapour fraction 0.85 (both ends alike).
TEST(Correlations, BoykoKruzhilin) {
    ExpectRelative(rating::BoykoKruzhilinCoefficient(0.35, 0.03, 582.9, 6.36, 0.098, 159e-6, 2520.0, 0.85, 0.85),
                   10516.309670947165);
}

// 10 kg/s of rho 1000, mu 1e-5 in a smooth 0.1 m tube (G = 10 / (pi 0.1^2 / 4),
// Re 1.27e7): f G^2 / (2 rho D) = 63.434 Pa over 1 m, worked outside the code
// with Colebrook's equation solved by bisection.
TEST(Correlations, OnePhaseGradient) {
    ExpectRelative(rating::OnePhaseGradient(10.0 / (3.14159265358979323846 / 4.0 * 0.01), 0.1, 0.0, 1000.0, 1e-5),
                   63.43447321097365);
}

// Laminar flow takes 64/Re; the Colebrook factor of a rough tube lies above the
// smooth one (e/D 0.01 at Re 1e5: Moody chart about 0.038).
TEST(Correlations, DarcyFrictionRegimes) {
    ExpectRelative(rating::DarcyFriction(1000.0, 0.0), 0.064);
    EXPECT_NEAR(rating::DarcyFriction(1e5, 0.01), 0.038, 0.001);
}

// The LMTD of equal terminal differences is that difference (the general form
// divides 0 by 0); 100-60 against 20-40: (60 - 40) / ln(60/40) = 49.3261 F.
TEST(Correlations, LogMeanTemperatureDifference) {
    EXPECT_DOUBLE_EQ(rating::LogMeanTemperatureDifference(100.0, 60.0, 20.0, 60.0), 40.0);
    EXPECT_NEAR(rating::LogMeanTemperatureDifference(100.0, 60.0, 20.0, 40.0), 20.0 / std::log(1.5), 1e-12);
}

// Sutherland's law gives its reference values at 273.15 K; the density of
// dry air at 300 K is 101325 / (287.05 x 300) = 1.176624 kg/m3, and in
// proportion to the pressure (84000 Pa, about 1600 m up: 0.975439).
TEST(Correlations, DryAirProperties) {
    EXPECT_DOUBLE_EQ(rating::DryAirViscosity(273.15), 1.716e-5);
    EXPECT_DOUBLE_EQ(rating::DryAirConductivity(273.15), 0.0241);
    EXPECT_NEAR(rating::DryAirDensity(300.0, 101325.0), 1.176624, 1e-6);
    EXPECT_NEAR(rating::DryAirDensity(300.0, 84000.0), 0.975439, 1e-6);
}

}  // namespace
