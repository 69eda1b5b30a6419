// Process data checks and the mean temperature difference.
#include "engine/loaded_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the stage that judges the process data before sizing, and the temperature difference
// computed from it. Tables drive the single checks on bare records, where the test fills in by
// hand the fields an earlier check would have set. Two tests load a full CaseInputs and call
// CheckProcessData, to show that the checks continue after an error and report in a fixed order.
// The mass balance supplies the vapour fractions that the temperature check reads, so it has to
// come first.
const char* const kNoFlow = "Process fluid mass flow rate must be greater than zero";
const char* const kUnbalanced = "Process fluid mass flow rates at the inlet and outlet are not the same";
// The position is the test number less one, so the texts must stay in the order in which the
// engine makes its tests.
const char* const kTemperatureMessages[] = {
    "Process fluid inlet temperature cannot be equal to the process fluid outlet temperature in sensible cooling",
    "Process fluid inlet temperature cannot be less than the process fluid outlet temperature",
    "Process fluid inlet temperature cannot be less than or equal to the air outlet temperature",
    "Process fluid inlet temperature cannot be less than or equal to the air inlet temperature",
    "Air inlet temperature cannot be greater than or equal to the air outlet temperature",
    "Air inlet temperature cannot be greater than or equal to the process fluid outlet temperature",
};
const char* const kOverdesignLow = "Specified heat exchnager overdesign factor is less than unity";
const char* const kOverdesignHigh = "Specified heat exchnager overdesign factor is greater than 2.0, and looks high!";
const char* const kBaysOverridden = "Number of Bays shall not be specfied. Specified number of bays are overriden.";

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A record that has not written processFlow keeps this marker.
constexpr double kUnset = -1.0;

// The flows of both ends (lb/h), the error expected (null: none) and the
// process flow expected.
struct BalanceCase {
    // Shown by SCOPED_TRACE when a row fails; it has no part in the check.
    const char* what;
    double inletLiquid, inletVapor, outletLiquid, outletVapor;
    const char* error;
    // For a refused row this is the marker, meaning that the field must not be written.
    double processFlow;
};
// The flow error and the balance error exclude each other here: a row with an unusable total
// expects the first alone. The rows that are not numbers or infinite matter because a plain ratio
// test can let them through: comparisons with NaN are false, and infinity over infinity is NaN.
const BalanceCase kBalances[] = {
    // 10009 / 10000 - 1 = 0.09 %: within 0.1 %, the mean (10000 + 10009) / 2.
    {"0.09 % above", 10000.0, 0.0, 10009.0, 0.0, nullptr, 10004.5},
    // 1 - 9991 / 10000 = 0.09 %; mean 9995.5.
    {"0.09 % below", 10000.0, 0.0, 9991.0, 0.0, nullptr, 9995.5},
    {"0.15 % above", 10000.0, 0.0, 10015.0, 0.0, kUnbalanced, kUnset},
    {"0.15 % below", 10000.0, 0.0, 9985.0, 0.0, kUnbalanced, kUnset},
    // 6000 + 4000 in, all 10000 condensed out: balanced.
    {"condensing", 4000.0, 6000.0, 10000.0, 0.0, nullptr, 10000.0},
    // A stream with no usable total at one end or both: refused in place of the balance test.
    {"both zero", 0.0, 0.0, 0.0, 0.0, kNoFlow, kUnset},
    {"inlet zero", 0.0, 0.0, 10000.0, 0.0, kNoFlow, kUnset},
    {"outlet zero", 10000.0, 0.0, 0.0, 0.0, kNoFlow, kUnset},
    {"both negative", -10000.0, 0.0, -10000.0, 0.0, kNoFlow, kUnset},
    {"outlet negative", 10000.0, 0.0, 0.0, -10000.0, kNoFlow, kUnset},
    {"inlet not a number", kNaN, 0.0, 10000.0, 0.0, kNoFlow, kUnset},
    {"outlet not a number", 10000.0, 0.0, 0.0, kNaN, kNoFlow, kUnset},
    {"both infinite", kInfinity, 0.0, kInfinity, 0.0, kNoFlow, kUnset},
};

