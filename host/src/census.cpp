/*
 * Holds the single set of counters that host objects change through Counts(), and copies it out
 * field by field, so a reading taken while other threads work may mix moments.
 */
#include "census_internal.h"

namespace cvx_census {

LiveCounters& Counts() {
    static LiveCounters counts;
    return counts;
}

}  // namespace cvx_census

CvxLiveObjects CvxLiveObjectCount() {
    const cvx_census::LiveCounters& counts = cvx_census::Counts();
    CvxLiveObjects snapshot;
    snapshot.streams = counts.streams.load();
    snapshot.configurations = counts.configurations.load();
    snapshot.slots = counts.slots.load();
    snapshot.strings = counts.strings.load();
    snapshot.listPairs = counts.listPairs.load();
    snapshot.lists = counts.lists.load();
    return snapshot;
}
