// The case record's errors and warnings. (Its limits by units system are
// shown where they act, in the geometry standardisation and search tests; its
// fixed values of the rating in the worked candidate of the thermal rating.)
#include "engine/sizing_expert.h"

#include <gtest/gtest.h>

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
