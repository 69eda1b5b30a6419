// Case notes: what a case gives that the module will not read as the user
// meant, found before the call. The module itself says nothing about an
// unknown units text, a misspelt parameter name, a stream that the project
// does not hold or a property that falls back to its built-in value; the
// outcome is a plausible design or a bare result 0. Each note names the key
// path in the case file, what is wrong, and what the module does instead.
//
// The names, rules, units and built-in values come from the module's own
// catalogue of its inputs (entry/input_catalogue.h), and units texts are
// judged by the host layer's units service, so the notes say what the call
// will really do.
#pragma once

#include "casefile/case_file.h"

#include <string>
#include <vector>

namespace tool {

struct CaseNote {
    std::string keyPath;  // e.g. "parameters.CpTubeLenght", "streams[0].properties.TEMPERATURE"
    std::string text;     // what is wrong, and what the module does instead
};

// The notes of one case, in the order of the file's sections: parameters, the
// inlet and outlet streams, the design criteria. None for a case that gives
// everything the sizing reads, in units the host knows.
std::vector<CaseNote> CaseNotes(const casefile::Case& sizingCase);

// One note as the tool prints it: "CASE: note: KEY PATH: TEXT", its control
// bytes written as \xHH (as casefile::PrintableName writes them).
std::string NoteLine(const std::string& caseName, const CaseNote& note);

// The known name closest to `name`: equal but for case, or within an edit
// distance of 2 (compared in upper case). Empty when none is that close.
std::string ClosestName(const std::string& name, const std::vector<std::string>& known);

// The design parameter keys that the module reads, the stream-name keys
// first.
std::vector<std::string> ParameterKeys();

// The stream property names that the module reads.
std::vector<std::string> StreamPropertyNames();

}  // namespace tool
