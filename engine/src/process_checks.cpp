#include "engine/sizing_expert.h"
// Placeholder until the process checks land.
void CSizingExpert::CheckProcessData() {}
void CSizingExpert::ComputeTemperatureDifference() {}
