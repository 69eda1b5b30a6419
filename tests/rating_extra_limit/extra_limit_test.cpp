// The rating built with one more advisory limit, an inlet tube velocity of
// at least 3 ft/s decided only by rating, added as one row of the limits' table and
// nothing else: the pruned search must still give the plain enumeration's
// result field for field, and the new limit must take part (bind a design,
// or be failed by the closest candidate), so that its path was compared.
#include "rating/advisory_design.h"
#include "rating/generated_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr int kExtraLimit = 6;

TEST(ExtraLimit, IsOneMoreRowDecidedByRating) {
    ASSERT_EQ(rating::AdvisoryLimitCount(), kExtraLimit + 1);
    const rating::AdvisoryLimitRow& row = rating::AdvisoryLimitRows()[kExtraLimit];
    EXPECT_STREQ(row.name, "least-tube-velocity");
    EXPECT_EQ(row.rule, rating::LimitRule::kByRating);
    rating::LimitFigures f;
    f.inletTubeVelocity = 3.0;
    EXPECT_FALSE(rating::FailsLimit(row, f));
    f.inletTubeVelocity = 2.99;
    EXPECT_TRUE(rating::FailsLimit(row, f));
    f.inletTubeVelocity = NAN;
    EXPECT_TRUE(rating::FailsLimit(row, f));
}

TEST(ExtraLimit, PrunedSearchEqualsPlainEnumeration) {
    std::mt19937_64 random(8);
    const rating::AdvisoryGrid grid = services::SmallGrid();
    int takesPart = 0;
    for (const services::Service kind : {services::Service::kLiquid, services::Service::kVapour,
                                         services::Service::kPartialCondenser, services::Service::kTotalCondenser}) {
        for (int n = 0; n < 25; ++n) {
            const rating::AdvisoryInput in = services::Generated(random, kind);
            const rating::AdvisoryResult plain = rating::EnumerateAdvisoryDesign(in, grid);
            EXPECT_EQ(rating::AdvisoryDifference(rating::SearchAdvisoryDesign(in, grid), plain), "")
                << "kind " << static_cast<int>(kind) << ", service " << n;
            const bool binds = plain.found && (static_cast<int>(plain.leastArea.bindingLimit) == kExtraLimit ||
                                               static_cast<int>(plain.leastPower.bindingLimit) == kExtraLimit);
            const bool failed = !plain.found && (plain.closest.failedLimits & (1u << kExtraLimit));
            const bool designMeetsIt = plain.found && !(plain.leastArea.design.failedLimits & (1u << kExtraLimit));
            takesPart += binds || failed ? 1 : 0;
            EXPECT_TRUE(!plain.found || designMeetsIt);
        }
    }
    EXPECT_GT(takesPart, 0);
}

}  // namespace
