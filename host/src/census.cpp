#include "census_internal.h"

namespace cvx_census {
namespace {

LiveCounters shards[kShards];
std::atomic<std::size_t> nextShard{0};

}  // namespace

LiveCounters& Counts() {
    thread_local LiveCounters& mine = shards[nextShard++ % kShards];
    return mine;
}

}  // namespace cvx_census

CvxLiveObjects CvxLiveObjectCount() {
    CvxLiveObjects snapshot;
    for (const cvx_census::LiveCounters& counts : cvx_census::shards) {
        snapshot.streams += counts.streams.load();
        snapshot.configurations += counts.configurations.load();
        snapshot.slots += counts.slots.load();
        snapshot.strings += counts.strings.load();
        snapshot.listPairs += counts.listPairs.load();
        snapshot.lists += counts.lists.load();
    }
    return snapshot;
}
