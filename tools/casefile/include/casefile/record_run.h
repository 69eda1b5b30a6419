// A case sized through the module's own code path (RunSizingCall, linked into
// the program), which hands back the finished case record beside the lists:
// for the hosts in the process that report on the design (the tool and the
// Python package). Everything else calls the module through its export.
#pragma once

#include "casefile/case_file.h"
#include "entry/sizing_call.h"

#include <optional>

namespace casefile {

// Sizes the case as RunCase does and puts the record the call hands back into
// `record` (none when the call ended before the engine ran).
Outcome RunCaseKeepingRecord(const Case& sizingCase, const CallOptions& options,
                             std::optional<CSizingExpert>& record);

}  // namespace casefile
