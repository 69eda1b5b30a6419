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
#include "notes/suggestions.h"

#include <string>
#include <vector>

namespace tool {

struct CaseNote {
    std::string keyPath;  // e.g. "parameters.CpTubeLenght", "streams[0].properties.TEMPERATURE"
    std::string text;     // what is wrong, and what the module does instead
    bool endsCall = false;  // the call returns 0 because of it
};

// The notes of one case, all in one pass, in the order of the file's
// sections: parameters, the inlet and outlet streams, the design criteria;
// then a duty far from the heat that the streams give up. None for a case
// that gives everything the sizing reads, in units the host knows.
std::vector<CaseNote> CaseNotes(const casefile::Case& sizingCase);

// One note as the tool prints it: "CASE: note: KEY PATH: TEXT", its control
// bytes written as \xHH (as casefile::PrintableName writes them).
std::string NoteLine(const std::string& caseName, const CaseNote& note);

// Why a call returns 0 without an error, in one line: a project that is null
// or not valid, the first note of an input without which the call returns 0,
// or a configuration that is not valid. Empty when the case shows no reason.
std::string WhyNothingWasSized(const casefile::Case& sizingCase, const std::vector<CaseNote>& notes);

// The notes as the table shows them ("KEY PATH: TEXT"), and for a call that
// returned 0 without an error the line that says why.
casefile::TableNotes TableNotesOf(const casefile::Case& sizingCase, const std::vector<CaseNote>& notes,
                                  const casefile::Outcome& outcome);

// The design parameter keys that the module reads, the stream-name keys
// first.
std::vector<std::string> ParameterKeys();

// The stream property names that the module reads.
std::vector<std::string> StreamPropertyNames();

}  // namespace tool
