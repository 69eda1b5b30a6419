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
// studies: folders and patterns of case files, on several threads (--jobs),
// and one case over a range of one input (--vary). Everything but --report
// calls the module itself; the report needs the finished case record, which
// the module's own code path (RunSizingCall, linked into this program) hands
// to callers in the process.
#include "casefile/case_file.h"
#include "casefile/record_run.h"
#include "command_line/progress.h"
#include "common/safe_file.h"
#include "entry/do_air_cooler_sizing.h"
#include "host/cvx_utilities.h"
#include "example_case.h"
#include "notes/case_notes.h"
#include "plot/sweep_chart.h"
#include "plot/hotter_days_chart.h"
#include "report/advisory_report.h"
#include "report/simulation_report.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "report/rated_report.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"
#include "study/ordered_batch.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int kAllSized = 0;
constexpr int kCallReturnedZero = 1;
constexpr int kUsageError = 2;

// The most threads --jobs may ask for.
constexpr unsigned kMostJobs = tool::kMostThreads;

static_assert(std::is_same_v<casefile::SizingFunction, decltype(&DoAirCoolerSizing)>,
              "the case-file library calls DoAirCoolerSizing through a pointer of its type");

// A message on standard error, one line. It may quote a case file's name or
// its texts, so control bytes are written as \xHH: a terminal must not take
// them for commands.
std::string ErrorLine(const std::string& text) { return "aircooler-size: " + casefile::PrintableName(text) + "\n"; }

void PrintError(const std::string& text) { std::fputs(ErrorLine(text).c_str(), stderr); }

// Everything on standard output goes out here, flushed at once. A write that
// fails (a full disk, a closed pipe) ends the run with exit 2, so that cut
// output never passes for a whole one; at once, since the threads of a batch
// may still be sizing.
void Print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return;
    PrintError(std::string("cannot write the standard output (") + std::strerror(errno) + ")");
    std::fflush(stderr);
    std::_Exit(kUsageError);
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
    bool simulate = false;    // --simulate
    bool hotterDays = false;  // --hotter-days
    bool frontier = false;  // --svg draws the advisory design's area-power frontier
    bool strict = false;
    bool si = false;
    bool sketch = false;  // --svg given
    unsigned jobs = 0;    // --jobs; 0: not given
    std::string svgFile;
    std::string varyOption;
    std::string plotFile;
    std::string rateOption;
    std::optional<rating::GivenCooler> rate;  // --rate, read: it replaces each case's "rate"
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

// The options of the tool, and the option each needs.
struct OptionName {
    const char* name;
    const char* needs;  // or null
};
constexpr OptionName kOptionNames[] = {
    {"--json", nullptr},  {"--csv", nullptr},    {"--apply", nullptr},  {"--show-messages", nullptr},
    {"--report", nullptr}, {"--counts", "--csv"}, {"--check", "--csv"}, {"--advisory", nullptr},
    {"--svg", nullptr},   {"--frontier", "--svg"}, {"--vary", nullptr},   {"--plot", "--vary"},  {"--si", nullptr},
    {"--strict", nullptr}, {"--jobs", nullptr},   {"--example", nullptr}, {"--rate", nullptr},
    {"--simulate", "--csv"}, {"--hotter-days", "--svg"},
};

// The options a command line names, which are the only ones set up for it
// (setting up all of them took a tenth of a one-case run): those its
// arguments name ("--NAME" or "--NAME=VALUE") and those they need. All of
// them when an argument starts with '-' and names none of them (--help,
// --version, a mistyped option, "-"), so that help and errors read as ever.
class NamedOptions {
public:
    NamedOptions(int argc, char** argv) {
        for (int i = 1; i < argc && !all_; ++i) {
            const char* argument = argv[i];
            if (argument[0] != '-') continue;
            const std::size_t known = IndexOf(argument);
            if (known == kNone) {
                all_ = std::strcmp(argument, "--") != 0;
                continue;
            }
            named_[known] = true;
            if (const char* needed = kOptionNames[known].needs) named_[IndexOf(needed)] = true;
        }
    }
    bool operator()(const char* name) const { return all_ || named_[IndexOf(name)]; }

private:
    static constexpr std::size_t kCount = std::size(kOptionNames);
    static constexpr std::size_t kNone = kCount;
    static std::size_t IndexOf(const char* argument) {
        for (std::size_t k = 0; k < kCount; ++k) {
            const std::size_t length = std::strlen(kOptionNames[k].name);
            if (std::strncmp(argument, kOptionNames[k].name, length) == 0 &&
                (argument[length] == '\0' || argument[length] == '='))
                return k;
        }
        return kNone;
    }
    bool all_ = false;
    bool named_[kCount] = {};
};

