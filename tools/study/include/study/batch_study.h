// Batch studies: many case files at once, one case over a range of one input,
// and the progress line of a long batch.
#pragma once

#include "casefile/case_file.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tool {

// Case-file arguments: a folder stands for the .json files in it (sorted by
// name, not descending into sub-folders); an argument with a wildcard (* ? [)
// that names no file is a pattern, expanded and sorted; anything else is a
// file name, read as it is. An entry of a folder named *.json that is no
// file (a link to nothing, a loop of links, a FIFO, a folder) is skipped, and
// `skipped` gets a line naming it and why. False, with the problem, for a
// folder without case files or a pattern that matches nothing.
bool ExpandCaseArguments(const std::vector<std::string>& arguments, std::vector<std::string>& files,
                         std::vector<std::string>& skipped, std::string& problem);

// --vary NAME=FROM:TO:STEP. NAME addresses one input of the case:
//   KEY                    a design parameter (its value text), e.g. DUTY, CpTubeLength
//   criterion:NAME         a design criterion of the category "DHE AIR COOLER",
//                          e.g. "criterion:Air Cooler Inlet Temperature"
//   criterion:CAT/NAME     a design criterion of another category
//   stream:NAME/PROPERTY   a property of one stream, e.g. stream:FEED/TEMPERATURE:
//                          of the stream the module reads under that name (the
//                          first class code, in the order tried, that the case
//                          holds it under)
// followed, optionally, by [UNITS]: the units text to give the value. Without
// it the value keeps the units text the case gives that input, and an input
// that the case does not give needs one ("[]" for a bare number), except a
// design parameter that the module takes as a bare number (a count such as
// CpNumberTubeRows, a plain number or a factor), which is given as one.
struct VaryRange {
    enum class Target { kParameter, kCriterion, kStreamProperty };
    Target target = Target::kParameter;
    std::string category;   // criteria only
    std::string stream;     // stream properties only: the stream's name
    std::string name;       // the parameter key, criterion name or property name
    bool unitsGiven = false;
    std::string units;
    double from = 0.0;
    double to = 0.0;
    double step = 0.0;
    std::string text;       // NAME as written, without the range
};

// The most values one study may run.
constexpr std::size_t kMostVaryValues = 10000;

// Reads the option's text. False, with the problem, when it is not of the form
// above, a number does not read, STEP is 0 or not finite, STEP leads away from
// TO, the range holds more than kMostVaryValues values, or two successive
// values are the same double (a STEP too small for the size of FROM and TO).
bool ParseVaryOption(const std::string& option, VaryRange& varied, std::string& problem);

// Reads NAME alone (with its [UNITS], if any) into the target fields of
// `varied`, for a study whose values are given one by one. False, with the
// problem, when NAME is empty, closes a [UNITS] that it does not open, or is
// a stream: name without its NAME/PROPERTY.
bool ParseVaryTarget(const std::string& name, VaryRange& varied, std::string& problem);

// A parameter key, criterion or stream property name that the module does not
// read would be varied to no effect, and so would values in units that the
// host does not know. False, with the problem (and the closest name that the
// module reads), for such a NAME or [UNITS].
bool CheckVaryName(const VaryRange& varied, std::string& problem);

// The values of the range: value i is FROM + i * STEP (never a running sum,
// so no error accumulates), for i = 0, 1, ... while the value has not passed
// TO; a value within a billionth of a step beyond TO counts as TO's own.
std::vector<double> VaryValues(const VaryRange& varied);

// The number text a value is given as: 12 significant digits, so that
// FROM + i * STEP reads as the decimal the user meant (0.1 * 3 as 0.3).
std::string VaryNumberText(double value);

// The units text that every value of the study gets: the [UNITS] named, else
// the units text the case gives the input ("" when it gives none).
std::string VaryUnits(const VaryRange& varied, const casefile::Case& sizingCase);

// The heading of the varied value's column in a study's CSV: NAME without
// its [UNITS], then the units in brackets ("DUTY [MMBTU/H]").
std::string VaryColumnHeading(const VaryRange& varied, const casefile::Case& sizingCase);

// The varied input in plain words, for a chart's title and axis: a design
// parameter by what it is ("Tube length", "Number of tube rows"), a criterion
// by its name in sentence case ("Air cooler inlet temperature"), a stream
// property with its stream ("Temperature of FEED").
std::string VaryPlainName(const VaryRange& varied);

// Sets the addressed input of the case to the value. `shown` receives the
// value as the row shows it (number, a space, units). False, with the problem,
// when the case does not give the input and no units were named, or holds no
// stream of the name.
bool ApplyVary(const VaryRange& varied, double value, casefile::Case& sizingCase, std::string& shown,
               std::string& problem);

// The CSV's result columns: the module's 19 results with their units, with
// `si` those with units in SI units.
std::vector<casefile::ResultColumn> ModuleResultColumns(bool si = false);

// The readable table of a --vary study: per value the result, the bays,
// width, rows, tube length, fans, bare area, U and the message counts; with
// `si` the lengths, area and U in SI units (m, m2, W/m2/K). The first column
// is as wide as StudyFirstColumnWidth gives for its heading.
std::size_t StudyFirstColumnWidth(const std::string& firstColumn);
std::string StudyTableHeader(const std::string& firstColumn, bool si = false);
std::string StudyTableRow(const std::string& firstColumn, const std::string& firstField,
                          const casefile::Outcome& outcome, bool si = false);

}  // namespace tool
