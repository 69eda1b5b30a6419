// A shipped example sized through the module's own code path, its record
// kept and its check options read: what the tests of the report's views
// start from.
#pragma once

#include "report/check_inputs.h"

#include "rating/rated_cooler.h"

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

// The module's design of a sized example given back to rate: its bays,
// width, length, rows and fans, one pass (the check's), and its air as the
// check's air flow of it.
inline rating::GivenCooler ModuleDesignGiven(const Sized& sized) {
    rating::GivenCooler given;
    given.bays = sized.record->numberOfBays;
    given.bayWidth = sized.record->bayWidth;
    given.tubeLength = sized.record->tubeLength;
    given.tubeRows = sized.record->tubeRows;
    given.tubePasses = 1;
    given.fansPerBay = sized.record->fansPerBay;
    given.airFlow = rating::RateCheck(tool::CheckInputFromRecord(*sized.record, sized.options)).airFlow;
    return given;
}

// A cooler to rate: 2 bays of 14 ft by 40 ft, 4 rows in 4 passes, 500 ft/min.
inline rating::GivenCooler TwoBaysOf14By40() {
    rating::GivenCooler given;
    given.bays = 2;
    given.bayWidth = 14.0;
    given.tubeLength = 40.0;
    given.tubeRows = 4;
    given.tubePasses = 4;
    given.faceVelocity = 500.0;
    return given;
}

}  // namespace sized_example
