// The driver's two modes as far as the checks, the standardisation and the
// aspect step decide them; the geometry search is not asserted on here.
#include "engine/loaded_case.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const char* const kBareArea =
    "To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.";
const char* const kFluidWarms = "Process fluid inlet temperature cannot be less than the process fluid outlet temperature";
const char* const kAspectWarning =
    "Aspect ratio of the air cooler has exceeded its limit. Try a lower tube length or higher bay width.";
const char* const kDiameterError = "Specified tube outside diameter is outside the 1-2 inch range";

bool Lists(const CStrList& list, const char* text) {
    const std::vector<std::string> texts = TextsOf(list);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The default case: dT1 = 300 - 120 = 180, dT2 = 150 - 100 = 50 deg F,
// LMTD = 130 / ln 3.6 = 101.49 deg F; F not given becomes 0.8.
const double kCaseLmtd = 130.0 / std::log(3.6);

TEST(Driver, BareAreaWithPassingChecksReturnsTheGivenDesign) {
    CaseInputs in;
    in.design.bareTubeArea = 250.0;
    in.design.bayWidth = 10.0;
    in.design.tubeLength = 40.0;
    CSizingExpert record(0);
    Load(record, in);
    record.RunSizing();
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(kBareArea));
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.bareTubeArea, 250.0);
    EXPECT_NEAR(record.lmtd, kCaseLmtd, 1e-9);
    EXPECT_NEAR(record.lmtd, 101.49, 0.01);
    EXPECT_DOUBLE_EQ(record.correctionFactor, 0.8);
    EXPECT_EQ(record.tubeOutsideDiameter, 0.0);  // nothing standardised
    EXPECT_DOUBLE_EQ(record.aspectRatio, 4.0);   // 40 / 10
    EXPECT_EQ(record.fansPerBay, 4);
}

TEST(Driver, BareAreaWithAFailingCheckListsOnlyTheCheck) {
    CaseInputs in;
    in.design.bareTubeArea = 250.0;
    in.inlet.temperature = 150.0;
    in.outlet.temperature = 300.0;
    CSizingExpert record(0);
    Load(record, in);
    record.RunSizing();
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(kFluidWarms));
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.lmtd, 0.0);  // the temperature difference did not run
    EXPECT_EQ(record.fansPerBay, 0);  // no width or length: no aspect step
}

// The mode follows the apply flag the record was given; the host's global,
// changed after the inputs were read, is not looked at.
TEST(Driver, BareAreaWithTheApplyFlagRunsTheSizing) {
    for (const bool given : {false, true}) {
        SCOPED_TRACE(testing::Message() << "applyFlag given " << given);
        CaseInputs in;
        in.design.bareTubeArea = 250.0;
        in.applyFlag = given;
        CSizingExpert record(0);
        Load(record, in);
        const bool hostFlag = applyFlag;
        applyFlag = !given;
        record.RunSizing();
        applyFlag = hostFlag;
        EXPECT_EQ(Lists(record.errors, kBareArea), !given);
        EXPECT_DOUBLE_EQ(record.tubeOutsideDiameter, given ? 1.0 : 0.0);  // standardised only when sizing
        EXPECT_DOUBLE_EQ(record.finHeight, given ? 0.625 : 0.0);
        EXPECT_NEAR(record.lmtd, kCaseLmtd, 1e-9);
    }
}

TEST(Driver, SizingWithFailedChecksStopsButStillWarnsAboutTheAspect) {
    // 95 ft tubes in a 10 ft bay: aspect 9.5, 8 fans and the warning.
    CaseInputs in;
    in.inlet.temperature = 150.0;
    in.outlet.temperature = 300.0;
    in.design.bayWidth = 10.0;
    in.design.tubeLength = 95.0;
    CSizingExpert record(0);
    Load(record, in);
    record.RunSizing();
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(kFluidWarms));
    EXPECT_EQ(TextsOf(record.warnings), OneOrNone(kAspectWarning));
    EXPECT_EQ(record.tubeOutsideDiameter, 0.0);  // not standardised
    EXPECT_DOUBLE_EQ(record.aspectRatio, 9.5);
    EXPECT_EQ(record.fansPerBay, 8);
}

TEST(Driver, StandardisationErrorStopsBeforeThePreparation) {
    // A 2.5 in tube is refused. The width and length were already held at
    // 30 ft and 210 ft, so the aspect step sees 210 / 30 = 7.0: 7 fans.
    CaseInputs in;
    in.design.tubeOutsideDiameter = 2.5;
    in.design.bayWidth = 35.0;
    in.design.tubeLength = 250.0;
    CSizingExpert record(0);
    Load(record, in);
    record.RunSizing();
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(TextsOf(record.errors), OneOrNone(kDiameterError));
    EXPECT_EQ(record.finPitch, 0.0);  // the fin geometry did not run
    EXPECT_DOUBLE_EQ(record.aspectRatio, 7.0);
    EXPECT_EQ(record.fansPerBay, 7);
}

}  // namespace