TEST(MassBalance, TotalsWithinOneTenthOfAPercentGiveTheMeanFlow) {
    for (const BalanceCase& c : kBalances) {
        SCOPED_TRACE(c.what);
        CSizingExpert record(0);
        record.status = 1;
        // Without the marker, a refused row could not be told from one that wrote a zero flow.
        record.processFlow = kUnset;
        record.inlet.liquidFlow = c.inletLiquid;
        record.inlet.vaporFlow = c.inletVapor;
        record.outlet.liquidFlow = c.outletLiquid;
        record.outlet.vaporFlow = c.outletVapor;
        record.CheckMassBalance();
        EXPECT_EQ(TextsOf(record.errors), OneOrNone(c.error));
        EXPECT_EQ(record.status, c.error == nullptr ? 1 : 0);
        // One comparison serves both outcomes: a balanced row must give the mean within rounding,
        // and a refused row must still hold -1.
        EXPECT_NEAR(record.processFlow, c.processFlow, 1e-9);
    }
}

// The fractions and the end totals are needed by later checks even when the balance is refused, so
// they must be written before or regardless of the error.
TEST(MassBalance, VaporFractionsAreSetWhateverTheOutcome) {
    // 2500 of 10000 lb/h vapour in (0.25), all liquid out; first unbalanced
    // (10015 out), then with no flow out (0 / 0 is not a number).
    CSizingExpert unbalanced(0);
    unbalanced.inlet.liquidFlow = 7500.0;
    unbalanced.inlet.vaporFlow = 2500.0;
    // The outlet has no vapour, so its fraction is 0 / 10015 = 0 and its total is the liquid flow
    // alone.
    unbalanced.outlet.liquidFlow = 10015.0;
    unbalanced.CheckMassBalance();
    EXPECT_DOUBLE_EQ(unbalanced.inletVaporFraction, 0.25);
    EXPECT_DOUBLE_EQ(unbalanced.outletVaporFraction, 0.0);
    EXPECT_DOUBLE_EQ(unbalanced.inletTotalFlow, 10000.0);
    EXPECT_DOUBLE_EQ(unbalanced.outletTotalFlow, 10015.0);

    CSizingExpert noOutletFlow(0);
    noOutletFlow.inlet.liquidFlow = 7500.0;
    noOutletFlow.inlet.vaporFlow = 2500.0;
    noOutletFlow.CheckMassBalance();
    EXPECT_DOUBLE_EQ(noOutletFlow.inletVaporFraction, 0.25);
    // Needs isnan because a NaN is equal to nothing, not even itself, so an equality check would
    // fail here.
    EXPECT_TRUE(std::isnan(noOutletFlow.outletVaporFraction));
}

// Vapour fractions at both ends, the four temperatures (deg F) and the
// numbers (1 to 6) of the tests expected to fail, in order.
struct TemperatureCase {
    const char* what;
    double xi, xo, tpi, tpo, tai, tao;
    // A list, since one set of temperatures can fail several tests at once; empty means that the
    // row is accepted.
    std::vector<int> failing;
};

TEST(Temperatures, EachTestReportsItsOwnError) {
    // The first test applies when both ends are in the same single phase, with small tolerances:
    // 0.99999 counts as all vapour but 0.9999 does not, and 0.0005 F apart counts as equal but
    // 0.01 F does not. A condenser at constant temperature therefore passes. In the {3, 4, 6} row,
    // air at 300 to 320 meets a process inlet of 300 and outlet of 150: 300 <= 320, 300 <= 300 and
    // 300 >= 150 all fail, while 300 < 320 keeps test 5 quiet.
    const TemperatureCase cases[] = {
        {"counterflow cooling", 0.0, 0.0, 300.0, 150.0, 100.0, 120.0, {}},
        {"all liquid, no change", 0.0, 0.0, 200.0, 200.0, 100.0, 120.0, {1}},
        {"all liquid, 0.0005 F apart", 0.0, 0.0, 200.0, 199.9995, 100.0, 120.0, {1}},
        {"all liquid, 0.01 F apart", 0.0, 0.0, 200.0, 199.99, 100.0, 120.0, {}},
        {"all vapour, no change", 1.0, 1.0, 200.0, 200.0, 100.0, 120.0, {1}},
        {"vapour fraction 0.99999 both ends", 0.99999, 0.99999, 200.0, 200.0, 100.0, 120.0, {1}},
        {"vapour fraction 0.9999 both ends", 0.9999, 0.9999, 200.0, 200.0, 100.0, 120.0, {}},
        {"condenser, all vapour to all liquid", 1.0, 0.0, 200.0, 200.0, 100.0, 120.0, {}},
        {"two-phase at both ends", 0.5, 0.2, 200.0, 200.0, 100.0, 120.0, {}},
        {"process fluid warms", 0.0, 0.0, 150.0, 300.0, 100.0, 120.0, {2}},
        {"air leaves at the process inlet temperature", 0.0, 0.0, 300.0, 150.0, 100.0, 300.0, {3}},
        {"air enters at the process inlet temperature", 0.0, 0.0, 300.0, 150.0, 300.0, 320.0, {3, 4, 6}},
        {"air does not warm", 0.0, 0.0, 300.0, 150.0, 120.0, 120.0, {5}},
        {"air enters at the process outlet temperature", 0.0, 0.0, 300.0, 150.0, 150.0, 200.0, {6}},
    };
    for (const TemperatureCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSizingExpert record(0);
        record.status = 1;
        // Set directly because CheckMassBalance, which normally derives them from the flows, is
        // not called here.
        record.inletVaporFraction = c.xi;
        record.outletVaporFraction = c.xo;
        record.inlet.temperature = c.tpi;
        record.outlet.temperature = c.tpo;
        record.airInlet.temperature = c.tai;
        record.airOutlet.temperature = c.tao;
        record.CheckTemperatures();
        std::vector<std::string> expected;
        // Turns the test numbers, counted from 1, into positions counted from 0; the order of the
        // list is the order expected in the record.
        for (int test : c.failing) expected.emplace_back(kTemperatureMessages[test - 1]);
        EXPECT_EQ(TextsOf(record.errors), expected);
        EXPECT_EQ(record.status, c.failing.empty() ? 1 : 0);
    }
}

