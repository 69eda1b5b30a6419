// One sizing call from the host's lists to the host's lists, shared by the
// exported function and the programs that link the module's code directly.
#pragma once

#include "engine/sizing_expert.h"
#include "host/cvx_lists.h"
#include "host/cvx_objects.h"

#include <optional>

// What one sizing call gives back: the value DoAirCoolerSizing returns, and
// the finished case record when the engine ran (none when the call stopped
// before it: no project, a null list, an unusable stream or configuration).
struct SizingCallResult {
    int result = 0;
    std::optional<CSizingExpert> record;
};

// Runs one sizing exactly as DoAirCoolerSizing does.
SizingCallResult RunSizingCall(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                               CStrList* warningMessages, CStrList* errorMessages, int showMessages);
