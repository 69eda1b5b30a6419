// The entry's tests land with the data exchange.
#include "entry/sizing_call.h"

#include <gtest/gtest.h>

TEST(Entry, NullProjectReturnsZero) {
    CStrList names, values, warnings, errors;
    EXPECT_EQ(RunSizingCall(nullptr, &names, &values, &warnings, &errors, 1, nullptr), 0);
}
