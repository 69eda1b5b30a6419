// One sizing call from the host's lists to the host's lists, shared by the
// exported function and the programs that link the module's code directly.
#pragma once

#include "engine/sizing_expert.h"
#include "host/cvx_lists.h"
#include "host/cvx_objects.h"

// Runs one sizing exactly as DoAirCoolerSizing does. When `finished` is not
// null and the engine ran, it receives a copy of the finished case record.
int RunSizingCall(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                  CStrList* warningMessages, CStrList* errorMessages, int showMessages, CSizingExpert* finished);
