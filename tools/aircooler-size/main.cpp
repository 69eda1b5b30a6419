// aircooler-size: a command-line host for the air-cooler sizing module. Each
// case file describes one call of DoAirCoolerSizing: the project, the item's
// design parameters and the host's message lists. The program builds the
// in-memory project, calls the module and prints the outcome.
//
// Exit status: 0 when every call returned 1, 1 when a call returned 0, 2 for a
// usage error or a case file that cannot be read (nothing is sized then).
// Standard output holds only the outcomes; the module's printed messages and
// notices go to standard error.
//
// For the engineer it also writes a report of the accepted design's rating
// (--report), a plan-view sketch of the cooler (--svg), and runs batch
// studies: folders and patterns of case files, and one case over a range of
// one input (--vary). Everything but --report calls the module itself; the
// report needs the finished case record, which the module's own code path
// (RunSizingCall, linked into this program) hands to callers in the process.
#include "casefile/case_file.h"
#include "casefile/record_run.h"
#include "common/safe_file.h"
#include "entry/do_air_cooler_sizing.h"
#include "example_case.h"
#include "notes/case_notes.h"
#include "report/advisory_report.h"
#include "plot/sweep_chart.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int kAllSized = 0;
constexpr int kCallReturnedZero = 1;
constexpr int kUsageError = 2;

static_assert(std::is_same_v<casefile::SizingFunction, decltype(&DoAirCoolerSizing)>,
              "the case-file library calls DoAirCoolerSizing through a pointer of its type");

// A message on standard error, one line. It may quote a case file's name or
// its texts, so control bytes are written as \xHH: a terminal must not take
// them for commands.
void PrintError(const std::string& text) {
    std::fputs(("aircooler-size: " + casefile::PrintableName(text) + "\n").c_str(), stderr);
}

// Everything on standard output goes out here, flushed at once. A write that
// fails (a full disk, a closed pipe) ends the run with exit 2, so that cut
// output never passes for a whole one.
void Print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return;
    PrintError(std::string("cannot write the standard output (") + std::strerror(errno) + ")");
    std::exit(kUsageError);
}

// Sizes one case; when `keep` is set through the module's own code path,
// keeping the record (none when not kept).
casefile::Outcome RunCase(const casefile::Case& sizingCase, bool keep, const casefile::CallOptions& options,
                          std::optional<CSizingExpert>& record) {
    record.reset();
    if (!keep) return casefile::RunCase(sizingCase, DoAirCoolerSizing, options);
    return casefile::RunCaseKeepingRecord(sizingCase, options, record);
}

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

tool::Progress MakeProgress(std::size_t total) {
    return tool::Progress(total, isatty(fileno(stderr)) != 0, SecondsNow,
                          [](const std::string& text) {
                              std::fputs(text.c_str(), stderr);
                              std::fflush(stderr);
                          });
}

// What the command line asks for.
struct ToolOptions {
    bool json = false;
    bool csv = false;
    bool apply = false;
    bool showMessages = false;
    bool example = false;
    bool report = false;
    bool counts = false;
    bool check = false;
    bool advisory = false;
    bool strict = false;
    bool si = false;
    bool sketch = false;  // --svg given
    std::string svgFile;
    std::string varyOption;
    std::string plotFile;
    std::vector<std::string> caseArguments;
};

// True when a file option was given an empty name: "--svg ''", or "--svg=",
// which the parser reads as "--svg" followed by the next argument, so that a
// case file would become the target and be overwritten.
bool EmptyFileName(int argc, char** argv, const std::string& flag, const CLI::Option& option,
                   const std::string& file) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == flag + "=") return true;
    }
    return option.count() > 0 && file.empty();
}