// Reads the command line into `options`. Returns the exit status when the
// program ends here (help, version, a usage error), else nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, ToolOptions& options) {
    CLI::App app{"Sizes the air cooler of each case file through the air-cooler sizing module.", "aircooler-size"};
    app.footer("Exit status: 0 when every call returned 1, 1 when a call returned 0,\n"
               "2 for a usage error or a case file that cannot be read.\n"
               "Messages of the module go to standard error.");
    const NamedOptions named(argc, argv);
    // Each option as CLI::App adds it, or null when the command line does not name it.
    const auto flag = [&](const char* name, auto& value, const char* help) -> CLI::Option* {
        return named(name) ? app.add_flag(name, value, help) : nullptr;
    };
    const auto option = [&](const char* name, auto& value, const char* typeName, const char* help) -> CLI::Option* {
        return named(name) ? app.add_option(name, value, help)->type_name(typeName) : nullptr;
    };
    // The relations of two options, when both are set up.
    const auto excludes = [](CLI::Option* one, CLI::Option* other) {
        if (one != nullptr && other != nullptr) one->excludes(other);
    };
    const auto needs = [](CLI::Option* one, CLI::Option* other) {
        if (one != nullptr && other != nullptr) one->needs(other);
    };

    CLI::Option* jsonOption =
        flag("--json", options.json, "Print one JSON object per case: result, parameters, warnings, errors");
    CLI::Option* csvOption = flag("--csv", options.csv, "Print a CSV header and one row per case");
    excludes(jsonOption, csvOption);
    flag("--apply", options.apply, "Set the host's applyFlag for every call");
    flag("--show-messages", options.showMessages, "Pass 1 as the message flag (else the case's showMessages)");
    CLI::Option* reportOption = flag("--report", options.report,
                                     "After the results, report the accepted design's rating and its check rating "
                                     "(with --json: one object per case holding both)");
    excludes(reportOption, csvOption);
    needs(flag("--counts", options.counts, "With --csv: add the warning and error counts as two more columns"),
          csvOption);
    needs(flag("--check", options.check, "With --csv: add the check rating's main figures and finding codes"),
          csvOption);
    CLI::Option* advisoryOption = flag(
        "--advisory", options.advisory,
        "With --csv: add the least-area and the least-cost advisory designs' bays, width, length, rows, passes, "
        "bare area and fan power, and the least-cost design's total evaluated cost; with --svg: draw the "
        "least-area design instead of the module's");
    needs(flag("--simulate", options.simulate,
               "With --csv: add the hottest air inlet for the duty and its margin over the design air inlet of "
               "the module's design, then of the recommended (least-cost) advisory design"),
          csvOption);
    CLI::Option* svgOption =
        option("--svg", options.svgFile, "FILE", "Write a plan-view sketch of the sized cooler (one case) to FILE");
    CLI::Option* hotterDaysOption =
        flag("--hotter-days", options.hotterDays,
             "With --svg: draw the process outlet against the air inlet (the check option simulateAirInlet's "
             "temperatures) of the module's design and the recommended (least-cost) advisory design, the target "
             "outlet marked, instead of the sketch");
    needs(hotterDaysOption, svgOption);
    excludes(hotterDaysOption, advisoryOption);
    CLI::Option* frontierOption =
        flag("--frontier", options.frontier,
             "With --svg: draw the advisory design's area-power frontier (fan power against bare area, the "
             "least-cost, least-area and least-power designs named) instead of the sketch");
    needs(frontierOption, svgOption);
    excludes(frontierOption, advisoryOption);
    excludes(frontierOption, hotterDaysOption);
    CLI::Option* varyOption =
        option("--vary", options.varyOption, "NAME=FROM:TO:STEP",
               "Size the one case once per value of an input: NAME=FROM:TO:STEP, NAME a parameter key, "
               "criterion:NAME for a design criterion or stream:STREAM/PROPERTY for a stream property, "
               "with [UNITS] to name the units");
    excludes(varyOption, svgOption);
    excludes(varyOption, reportOption);
    CLI::Option* plotOption =
        option("--plot", options.plotFile, "FILE.svg",
               "With --vary: draw the bare tube area and the bays over the varied value as an SVG chart in FILE");
    needs(plotOption, varyOption);
    excludes(flag("--si", options.si,
                  "Show the results in SI units, as for a metric project: beside the English units in the table "
                  "of returned values, instead of them in the report, --csv, --vary's table, --plot and --svg "
                  "(not with --json)"),
             jsonOption);
    flag("--strict", options.strict, "Refuse a case with any case note (exit 2, nothing sized)");
    CLI::Option* jobsOption =
        option("--jobs", options.jobs, "N",
               "Size the cases of a batch on N threads, printed in the same order (default: one per processor)");
    if (jobsOption != nullptr) jobsOption->check(CLI::Range(1u, kMostJobs));
    excludes(jobsOption, varyOption);
    CLI::Option* rateOption =
        option("--rate", options.rateOption, "KEY=VALUE,...",
               "Rate this cooler in place of each case's \"rate\" (shown with --report): KEY=VALUE,... of bays, "
               "bayWidth, tubeLength, tubeRows, tubePasses, faceVelocity or airFlow, and fansPerBay, each value "
               "a number with its units (a bare number: ft, ft/min, lb/h)");
    excludes(rateOption, varyOption);
    CLI::Option* exampleOption = flag("--example", options.example, "Print a sample case file and exit");
    app.set_version_flag("--version", std::string("aircooler-size ") + AIRCOOLER_VERSION);
    CLI::Option* filesOption =
        app.add_option("cases", options.caseArguments, "Case files, folders of case files, or patterns (quoted)")
            ->type_name("CASE.json");
    excludes(exampleOption, filesOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        // Help and version give 0, unless their text cannot be written.
        std::ostringstream out;
        std::ostringstream error;
        const int status = app.exit(failure, out, error);
        Print(out.str());
        std::fputs(error.str().c_str(), stderr);
        return status == 0 ? 0 : kUsageError;
    }
    options.sketch = svgOption != nullptr && svgOption->count() > 0;
    if (advisoryOption != nullptr && advisoryOption->count() > 0 && !options.csv && !options.sketch) {
        PrintError("--advisory needs --csv or --svg");
        return kUsageError;
    }
    if (rateOption != nullptr && rateOption->count() > 0) {
        tool::RateValues values;
        rating::GivenCooler cooler;
        std::string problem;
        if (!tool::ParseRateText(options.rateOption, values, problem) ||
            !tool::ReadGivenCooler(values, "--rate ", cooler, problem)) {
            PrintError(problem);
            return kUsageError;
        }
        options.rate = cooler;
    }
    for (const auto& [flagName, fileOption, file] : {std::tuple{"--svg", svgOption, &options.svgFile},
                                                     std::tuple{"--plot", plotOption, &options.plotFile}}) {
        if (fileOption != nullptr && EmptyFileName(argc, argv, flagName, *fileOption, *file)) {
            PrintError(std::string(flagName) + ": the file name is empty");
            return kUsageError;
        }
    }
    return std::nullopt;
}

