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
#include "common/safe_file.h"
#include "entry/do_air_cooler_sizing.h"
#include "entry/sizing_call.h"
#include "example_case.h"
#include "notes/case_notes.h"
#include "plot/sweep_chart.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int kAllSized = 0;
constexpr int kCallReturnedZero = 1;
constexpr int kUsageError = 2;

static_assert(std::is_same_v<casefile::SizingFunction, decltype(&DoAirCoolerSizing)>,
              "the case-file library calls DoAirCoolerSizing through a pointer of its type");

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void PrintError(const std::string& text) {
    std::fputs(("aircooler-size: " + text + "\n").c_str(), stderr);
}

// Sizes one case; when `keep` is set through the module's own code path, which
// hands back the finished case record into `record` (none when the call
// ended before the engine ran, or when not kept).
casefile::Outcome RunCase(const casefile::Case& sizingCase, bool keep, const casefile::CallOptions& options,
                          std::optional<CSizingExpert>& record) {
    record.reset();
    if (!keep) return casefile::RunCase(sizingCase, DoAirCoolerSizing, options);
    const auto keepingRecord = [&record](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings,
                                         CStrList* errors, int showMessages) {
        SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
        record = std::move(call.record);
        return call.result;
    };
    return casefile::RunCase(sizingCase, keepingRecord, options);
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sizes the air cooler of each case file through the air-cooler sizing module.", "aircooler-size"};
    app.footer("Exit status: 0 when every call returned 1, 1 when a call returned 0,\n"
               "2 for a usage error or a case file that cannot be read.\n"
               "Messages of the module go to standard error.");

    bool json = false;
    bool csv = false;
    bool apply = false;
    bool showMessages = false;
    bool example = false;
    bool report = false;
    bool counts = false;
    bool check = false;
    bool strict = false;
    bool si = false;
    std::string svgFile;
    std::string varyOption;
    std::string plotFile;
    std::vector<std::string> caseArguments;

    CLI::Option* jsonOption =
        app.add_flag("--json", json, "Print one JSON object per case: result, parameters, warnings, errors");
    CLI::Option* csvOption = app.add_flag("--csv", csv, "Print a CSV header and one row per case");
    jsonOption->excludes(csvOption);
    app.add_flag("--apply", apply, "Set the host's applyFlag for every call");
    app.add_flag("--show-messages", showMessages, "Pass 1 as the message flag (else the case's showMessages)");
    CLI::Option* reportOption =
        app.add_flag("--report", report,
                     "After the results, report the accepted design's rating and its check rating "
                     "(with --json: one object per case holding both)");
    reportOption->excludes(csvOption);
    app.add_flag("--counts", counts, "With --csv: add the warning and error counts as two more columns")
        ->needs(csvOption);
    app.add_flag("--check", check, "With --csv: add the check rating's main figures and finding codes")
        ->needs(csvOption);
    CLI::Option* svgOption =
        app.add_option("--svg", svgFile, "Write a plan-view sketch of the sized cooler (one case) to FILE")
            ->type_name("FILE");
    CLI::Option* varyOption_ =
        app.add_option("--vary", varyOption,
                       "Size the one case once per value of an input: NAME=FROM:TO:STEP, NAME a parameter key, "
                       "criterion:NAME for a design criterion or stream:STREAM/PROPERTY for a stream property, "
                       "with [UNITS] to name the units")
            ->type_name("NAME=FROM:TO:STEP");
    varyOption_->excludes(svgOption)->excludes(reportOption);
    app.add_option("--plot", plotFile, "With --vary: draw the bare tube area and the bays over the varied value "
                                       "as an SVG chart in FILE")
        ->type_name("FILE.svg")
        ->needs(varyOption_);
    app.add_flag("--si", si, "Show the results in SI units too, as for a metric project (not with --json or --csv)")
        ->excludes(jsonOption)
        ->excludes(csvOption);
    app.add_flag("--strict", strict, "Refuse a case with any case note (exit 2, nothing sized)");
    CLI::Option* exampleOption = app.add_flag("--example", example, "Print a sample case file and exit");
    app.set_version_flag("--version", std::string("aircooler-size ") + AIRCOOLER_VERSION);
    CLI::Option* filesOption =
        app.add_option("cases", caseArguments, "Case files, folders of case files, or patterns (quoted)")
            ->type_name("CASE.json");
    exampleOption->excludes(filesOption);

    // The parser reads "--svg=" as "--svg" followed by the next argument,
    // which would make a case file the sketch's target: it is an empty name.
    bool emptySketchName = false;
    for (int i = 1; i < argc; ++i) emptySketchName = emptySketchName || std::string(argv[i]) == "--svg=";
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        const int status = app.exit(failure);  // help and version print and give 0
        return status == 0 ? 0 : kUsageError;
    }
    const bool sketch = svgOption->count() > 0;
    if (emptySketchName || (sketch && svgFile.empty())) {
        PrintError("--svg: the file name is empty");
        return kUsageError;
    }

    if (example) {
        Print(kExampleCase);
        return 0;
    }
    if (caseArguments.empty()) {
        std::fputs("aircooler-size: no case file given (see --help)\n", stderr);
        return kUsageError;
    }
    std::vector<std::string> caseFiles;
    std::string problem;
    if (!tool::ExpandCaseArguments(caseArguments, caseFiles, problem)) {
        PrintError(problem);
        return kUsageError;
    }
    tool::VaryRange vary;
    if (!varyOption.empty() && (!tool::ParseVaryOption(varyOption, vary, problem) ||
                                !tool::CheckVaryName(vary, problem))) {
        PrintError(problem);
        return kUsageError;
    }
    if ((!varyOption.empty() || sketch) && caseFiles.size() != 1) {
        PrintError(std::string(varyOption.empty() ? "--svg" : "--vary") + " takes exactly one case file, got " +
                   std::to_string(caseFiles.size()));
        return kUsageError;
    }

    // Every file is read before anything is sized, so that a bad file among
    // many stops the run before it prints half a result.
    std::vector<casefile::Case> cases(caseFiles.size());
    bool allRead = true;
    for (std::size_t i = 0; i < caseFiles.size(); ++i) {
        std::string problem;
        if (!casefile::LoadCaseFile(caseFiles[i], cases[i], problem)) {
            std::fprintf(stderr, "aircooler-size: %s: %s\n", caseFiles[i].c_str(), problem.c_str());
            allRead = false;
        }
    }
    // The check rating's options, read (and their units checked) before
    // anything is sized, like the files themselves.
    std::vector<rating::CheckOptions> checkOptions(cases.size());
    const bool checking = report || check;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string problem;
        if (!tool::ReadCheckOptions(cases[i], checkOptions[i], problem)) {
            std::fprintf(stderr, "aircooler-size: %s: %s\n", caseFiles[i].c_str(), problem.c_str());
            allRead = false;
        }
    }
    if (!allRead) return kUsageError;

    // What the module will not read as the case means, noted on standard
    // error before the calls; under --strict such a case is not sized.
    std::vector<std::vector<tool::CaseNote>> notes(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) notes[i] = tool::CaseNotes(cases[i]);
    const auto printNotes = [&](std::size_t i) {
        for (const tool::CaseNote& note : notes[i]) PrintError(tool::NoteLine(caseFiles[i], note));
    };
    if (strict) {
        bool noted = false;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            printNotes(i);
            noted = noted || !notes[i].empty();
        }
        if (noted) return kUsageError;
    }

    casefile::CallOptions options;
    options.apply = apply;
    options.showMessages = showMessages;

    const std::vector<casefile::ResultColumn> resultColumns = tool::ModuleResultColumns();
    int status = kAllSized;
    if (!varyOption.empty()) {
        // The case of each value is made only when it is sized, so memory
        // does not grow with the number of values. The first value is tried
        // beforehand, so that a case without the input stops the study
        // before its first row.
        const std::vector<double> values = tool::VaryValues(vary);
        const auto caseOfValue = [&](std::size_t i, casefile::Case& variant, std::string& shown) {
            variant = cases[0];
            return tool::ApplyVary(vary, values[i], variant, shown, problem);
        };
        casefile::Case variant;
        std::string shown;
        if (!caseOfValue(0, variant, shown)) {
            PrintError(caseFiles[0] + ": " + problem);
            return kUsageError;
        }
        if (!strict) printNotes(0);
        if (csv)
            Print(casefile::CsvHeader(resultColumns, tool::VaryColumnHeading(vary, cases[0]), true,
                                      check ? tool::CheckCsvHeader() : ""));
        else if (!json) Print(casefile::PrintableName(caseFiles[0]) + "\n" + tool::StudyTableHeader(vary.text));
        tool::Progress progress = MakeProgress(values.size());
        tool::SweepChart chart{caseFiles[0], tool::VaryColumnHeading(vary, cases[0]), {}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0 && !caseOfValue(i, variant, shown)) {
                PrintError(caseFiles[0] + ": " + problem);
                return kUsageError;
            }
            std::optional<CSizingExpert> record;
            const casefile::Outcome outcome = RunCase(variant, check, options, record);
            chart.points.push_back(tool::SweepPointOf(values[i], outcome));
            if (outcome.result != 1) status = kCallReturnedZero;
            progress.Done(i + 1, shown);
            if (json) Print(casefile::RenderJson(outcome));
            else if (csv)
                Print(casefile::RenderCsvRow(resultColumns, tool::VaryNumberText(values[i]), outcome, true,
                                             check ? tool::CheckCsvCells(record, checkOptions[0]) : ""));
            else Print(tool::StudyTableRow(vary.text, shown, outcome));
        }
        progress.Finish();
        if (!plotFile.empty() && !tool::WriteFileSafely(plotFile, tool::RenderSweepChart(chart), problem)) {
            PrintError("--plot: " + problem);
            return kUsageError;
        }
        return status;
    }

    if (csv) Print(casefile::CsvHeader(resultColumns, "case", counts, check ? tool::CheckCsvHeader() : ""));
    tool::Progress progress = MakeProgress(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!strict) printNotes(i);
        std::optional<CSizingExpert> record;
        const casefile::Outcome outcome = RunCase(cases[i], checking, options, record);
        if (outcome.result != 1) status = kCallReturnedZero;
        progress.Done(i + 1, caseFiles[i]);
        // The module answers in English units; a metric project sees SI beside them.
        const bool siView = si || cases[i].metric;
        if (json && report) {
            Print(tool::RenderReportJson(outcome, record, checkOptions[i]));
        } else if (json) {
            Print(casefile::RenderJson(outcome));
        } else if (csv) {
            Print(casefile::RenderCsvRow(resultColumns, caseFiles[i], outcome, counts,
                                         check ? tool::CheckCsvCells(record, checkOptions[i]) : ""));
        } else {
            Print((i > 0 ? "\n" : "") + casefile::RenderTable(caseFiles[i], outcome, siView));
        }
        if (report && !json) {
            Print("\n" + tool::RenderDesignReport(record, siView) + "\n" +
                  tool::RenderCheckReport(record, checkOptions[i], siView));
        }

        if (sketch) {
            tool::SketchDesign design;
            design.si = siView;
            if (!tool::DesignFromOutcome(caseFiles[i], outcome, design, problem)) {
                PrintError(caseFiles[i] + ": no sketch written: " + problem);
            } else if (!tool::WriteFileSafely(svgFile, tool::RenderCoolerSketch(design), problem)) {
                PrintError("--svg: " + problem);
                return kUsageError;
            }
        }
    }
    progress.Finish();
    return status;
}