// Reads the command line into `options`. Returns the exit status when the
// program ends here (help, version, a usage error), else nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, ToolOptions& options) {
    CLI::App app{"Sizes the air cooler of each case file through the air-cooler sizing module.", "aircooler-size"};
    app.footer("Exit status: 0 when every call returned 1, 1 when a call returned 0,\n"
               "2 for a usage error or a case file that cannot be read.\n"
               "Messages of the module go to standard error.");

    CLI::Option* jsonOption =
        app.add_flag("--json", options.json, "Print one JSON object per case: result, parameters, warnings, errors");
    CLI::Option* csvOption = app.add_flag("--csv", options.csv, "Print a CSV header and one row per case");
    jsonOption->excludes(csvOption);
    app.add_flag("--apply", options.apply, "Set the host's applyFlag for every call");
    app.add_flag("--show-messages", options.showMessages,
                 "Pass 1 as the message flag (else the case's showMessages)");
    CLI::Option* reportOption =
        app.add_flag("--report", options.report,
                     "After the results, report the accepted design's rating and its check rating "
                     "(with --json: one object per case holding both)");
    reportOption->excludes(csvOption);
    app.add_flag("--counts", options.counts, "With --csv: add the warning and error counts as two more columns")
        ->needs(csvOption);
    app.add_flag("--check", options.check, "With --csv: add the check rating's main figures and finding codes")
        ->needs(csvOption);
    CLI::Option* advisoryOption = app.add_flag(
        "--advisory", options.advisory,
        "With --csv: add the least-area advisory design's bays, width, length, rows, passes, bare area and fan "
        "power; with --svg: draw that design instead of the module's");
    CLI::Option* svgOption =
        app.add_option("--svg", options.svgFile, "Write a plan-view sketch of the sized cooler (one case) to FILE")
            ->type_name("FILE");
    CLI::Option* varyOption =
        app.add_option("--vary", options.varyOption,
                       "Size the one case once per value of an input: NAME=FROM:TO:STEP, NAME a parameter key, "
                       "criterion:NAME for a design criterion or stream:STREAM/PROPERTY for a stream property, "
                       "with [UNITS] to name the units")
            ->type_name("NAME=FROM:TO:STEP");
    varyOption->excludes(svgOption)->excludes(reportOption);
    CLI::Option* plotOption =
        app.add_option("--plot", options.plotFile,
                       "With --vary: draw the bare tube area and the bays over the varied value as an SVG chart "
                       "in FILE")
            ->type_name("FILE.svg")
            ->needs(varyOption);
    app.add_flag("--si", options.si,
                 "Show the results in SI units, as for a metric project: beside the English units in the table "
                 "and report, instead of them in --csv, --vary's table, --plot and --svg (not with --json)")
        ->excludes(jsonOption);
    app.add_flag("--strict", options.strict, "Refuse a case with any case note (exit 2, nothing sized)");
    CLI::Option* exampleOption = app.add_flag("--example", options.example, "Print a sample case file and exit");
    app.set_version_flag("--version", std::string("aircooler-size ") + AIRCOOLER_VERSION);
    CLI::Option* filesOption =
        app.add_option("cases", options.caseArguments, "Case files, folders of case files, or patterns (quoted)")
            ->type_name("CASE.json");
    exampleOption->excludes(filesOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        const int status = app.exit(failure);  // help and version print and give 0
        return status == 0 ? 0 : kUsageError;
    }
    options.sketch = svgOption->count() > 0;
    if (advisoryOption->count() > 0 && !options.csv && !options.sketch) {
        PrintError("--advisory needs --csv or --svg");
        return kUsageError;
    }
    for (const auto& [flag, option, file] : {std::tuple{"--svg", svgOption, &options.svgFile},
                                             std::tuple{"--plot", plotOption, &options.plotFile}}) {
        if (EmptyFileName(argc, argv, flag, *option, *file)) {
            PrintError(std::string(flag) + ": the file name is empty");
            return kUsageError;
        }
    }
    return std::nullopt;
}

// The case files of a run, read, with what the tool knows of each before it
// is sized.
struct LoadedCases {
    std::vector<std::string> files;
    std::vector<casefile::Case> cases;
    std::vector<rating::CheckOptions> checkOptions;
    std::vector<std::vector<tool::CaseNote>> notes;
};

// Reads every file before anything is sized, so that a bad file among many
// stops the run before it prints half a result; the check rating's options
// (and their units) are read the same way. False, with each problem printed,
// when any file cannot be used.
bool LoadCases(const std::vector<std::string>& files, LoadedCases& loaded) {
    loaded.files = files;
    loaded.cases.assign(files.size(), casefile::Case());
    loaded.checkOptions.assign(files.size(), rating::CheckOptions());
    bool allRead = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string problem;
        if (!casefile::LoadCaseFile(files[i], loaded.cases[i], problem)) {
            PrintError(files[i] + ": " + problem);
            allRead = false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string problem;
        if (!tool::ReadCheckOptions(loaded.cases[i], loaded.checkOptions[i], problem)) {
            PrintError(files[i] + ": " + problem);
            allRead = false;
        }
    }
    if (!allRead) return false;
    // What the module will not read as the case means.
    loaded.notes.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) loaded.notes[i] = tool::CaseNotes(loaded.cases[i]);
    return true;
}

void PrintNotes(const LoadedCases& loaded, std::size_t i) {
    for (const tool::CaseNote& note : loaded.notes[i]) PrintError(tool::NoteLine(loaded.files[i], note));
}

