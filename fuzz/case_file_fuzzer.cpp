// Fuzz target: the whole path of a case file through the tool, from arbitrary
// bytes taken as the file's text. The bytes are read as a case (ParseCase);
// a case that reads is checked for notes (CaseNotes) and its check options,
// sized through the module's own code path with the finished record kept
// (RunSizingCall, as --report and --check do), and its outcome rendered as
// the table (with and without the SI column), the JSON line, the CSV header
// and row with the check columns, the design and check reports, and the
// --report --json line.
//
// Checked after each input (a violation aborts):
//   - a case that does not read has a message, and that message, once
//     written as the tool writes messages (PrintableName), holds no control
//     byte;
//   - every note line and the table hold no control byte but the line feed,
//     whatever the case's texts hold;
//   - the JSON line and the --report --json line are each one line ended by
//     a line feed, valid JSON and valid UTF-8 (nlohmann-json's strict parse
//     refuses any byte outside UTF-8), with the outcome's four keys;
//   - the CSV header and row are one line each.
// AddressSanitizer and UndefinedBehaviorSanitizer watch everything else.
#include "casefile/case_file.h"
#include "entry/sizing_call.h"
#include "notes/case_notes.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/rated_report.h"
#include "report/design_report.h"
#include "study/batch_study.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "case-file contract violated: %s\n", what);
    std::abort();
}

// No control byte (0x00 to 0x1F, 0x7F) but, where `lineFeeds`, the line feed.
bool Printable(const std::string& text, bool lineFeeds) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && !(lineFeeds && c == '\n')) return false;
    }
    return true;
}

bool OneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

// One line of valid UTF-8 JSON: an object holding `keys`.
void CheckJsonLine(const std::string& line, std::initializer_list<const char*> keys, const char* what) {
    Check(OneLine(line), what);
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    Check(!parsed.is_discarded() && parsed.is_object(), what);
    for (const char* key : keys) Check(parsed.contains(key), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    casefile::Case sizingCase;
    std::string error;
    if (!casefile::ParseCase(text, sizingCase, error)) {
        Check(!error.empty(), "a case that does not read says why");
        Check(Printable(casefile::PrintableName(error), false), "a reader's message is printable");
        return 0;
    }
    rating::CheckOptions checkOptions;
    std::string problem;
    const bool checkable = tool::ReadCheckOptions(sizingCase, checkOptions, problem);

    const std::string caseName = "fuzzed.json";
    for (const tool::CaseNote& note : tool::CaseNotes(sizingCase))
        Check(Printable(tool::NoteLine(caseName, note), false), "a note line is printable");

    // The module's messages would only fill the log.
    sizingCase.showMessages = 0;
    std::optional<CSizingExpert> record;
    const auto keepingRecord = [&record](CvxProject* project, CStrList* names, CStrList* values,
                                         CStrList* warnings, CStrList* errors, int showMessages) {
        SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
        record = std::move(call.record);
        return call.result;
    };
    const casefile::Outcome outcome = casefile::RunCase(sizingCase, keepingRecord, {});
    Check(outcome.result == 0 || outcome.result == 1, "the result is 0 or 1");

    for (const bool si : {false, true})
        Check(Printable(casefile::RenderTable(caseName, outcome, si), true), "the table holds no control byte");
    CheckJsonLine(casefile::RenderJson(outcome), {"result", "parameters", "warnings", "errors"}, "the JSON line");

    const std::vector<casefile::ResultColumn> columns = tool::ModuleResultColumns();
    Check(OneLine(casefile::CsvHeader(columns, "case", true, tool::CheckCsvHeader())), "the CSV header");
    if (!checkable) return 0;
    const std::string row =
        casefile::RenderCsvRow(columns, caseName, outcome, true, tool::CheckCsvCells(record, checkOptions));
    Check(OneLine(row), "the CSV row is one line");

    for (const bool si : {false, true}) {
        const std::string report =
            tool::RenderDesignReport(record, si) + tool::RenderCheckReport(record, checkOptions, si);
        Check(!report.empty(), "the report says something");
    }
    CheckJsonLine(tool::RenderReportJson(outcome, record, checkOptions),
                  {"result", "parameters", "warnings", "errors", "rating", "check"}, "the --report --json line");
    // A cooler the case gives to rate: its section and its "rated" member.
    std::optional<rating::GivenCooler> rate;
    if (!tool::ReadCaseRate(sizingCase, rate, problem) || !rate) return 0;
    const tool::RatedView rated = tool::RateGiven(record, checkOptions, *rate);
    for (const bool si : {false, true}) Check(!tool::RenderRatedReport(rated, si).empty(), "the rated section says something");
    CheckJsonLine(tool::RenderReportJson(outcome, record, checkOptions, tool::AdvisoryPart::kLeftOut, rate),
                  {"result", "parameters", "warnings", "errors", "rating", "check", "rated"},
                  "the --report --json line with a rated cooler");
    return 0;
}
