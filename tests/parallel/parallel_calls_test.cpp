// Sizing calls made from several threads at once, on different projects,
// must give exactly what the same calls give one after another: the calls
// share nothing but the host's applyFlag, which they only read. The suite
// runs this program under ThreadSanitizer too (the tsan preset), so a data
// race fails it even when the outcomes happen to agree.
#include "casefile/case_file.h"
#include "entry/do_air_cooler_sizing.h"
#include "host/cvx_census.h"
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kCategory = "DHE AIR COOLER";
const char* const kInletAir = "Air Cooler Inlet Temperature";
constexpr unsigned kConfigClass = 2105;

// Eight different cases: the three shipped examples and five reference cases
// that end on other search paths (given bay, given U, given rows, a partial
// condenser, a large cooler).
const char* const kCases[] = {
    "examples/naphtha-cooler.json",          "examples/gas-aftercooler.json",
    "examples/naphtha-condenser.json",       "tests/reference/cases/given-bay.json",
    "tests/reference/cases/given-u.json",    "tests/reference/cases/rows-given.json",
    "tests/reference/cases/partial-condenser.json", "tests/reference/cases/large-cooler.json",
};
constexpr int kRounds = 100;

// Every thread that makes a configuration object reads the criteria of its
// own project, however the other threads' configurations come and go.
TEST(ParallelCalls, EachThreadReadsTheCriteriaOfItsOwnProject) {
    constexpr int kThreads = 8;
    constexpr int kReads = 2000;
    std::atomic<int> wrongReads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrongReads] {
            CvxProject project;
            const double own = 60.0 + t;  // deg F, a different value on every thread
            project.SetCriterion(kCategory, kInletAir, own, "DEG F");
            for (int i = 0; i < kReads; ++i) {
                const CvxProjectConfig config(project, kConfigClass, nullptr, 0);
                double value = -1.0;
                qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F");
                if (value != own) ++wrongReads;
            }
            double afterwards = -1.0;  // no configuration of this thread is alive any more
            if (qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &afterwards, "DEG F") != 0) ++wrongReads;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrongReads.load(), 0);
}

// 8 threads, one case each, 100 rounds: every outcome (result and the four
// lists, byte for byte) equals the serial run's, and no host object is left
// alive in any thread's count.
TEST(ParallelCalls, EightCasesOnEightThreadsGiveTheSerialOutcomes) {
    ASSERT_FALSE(applyFlag);
    const casefile::CallOptions options;
    std::vector<casefile::Case> cases;
    std::vector<std::string> serial;
    for (const char* name : kCases) {
        SCOPED_TRACE(name);
        casefile::Case sizingCase;
        std::string error;
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/" + name, sizingCase, error))
            << error;
        ASSERT_FALSE(sizingCase.applyFlag);  // a case that set the global would race with the others
        const casefile::Outcome outcome = casefile::RunCase(sizingCase, DoAirCoolerSizing, options);
        EXPECT_EQ(outcome.result, 1);  // every one of them is a sizing that goes through
        cases.push_back(sizingCase);
        serial.push_back(casefile::RenderJson(outcome));
    }
    const CvxLiveObjects before = CvxLiveObjectCount();

    std::vector<std::vector<std::string>> parallel(cases.size());
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        threads.emplace_back([&, c] {
            for (int round = 0; round < kRounds; ++round)
                parallel[c].push_back(casefile::RenderJson(casefile::RunCase(cases[c], DoAirCoolerSizing, options)));
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(kCases[c]);
        ASSERT_EQ(parallel[c].size(), static_cast<std::size_t>(kRounds));
        int differing = 0;
        for (const std::string& outcome : parallel[c]) differing += outcome != serial[c] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "first parallel outcome: " << parallel[c].front();
    }
    EXPECT_EQ(CvxLiveObjectCount(), before);
}

}  // namespace
