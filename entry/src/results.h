// What a sizing hands back to the host: the engine's messages always, and the
// 19 results of the sized design when the run went through.
#pragma once

#include "engine/sizing_expert.h"
#include "entry/host_keys.h"
#include "host/cvx_lists.h"

#include <string>

// The value text of a result with units: the number in fixed-point notation
// with six decimals, a line feed and the units text, as "%f\n%s" in the "C"
// locale writes it. Written in full for any double, however long.
std::string ValueTextWithUnits(double value, const char* units);

// Replaces the host's message lists with copies of the engine's, whatever the
// status; when the status is not 0, replaces the parameter lists with the 19
// results. Returns the call's result: 1 when the run went through with a
// bare tube area greater than 0, else 0.
int HandBackResults(const CSizingExpert& expert, CStrList& parameterNames, CStrList& parameterValues,
                    CStrList& warningMessages, CStrList& errorMessages);
