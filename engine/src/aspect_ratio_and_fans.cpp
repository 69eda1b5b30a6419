#include "engine/sizing_expert.h"
// Placeholder until the aspect ratio step lands.
void CSizingExpert::ComputeAspectRatioAndFans() {}
