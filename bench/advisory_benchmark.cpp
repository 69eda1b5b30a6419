// Benchmark of the advisory design: the search of each shipped example over
// every bay count (the three designs and the frontier), in the process, from
// the check input of its finished record (the case sized once through the
// module's own code path before the clock starts), and of the first example
// with 200 times its duty, for which no candidate is acceptable. The goal is
// at most 5 ms a search; no time ever fails the program. A case whose sizing
// ends without a design, or whose search does not find what it should, is
// reported as an error and the program exits with 1.
#include "casefile/case_file.h"
#include "entry/sizing_call.h"
#include "rating/advisory_design.h"
#include "report/check_inputs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const char* const kExamples[] = {"naphtha-cooler", "gas-aftercooler", "naphtha-condenser"};

bool gFailed = false;

void Fail(benchmark::State& state, const std::string& why) {
    gFailed = true;
    state.SkipWithError(why.c_str());
}

// The duty factor of the case with no advisory design: the air of the
// largest cooler of the grid would leave above the process inlet.
constexpr double kNoDesignDutyFactor = 200.0;

void BenchAdvisoryDesign(benchmark::State& state, const char* example, double dutyFactor) {
    casefile::Case sizingCase;
    std::string problem;
    const std::string file = std::string(AIRCOOLER_SOURCE_DIR) + "/examples/" + example + ".json";
    rating::CheckOptions options;
    if (!casefile::LoadCaseFile(file, sizingCase, problem) || !tool::ReadCheckOptions(sizingCase, options, problem)) {
        Fail(state, problem);
        return;
    }
    CSizingExpert record(0);
    bool sized = false;
    casefile::RunCase(
        sizingCase,
        [&](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings, CStrList* errors,
            int showMessages) {
            const SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
            sized = call.record.has_value() && call.result == 1;
            if (sized) record = *call.record;
            return call.result;
        },
        {});
    if (!sized) {
        Fail(state, std::string(example) + " was not sized");
        return;
    }
    rating::AdvisoryInput input{tool::CheckInputFromRecord(record, options), record.overdesignFactor};
    input.design.process.duty *= dutyFactor;
    if (rating::SearchAdvisoryDesign(input).found != (dutyFactor == 1.0)) {
        Fail(state, std::string(example) + (dutyFactor == 1.0 ? " has no advisory design" : " has one at this duty"));
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rating::SearchAdvisoryDesign(input).found);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* example : kExamples) {
        benchmark::RegisterBenchmark((std::string("AdvisoryDesign/") + example).c_str(), BenchAdvisoryDesign, example,
                                     1.0)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark((std::string("AdvisoryDesign/no-design/") + kExamples[0]).c_str(),
                                 BenchAdvisoryDesign, kExamples[0], kNoDesignDutyFactor)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gFailed) std::fprintf(stderr, "advisory_benchmark: a case did not give the advisory outcome it should\n");
    return gFailed ? 1 : 0;
}
