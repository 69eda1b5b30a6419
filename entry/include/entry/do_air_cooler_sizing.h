// The sizing module's one export. The host calls it once for each sizing of
// one air-cooler item. Calls may run at the same time on several threads, each
// with its own project and lists: a call keeps all its state to itself and
// only reads the host's applyFlag, which must not change while calls run.
#pragma once

#include "host/cvx_lists.h"
#include "host/cvx_objects.h"

#if defined(_WIN32)
#  if defined(AIRCOOLER_MODULE_BUILDING)
#    define AIRCOOLER_EXPORT __declspec(dllexport)
#  else
#    define AIRCOOLER_EXPORT __declspec(dllimport)
#  endif
#else
#  define AIRCOOLER_EXPORT __attribute__((visibility("default")))
#endif

// Sizes one air cooler.
//   project          the project with the streams and design criteria; may be null
//   parameterNames   names of the item's design parameters; replaced by the result names on success
//   parameterValues  value texts parallel to parameterNames; replaced by the result texts on success
//   warningMessages  receives the engine's warnings
//   errorMessages    receives the engine's errors
//   showMessages     exactly 1: message boxes and printed messages allowed
// Returns 1 when the run went through with a positive bare tube area, else 0.
extern "C" AIRCOOLER_EXPORT int DoAirCoolerSizing(CvxProject* project, CStrList* parameterNames,
                                                  CStrList* parameterValues, CStrList* warningMessages,
                                                  CStrList* errorMessages, int showMessages);
