// Case files for the air-cooler sizing module: a JSON description of one
// sizing call (the project's streams and design criteria, the item's design
// parameters and the host's message lists), read into a Case, turned into the
// host's in-memory project and lists, run through DoAirCoolerSizing, and the
// outcome rendered as a table, a JSON line or a CSV row.
//
// This library uses only the standard library, nlohmann-json and the host
// layer, so that every host program (the command-line tool, the Windows test
// host) reads and writes case files the same way, byte for byte.
#pragma once

#include "entry/host_keys.h"
#include "host/cvx_lists.h"
#include "host/cvx_objects.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace casefile {

// One property value of a stream or one design criterion: a number and its
// units text (empty when the case file gives none).
struct Quantity {
    double value = 0.0;
    std::string units;
};

struct Stream {
    std::string name;
    unsigned classCode = 3305;  // the first class code the module tries
    std::vector<std::pair<std::string, Quantity>> properties;  // in file order
};

struct Criterion {
    std::string category;
    std::string name;
    Quantity quantity;
};

using TextPair = std::pair<std::string, std::string>;

// Everything one call needs. Defaults are those of a case file without keys.
struct Case {
    bool metric = false;
    bool applyFlag = false;
    int showMessages = 0;
    bool hasProject = true;     // "project": null passes a null project
    bool projectValid = true;
    bool configurationValid = true;
    std::vector<Stream> streams;
    std::vector<Criterion> criteria;
    std::vector<TextPair> parameters;  // names and value texts, position by position
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    // The check rating's options ("check"), by name in file order: tubeFouling,
    // airFouling, finConductivity, fanEfficiency, tubeRoughness.
    std::vector<std::pair<std::string, Quantity>> check;
};

// Reads a case file's text. On failure returns false and `error` names the
// problem: the JSON error with its line and column, or the key path of an
// unknown key or a value of the wrong type (for example
// "streams[1].properties.TEMPERATURE.value: expected a number, got a string").
bool ParseCase(const std::string& text, Case& result, std::string& error);

// Reads a case file from disk; `error` as for ParseCase, or why the file could
// not be read.
bool LoadCaseFile(const std::string& path, Case& result, std::string& error);

// The type of DoAirCoolerSizing. The caller decides how the function is found
// (linked, or looked up in a loaded module).
using SizingFunction = int (*)(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                               CStrList* warningMessages, CStrList* errorMessages, int showMessages);

// A sizing call of that signature which may keep state of its own (a host
// that keeps what the module's code path hands back beside the lists).
using SizingCall = std::function<int(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                                     CStrList* warningMessages, CStrList* errorMessages, int showMessages)>;

// What the command line may override for every case.
struct CallOptions {
    bool apply = false;          // set the host's applyFlag even when the case does not
    bool showMessages = false;   // pass 1 as the message flag instead of the case's
};

// The result of one call and the four lists as the host holds them afterwards.
struct Outcome {
    int result = 0;
    std::vector<TextPair> parameters;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// Builds the in-memory project and the four lists from the case, sets the
// host's applyFlag for the call (restoring it afterwards) and calls `sizing`.
// The flag is written only when the call needs another value than the host's,
// so cases that keep it may be run on several threads at once.
Outcome RunCase(const Case& sizingCase, const SizingCall& sizing, const CallOptions& options);

// {"result": R, "parameters": [[name, text], ...], "warnings": [...], "errors": [...]}
// on one line, ended by a line feed. Texts are written unchanged: valid UTF-8
// as it stands, control characters escaped, and a byte that is not part of a
// valid UTF-8 sequence as the \u00XX escape of its 8-bit code.
std::string RenderJson(const Outcome& outcome);

// One text as a JSON string, quotes included, escaped as RenderJson escapes
// its texts.
std::string JsonString(const std::string& text);

// A case file's name as the table and the CSV show it: every control byte
// (0x00 to 0x1F and 0x7F) written as \xHH, so that a name cannot move the
// terminal's cursor or break a CSV row.
std::string PrintableName(const std::string& name);

// The readable form: the case file's name (as PrintableName writes it), the
// returned names, values and units in columns, then the warnings, the errors
// and the result.
std::string RenderTable(const std::string& caseName, const Outcome& outcome);

// The CSV header line and one row per case: the case name (as PrintableName
// writes it), the result, the value text of each of the 19 result keys (its
// line feed written as a space), and the warnings and the errors, each joined
// by " | ".
std::string CsvHeader();
std::string RenderCsvRow(const std::string& caseName, const Outcome& outcome);

// The 19 keys under which a sized design comes back, in their order (the
// module's own list).
using ::kResultKeys;

// The value text returned under `key`: the first pair of that name, as the
// host's GetValue reads it; null when the outcome holds none.
const std::string* ResultText(const Outcome& outcome, const char* key);

}  // namespace casefile
