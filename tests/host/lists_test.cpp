// The host's text lists keep copies, in order, and count themselves.
#include "host/cvx_census.h"
#include "host/cvx_lists.h"

#include <gtest/gtest.h>

// Exercises CStrList through its public calls: appending, reading by index, assigning, copying and
// emptying. Each test builds its own lists, so the count of live lists is the only state they
// share, and it is compared with a starting value instead of zero.
TEST(StrList, AppendKeepsCopiesInOrder) {
    CStrList list;
    char buffer[8] = "first";
    list.AppendText(buffer, 0);
    // Changing the buffer after the append tells a copy from a kept pointer: a kept pointer would
    // make entry 0 read "First" as well.
    buffer[0] = 'F';
    list.AppendText(buffer, 0);
    list.AppendText(nullptr, 0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetText(0), "first");
    EXPECT_STREQ(list.GetText(1), "First");
    EXPECT_STREQ(list.GetText(2), "");
    EXPECT_EQ(list.GetText(3), nullptr);
    EXPECT_EQ(list.GetText(-1), nullptr);
}

TEST(StrList, AssignmentReplacesAndCopyIsIndependent) {
    CStrList source;
    source.AppendText("a", 0);
    CStrList target;
    target.AppendText("old", 0);
    target.AppendText("older", 0);
    target = source;
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_STREQ(target.GetText(0), "a");
    CStrList copy(source);
    source.RemoveAll();
    EXPECT_EQ(source.GetCount(), 0);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_STREQ(copy.GetText(0), "a");
}

TEST(StrList, CensusCountsLiveLists) {
    const int before = CvxLiveObjectCount().lists;
    {
        CStrList a;
        CStrList b(a);
        EXPECT_EQ(CvxLiveObjectCount().lists, before + 2);
    }
    EXPECT_EQ(CvxLiveObjectCount().lists, before);
}