// One case file read, with what the tool knows of it before it is sized.
struct ReadCase {
    casefile::Case sizingCase;
    rating::CheckOptions checkOptions;
    std::optional<rating::GivenCooler> rate;  // the cooler to rate: --rate, else the case's "rate"
    std::vector<tool::CaseNote> notes;
};

// The check rating's options of a case read, and the cooler it rates; false,
// with the problem, when either cannot be used. --rate stands in for the
// case's "rate", which is then not read.
bool ReadCaseOptions(const ToolOptions& options, ReadCase& read, std::string& problem) {
    if (!tool::ReadCheckOptions(read.sizingCase, read.checkOptions, problem)) return false;
    if (options.rate) {
        read.rate = options.rate;
        return true;
    }
    return tool::ReadCaseRate(read.sizingCase, read.rate, problem);
}

// What the check of a file keeps of its bytes, so that the case sized is the
// case checked: a file rewritten between the two reads (a batch may run for
// hours) would otherwise be sized with what the check never saw, such as an
// applyFlag that the threads of the batch do not hold. The hash is the
// standard library's, of this process only; it is no defence against a
// collision made on purpose, which is why a batch also refuses a case that
// asks for another applyFlag than the check found (SizeCase).
std::size_t BytesDigest(const std::string& bytes) { return std::hash<std::string>()(bytes); }