TEST(ProcessChecks, EveryCheckRunsAndReportsInOrder) {
    // Unbalanced flows, air leaving above the process inlet (310 >= 300) and
    // entering above the process outlet (160 >= 150), an overdesign of 0.9 and
    // 3 bays given: three errors, then two warnings, and status stays 0.
    CaseInputs in;
    // 10015 against the default 10000 is 0.15 % off, beyond the 0.1 % allowed.
    in.outlet.liquidFlow = 10015.0;
    in.airInletTemperature = 160.0;
    in.airOutletTemperature = 310.0;
    in.design.overdesignFactor = 0.9;
    in.design.numberOfBays = 3;
    // Chosen to differ from the fixed 10 and 1000, so that a window merely carried over from the
    // inputs would fail below.
    in.design.uLowerLimit = 5.0;
    in.design.uUpperLimit = 500.0;
    CSizingExpert record(0);
    Load(record, in);
    record.CheckProcessData();
    // Errors and warnings go to separate lists, so their order is checked within each list and not
    // between the two.
    EXPECT_EQ(TextsOf(record.errors),
              (std::vector<std::string>{kUnbalanced, kTemperatureMessages[2], kTemperatureMessages[5]}));
    EXPECT_EQ(TextsOf(record.warnings), (std::vector<std::string>{kOverdesignLow, kBaysOverridden}));
    EXPECT_EQ(record.status, 0);
    // The coefficient window is fixed whatever was loaded.
    EXPECT_EQ(record.uLowerLimit, 10.0);
    EXPECT_EQ(record.uUpperLimit, 1000.0);
}

TEST(ProcessChecks, NoFlowIsReportedAndTheOtherChecksStillRun) {
    // No flow at either end: the flow error, then the warming fluid (test 2);
    // the fractions 0 / 0 are not numbers, so the sensible-cooling test does
    // not apply. The overdesign warning still follows.
    CaseInputs in;
    in.inlet.liquidFlow = 0.0;
    in.outlet.liquidFlow = 0.0;
    // Just the second temperature test fails: the default air, 100 to 120, stays below both
    // process temperatures.
    in.inlet.temperature = 150.0;
    in.outlet.temperature = 300.0;
    in.design.overdesignFactor = 2.5;
    CSizingExpert record(0);
    Load(record, in);
    record.CheckProcessData();
    EXPECT_EQ(TextsOf(record.errors), (std::vector<std::string>{kNoFlow, kTemperatureMessages[1]}));
    EXPECT_EQ(TextsOf(record.warnings), OneOrNone(kOverdesignHigh));
    // The refused balance does not write the process flow, so it is still zero after the run.
    EXPECT_EQ(record.processFlow, 0.0);
    EXPECT_EQ(record.status, 0);
}

// The bounds 1.0 and 2.0 are accepted. Outside them the factor is kept as given, and the status
// stays 1 because this is a warning.
TEST(ProcessChecks, OverdesignFactorOutsideOneToTwoIsWarnedAbout) {
    const struct {
        double factor;
        const char* warning;
    } cases[] = {{1.0, nullptr}, {2.0, nullptr}, {1.5, nullptr}, {0.9, kOverdesignLow}, {2.5, kOverdesignHigh}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        CSizingExpert record(0);
        record.status = 1;
        record.overdesignFactor = c.factor;
        record.CheckOverdesignFactor();
        EXPECT_EQ(TextsOf(record.warnings), OneOrNone(c.warning));
        EXPECT_EQ(record.overdesignFactor, c.factor);
        EXPECT_EQ(record.status, 1);
    }
}

