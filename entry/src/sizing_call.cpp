// One sizing call, from the host's lists to the host's lists:
//   1  set up the working set (design values 0, stream and air values at their
//      defaults, text buffers empty, metric flag 0)
//   2  refuse a missing or unusable project
//   3  ask the project whether it works in metric units
//   4  pair the parameter names with their value texts
//   5  read the inlet stream name, 6 the outlet stream name
//   7  read the design parameters
//   8  read the inlet stream, then the outlet stream
//   9  make the project's configuration object
//  10  read the design air temperatures
//  11  load and run the sizing case
//  12  hand back the engine's messages, 13 stop when the run failed,
//  14  else hand back the 19 results.
// Every host object is a local, or owned by one, so each return releases what
// was made, in reverse order: the configuration object, the value slots, the
// list pair and the two strings. Nothing of the host outlives the call; the
// finished case record goes back to the caller.
#include "entry/sizing_call.h"

#include "design_parameters.h"
#include "entry/input_catalogue.h"
#include "entry/notice.h"
#include "process_streams.h"
#include "results.h"
#include "text_buffer.h"

#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

namespace {

// Class code of the configuration object behind the design criteria.
constexpr unsigned kConfigurationClassCode = 2105u;

const char* const kNoticeCaption = "Sizing";
const char* const kInvalidInletStream = "Invalid entry for Hot Inlet stream.";
const char* const kInvalidOutletStream = "Invalid entry for Hot outlet stream.";

// Looks up a stream-name parameter and copies the name into `name`. False
// when the name is missing, empty or longer than 255 bytes.
bool ReadStreamName(const CvxStrListPair& parameters, const char* key, CvxString& nameText, TextBuffer& name) {
    nameText.Empty();
    parameters.GetValue(key, nameText, nullptr);
    return CopyIntoTextBuffer(name, nameText.Text()) && name[0] != '\0';
}

}  // namespace

const char* const entry::kHotInletStreamKey = "HOT INLET STREAM";
const char* const entry::kHotOutletStreamKey = "HOT OUTLET STREAM";

SizingCallResult RunSizingCall(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                               CStrList* warningMessages, CStrList* errorMessages, int showMessages) {
    // 1. The host's apply flag is read once, here; the engine reads it from
    // the given inputs.
    CvxString nameText;
    CvxString valueText;
    TextBuffer units = {};
    TextBuffer adjustedUnits = {};
    SizingInputs given;
    given.inlet = InletStreamDefaults();
    given.outlet = OutletStreamDefaults();
    given.airInletTemperature = kDefaultAirInletTemperature;
    given.airOutletTemperature = kDefaultAirExitTemperature;
    given.showMessages = showMessages;
    given.applyFlag = applyFlag;
    int metric = 0;
    SizingCallResult call;

    // 2. The host never passes null lists; should one be null, nothing can be
    // read or handed back, and the call fails like one without a project.
    if (project == nullptr || project->IsValid() == 0) return call;
    if (parameterNames == nullptr || parameterValues == nullptr || warningMessages == nullptr ||
        errorMessages == nullptr)
        return call;

    // 3
    const char* secondUnitsKey = project->SecondUnitsKey();
    const char* firstUnitsKey = project->FirstUnitsKey();
    CvxHubLib::GetProjectUnits(firstUnitsKey, secondUnitsKey, metric);

    // 4
    const CvxStrListPair parameters(*parameterNames, *parameterValues);

    // 5, 6. A name that would not fit its 255 bytes is as unusable as none.
    if (!ReadStreamName(parameters, entry::kHotInletStreamKey, nameText, given.inletStreamName)) {
        if (showMessages == 1) ShowErrorNotice(kInvalidInletStream, kNoticeCaption);
        return call;
    }
    if (!ReadStreamName(parameters, entry::kHotOutletStreamKey, nameText, given.outletStreamName)) {
        if (showMessages == 1) ShowErrorNotice(kInvalidOutletStream, kNoticeCaption);
        return call;
    }

    // 7
    DesignParameterReader designReader;
    designReader.Read(parameters, valueText, units, adjustedUnits, given.design);

    // 8
    if (!ReadProcessStream(*project, given.inletStreamName, units, adjustedUnits, given.inlet)) return call;
    if (!ReadProcessStream(*project, given.outletStreamName, units, adjustedUnits, given.outlet)) return call;

    // 9. Kept until the engine has run, so the criteria stay readable.
    const CvxProjectConfig configuration(*project, kConfigurationClassCode, nullptr, 0);
    if (configuration.IsValid() == 0) return call;

    // 10
    ReadAirTemperatures(given.airInletTemperature, given.airOutletTemperature);

    // 11
    CSizingExpert& expert = call.record.emplace(metric);
    expert.LoadInputs(given);
    expert.RunSizing();

    // 12 to 14
    call.result = HandBackResults(expert, *parameterNames, *parameterValues, *warningMessages, *errorMessages);
    return call;
}