// Why a file changed since the check is not sized; the batch stops there.
const char* const kChangedSinceChecked = "the file changed after the batch checked it";
const char* const kNotSized = "; it and the files after it are not sized";

// Reads a case file again after the check and the check rating's options (and
// their units); false, with the problem, when the file no longer holds the
// bytes that were checked (`digest`) or cannot be used.
bool ReadCheckedCase(const ToolOptions& options, const std::string& file, std::size_t digest, ReadCase& read,
                     std::string& problem) {
    read = ReadCase();
    std::string bytes;
    if (!casefile::ReadCaseFileText(file, bytes, problem)) return false;
    if (BytesDigest(bytes) != digest) {
        problem = std::string(kChangedSinceChecked) + kNotSized;
        return false;
    }
    return casefile::ParseCase(bytes, read.sizingCase, problem) && ReadCaseOptions(options, read, problem);
}

// The threads for `cases` cases: --jobs, else one per processor, and no more
// than the cases.
unsigned JobThreads(const ToolOptions& options, std::size_t cases) {
    unsigned threads = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
    if (threads == 0) threads = 1;
    if (threads > cases) threads = static_cast<unsigned>(cases);
    return threads;
}

// What checking every file of a run keeps: not the cases, so that memory does
// not grow with their number, but what decides how the batch may run; only a
// run of one file keeps its case as read by the check, which is then sized
// without reading or parsing the file again.
struct CheckedFiles {
    const ToolOptions* options = nullptr;
    std::vector<std::string> files;
    std::vector<std::optional<ReadCase>> kept;  // of a run of one file: its case
    std::vector<std::size_t> digests;  // of each file's bytes as checked (BytesDigest)
    std::vector<bool> noted;           // under --strict: the case has a case note
    bool anyCallPrints = false;        // a call prints the module's messages
    std::vector<bool> callApplyFlags;  // the host applyFlag each call needs
    bool allMetric = true;             // every case is a metric project
};

// Case `i` as checked: the one the check kept (taken from it), else the file
// read again, which must hold the bytes checked.
bool TakeCheckedCase(CheckedFiles& checked, std::size_t i, ReadCase& read, std::string& problem) {
    if (checked.kept[i]) {
        read = std::move(*checked.kept[i]);
        checked.kept[i].reset();
        return true;
    }
    return ReadCheckedCase(*checked.options, checked.files[i], checked.digests[i], read, problem);
}

// What checking one file found.
struct FileCheck {
    std::string readProblem;    // the file cannot be read
    std::string optionProblem;  // its check rating's options cannot be used
    std::size_t digest = 0;
    bool noted = false;
    bool callPrints = false;
    bool callApplyFlag = false;
    bool metric = false;
    std::optional<ReadCase> kept;  // the case read, when the run keeps it
};

FileCheck CheckFile(const std::string& file, const ToolOptions& options, bool keep) {
    FileCheck check;
    ReadCase read;
    std::string bytes;
    if (!casefile::ReadCaseFileText(file, bytes, check.readProblem) ||
        !casefile::ParseCase(bytes, read.sizingCase, check.readProblem))
        return check;
    check.digest = BytesDigest(bytes);
    ReadCaseOptions(options, read, check.optionProblem);
    if (options.strict) check.noted = !tool::CaseNotes(read.sizingCase).empty();
    check.callPrints = (options.showMessages ? 1 : read.sizingCase.showMessages) == 1;
    check.callApplyFlag = options.apply || read.sizingCase.applyFlag;
    check.metric = read.sizingCase.metric;
    if (keep && check.optionProblem.empty()) check.kept = std::move(read);
    return check;
}

