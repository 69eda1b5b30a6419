// Live-object counters kept by the host objects' constructors and destructors.
// Calls of the sizing module may run on several threads at once, so every
// counter is atomic; a reading is a snapshot of the six.
#pragma once

#include "host/cvx_census.h"

#include <atomic>

namespace cvx_census {

struct LiveCounters {
    std::atomic<int> streams{0};
    std::atomic<int> configurations{0};
    std::atomic<int> slots{0};
    std::atomic<int> strings{0};
    std::atomic<int> listPairs{0};
    std::atomic<int> lists{0};
};

LiveCounters& Counts();

}  // namespace cvx_census
