// Geometry standardisation: standard tubes, pitches and fins, the limits of
// bay width, tube length and rows, the specified U check and the saved totals.
#include "engine/loaded_case.h"

#include <gtest/gtest.h>

namespace {

// Runs the geometry steps of CSizingExpert on records built in memory and checks what they leave
// behind: the standardised value, the error and warning lists and the status. Most tests walk a
// table, set one input on a fresh record, call one step and hand the messages to a shared checker.
// The fin height test and the last two call StandardizeGeometry instead, because they depend on
// the order of the steps or on what the whole stage saves. Texts are compared in full, so a
// reworded engine message must be changed here too.
const char* const kDiameterError = "Specified tube outside diameter is outside the 1-2 inch range";
const char* const kPitchError = "Specified tube pitch is outside the 2.250-2.750 inch range";
const char* const kFinHeightWarning =
    "Specified fin height is outside the 0.375-0.625 inch range, 0.625 inch assumed";
const char* const kFewFins = "Specified fins per inch is less than 7; 7 fins per inch assumed";
const char* const kManyFins = "Specified fins per inch is greater than 11; 11 fins per inch assumed";
const char* const kThinFins = "Specified fin thickness is less than 0.018; 0.018 inch fin thickness assumed";
const char* const kThickFins =
    "Specified fin thickness is greater than than 0.024; 0.024 inch fin thickness assumed";
const char* const kNarrowBay =
    "Specified bay width is less than the minimum allowed; the minimum bay width is assumed";
const char* const kWideBay = "Specified bay width exceeds the maximum allowed; the maximum bay width is assumed";
const char* const kShortTubes =
    "Specified tube length is less than the minimum allowed; the minimum tube length is assumed";
const char* const kLongTubes =
    "Specified tube length exceeds the maximum allowed; the maximum tube length is assumed";
const char* const kFewRows =
    "Specified number of rows is less than the minimum allowed; the minimum number of rows is assumed";
const char* const kManyRows =
    "Specified number of rows exceeds the maximum allowed; the maximum number of rows is assumed";
const char* const kLowU = "Specified U-value seems low; the smallest value experienced is about 5 Btu/hr/ft^2/F.";
const char* const kHighU = "Specified U-value seems high; the largest value experienced is about 200 Btu/hr/ft^2/F.";

// A field that a step must not write keeps this marker.
constexpr double kUnset = -1.0;

// A fresh record that is running (status 1) with nothing given.
CSizingExpert RunningRecord(int metric = 0) {
    // The unit system is fixed at construction; the width and length limits depend on it.
    CSizingExpert record(metric);
    // Set by hand because no inputs are loaded here. Starting from 1 lets a test see an error turn
    // the status to 0.
    record.status = 1;
    return record;
}

// Null stands for an empty list, so an unexpected message fails the test as surely as a missing
// one. The status follows the error alone: a warning must leave it at 1. Holds at most one text of
// each kind; a case with more has to compare the lists itself.
void ExpectMessages(const CSizingExpert& record, const char* error, const char* warning) {
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(error));
    EXPECT_EQ(TextsOf(record.warnings), OneOrNone(warning));
    EXPECT_EQ(record.status, error == nullptr ? 1 : 0);
}