// Reads every file before anything is sized (on the threads of --jobs), so
// that a bad file among many stops the run before it prints half a result:
// first each file that cannot be read, then each whose check rating's options
// cannot be used, in the order of the files. False, with each problem
// printed, when any file cannot be used.
bool CheckFiles(std::vector<std::string> files, const ToolOptions& options, CheckedFiles& checked) {
    checked.options = &options;
    checked.files = std::move(files);
    const std::vector<std::string>& names = checked.files;
    checked.noted.assign(names.size(), false);
    checked.digests.assign(names.size(), 0);
    checked.callApplyFlags.assign(names.size(), false);
    checked.kept.assign(names.size(), std::nullopt);
    const bool keep = names.size() == 1;
    bool allRead = true;
    std::string optionProblems;
    const auto check = [&](std::size_t i) { return CheckFile(names[i], options, keep); };
    const auto note = [&](std::size_t i, FileCheck& found) {
        if (!found.readProblem.empty()) {
            PrintError(names[i] + ": " + found.readProblem);
            allRead = false;
            return true;
        }
        if (!found.optionProblem.empty()) {
            optionProblems += ErrorLine(names[i] + ": " + found.optionProblem);
            allRead = false;
        }
        checked.digests[i] = found.digest;
        checked.noted[i] = found.noted;
        checked.anyCallPrints = checked.anyCallPrints || found.callPrints;
        checked.callApplyFlags[i] = found.callApplyFlag;
        checked.allMetric = checked.allMetric && found.metric;
        checked.kept[i] = std::move(found.kept);
        return true;
    };
    tool::RunInOrder<FileCheck>(names.size(), JobThreads(options, names.size()), check, note);
    std::fputs(optionProblems.c_str(), stderr);
    return allRead;
}

// The note lines of a case, for standard error.
std::string NoteLines(const std::string& file, const std::vector<tool::CaseNote>& notes) {
    std::string lines;
    for (const tool::CaseNote& note : notes) lines += ErrorLine(tool::NoteLine(file, note));
    return lines;
}

// Under --strict every case's notes are printed before anything is sized;
// true when any case has one, so that none is sized. The noted files are
// read again for their notes (TakeCheckedCase).
bool AnyCaseNoted(CheckedFiles& checked) {
    bool noted = false;
    for (std::size_t i = 0; i < checked.files.size(); ++i) {
        if (!checked.noted[i]) continue;
        ReadCase read;
        std::string problem;
        if (!TakeCheckedCase(checked, i, read, problem)) {
            PrintError(checked.files[i] + ": " + problem);
        } else {
            std::fputs(NoteLines(checked.files[i], tool::CaseNotes(read.sizingCase)).c_str(), stderr);
        }
        noted = true;
    }
    return noted;
}

casefile::CallOptions CallOptionsOf(const ToolOptions& options) {
    casefile::CallOptions call;
    call.apply = options.apply;
    call.showMessages = options.showMessages;
    return call;
}

// The columns that --check, --advisory and --simulate add to a CSV row.
std::string ExtraCsvHeader(const ToolOptions& options, bool si) {
    return (options.check ? tool::CheckCsvHeader(si) : "") + (options.advisory ? tool::AdvisoryCsvHeader(si) : "") +
           (options.simulate ? tool::SimulationCsvHeader(si) : "");
}

// The advisory search of one call, made when first wanted (`advised`).
using Advised = std::function<const tool::Advice&()>;

std::string ExtraCsvCells(const ToolOptions& options, const tool::CallRecord& record,
                          const rating::CheckOptions& checkOptions, const Advised& advised, bool si) {
    return (options.check ? tool::CheckCsvCells(record, checkOptions, si) : "") +
           (options.advisory ? tool::AdvisoryCsvCells(advised(), si) : "") +
           (options.simulate ? tool::SimulationCsvCells(advised(), si) : "");
}

