// A shipped example sized through the module's own code path, its record
// kept and its check options read: what the tests of the report's views
// start from.
#pragma once

#include "report/check_inputs.h"

#include "casefile/record_run.h"

#include <gtest/gtest.h>

#include <string>

namespace sized_example {

struct Sized {
    casefile::Outcome outcome;
    tool::CallRecord record;
    rating::CheckOptions options;
};

// examples/`name`, sized; a failure to load it or read its options fails
// the test.
inline Sized SizeExample(const char* name) {
    casefile::Case sizingCase;
    std::string problem;
    EXPECT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/examples/" + name, sizingCase, problem))
        << problem;
    Sized sized;
    sized.outcome = casefile::RunCaseKeepingRecord(sizingCase, {}, sized.record);
    EXPECT_TRUE(tool::ReadCheckOptions(sizingCase, sized.options, problem)) << problem;
    return sized;
}

inline const char* const kExamples[] = {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"};

}  // namespace sized_example
