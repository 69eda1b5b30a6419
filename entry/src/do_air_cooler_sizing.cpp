/*
 * Gives the host a C-linkage entry that passes its arguments on unchanged and returns only the
 * result, dropping the finished case record.
 */
#include "entry/do_air_cooler_sizing.h"

#include "entry/sizing_call.h"

extern "C" int DoAirCoolerSizing(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                                 CStrList* warningMessages, CStrList* errorMessages, int showMessages) {
    return RunSizingCall(project, parameterNames, parameterValues, warningMessages, errorMessages, showMessages)
        .result;
}
