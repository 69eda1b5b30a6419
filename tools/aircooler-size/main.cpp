// aircooler-size: a command-line host for the air-cooler sizing module. Each
// case file describes one call of DoAirCoolerSizing: the project, the item's
// design parameters and the host's message lists. The program builds the
// in-memory project, calls the module and prints the outcome.
//
// Exit status: 0 when every call returned 1, 1 when a call returned 0, 2 for a
// usage error or a case file that cannot be read (nothing is sized then).
// Standard output holds only the outcomes; the module's printed messages and
// notices go to standard error.
#include "casefile/case_file.h"
#include "entry/do_air_cooler_sizing.h"
#include "example_case.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <type_traits>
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
    std::vector<std::string> caseFiles;

    CLI::Option* jsonOption =
        app.add_flag("--json", json, "Print one JSON object per case: result, parameters, warnings, errors");
    CLI::Option* csvOption = app.add_flag("--csv", csv, "Print a CSV header and one row per case");
    jsonOption->excludes(csvOption);
    app.add_flag("--apply", apply, "Set the host's applyFlag for every call");
    app.add_flag("--show-messages", showMessages, "Pass 1 as the message flag (else the case's showMessages)");
    CLI::Option* exampleOption = app.add_flag("--example", example, "Print a sample case file and exit");
    app.set_version_flag("--version", std::string("aircooler-size ") + AIRCOOLER_VERSION);
    CLI::Option* filesOption = app.add_option("cases", caseFiles, "Case files")->type_name("CASE.json");
    exampleOption->excludes(filesOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        const int status = app.exit(failure);  // help and version print and give 0
        return status == 0 ? 0 : kUsageError;
    }

    if (example) {
        Print(kExampleCase);
        return 0;
    }
    if (caseFiles.empty()) {
        std::fputs("aircooler-size: no case file given (see --help)\n", stderr);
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
    if (!allRead) return kUsageError;

    casefile::CallOptions options;
    options.apply = apply;
    options.showMessages = showMessages;

    int status = kAllSized;
    if (csv) Print(casefile::CsvHeader());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const casefile::Outcome outcome = casefile::RunCase(cases[i], DoAirCoolerSizing, options);
        if (outcome.result != 1) status = kCallReturnedZero;
        if (json) Print(casefile::RenderJson(outcome));
        else if (csv) Print(casefile::RenderCsvRow(caseFiles[i], outcome));
        else Print((i > 0 ? "\n" : "") + casefile::RenderTable(caseFiles[i], outcome));
    }
    return status;
}