// --svg --hotter-days: the process outlet over the air inlets of the hotter
// days of the module's design and of the recommended (least-cost) advisory
// design when there is one; false, with why, for a call without a design the
// check rates.
bool HotterDaysDrawing(const std::string& file, const tool::CallRecord& record, const Advised& advised, bool si,
                       std::string& svg, std::string& why) {
    const tool::Advice& advice = advised();
    const std::optional<rating::CheckInput> module = tool::ModuleCooler(advice);
    if (!module) {
        const std::string noDesign = tool::WhyNoDesign(record);
        why = "no hotter days are drawn: " + (noDesign.empty() ? std::string("the check cannot rate the cooler")
                                                               : noDesign);
        return false;
    }
    const rating::Simulation days = tool::HotterDaysOf(*module);
    tool::HotterDaysChart chart{file, si, days.targetOutletTemperature, days.designAirInletTemperature, {}};
    const auto draw = [&chart](const char* name, const rating::Simulation& simulation) {
        tool::HotterDaysLine line{name, {}};
        for (const rating::SimulationPoint& point : simulation.points)
            line.points.push_back({point.airInletTemperature, point.processOutletTemperature, point.capped});
        chart.lines.push_back(std::move(line));
    };
    draw("module's design", days);
    if (const rating::AdvisoryDesign* recommended = tool::AdvisoryDesignNamed(advice, "leastCost"))
        draw("least-cost design", tool::CandidateHotterDays(recommended->design, advice.input.design));
    svg = tool::RenderHotterDaysChart(chart);
    return true;
}

// --vary: the one case once per value of the range, as a table, CSV rows or
// JSON lines, and the chart of --plot.
int RunSweep(const ToolOptions& options, const tool::VaryRange& vary, const std::string& file, const ReadCase& read) {
    const casefile::Case& base = read.sizingCase;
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
    if (!options.strict) std::fputs(NoteLines(file, read.notes).c_str(), stderr);
    const std::string variedHeading = tool::VaryColumnHeading(vary, base);
    if (options.csv)
        Print(casefile::CsvHeader(resultColumns, variedHeading, true, ExtraCsvHeader(options, si)));
    else if (!options.json)
        Print(casefile::PrintableName(file) + "\n" + tool::StudyTableHeader(vary.text, si));
    tool::Progress progress = MakeProgress(values.size());
    tool::SweepChart chart{file, tool::VaryPlainName(vary), tool::VaryUnits(vary, base), si, {}};
    // The chart marks the values whose design U is the fallback, which only
    // the call's record tells.
    const bool keepRecord = options.check || options.advisory || options.simulate || !options.plotFile.empty();
    int status = kAllSized;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !caseOfValue(i, variant, shown)) {
            PrintError(file + ": " + problem);
            return kUsageError;
        }
        std::optional<CSizingExpert> record;
        const casefile::Outcome outcome = RunCase(variant, keepRecord, callOptions, record);
        std::optional<tool::Advice> advice;
        const Advised advised = [&]() -> const tool::Advice& {
            if (!advice) advice = tool::Advise(record, read.checkOptions);
            return *advice;
        };
        chart.points.push_back(tool::SweepPointOf(values[i], outcome, tool::DesignUIsFallback(record)));
        if (outcome.result != 1) status = kCallReturnedZero;
        progress.Done(i + 1, shown);
        if (options.json) Print(casefile::RenderJson(outcome));
        else if (options.csv)
            Print(casefile::RenderCsvRow(resultColumns, tool::VaryNumberText(values[i]), outcome, true,
                                         ExtraCsvCells(options, record, read.checkOptions, advised, si)));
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

// One case of a batch, sized: what it prints, in the order printed.
struct SizedCase {
    std::string problem;  // the file could not be read again; nothing else is set
    std::string notes;    // for standard error, before the outcome
    int result = 0;
    std::string output;   // for standard output
    std::string sketch;   // --svg: the sketch, or empty when none is drawn
    std::string sketchProblem;
};

