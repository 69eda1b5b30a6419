#include "engine/sizing_expert.h"
// Placeholder until the geometry standardisation lands.
void CSizingExpert::StandardizeGeometry() {}