// Given bays survive when the host's apply flag is set. Otherwise they are reset to 0 with a
// warning; a count that is already 0 has nothing to override and stays silent.
TEST(ProcessChecks, GivenBaysAreOverriddenUnlessTheHostApplies) {
    const struct {
        int given;
        bool apply;
        int expected;
        const char* warning;
    } cases[] = {{3, false, 0, kBaysOverridden}, {3, true, 3, nullptr}, {0, false, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " bays, applyFlag " << c.apply);
        CSizingExpert record(0);
        record.status = 1;
        // Must be set before the check, which decides by this flag whether to keep the count.
        record.hostApplyFlag = c.apply;
        record.numberOfBays = c.given;
        record.CheckNumberOfBays();
        EXPECT_EQ(record.numberOfBays, c.expected);
        EXPECT_EQ(TextsOf(record.warnings), OneOrNone(c.warning));
        EXPECT_EQ(record.status, 1);
    }
}

TEST(TemperatureDifference, LogMeanOfTheEndDifferencesCorrectedByF) {
    // dT1 is process inlet less air outlet and dT2 is process outlet less air inlet, as in
    // counterflow. When they are equal the log formula would be 0 / ln 1, that is 0 / 0, hence the
    // separate row for the arithmetic mean.
    const struct {
        const char* what;
        double tpi, tpo, tai, tao, givenF;
        double lmtd, correctionFactor, correctedLmtd;
    } cases[] = {
        // dT1 = 170 - 120 = 50, dT2 = 150 - 100 = 50: the arithmetic mean 50;
        // F 0.9 stays, 0.9 x 50 = 45.
        {"equal end differences", 170.0, 150.0, 100.0, 120.0, 0.9, 50.0, 0.9, 45.0},
        // dT1 = 210 - 120 = 90, dT2 = 130 - 100 = 30: (90 - 30) / ln(90 / 30) =
        // 60 / ln 3 = 54.614; F not given becomes 0.8, 0.8 x 54.614 = 43.691.
        {"log mean", 210.0, 130.0, 100.0, 120.0, 0.0, 54.614, 0.8, 43.691},
        // dT1 = 300 - 120 = 180, dT2 = 150 - 100 = 50: 130 / ln 3.6 = 130 / 1.28093 = 101.488;
        // F 1.2 becomes 0.8, 0.8 x 101.488 = 81.191.
        {"wide ends", 300.0, 150.0, 100.0, 120.0, 1.2, 101.488, 0.8, 81.191},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSizingExpert record(0);
        record.inlet.temperature = c.tpi;
        record.outlet.temperature = c.tpo;
        record.airInlet.temperature = c.tai;
        record.airOutlet.temperature = c.tao;
        // Given raw, because ComputeTemperatureDifference is expected to replace an unusable
        // factor itself before it multiplies: 1.2 must not reach the corrected value.
        record.correctionFactor = c.givenF;
        record.ComputeTemperatureDifference();
        // The expected means are written to three decimals, which is why the tolerance is 0.001.
        EXPECT_NEAR(record.lmtd, c.lmtd, 1e-3);
        EXPECT_DOUBLE_EQ(record.correctionFactor, c.correctionFactor);
        EXPECT_NEAR(record.correctedLmtd, c.correctedLmtd, 1e-3);
    }
}

TEST(TemperatureDifference, UnusableCorrectionFactorsAreReplacedSilently) {
    // Two replacements apply. Zero, negative values and those above 1 become 0.8, while positive
    // values below 0.5 become 0.65, so even 1e-5 counts as given. From 0.5 to 1.0, both included,
    // the factor is kept.
    const struct {
        double given;
        double expected;
    } cases[] = {{0.0, 0.8},   {-0.5, 0.8}, {1e-5, 0.65}, {0.3, 0.65}, {0.499, 0.65},
                 {0.5, 0.5},   {0.9, 0.9},  {1.0, 1.0},   {1.2, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record(0);
        record.status = 1;
        record.correctionFactor = c.given;
        record.CheckCorrectionFactor();
        EXPECT_DOUBLE_EQ(record.correctionFactor, c.expected);
        // Adding both counts checks in one step that neither list got a message, so the
        // replacement can be seen in the factor alone.
        EXPECT_EQ(record.warnings.GetCount() + record.errors.GetCount(), 0);
    }
}

}  // namespace