// How the cases of a batch are run: the files as checked, the call's options,
// the result columns (one header for the whole CSV: in SI units with --si, or
// when every case is a metric project) and whether the record is kept: for
// the rating figures, the check and the advisory design, and for the sketch,
// which names a design U that is the fallback.
struct BatchPlan {
    const ToolOptions& options;
    CheckedFiles& checked;  // each case taken by the one thread that sizes it
    casefile::CallOptions callOptions;
    bool csvSi = false;
    std::vector<casefile::ResultColumn> resultColumns;
    bool checking = false;
};

// Reads case `i` again and sizes it; with `notesAtOnce` its notes go to
// standard error before the call (one thread, so they precede the module's
// own messages), else they are handed back.
SizedCase SizeCase(const BatchPlan& plan, std::size_t i, bool notesAtOnce) {
    const ToolOptions& options = plan.options;
    const std::string& file = plan.checked.files[i];
    SizedCase sized;
    ReadCase read;
    if (!TakeCheckedCase(plan.checked, i, read, sized.problem)) return sized;
    // The batch holds the host's flag that the check found the call to need:
    // the call may not write it, since the other threads read it (RunCase
    // writes it when the call needs another value).
    if ((options.apply || read.sizingCase.applyFlag) != plan.checked.callApplyFlags[i]) {
        sized.problem = std::string(kChangedSinceChecked) + " and asks for another applyFlag than the one " +
                        "the threads of the batch hold" + kNotSized;
        return sized;
    }
    const std::vector<tool::CaseNote> caseNotes = tool::CaseNotes(read.sizingCase);
    if (!options.strict) {
        sized.notes = NoteLines(file, caseNotes);
        if (notesAtOnce) {
            std::fputs(sized.notes.c_str(), stderr);
            sized.notes.clear();
        }
    }
    std::optional<CSizingExpert> record;
    const casefile::Outcome outcome = RunCase(read.sizingCase, plan.checking, plan.callOptions, record);
    sized.result = outcome.result;
    // The module answers in English units; a metric project sees SI beside them.
    const bool siView = options.si || read.sizingCase.metric;
    // The advisory search costs far more than the rest: made once, when first
    // wanted, for the report and the sketch alike.
    std::optional<tool::Advice> advice;
    const Advised advised = [&]() -> const tool::Advice& {
        if (!advice) advice = tool::Advise(record, read.checkOptions);
        return *advice;
    };
    if (options.json && options.report) {
        sized.output = tool::RenderReportJson(outcome, record, read.checkOptions, advised(), read.rate);
    } else if (options.json) {
        sized.output = casefile::RenderJson(outcome);
    } else if (options.csv) {
        sized.output = casefile::RenderCsvRow(plan.resultColumns, file, outcome, options.counts,
                                              ExtraCsvCells(options, record, read.checkOptions, advised, plan.csvSi));
    } else {
        const casefile::TableNotes notes = tool::TableNotesOf(read.sizingCase, caseNotes, outcome);
        sized.output = (i > 0 ? "\n" : "") + casefile::RenderTable(file, outcome, siView, &notes);
    }
    if (options.report && !options.json) {
        sized.output += "\n" + tool::RenderDesignReport(record, siView) + "\n" +
                        tool::RenderCheckReport(record, read.checkOptions, siView) + "\n" +
                        tool::RenderAdvisoryReport(advised(), siView);
        if (read.rate)
            sized.output += "\n" + tool::RenderRatedReport(tool::RateGiven(record, advised(), *read.rate), siView);
    }
    if (options.sketch && options.hotterDays) {
        HotterDaysDrawing(file, record, advised, siView, sized.sketch, sized.sketchProblem);
    } else if (options.sketch && options.frontier) {
        tool::FrontierChart chart;
        chart.si = siView;
        if (tool::AdvisoryFrontierChart(file, advised(), chart, sized.sketchProblem))
            sized.sketch = tool::RenderFrontierChart(chart);
    } else if (options.sketch) {
        tool::SketchDesign design;
        design.si = siView;
        design.uFallback = tool::DesignUIsFallback(record);
        const bool drawn = options.advisory ? tool::AdvisorySketch(file, advised(), design, sized.sketchProblem)
                                            : tool::DesignFromOutcome(file, outcome, design, sized.sketchProblem);
        if (drawn) sized.sketch = tool::RenderCoolerSketch(design);
    }
    return sized;
}

