#include "engine/sizing_expert.h"
// Placeholder until the geometry search lands.
void CSizingExpert::SearchPasses() {}
void CSizingExpert::CombineBays() {}
