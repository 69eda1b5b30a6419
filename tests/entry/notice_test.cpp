// The notifier of the invalid-entry notices.
#include "sizing_call_fixture.h"

// Without an installed notifier the notice is one line "caption: text" on
// standard error; installing one returns the one before.
TEST(Notice, PlatformNoticeIsOneLineOnStandardError) {
    const NoticeHandler before = SetNoticeHandler(nullptr);
    testing::internal::CaptureStderr();
    ShowErrorNotice("Invalid entry for Hot Inlet stream.", "Sizing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sizing: Invalid entry for Hot Inlet stream.\n");

    RecordedNotices().clear();
    EXPECT_EQ(SetNoticeHandler(RecordNotice), nullptr);
    ShowErrorNotice("text", "caption");
    EXPECT_EQ(RecordedNotices(), (std::vector<Notice>{{"text", "caption"}}));
    EXPECT_EQ(SetNoticeHandler(before), RecordNotice);
}

// A call with showMessages 1 and a missing outlet name shows the notice
// through the platform's own notifier.
TEST_F(SizingCallTest, InvalidEntryReachesThePlatformNotice) {
    const NoticeHandler recorder = SetNoticeHandler(nullptr);
    Remove("HOT OUTLET STREAM");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Call(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sizing: Invalid entry for Hot outlet stream.\n");
    SetNoticeHandler(recorder);
}