// The threads of a batch: as JobThreads gives, but one when a call prints the
// module's messages (they go to standard error as they come, and must come in
// the order of the cases).
unsigned BatchThreads(const ToolOptions& options, const CheckedFiles& checked) {
    if (checked.anyCallPrints) return 1;
    return JobThreads(options, checked.files.size());
}

// A batch: every case once, as a table (with the reports), CSV rows or JSON
// lines, and the sketch of --svg. Each file is read again when its turn
// comes, and must hold the bytes checked (TakeCheckedCase: a run of one
// file sizes the case the check read); the outcomes are printed in the order
// of the files.
int RunBatch(const ToolOptions& options, CheckedFiles& checked) {
    const bool csvSi = options.si || checked.allMetric;
    BatchPlan plan{options, checked, CallOptionsOf(options), csvSi, tool::ModuleResultColumns(csvSi),
                   options.report || options.check || options.advisory || options.simulate || options.sketch};
    if (options.csv)
        Print(casefile::CsvHeader(plan.resultColumns, "case", options.counts, ExtraCsvHeader(options, csvSi)));
    const unsigned threads = BatchThreads(options, checked);
    // The host holds one applyFlag for all threads: the cases that need it set
    // and those that need it clear are sized in turns, each turn on every
    // thread with the flag set for it by the batch, so that no call writes it.
    const bool hostApplyFlag = applyFlag;
    const auto flagOf = [&](std::size_t i) { return static_cast<int>(checked.callApplyFlags[i]); };
    const auto setFlag = [](int flag) { applyFlag = flag != 0; };
    tool::Progress progress = MakeProgress(checked.files.size());
    int status = kAllSized;
    const auto size = [&](std::size_t i) { return SizeCase(plan, i, threads == 1); };
    const auto print = [&](std::size_t i, const SizedCase& sized) {
        const std::string& file = checked.files[i];
        if (!sized.problem.empty()) {
            PrintError(file + ": " + sized.problem);
            status = kUsageError;
            return false;
        }
        std::fputs(sized.notes.c_str(), stderr);
        if (sized.result != 1) status = kCallReturnedZero;
        progress.Done(i + 1, file);
        Print(sized.output);
        if (options.sketch) {
            std::string problem;
            if (sized.sketch.empty()) {
                PrintError(file + ": no sketch written: " + sized.sketchProblem);
            } else if (!tool::WriteFileSafely(options.svgFile, sized.sketch, problem)) {
                PrintError("--svg: " + problem);
                status = kUsageError;
                return false;
            }
        }
        return true;
    };
    tool::RunGroupsInOrder<SizedCase>(checked.files.size(), threads, flagOf, setFlag, size, print);
    applyFlag = hostApplyFlag;
    if (status != kUsageError) progress.Finish();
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
    std::vector<std::string> skipped;
    const bool expanded = tool::ExpandCaseArguments(options.caseArguments, caseFiles, skipped, problem);
    for (const std::string& entry : skipped) PrintError(entry);
    if (!expanded) {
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

    CheckedFiles checked;
    try {
        if (!CheckFiles(std::move(caseFiles), options, checked)) return kUsageError;
        // Under --strict a case with a note is not sized.
        if (options.strict && AnyCaseNoted(checked)) return kUsageError;
        if (!sweep) return RunBatch(options, checked);
    } catch (const tool::ThreadStartError& refused) {  // thrown before any case is sized
        PrintError(refused.what());
        return kUsageError;
    }
    const std::string& file = checked.files[0];
    ReadCase read;
    if (!TakeCheckedCase(checked, 0, read, problem)) {
        PrintError(file + ": " + problem);
        return kUsageError;
    }
    read.notes = tool::CaseNotes(read.sizingCase);
    return RunSweep(options, vary, file, read);
}
