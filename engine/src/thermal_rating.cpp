#include "engine/sizing_expert.h"
// Placeholder until the thermal rating lands.
void CSizingExpert::RateDesign() {}
