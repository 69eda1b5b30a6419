// Benchmark of the advisory design: the search of each shipped example, in
// the process, from the check input of its finished record (the case sized
// once through the module's own code path before the clock starts). The goal
// is at most 2 ms a search; no time ever fails the program. A case whose
// sizing ends without a design, or whose search finds none, is reported as an
// error and the program exits with 1.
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

void BenchAdvisoryDesign(benchmark::State& state, const char* example) {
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
    const rating::AdvisoryInput input{tool::CheckInputFromRecord(record, options), record.overdesignFactor};
    if (!rating::SearchAdvisoryDesign(input).found) {
        Fail(state, std::string(example) + " has no advisory design");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rating::SearchAdvisoryDesign(input).found);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* example : kExamples) {
        benchmark::RegisterBenchmark((std::string("AdvisoryDesign/") + example).c_str(), BenchAdvisoryDesign, example)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gFailed) std::fprintf(stderr, "advisory_benchmark: an example did not give an advisory design\n");
    return gFailed ? 1 : 0;
}