// Under --strict every case's notes are printed before anything is sized;
// true when any case has one, so that none is sized.
bool AnyCaseNoted(const LoadedCases& loaded) {
    bool noted = false;
    for (std::size_t i = 0; i < loaded.cases.size(); ++i) {
        PrintNotes(loaded, i);
        noted = noted || !loaded.notes[i].empty();
    }
    return noted;
}

casefile::CallOptions CallOptionsOf(const ToolOptions& options) {
    casefile::CallOptions call;
    call.apply = options.apply;
    call.showMessages = options.showMessages;
    return call;
}

// The columns that --check and --advisory add to a CSV row.
std::string ExtraCsvHeader(const ToolOptions& options, bool si) {
    return (options.check ? tool::CheckCsvHeader(si) : "") + (options.advisory ? tool::AdvisoryCsvHeader(si) : "");
}

std::string ExtraCsvCells(const ToolOptions& options, const tool::CallRecord& record,
                          const rating::CheckOptions& checkOptions, bool si) {
    return (options.check ? tool::CheckCsvCells(record, checkOptions, si) : "") +
           (options.advisory ? tool::AdvisoryCsvCells(tool::Advise(record, checkOptions), si) : "");
}

// --vary: the one case once per value of the range, as a table, CSV rows or
// JSON lines, and the chart of --plot.
int RunSweep(const ToolOptions& options, const tool::VaryRange& vary, const LoadedCases& loaded) {
    const casefile::Case& base = loaded.cases[0];
    const std::string& file = loaded.files[0];
    const casefile::CallOptions callOptions = CallOptionsOf(options);
    // The module answers in English units; a metric project sees SI.
    const bool si = options.si || base.metric;
    const std::vector<casefile::ResultColumn> resultColumns = tool::ModuleResultColumns(si);
    // The case of each value is made only when it is sized, so memory does
    // not grow with the number of values. The first value is tried
    // beforehand, so that a case without the input stops the study before
    // its first row.
    const std::vector<double> values = tool::VaryValues(vary);
    std::string problem;
    const auto caseOfValue = [&](std::size_t i, casefile::Case& variant, std::string& shown) {
        variant = base;
        return tool::ApplyVary(vary, values[i], variant, shown, problem);
    };
    casefile::Case variant;
    std::string shown;
    if (!caseOfValue(0, variant, shown)) {
        PrintError(file + ": " + problem);
        return kUsageError;
    }
    if (!options.strict) PrintNotes(loaded, 0);
    const std::string variedHeading = tool::VaryColumnHeading(vary, base);
    if (options.csv)
        Print(casefile::CsvHeader(resultColumns, variedHeading, true, ExtraCsvHeader(options, si)));
    else if (!options.json)
        Print(casefile::PrintableName(file) + "\n" + tool::StudyTableHeader(vary.text, si));
    tool::Progress progress = MakeProgress(values.size());
    tool::SweepChart chart{file, tool::VaryPlainName(vary), tool::VaryUnits(vary, base), si, {}};
    // The chart marks the values whose design U is the fallback, which only
    // the call's record tells.
    const bool keepRecord = options.check || options.advisory || !options.plotFile.empty();
    int status = kAllSized;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !caseOfValue(i, variant, shown)) {
            PrintError(file + ": " + problem);
            return kUsageError;
        }
        std::optional<CSizingExpert> record;
        const casefile::Outcome outcome = RunCase(variant, keepRecord, callOptions, record);
        chart.points.push_back(tool::SweepPointOf(values[i], outcome, tool::DesignUIsFallback(record)));
        if (outcome.result != 1) status = kCallReturnedZero;
        progress.Done(i + 1, shown);
        if (options.json) Print(casefile::RenderJson(outcome));
        else if (options.csv)
            Print(casefile::RenderCsvRow(resultColumns, tool::VaryNumberText(values[i]), outcome, true,
                                         ExtraCsvCells(options, record, loaded.checkOptions[0], si)));
        else Print(tool::StudyTableRow(vary.text, shown, outcome, si));
    }
    progress.Finish();
    if (!options.plotFile.empty() &&
        !tool::WriteFileSafely(options.plotFile, tool::RenderSweepChart(chart), problem)) {
        PrintError("--plot: " + problem);
        return kUsageError;
    }
    return status;
}

