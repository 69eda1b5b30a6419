#include "engine/sizing_expert.h"
// Placeholder until the fin geometry and properties land.
void CSizingExpert::PrepareGeometryAndProperties() {}
void CSizingExpert::ComputeAirFlow() {}
