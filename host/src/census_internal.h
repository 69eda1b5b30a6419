// Live-object counters kept by the host objects' constructors and destructors.
#pragma once

#include "host/cvx_census.h"

namespace cvx_census {

CvxLiveObjects& Counts();

}  // namespace cvx_census