// A batch: every case once, as a table (with the reports), CSV rows or JSON
// lines, and the sketch of --svg.
int RunBatch(const ToolOptions& options, const LoadedCases& loaded) {
    const casefile::CallOptions callOptions = CallOptionsOf(options);
    // One header for the whole CSV: in SI units with --si, or when every case
    // is a metric project.
    const bool csvSi = options.si || std::all_of(loaded.cases.begin(), loaded.cases.end(),
                                                 [](const casefile::Case& c) { return c.metric; });
    const std::vector<casefile::ResultColumn> resultColumns = tool::ModuleResultColumns(csvSi);
    // The record is kept for the rating figures, the check and the advisory
    // design, and for the sketch, which names a design U that is the fallback.
    const bool checking = options.report || options.check || options.advisory || options.sketch;
    if (options.csv) Print(casefile::CsvHeader(resultColumns, "case", options.counts, ExtraCsvHeader(options, csvSi)));
    tool::Progress progress = MakeProgress(loaded.cases.size());
    int status = kAllSized;
    for (std::size_t i = 0; i < loaded.cases.size(); ++i) {
        const std::string& file = loaded.files[i];
        if (!options.strict) PrintNotes(loaded, i);
        std::optional<CSizingExpert> record;
        const casefile::Outcome outcome = RunCase(loaded.cases[i], checking, callOptions, record);
        if (outcome.result != 1) status = kCallReturnedZero;
        progress.Done(i + 1, file);
        // The module answers in English units; a metric project sees SI beside them.
        const bool siView = options.si || loaded.cases[i].metric;
        if (options.json && options.report) {
            Print(tool::RenderReportJson(outcome, record, loaded.checkOptions[i]));
        } else if (options.json) {
            Print(casefile::RenderJson(outcome));
        } else if (options.csv) {
            Print(casefile::RenderCsvRow(resultColumns, file, outcome, options.counts,
                                         ExtraCsvCells(options, record, loaded.checkOptions[i], csvSi)));
        } else {
            const casefile::TableNotes notes = tool::TableNotesOf(loaded.cases[i], loaded.notes[i], outcome);
            Print((i > 0 ? "\n" : "") + casefile::RenderTable(file, outcome, siView, &notes));
        }
        if (options.report && !options.json) {
            Print("\n" + tool::RenderDesignReport(record, siView) + "\n" +
                  tool::RenderCheckReport(record, loaded.checkOptions[i], siView) + "\n" +
                  tool::RenderAdvisoryReport(tool::Advise(record, loaded.checkOptions[i]), siView));
        }

        if (options.sketch) {
            tool::SketchDesign design;
            design.si = siView;
            design.uFallback = tool::DesignUIsFallback(record);
            std::string problem;
            const bool drawn = options.advisory
                                   ? tool::AdvisorySketch(file, tool::Advise(record, loaded.checkOptions[i]), design,
                                                          problem)
                                   : tool::DesignFromOutcome(file, outcome, design, problem);
            if (!drawn) {
                PrintError(file + ": no sketch written: " + problem);
            } else if (!tool::WriteFileSafely(options.svgFile, tool::RenderCoolerSketch(design), problem)) {
                PrintError("--svg: " + problem);
                return kUsageError;
            }
        }
    }
    progress.Finish();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ToolOptions options;
    if (const std::optional<int> exitStatus = ParseCommandLine(argc, argv, options)) return *exitStatus;

    if (options.example) {
        Print(kExampleCase);
        return 0;
    }
    if (options.caseArguments.empty()) {
        std::fputs("aircooler-size: no case file given (see --help)\n", stderr);
        return kUsageError;
    }
    std::vector<std::string> caseFiles;
    std::string problem;
    if (!tool::ExpandCaseArguments(options.caseArguments, caseFiles, problem)) {
        PrintError(problem);
        return kUsageError;
    }
    const bool sweep = !options.varyOption.empty();
    tool::VaryRange vary;
    if (sweep && (!tool::ParseVaryOption(options.varyOption, vary, problem) || !tool::CheckVaryName(vary, problem))) {
        PrintError(problem);
        return kUsageError;
    }
    if ((sweep || options.sketch) && caseFiles.size() != 1) {
        PrintError(std::string(sweep ? "--vary" : "--svg") + " takes exactly one case file, got " +
                   std::to_string(caseFiles.size()));
        return kUsageError;
    }

    // A sketch or chart may overwrite no case file of the run, and a target
    // that cannot be written stops the run before the first call.
    const std::string& target = sweep ? options.plotFile : options.svgFile;
    if (!target.empty() && !tool::CheckOutputTarget(target, caseFiles, problem)) {
        PrintError(std::string(sweep ? "--plot: " : "--svg: ") + problem);
        return kUsageError;
    }

    LoadedCases loaded;
    if (!LoadCases(caseFiles, loaded)) return kUsageError;
    // Under --strict a case with a note is not sized.
    if (options.strict && AnyCaseNoted(loaded)) return kUsageError;
    return sweep ? RunSweep(options, vary, loaded) : RunBatch(options, loaded);
}
