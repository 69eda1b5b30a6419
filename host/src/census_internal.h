// Live-object counters kept by the host objects' constructors and destructors.
// Calls of the sizing module may run on several threads at once, so every
// counter is atomic; a reading is a snapshot of the six.
//
// Each thread counts in a shard of its own, a cache line apart from the
// others': with one set of counters for all threads, every host object made
// or destroyed passed that one line from core to core, and threads sizing at
// once waited for it (a batch on eight threads spent a third more time per
// case than one thread did). An object destroyed on another thread than the
// one that made it lowers that thread's shard, so a shard may go below zero;
// the counts are the sums over the shards.
#pragma once

#include "host/cvx_census.h"

#include <atomic>
#include <cstddef>

namespace cvx_census {

struct alignas(64) LiveCounters {
    std::atomic<int> streams{0};
    std::atomic<int> configurations{0};
    std::atomic<int> slots{0};
    std::atomic<int> strings{0};
    std::atomic<int> listPairs{0};
    std::atomic<int> lists{0};
};

// The shards; threads beyond their number share them, as they come.
constexpr std::size_t kShards = 64;

// The calling thread's shard.
LiveCounters& Counts();

}  // namespace cvx_census
