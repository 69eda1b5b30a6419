// Units conversion and design criteria.
#include "host/cvx_utilities.h"
// Placeholder until the units table lands.
int units_adjust(const char*, const char*, const double*, double*, char*, const char*, const char*) { return kUnitsUnknown; }
int qrt_get_and_adjust_criteria_n(const char*, const char*, double*, const char*) { return 0; }
