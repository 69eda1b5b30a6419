// The runner that sizes a case through the module's own code path and keeps
// its record.
#include "casefile/record_run.h"

#include "entry/do_air_cooler_sizing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The runner's calls run the module's code path in the process; what they
// return must be what the module returns, byte for byte, and the record they
// keep the design that was returned.
TEST(RecordRun, ReturnsWhatTheModuleReturnsAndKeepsTheDesign) {
    for (const char* example : {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"}) {
        SCOPED_TRACE(example);
        casefile::Case sizingCase;
        std::string problem;
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/examples/" + example, sizingCase,
                                           problem))
            << problem;
        const casefile::Outcome viaModule = casefile::RunCase(sizingCase, DoAirCoolerSizing, {});
        std::optional<CSizingExpert> record;
        const casefile::Outcome viaRecord = casefile::RunCaseKeepingRecord(sizingCase, {}, record);
        EXPECT_EQ(casefile::RenderJson(viaRecord), casefile::RenderJson(viaModule));
        ASSERT_TRUE(record.has_value());
        ASSERT_EQ(record->status, 1);
        EXPECT_EQ(viaModule.parameters[1], casefile::TextPair("CpNumberBays", std::to_string(record->numberOfBays)));
        EXPECT_EQ(viaModule.parameters[4], casefile::TextPair("CpNumberTubeRows", std::to_string(record->tubeRows)));
    }
}

// A call that ends before the engine runs keeps no record, and a record kept
// before is dropped.
TEST(RecordRun, NoRecordWhenTheCallEndsBeforeTheEngine) {
    casefile::Case noProject;
    noProject.hasProject = false;
    std::optional<CSizingExpert> record = CSizingExpert(0);
    const casefile::Outcome outcome = casefile::RunCaseKeepingRecord(noProject, {}, record);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_FALSE(record.has_value());
}

}  // namespace
