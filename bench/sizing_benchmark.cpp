// Benchmarks of the air-cooler sizing: whole DoAirCoolerSizing calls through
// the module for the cases that set the cost of a call, the rating of one
// candidate alone, and the reading of a case file beside its call.
//
// A whole call is timed from the host's side of the export: the case file's
// project and lists are built before the clock starts and read back after it
// stops (casefile::RunCase around a timed DoAirCoolerSizing). Each case first
// runs once through RunSizingCall, the module's own code path, to read the
// finished record: it must end as the case says (result, bay count), and its
// candidate count gives the rate counter "candidates" (candidates decided per
// second of call: rated, or in a bay count shown not to fit). A case that does not end as it says is reported as an
// error and the program exits with 1; no time ever fails it.
#include "casefile/case_file.h"
#include "engine/sizing_expert.h"
#include "entry/do_air_cooler_sizing.h"
#include "entry/sizing_call.h"
#include "notes/case_notes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// One whole call: the case file and the outcome it must have.
struct WholeCall {
    const char* name;
    const char* file;       // below the source tree
    int result;             // what DoAirCoolerSizing returns
    int numberOfBays;       // of the finished record
    const char* error;      // the one error expected, or null for none
    benchmark::TimeUnit unit;
};

const char* const kNoDesign = "No practical air cooler design was found with up to 100 bays";
const char* const kBareAreaMessage =
    "To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.";

const WholeCall kWholeCalls[] = {
    // (a) bay width, tube length and rows given: one candidate rated.
    {"WholeCall/GeometryGivenOneBay", "bench/cases/given-geometry.json", 1, 1, nullptr, benchmark::kMicrosecond},
    // (b) the shipped naphtha cooler, nothing of the geometry given, fits at one bay.
    {"WholeCall/NothingGivenOneBay", "examples/naphtha-cooler.json", 1, 1, nullptr, benchmark::kMicrosecond},
    // (c) 400 times its duty and flow: nothing given, ten bays.
    {"WholeCall/NothingGivenTenBays", "bench/cases/ten-bays.json", 1, 10, nullptr, benchmark::kMillisecond},
    // (d) 1e12 BTU/h: every candidate of every bay count up to the bound of 100.
    {"WholeCall/NoDesignWithin100Bays", "bench/cases/no-design-within-100-bays.json", 0, 100, kNoDesign,
     benchmark::kMillisecond},
    // (f) 4300 times the naphtha cooler's duty and flow: the fit lies at the
    // last bay count searched.
    {"WholeCall/NothingGivenHundredBays", "bench/cases/hundred-bays.json", 1, 100, nullptr,
     benchmark::kMicrosecond},
    // (g) 4350 times: no fit within 100 bays, by a margin of a few per cent
    // (the bound of the whole bay count does not rule them out).
    {"WholeCall/JustFailsAt100Bays", "bench/cases/just-fails-at-100-bays.json", 0, 100, kNoDesign,
     benchmark::kMicrosecond},
    // (e) a bare tube area given without applyFlag: checks and LMTD only, and
    // the message that the area must be left blank for a sizing.
    {"WholeCall/BareAreaMode", "bench/cases/bare-area.json", 1, 0, kBareAreaMessage, benchmark::kMicrosecond},
};

bool gFailed = false;

void Fail(benchmark::State& state, const std::string& why) {
    gFailed = true;
    state.SkipWithError(why.c_str());
}

// The sizing function handed to casefile::RunCase: the export, timed.
double gCallSeconds = 0.0;