// The tube chosen fixes both diameters: 1.0 goes with 0.93 and 2.0 with 1.834, whatever inside
// diameter was there before. Values under 1 inch, zero included, become the 1 inch tube with no
// message, so the range error is expected just for the 2.21 row, beyond the last accepted 2.2.
TEST(Standardisation, TubeDiameterGoesToTheStandardTube) {
    const struct {
        double given, outside, inside;
        const char* error;
    } cases[] = {
        {0.0, 1.0, 0.93, nullptr},    {0.75, 1.0, 0.93, nullptr},  {1.1, 1.0, 0.93, nullptr},
        {1.2, 1.25, 1.18, nullptr},   {1.35, 1.25, 1.18, nullptr}, {1.5, 1.5, 1.37, nullptr},
        {1.6, 1.5, 1.37, nullptr},    {1.7, 2.0, 1.834, nullptr},  {2.2, 2.0, 1.834, nullptr},
        {2.21, 2.21, kUnset, kDiameterError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record = RunningRecord();
        // The marker proves the refused row right: 2.21 must leave the inside diameter untouched,
        // while the accepted rows must overwrite it.
        record.tubeInsideDiameter = kUnset;
        record.tubeOutsideDiameter = c.given;
        record.StandardizeTubeDiameter();
        EXPECT_DOUBLE_EQ(record.tubeOutsideDiameter, c.outside);
        EXPECT_DOUBLE_EQ(record.tubeInsideDiameter, c.inside);
        ExpectMessages(record, c.error, nullptr);
    }
}

// A pitch of zero means not given and becomes 2.375, not the smallest pitch, whereas a small given
// pitch such as 1.5 is raised to 2.25 without a message. The bounds belong to the lower pitch:
// 2.385 still gives 2.375 and 2.39 already gives 2.5. Past the last bound the value is refused and
// kept, as 2.8 shows.
TEST(Standardisation, TubePitchGoesUpToTheNextStandardPitch) {
    // Each bound lies 0.01 in above a standard pitch.
    const struct {
        double given, expected;
        const char* error;
    } cases[] = {
        {0.0, 2.375, nullptr},  {1.5, 2.25, nullptr},   {2.26, 2.25, nullptr},  {2.27, 2.375, nullptr},
        {2.385, 2.375, nullptr}, {2.39, 2.5, nullptr},  {2.51, 2.5, nullptr},   {2.52, 2.625, nullptr},
        {2.635, 2.625, nullptr}, {2.64, 2.75, nullptr}, {2.76, 2.75, nullptr},  {2.8, 2.8, kPitchError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record = RunningRecord();
        record.tubePitch = c.given;
        record.StandardizeTubePitch();
        EXPECT_DOUBLE_EQ(record.tubePitch, c.expected);
        ExpectMessages(record, c.error, nullptr);
    }
}

TEST(Standardisation, FinHeightFollowsTheStandardPitchWhenNotGiven) {
    // Through the whole stage, so that the pitch is standardised first: a
    // pitch not given becomes 2.375 in and takes 0.625 in fins (0.5 in would
    // show the fin step reading the pitch before it was standardised).
    const struct {
        // With no height given, a pitch that ends at 2.25 takes 0.5 and the larger pitches tried
        // take 0.625: 2.2 becomes 2.25 and so 0.5, while 2.27 becomes 2.375 and so 0.625. A
        // refused pitch leaves the height at 0. A given height goes to a standard one whatever the
        // pitch, with slack of at least 0.001 above it: 0.501 still gives 0.5.
        double pitch, finHeight, expected;
        const char* error;
        const char* warning;
    } cases[] = {
        {0.0, 0.0, 0.625, nullptr, nullptr},   {2.2, 0.0, 0.5, nullptr, nullptr},
        {2.25, 0.0, 0.5, nullptr, nullptr},    {2.27, 0.0, 0.625, nullptr, nullptr},
        {2.75, 0.0, 0.625, nullptr, nullptr},  {2.8, 0.0, 0.0, kPitchError, nullptr},
        {2.5, 0.2, 0.375, nullptr, nullptr},   {2.5, 0.376, 0.375, nullptr, nullptr},
        {2.5, 0.45, 0.5, nullptr, nullptr},    {2.5, 0.501, 0.5, nullptr, nullptr},
        {2.5, 0.6, 0.625, nullptr, nullptr},   {2.5, 0.626, 0.625, nullptr, nullptr},
        {2.5, 0.7, 0.625, nullptr, kFinHeightWarning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", fin height " << c.finHeight);
        CSizingExpert record = RunningRecord();
        // The other fields stay not given, which draws no message from their steps, so whatever
        // ExpectMessages finds comes from the pitch or the fin height.
        record.tubePitch = c.pitch;
        record.finHeight = c.finHeight;
        record.StandardizeGeometry();
        EXPECT_DOUBLE_EQ(record.finHeight, c.expected);
        ExpectMessages(record, c.error, c.warning);
    }
}

// Both steps hold a value between two limits and differ from the pitch step in that a value inside
// the range is kept as it is: 9 fins stay 9 and 0.021 stays 0.021.
TEST(Standardisation, FinsPerInchAndFinThicknessAreHeldWithinTheirRange) {
    // Zero and negative counts mean not given and take 11 silently; a positive count under 7 is
    // raised with a warning. The limits 7 and 11 themselves pass without one.
    const struct {
        int given, expected;
        const char* warning;
    } counts[] = {{0, 11, nullptr}, {-3, 11, nullptr}, {5, 7, kFewFins},  {6, 7, kFewFins},
                  {7, 7, nullptr},  {9, 9, nullptr},   {11, 11, nullptr}, {12, 11, kManyFins}};
    for (const auto& c : counts) {
        SCOPED_TRACE(testing::Message() << c.given << " fins per inch");
        CSizingExpert record = RunningRecord();
        record.finsPerInch = c.given;
        record.StandardizeFinsPerInch();
        EXPECT_EQ(record.finsPerInch, c.expected);
        ExpectMessages(record, nullptr, c.warning);
    }

    // Zero takes 0.02, which lies inside the range, so a thickness not given is not confused with
    // one that is too thin: 0.01 becomes 0.018 and is warned about.
    const struct {
        double given, expected;
        const char* warning;
    } thicknesses[] = {{0.0, 0.02, nullptr},    {0.01, 0.018, kThinFins},  {0.018, 0.018, nullptr},
                       {0.021, 0.021, nullptr}, {0.024, 0.024, nullptr},   {0.03, 0.024, kThickFins}};
    for (const auto& c : thicknesses) {
        SCOPED_TRACE(testing::Message() << c.given << " in fins");
        CSizingExpert record = RunningRecord();
        record.finThickness = c.given;
        record.StandardizeFinThickness();
        EXPECT_DOUBLE_EQ(record.finThickness, c.expected);
        ExpectMessages(record, nullptr, c.warning);
    }
}

TEST(Standardisation, BayWidthAndTubeLengthAreHeldWithinTheLimits) {
    // Limits: width 1 to 30 ft (29.52 ft metric), length 1 to 7 x 30 = 210 ft
    // (7 x 29.52 = 206.64 ft metric). A value within 0.01 ft of a whole number
    // of feet becomes that number.
    enum Dimension { kWidth, kLength };
    // Zero stays zero without a warning, since it means not given and not too small. The metric
    // rows show the lower ceiling: 29.6 would fit under the English 30 but is cut to 29.52.
    // Rounding needs a whole number close by: 9.995 is 0.005 away from 10 and becomes 10, while
    // 9.98 is 0.02 away and stays.
    const struct {
        Dimension dimension;
        int metric;
        double given, expected;
        const char* warning;
    } cases[] = {
        {kWidth, 0, 0.0, 0.0, nullptr},
        {kWidth, 0, 0.5, 1.0, kNarrowBay},
        {kWidth, 0, 1.0 - 5e-6, 1.0, nullptr},  // not below the minimum by 1e-5: rounded
        {kWidth, 0, 9.995, 10.0, nullptr},
        {kWidth, 0, 9.98, 9.98, nullptr},
        {kWidth, 0, 12.5, 12.5, nullptr},
        {kWidth, 0, 30.000005, 30.0, nullptr},  // not above the maximum by 1e-5: rounded
        {kWidth, 0, 35.0, 30.0, kWideBay},
        {kWidth, 1, 35.0, 29.52, kWideBay},
        {kWidth, 1, 29.6, 29.52, kWideBay},
        {kWidth, 1, 29.52, 29.52, nullptr},
        {kLength, 0, 0.0, 0.0, nullptr},
        {kLength, 0, 0.5, 1.0, kShortTubes},
        {kLength, 0, 40.004, 40.0, nullptr},
        {kLength, 0, 104.5, 104.5, nullptr},
        {kLength, 0, 250.0, 210.0, kLongTubes},
        {kLength, 1, 250.0, 7.0 * 29.52, kLongTubes},
        {kLength, 1, 206.0, 206.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dimension == kWidth ? "width " : "length ") << c.given
                                        << (c.metric != 0 ? " metric" : " English"));
        CSizingExpert record = RunningRecord(c.metric);
        // One dimension is set per row and its own step called, so the warning can be tied to that
        // step.
        if (c.dimension == kWidth) {
            record.bayWidth = c.given;
            record.StandardizeBayWidth();
            EXPECT_DOUBLE_EQ(record.bayWidth, c.expected);
            // The saved copy must be taken after limiting and rounding: for a given 35 it has to
            // hold 30, not 35. Exact equality is right because both fields should carry the same
            // number.
            EXPECT_EQ(record.givenBayWidth, record.bayWidth);
        } else {
            record.tubeLength = c.given;
            record.StandardizeTubeLength();
            EXPECT_DOUBLE_EQ(record.tubeLength, c.expected);
            EXPECT_EQ(record.givenTubeLength, record.tubeLength);
        }
        ExpectMessages(record, nullptr, c.warning);
    }
}

// The lower limit comes from the record and the upper one is 13. Zero rows means not given and
// stays zero even when the minimum is 3, where a given 2 is raised to 3.
TEST(Standardisation, TubeRowsAreHeldWithinTheLimits) {
    const struct {
        int minimum, given, expected;
        const char* warning;
    } cases[] = {{1, 0, 0, nullptr},    {1, 1, 1, nullptr}, {1, 13, 13, nullptr}, {1, 14, 13, kManyRows},
                 {1, 20, 13, kManyRows}, {3, 2, 3, kFewRows}, {3, 0, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " rows, at least " << c.minimum);
        CSizingExpert record = RunningRecord();
        // Has to be in place before the step runs, as the step reads its lower limit from it.
        record.minTubeRows = c.minimum;
        record.tubeRows = c.given;
        record.StandardizeTubeRows();
        EXPECT_EQ(record.tubeRows, c.expected);
        // The saved count is the limited one: 20 given rows are saved as 13.
        EXPECT_EQ(record.givenTubeRows, c.expected);
        ExpectMessages(record, nullptr, c.warning);
    }
}

// This step warns and changes nothing, unlike the steps that assume a limit. The bounds 5 and 200
// pass, and zero passes as not given.
TEST(Standardisation, SpecifiedUOutsideFiveToTwoHundredIsWarnedAbout) {
    const struct {
        double given;
        const char* warning;
    } cases[] = {{0.0, nullptr}, {4.9, kLowU}, {5.0, nullptr}, {200.0, nullptr}, {201.0, kHighU}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record = RunningRecord();
        record.specifiedU = c.given;
        record.CheckSpecifiedU();
        EXPECT_EQ(record.specifiedU, c.given);
        ExpectMessages(record, nullptr, c.warning);
    }
}

TEST(Standardisation, NothingGivenTakesTheStandardGeometryAndSavesTheTotals) {
    CSizingExpert record = RunningRecord();
    // The figures differ from one another so that a total saved from the wrong field shows up.
    // They also balance: 6000 + 14000 in and 1000 + 19000 out, both 20000.
    record.duty = 2.0e6;
    record.processFlow = 20000.0;
    record.inlet.vaporFlow = 6000.0;
    record.outlet.vaporFlow = 1000.0;
    record.inlet.liquidFlow = 14000.0;
    record.outlet.liquidFlow = 19000.0;
    record.StandardizeGeometry();

    EXPECT_DOUBLE_EQ(record.tubeOutsideDiameter, 1.0);
    EXPECT_DOUBLE_EQ(record.tubeInsideDiameter, 0.93);
    EXPECT_DOUBLE_EQ(record.tubePitch, 2.375);
    EXPECT_DOUBLE_EQ(record.finHeight, 0.625);
    EXPECT_EQ(record.finsPerInch, 11);
    EXPECT_DOUBLE_EQ(record.finThickness, 0.02);
    // Width, length and rows have no standard value to fall back on, so they stay 0 and their
    // minimums are not applied.
    EXPECT_EQ(record.givenBayWidth, 0.0);
    EXPECT_EQ(record.givenTubeLength, 0.0);
    EXPECT_EQ(record.givenTubeRows, 0);
    ExpectMessages(record, nullptr, nullptr);

    EXPECT_EQ(record.totalDuty, 2.0e6);
    EXPECT_EQ(record.totalProcessFlow, 20000.0);
    EXPECT_EQ(record.totalInletVaporFlow, 6000.0);
    EXPECT_EQ(record.totalOutletVaporFlow, 1000.0);
    EXPECT_EQ(record.totalInletLiquidFlow, 14000.0);
    EXPECT_EQ(record.totalOutletLiquidFlow, 19000.0);
}

TEST(Standardisation, EveryStepRunsAfterAnEarlyError) {
    CSizingExpert record = RunningRecord();
    // Lets the end of the test tell an inside diameter left alone from one written by the diameter
    // step.
    record.tubeInsideDiameter = kUnset;
    record.tubeOutsideDiameter = 2.5;
    record.tubePitch = 2.9;
    // These six values each break a limit that gives a warning, while the two before them give
    // errors. All eight messages together show that no step is skipped once the status is 0.
    record.finsPerInch = 5;
    record.finThickness = 0.03;
    record.bayWidth = 35.0;
    record.tubeLength = 250.0;
    record.tubeRows = 20;
    record.specifiedU = 201.0;
    record.StandardizeGeometry();

    // The lists keep the order in which the steps ran, so moving a step inside StandardizeGeometry
    // breaks this comparison even if all values stay right.
    EXPECT_EQ(TextsOf(record.errors), (std::vector<std::string>{kDiameterError, kPitchError}));
    EXPECT_EQ(TextsOf(record.warnings),
              (std::vector<std::string>{kFewFins, kThickFins, kWideBay, kLongTubes, kManyRows, kHighU}));
    EXPECT_EQ(record.status, 0);
    // The refused values stay as given, and nothing is made up for them.
    EXPECT_EQ(record.tubeOutsideDiameter, 2.5);
    EXPECT_EQ(record.tubeInsideDiameter, kUnset);
    EXPECT_EQ(record.tubePitch, 2.9);
    // No height was given and the pitch was refused, so there is no standard pitch to derive one
    // from.
    EXPECT_EQ(record.finHeight, 0.0);
    // The later limits still apply after the errors: 35 is cut to 30, 250 to 7 x 30 = 210 and 20
    // rows to 13.
    EXPECT_EQ(record.givenBayWidth, 30.0);
    EXPECT_EQ(record.givenTubeLength, 210.0);
    EXPECT_EQ(record.givenTubeRows, 13);
}

}  // namespace
