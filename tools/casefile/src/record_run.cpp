/*
 * Runs a case through RunCase with a callback that makes the sizing call and moves its record out
 * to the caller.
 */
#include "casefile/record_run.h"

namespace casefile {

Outcome RunCaseKeepingRecord(const Case& sizingCase, const CallOptions& options,
                             std::optional<CSizingExpert>& record) {
    // Emptied first, so a run that never reaches the callback leaves no record from an earlier
    // one.
    record.reset();
    const auto keepingRecord = [&record](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings,
                                         CStrList* errors, int showMessages) {
        SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
        record = std::move(call.record);
        return call.result;
    };
    return RunCase(sizingCase, keepingRecord, options);
}

}  // namespace casefile
