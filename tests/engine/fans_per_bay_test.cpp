// Aspect ratio and fans per bay.
#include "engine/loaded_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Runs the aspect step on a bare record holding just a tube length and a bay width, then reads
// back the ratio, the fan count and the warnings. The count is held between 1 and 8, but the
// warning follows the ratio itself: 8.75 and 9.0 give 8 fans silently, while 9.01 gives 8 fans and
// warns.
const char* const kAspectWarning =
    "Aspect ratio of the air cooler has exceeded its limit. Try a lower tube length or higher bay width.";

TEST(AspectRatio, FansAreTheRatioRoundedHalvesDownFromOneToEight) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double tubeLength, bayWidth;
        int fans;
        const char* warning;
    } cases[] = {
        {1.5, 1.0, 1, nullptr},   {0.5, 1.0, 1, nullptr},   {1.51, 1.0, 2, nullptr},
        {5.5, 1.0, 5, nullptr},   {40.0, 10.0, 4, nullptr}, {104.5, 29.5, 4, nullptr},  // 3.54
        {8.5, 1.0, 8, nullptr},   {8.75, 1.0, 8, nullptr},  {9.0, 1.0, 8, nullptr},
        {9.01, 1.0, 8, kAspectWarning}, {95.0, 10.0, 8, kAspectWarning},
        {notANumber, 1.0, 8, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tubeLength << " ft over " << c.bayWidth << " ft");
        CSizingExpert record(0);
        record.status = 1;
        record.tubeLength = c.tubeLength;
        record.bayWidth = c.bayWidth;
        record.ComputeAspectRatioAndFans();
        EXPECT_EQ(record.fansPerBay, c.fans);
        EXPECT_EQ(TextsOf(record.warnings), OneOrNone(c.warning));
        EXPECT_EQ(record.status, 1);
        // NaN never compares equal, not even to itself, so this row needs its own check; it still
        // gets 8 fans and no warning.
        if (std::isnan(c.tubeLength)) {
            EXPECT_TRUE(std::isnan(record.aspectRatio));
        } else {
            EXPECT_DOUBLE_EQ(record.aspectRatio, c.tubeLength / c.bayWidth);
        }
    }
}

}  // namespace
