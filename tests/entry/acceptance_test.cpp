// The acceptance rules that entry exports for the case notes: their edges, as
// the module's reading applies them (design_parameters_test.cpp shows them
// through the call).
#include "entry/acceptance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(Acceptance, CountEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double number; bool given; int count; };
    const Case kCases[] = {{nan, false, 0},          {-3.0, false, 0},          {0.0, false, 0},
                           {0.999, true, 0},         {1.0, true, 1},            {4.9, true, 4},
                           {2147483646.9, true, 2147483646}, {2147483648.0, true, INT_MAX}, {inf, true, INT_MAX}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(entry::CountOf(c.number), c.count);
        EXPECT_EQ(entry::IsGivenNumber(c.number), c.given);
    }
}

TEST(Acceptance, KeptValuesAndTexts) {
    EXPECT_TRUE(entry::KeepsValue(1e308));
    EXPECT_FALSE(entry::KeepsValue(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(entry::KeepsValue(std::nan("")));
    // 255 bytes and a terminator fit the module's 256-byte buffers.
    EXPECT_EQ(entry::LongestText(), 255u);
    EXPECT_TRUE(entry::TextFits(255));
    EXPECT_FALSE(entry::TextFits(256));
}
