#include "census_internal.h"

namespace cvx_census {

CvxLiveObjects& Counts() {
    static CvxLiveObjects counts;
    return counts;
}

}  // namespace cvx_census

CvxLiveObjects CvxLiveObjectCount() { return cvx_census::Counts(); }
