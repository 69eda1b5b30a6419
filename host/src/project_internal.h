// The configuration object that is alive and valid on the calling thread, as
// the criteria functions of the utility library read it.
#pragma once

#include "host/cvx_objects.h"

namespace cvx_project {

// The project of the most recently made valid configuration object that is
// still alive on the calling thread; null when there is none.
const CvxProject* LiveCriteriaProject();

}  // namespace cvx_project
