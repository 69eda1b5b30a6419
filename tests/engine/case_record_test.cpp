// The case record: limits by units system, zero start, loading and reporting.
#include "engine/sizing_expert.h"

#include <gtest/gtest.h>

TEST(CaseRecord, LimitsFollowTheUnitsSystem) {
    const CSizingExpert english(0);
    EXPECT_DOUBLE_EQ(english.maxBayWidth, 30.0);
    EXPECT_DOUBLE_EQ(english.maxTubeLength, 210.0);
    const CSizingExpert metric(1);
    EXPECT_DOUBLE_EQ(metric.maxBayWidth, 29.52);
    EXPECT_DOUBLE_EQ(metric.maxTubeLength, 7.0 * 29.52);
    for (const CSizingExpert* record : {&english, &metric}) {
        EXPECT_DOUBLE_EQ(record->minBayWidth, 1.0);
        EXPECT_DOUBLE_EQ(record->minTubeLength, 1.0);
        EXPECT_EQ(record->minTubeRows, 1);
        EXPECT_EQ(record->maxTubeRows, 13);
        EXPECT_EQ(record->lengthFactor, 2);
        EXPECT_DOUBLE_EQ(record->pi, 3.141592654);
        EXPECT_DOUBLE_EQ(record->bundleWidthFraction, 0.85);
    }
}

TEST(CaseRecord, FieldsNotSetByTheConstructorStartAtZero) {
    const CSizingExpert record(0);
    EXPECT_EQ(record.fansPerBay, 0);
    EXPECT_EQ(record.designU, 0.0);
    EXPECT_EQ(record.lmtd, 0.0);
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.showMessages, 0);
    EXPECT_EQ(record.processFlow, 0.0);
    EXPECT_EQ(record.tubeInsideDiameter, 0.0);
    EXPECT_STREQ(record.inletStreamName, "");
}

TEST(CaseRecord, ErrorStopsTheRunWarningDoesNot) {
    CSizingExpert record(0);
    record.status = 1;
    record.ReportWarning("first warning");
    EXPECT_EQ(record.status, 1);
    record.ReportError("first error");
    record.ReportError("second error");
    record.ReportWarning("second warning");
    EXPECT_EQ(record.status, 0);
    ASSERT_EQ(record.errors.GetCount(), 2);
    EXPECT_STREQ(record.errors.GetText(0), "first error");
    EXPECT_STREQ(record.errors.GetText(1), "second error");
    ASSERT_EQ(record.warnings.GetCount(), 2);
    EXPECT_STREQ(record.warnings.GetText(1), "second warning");

    CStrList* copy = record.GetErrors();
    EXPECT_EQ(copy->GetCount(), 2);
    delete copy;
    EXPECT_EQ(record.errors.GetCount(), 2);
}