int TimedSizing(CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings, CStrList* errors,
                int showMessages) {
    const auto start = std::chrono::steady_clock::now();
    const int result = DoAirCoolerSizing(project, names, values, warnings, errors, showMessages);
    gCallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

bool LoadCase(benchmark::State& state, const char* file, casefile::Case& sizingCase) {
    std::string error;
    if (casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/" + file, sizingCase, error)) return true;
    Fail(state, error);
    return false;
}

// Runs the case once with the record kept; checks that it ends as it says.
bool FinishedRecord(benchmark::State& state, const WholeCall& call, const casefile::Case& sizingCase,
                    CSizingExpert& finished) {
    const casefile::Outcome outcome = casefile::RunCase(
        sizingCase,
        [&finished](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings, CStrList* errors,
                    int showMessages) {
            const SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
            if (call.record) finished = *call.record;
            return call.result;
        },
        {});
    std::string why;
    if (outcome.result != call.result) why += " result " + std::to_string(outcome.result);
    if (finished.numberOfBays != call.numberOfBays) why += " bays " + std::to_string(finished.numberOfBays);
    const bool errorAsExpected = call.error == nullptr ? outcome.errors.empty()
                                                       : outcome.errors.size() == 1 && outcome.errors[0] == call.error;
    if (!errorAsExpected) why += " errors " + std::to_string(outcome.errors.size());
    if (why.empty()) return true;
    Fail(state, std::string(call.file) + " did not end as expected:" + why);
    return false;
}

void BenchWholeCall(benchmark::State& state, const WholeCall* call) {
    casefile::Case sizingCase;
    CSizingExpert finished(0);
    if (!LoadCase(state, call->file, sizingCase) || !FinishedRecord(state, *call, sizingCase, finished)) return;

    for (auto _ : state) {
        casefile::RunCase(sizingCase, TimedSizing, {});
        state.SetIterationTime(gCallSeconds);
    }
    state.counters["candidates"] =
        benchmark::Counter(finished.ratedCandidates, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(std::to_string(finished.ratedCandidates) + " candidates, " +
                   std::to_string(finished.numberOfBays) + " bays");
}

// One RateDesign on a prepared record: the naphtha cooler as its sizing
// finished (one bay, so the per-bay values are the whole cooler's), with the
// tube length turned back into the working length the search rates with.
void BenchRateDesign(benchmark::State& state) {
    casefile::Case sizingCase;
    CSizingExpert record(0);
    if (!LoadCase(state, "examples/naphtha-cooler.json", sizingCase) ||
        !FinishedRecord(state, kWholeCalls[1], sizingCase, record)) {
        return;
    }
    const double acceptedRatio = record.capacityRatio;
    record.tubeLength = record.tubeLength * record.lengthFactor;
    record.RateDesign();
    if (record.capacityRatio != acceptedRatio) {
        Fail(state, "the prepared record does not rate as the accepted design");
        return;
    }

    for (auto _ : state) {
        record.RateDesign();
        benchmark::DoNotOptimize(record.capacityRatio);
    }
    state.counters["candidates"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Reading the naphtha cooler's case file, to set beside its sizing call
// (WholeCall/NothingGivenOneBay): the text alone (ParseCase, the file held in
// memory), and the file from disk (LoadCaseFile: open, read and parse).
void BenchReadCase(benchmark::State& state, bool fromDisk) {
    const std::string path = std::string(AIRCOOLER_SOURCE_DIR) + "/examples/naphtha-cooler.json";
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, count);
        std::fclose(file);
    }
    for (auto _ : state) {
        casefile::Case sizingCase;
        std::string error;
        const bool read = fromDisk ? casefile::LoadCaseFile(path, sizingCase, error)
                                   : casefile::ParseCase(text, sizingCase, error);
        if (!read) {
            Fail(state, path + ": " + error);
            return;
        }
        benchmark::DoNotOptimize(sizingCase.parameters.data());
    }
}

// The case notes of the naphtha cooler given 100 parameter names that the
// module does not read ("PARAMETER 0", ...), each noted with what it most
// likely means; "perName" is the time of one name's note and suggestion (the
// notes of the case without them, none, cost next to nothing).
void BenchUnreadNameNotes(benchmark::State& state) {
    constexpr int kNames = 100;
    casefile::Case sizingCase;
    std::string error;
    if (!casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/examples/naphtha-cooler.json", sizingCase,
                                error)) {
        Fail(state, error);
        return;
    }
    for (int i = 0; i < kNames; ++i) sizingCase.parameters.push_back({"PARAMETER " + std::to_string(i), "1"});
    for (auto _ : state) benchmark::DoNotOptimize(tool::CaseNotes(sizingCase).data());
    state.counters["perName"] = benchmark::Counter(static_cast<double>(state.iterations()) * kNames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    for (const WholeCall& call : kWholeCalls) {
        benchmark::RegisterBenchmark(call.name, BenchWholeCall, &call)->UseManualTime()->Unit(call.unit);
    }
    benchmark::RegisterBenchmark("RateDesign/OneCandidate", BenchRateDesign)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("ReadCase/NaphthaCoolerText", BenchReadCase, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReadCase/NaphthaCoolerFile", BenchReadCase, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CaseNotes/HundredUnreadNames", BenchUnreadNameNotes)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gFailed) std::fprintf(stderr, "sizing_benchmark: a case did not end as expected\n");
    return gFailed ? 1 : 0;
}
