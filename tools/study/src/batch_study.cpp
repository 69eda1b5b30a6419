/*
 * Prepares batch studies and lays out their results. ExpandCaseArguments turns folders, patterns
 * and names into one list of files. For a varied input, ParseVaryOption reads the name through
 * ParseVaryTarget and checks the range, CheckVaryName compares the name with what the module
 * reads, VaryValues lists the values and ApplyVary writes one of them into a case. VaryUnits and
 * ApplyVary find the input through the same Locate, so they agree on which entry is meant. The
 * table's header and rows are both driven by kTableColumns.
 */
#include "study/batch_study.h"

#include "common/number_text.h"
#include "entry/input_catalogue.h"
#include "notes/case_notes.h"

#include "host/cvx_utilities.h"

#include <glob.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <type_traits>

namespace tool {
namespace {

const char* const kCriterionPrefix = "criterion:";
const char* const kStreamPrefix = "stream:";

// A value within this share of a step beyond TO still belongs to the range,
// so that a TO reached only up to rounding (0 to 1 by 0.1) is included.
constexpr double kRangeTolerance = 1e-9;

bool HasWildcard(const std::string& text) { return text.find_first_of("*?[") != std::string::npos; }

// Reads a finite number, fractions included, that must fill the whole text: "5ft" fails because
// reading stops before the end, and "inf" fails the last test. std::from_chars takes no leading
// "+", so one is stepped over first.
bool ReadWholeNumber(const std::string& text, double& value) {
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const std::from_chars_result read = std::from_chars(first, last, value);
    return read.ec == std::errc() && read.ptr == last && first != last && std::isfinite(value);
}

// Empty parts are kept, so the count of parts is the count of separators plus one: "1::2" gives
// "1", "" and "2". The caller relies on this to tell a malformed range by its number of parts.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

// A value text holds the number, a line break and the units, as in "40\nft"; a bare number has no
// second line.
std::string ValueText(double value, const std::string& units) {
    return units.empty() ? VaryNumberText(value) : VaryNumberText(value) + "\n" + units;
}

// The number of a returned result, as its value text starts, or with `si`
// in SI units (its units are the module's English ones); "" when absent.
std::string ResultNumberText(const casefile::Outcome& outcome, const char* key, bool si) {
    const std::string* text = casefile::ResultText(outcome, key);
    double value = 0.0;
    std::string units;
    // Splits the text into its number and its units; the units are needed for the conversion
    // below.
    if (text == nullptr || !ReadLeadingNumber(*text, value, units)) return "";
    casefile::SiValue converted;
    // Where no conversion applies, as for a plain count, the value stays as returned.
    if (si && casefile::ToSi(value, units, converted)) value = converted.value;
    return ShortText(value, 7);
}

// Where a cell's text comes from: the call's result code, a returned parameter, or the number of
// warnings or errors. Only kReturned uses the column's key, which is null for the others.
enum class Cell { kResult, kReturned, kWarnings, kErrors };

struct TableColumn {
    const char* heading;
    const char* siHeading;  // the heading when the values are in SI units
    Cell cell;
    const char* key;  // the returned result shown, for Cell::kReturned
    // The least width, not counting the one space that AppendCell puts before each cell.
    std::size_t width;
};

// Header and rows both walk this table in order, so an entry added here appears in both. Each
// width has to hold the longer of the two headings: "U W/m2/K" takes 8 of its 9.
const TableColumn kTableColumns[] = {
    {"result", "result", Cell::kResult, nullptr, 7},
    {"bays", "bays", Cell::kReturned, "CpNumberBays", 5},
    {"width ft", "width m", Cell::kReturned, "CpBayWidth", 9},
    {"rows", "rows", Cell::kReturned, "CpNumberTubeRows", 5},
    {"length ft", "length m", Cell::kReturned, "CpTubeLength", 10},
    {"fans/bay", "fans/bay", Cell::kReturned, "Number of Fans Per Bay", 9},
    {"bare ft2", "bare m2", Cell::kReturned, "CpBareTubeAreaFirstService", 10},
    {"U", "U W/m2/K", Cell::kReturned, "OVERALL HEAT TRANSFER COEFFICIENT", 9},
    {"warnings", "warnings", Cell::kWarnings, nullptr, 9},
    {"errors", "errors", Cell::kErrors, nullptr, 7},
};
constexpr std::size_t kFirstColumnWidth = 22;

// The design parameters in plain words, for the titles of charts.
struct PlainName {
    // Compared exactly, case included; a parameter without an entry is shown under its own key.
    const char* key;
    const char* words;
};
const PlainName kPlainParameterNames[] = {
    {"DUTY", "Duty"},
    {"CpNumberBays", "Number of bays"},
    {"CpBayWidth", "Bay width"},
    {"CpNumberTubeRows", "Number of tube rows"},
    {"CpTubeLength", "Tube length"},
    {"CpTubeOutsideDiameterFirstService", "Tube outside diameter"},
    {"CpTubeWallThicknessFirstService", "Tube wall thickness"},
    {"CpBareTubeAreaFirstService", "Bare tube area"},
    {"HX Overdesign Factor", "Overdesign factor"},
    {"OVERALL HEAT TRANSFER COEFFICIENT", "Overall heat transfer coefficient"},
    {"OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT", "Lower limit of the overall coefficient"},
    {"OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT", "Upper limit of the overall coefficient"},
    {"TEMPERATURE CORRECTION FACTOR", "Temperature correction factor"},
    {"CpTubePitch", "Tube pitch"},
    {"CpFinPitch", "Fins per inch"},
    {"FIN THICKNESS", "Fin thickness"},
    {"CpTubeFinHeight", "Fin height"},
    {"FIN EFFICIENCY", "Fin efficiency"},
    {"ASPECT RATIO", "Aspect ratio"},
    {"CpPowerPerFan", "Power per fan"},
    {"TUBE MATERIAL CONDUCTIVITY", "Tube material conductivity"},
};

// "Air Cooler Inlet Temperature" or "LIQUID MASS FLOW" as a sentence starts:
// the first letter in upper case, the others in lower case.
std::string SentenceCase(const std::string& name) {
    std::string text = name;
    // Shifts ASCII letters only, so digits, punctuation and the bytes of other characters pass
    // unchanged whatever the locale.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
        if (i > 0 && c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The space before the padding keeps neighbouring cells apart even when a text fills or exceeds
// its width.
void AppendCell(std::string& line, const std::string& text, std::size_t width) {
    line += ' ';
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
}

// The value of a row names the units text of the case: its control bytes
// are written as \xHH.
std::string FirstCell(const std::string& heading, const std::string& text) {
    // Escaping comes before measuring, because it lengthens the text: one line break becomes the
    // four characters \x0A. Padding worked out from the raw text would push the columns out of
    // line.
    std::string cell = casefile::PrintableName(text);
    const std::size_t width = StudyFirstColumnWidth(heading);
    if (cell.size() < width) cell.append(width - cell.size(), ' ');
    return cell;
}

// Why an entry of a folder is not a case file to read; empty for a regular
// file (or a link to one).
std::string NotACaseFile(const std::filesystem::directory_entry& entry) {
    namespace fs = std::filesystem;
    std::error_code failure;
    // Follows links, so a link to a regular file counts as that file.
    const fs::file_status status = entry.status(failure);
    // Tested before the type, since a loop has no file type of its own and would end in the
    // general message of the default case.
    if (failure == std::errc::too_many_symbolic_link_levels) return "a loop of symbolic links";
    switch (status.type()) {
    case fs::file_type::regular: return "";
    case fs::file_type::not_found: return "a symbolic link to nothing";
    case fs::file_type::directory: return "a folder (folders are not searched)";
    case fs::file_type::fifo: return "a FIFO, not a file";
    default: return failure ? "cannot be read: " + failure.message() : "not a regular file";
    }
}

}  // namespace

bool ExpandCaseArguments(const std::vector<std::string>& arguments, std::vector<std::string>& files,
                         std::vector<std::string>& skipped, std::string& problem) {
    namespace fs = std::filesystem;
    // Files keep the order of the arguments and are sorted only within one folder or pattern. A
    // file named twice is listed twice. After a failure the list may already hold the files of
    // earlier arguments.
    for (const std::string& argument : arguments) {
        std::error_code failure;
        if (fs::is_directory(argument, failure)) {
            std::vector<std::string> found;
            std::vector<std::string> notFiles;
            for (const fs::directory_entry& entry : fs::directory_iterator(argument, failure)) {
                // The match is exact: "A.JSON" is passed over, and so is a file called just
                // ".json", which has no extension. Such entries get no line in `skipped`.
                if (entry.path().extension() != ".json") continue;
                const std::string why = NotACaseFile(entry);
                if (why.empty()) found.push_back(entry.path().string());
                else notFiles.push_back(entry.path().string() + ": skipped: " + why);
            }
            std::sort(notFiles.begin(), notFiles.end());
            skipped.insert(skipped.end(), notFiles.begin(), notFiles.end());
            // A folder that cannot be opened gives an iterator already at its end, so the loop ran
            // zero times. Testing this before the empty list reports the real cause instead of
            // "holds no .json case file".
            if (failure) {
                problem = argument + ": cannot read the folder: " + failure.message();
                return false;
            }
            if (found.empty()) {
                problem = argument + ": the folder holds no .json case file";
                return false;
            }
            // A directory is iterated in no specified order; sorting makes the list the same from
            // run to run.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        } else if (HasWildcard(argument) && !fs::exists(argument, failure)) {
            // Reached only when no file has the argument as its literal name. An existing
            // "case[1].json" is therefore read as it is, whereas glob would take it to mean
            // "case1.json".
            glob_t matches{};
            const int status = glob(argument.c_str(), 0, nullptr, &matches);  // sorted by glob
            if (status == 0) {
                for (std::size_t i = 0; i < matches.gl_pathc; ++i) files.emplace_back(matches.gl_pathv[i]);
            }
            // Released before the status is looked at, so both outcomes free it; the paths have
            // already been copied into `files`.
            globfree(&matches);
            if (status != 0) {
                problem = argument + ": no case file matches the pattern";
                return false;
            }
        } else {
            // Taken without a look at the disk, so a missing file is not reported here.
            files.push_back(argument);
        }
    }
    return true;
}

bool ParseVaryOption(const std::string& option, VaryRange& varied, std::string& problem) {
    const std::string form = "--vary: expected NAME=FROM:TO:STEP";
    // Splits at the last "=", so NAME may itself contain one while the range may not:
    // "DUTY=10:20:5" gives "DUTY" and "10:20:5".
    const std::size_t equals = option.rfind('=');
    if (equals == std::string::npos || equals == 0) {
        problem = form + ", got \"" + option + "\"";
        return false;
    }
    // Everything is read into a local range and copied out at the end, so a failure leaves the
    // caller's `varied` as it was.
    VaryRange read;
    if (!ParseVaryTarget(option.substr(0, equals), read, problem)) return false;

    const std::vector<std::string> range = SplitAt(option.substr(equals + 1), ':');
    if (range.size() != 3) {
        problem = form + ": the range \"" + option.substr(equals + 1) + "\" is not FROM:TO:STEP";
        return false;
    }
    const char* const parts[] = {"FROM", "TO", "STEP"};
    double* const values[] = {&read.from, &read.to, &read.step};
    for (int i = 0; i < 3; ++i) {
        if (!ReadWholeNumber(range[i], *values[i])) {
            problem = std::string("--vary: ") + parts[i] + " \"" + range[i] + "\" is not a finite number";
            return false;
        }
    }
    if (read.step == 0.0) {
        problem = "--vary: STEP must not be 0";
        return false;
    }
    // The number of steps, one less than the number of values: 10 to 20 by 5 is 2 steps and 3
    // values. A falling range works too, since 20 to 10 by -5 is also 2. FROM equal to TO gives 0
    // steps and one value.
    const double steps = (read.to - read.from) / read.step;
    // Three finite numbers can still overflow here: -1e308 to 1e308 has an infinite difference.
    if (!std::isfinite(steps)) {
        problem = "--vary: the range from " + range[0] + " to " + range[1] + " by " + range[2] +
                  " cannot be counted";
        return false;
    }
    // The quotient is negative when STEP has the wrong sign: 10 to 20 by -5 gives -2.
    if (steps < -kRangeTolerance) {
        problem = "--vary: a STEP of " + range[2] + " leads away from " + range[1] + " (FROM " + range[0] + ")";
        return false;
    }
    // Mirrors the count in VaryValues: 9999 steps make 10000 values and pass, 10000 steps are
    // refused. It must come before the call below, which turns the count into an integer and
    // reserves room for it.
    if (steps + kRangeTolerance >= static_cast<double>(kMostVaryValues)) {
        problem = "--vary: the range gives more than " + std::to_string(kMostVaryValues) +
                  " values; use a larger STEP";
        return false;
    }
    // A STEP below the spacing of doubles near FROM or TO gives the same
    // value twice: rows that differ in nothing.
    const std::vector<double> rangeValues = VaryValues(read);
    // The values run in one direction, so equal ones are neighbours. From 1e16 by 1, for instance,
    // the second value rounds back to 1e16, as doubles there lie 2 apart.
    for (std::size_t i = 1; i < rangeValues.size(); ++i) {
        if (rangeValues[i] == rangeValues[i - 1]) {
            problem = "--vary: a STEP of " + range[2] + " is too small: values " + std::to_string(i) + " and " +
                      std::to_string(i + 1) + " are the same number, " + VaryNumberText(rangeValues[i]);
            return false;
        }
    }
    varied = read;
    return true;
}

bool ParseVaryTarget(const std::string& nameText, VaryRange& varied, std::string& problem) {
    VaryRange read;
    std::string name = nameText;
    // Keeps the name as written, [UNITS] included; VaryColumnHeading later cuts the bracket off
    // this text.
    read.text = name;
    if (!name.empty() && name.back() == ']') {
        const std::size_t open = name.rfind('[');
        if (open == std::string::npos) {
            problem = "--vary: \"" + name + "\" closes a [UNITS] that it does not open";
            return false;
        }
        read.unitsGiven = true;
        // The 2 stands for the two brackets: in "CpTubeLength[ft]" the "[" is at 12 and the size
        // is 16, which leaves 2 characters, "ft". An empty "[]" gives units "" with unitsGiven
        // set, which means a bare number and not "no units named".
        read.units = name.substr(open + 1, name.size() - open - 2);
        name.erase(open);
    }
    // A search confined to position 0 is a test for the prefix. A name with neither prefix keeps
    // the default target, a design parameter.
    if (name.rfind(kCriterionPrefix, 0) == 0) {
        read.target = VaryRange::Target::kCriterion;
        name.erase(0, std::string(kCriterionPrefix).size());
        // Splits at the first "/", so a criterion name may contain one, but then its category has
        // to be written out, or the part before the "/" would be taken for it.
        const std::size_t slash = name.find('/');
        read.category = slash == std::string::npos ? kAirCoolerCriteriaCategory : name.substr(0, slash);
        if (slash != std::string::npos) name.erase(0, slash + 1);
    } else if (name.rfind(kStreamPrefix, 0) == 0) {
        // Property names hold no "/"; a stream name may.
        read.target = VaryRange::Target::kStreamProperty;
        name.erase(0, std::string(kStreamPrefix).size());
        // Splits at the last "/": "stream:A/B/TEMPERATURE" is the property TEMPERATURE of stream
        // "A/B".
        const std::size_t slash = name.rfind('/');
        if (slash == std::string::npos || slash == 0) {
            problem = "--vary: expected stream:NAME/PROPERTY, got \"" + read.text + "\"";
            return false;
        }
        read.stream = name.substr(0, slash);
        name.erase(0, slash + 1);
    }
    // Catches what the steps above can leave empty: no text at all, "[ft]", "criterion:",
    // "criterion:CAT/" and "stream:FEED/".
    if (name.empty()) {
        problem = "--vary: the NAME is empty in \"" + nameText + "\"";
        return false;
    }
    read.name = name;
    varied = read;
    return true;
}

// Relies on the checks of ParseVaryOption: STEP is not 0, it leads towards TO, and the count is
// bounded. Without them the conversion to an integer below could be undefined.
std::vector<double> VaryValues(const VaryRange& varied) {
    const double steps = (varied.to - varied.from) / varied.step;
    // The tolerance saves a last value lost to rounding: 0.3 / 0.1 comes out just under 3 and
    // would floor to 2, but here gives 3 and so 4 values. From 0 to 1 by 0.3 also gives 4 values,
    // ending at 0.9.
    const std::size_t count = static_cast<std::size_t>(std::floor(steps + kRangeTolerance)) + 1;
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) values.push_back(varied.from + static_cast<double>(i) * varied.step);
    return values;
}

std::string VaryNumberText(double value) { return ShortText(value, 12); }

namespace {

// Where the case gives the varied input: the value text of a parameter or the
// quantity of a criterion or stream property; both null when it does not.
// For a stream property, `stream` is the stream the module reads under the
// name, null when the case holds none.
template <typename Text, typename Quantity, typename Stream>
struct Place {
    // These point into the case that was searched, so they hold only while it lives and its lists
    // are not changed.
    Text* valueText = nullptr;
    Quantity* quantity = nullptr;
    Stream* stream = nullptr;
};

// Works on a case and on a constant case alike.
template <typename CaseType>
auto Locate(const VaryRange& varied, CaseType& sizingCase) {
    // Carries the constness of the case over to the pointers, so VaryUnits can search a constant
    // case and ApplyVary can write through the result of the same search.
    constexpr bool kConstant = std::is_const_v<CaseType>;
    using Text = std::conditional_t<kConstant, const std::string, std::string>;
    using Quantity = std::conditional_t<kConstant, const casefile::Quantity, casefile::Quantity>;
    using Stream = std::conditional_t<kConstant, const casefile::Stream, casefile::Stream>;
    Place<Text, Quantity, Stream> place;
    switch (varied.target) {
    case VaryRange::Target::kParameter:
        // The host reads the first pair of a name; that is the one to change.
        for (auto& pair : sizingCase.parameters) {
            if (pair.first == varied.name) {
                place.valueText = &pair.second;
                break;
            }
        }
        break;
    case VaryRange::Target::kCriterion:
        for (auto& criterion : sizingCase.criteria) {
            if (criterion.category == varied.category && criterion.name == varied.name) {
                place.quantity = &criterion.quantity;
                break;
            }
        }
        break;
    case VaryRange::Target::kStreamProperty:
        // The codes form the outer loop, so their order decides, not the order of streams in the
        // case: a FEED under the first code wins over a FEED listed earlier under the second.
        for (const unsigned code : entry::StreamClassCodes()) {
            for (auto& candidate : sizingCase.streams) {
                // The null test keeps the first match, because neither loop stops once a stream is
                // found.
                if (place.stream == nullptr && candidate.name == varied.stream && candidate.classCode == code)
                    place.stream = &candidate;
            }
        }
        // Leaves the quantity null as well. ApplyVary tells this from a stream that merely lacks
        // the property by looking at `stream`.
        if (place.stream == nullptr) break;
        for (auto& property : place.stream->properties) {
            if (property.first == varied.name) {
                place.quantity = &property.second;
                break;
            }
        }
        break;
    }
    return place;
}

// A design parameter that the module takes as a bare number (a count, a
// plain number or a factor): one that the case lacks needs no units named.
bool TakesBareNumber(const VaryRange& varied) {
    // Criteria and stream properties are never taken as bare numbers here, nor is a key that the
    // catalogue does not list.
    if (varied.target != VaryRange::Target::kParameter) return false;
    for (const entry::DesignInput& input : entry::DesignInputs()) {
        if (varied.name == input.key) return input.rule != entry::DesignRule::kConverted;
    }
    return false;
}

}  // namespace

bool CheckVaryName(const VaryRange& varied, std::string& problem) {
    // Units named for the values must be units the host converts, or every
    // value would be taken as not given (or leave the built-in value).
    if (varied.unitsGiven && !varied.units.empty() && units_kind(varied.units.c_str()) == nullptr) {
        problem = "--vary: the units text \"" + varied.units + "\" is not known to the host";
        return false;
    }
    std::vector<std::string> known;
    const char* what = "parameter";
    switch (varied.target) {
    case VaryRange::Target::kParameter: known = ParameterKeys(); break;
    case VaryRange::Target::kStreamProperty:
        known = StreamPropertyNames();
        what = "stream property";
        break;
    case VaryRange::Target::kCriterion:
        // The module reads the design air temperatures, of one category only.
        for (const entry::CriterionInput& input : entry::AirTemperatureCriteria()) {
            // A category that the module does not read leaves the list empty, which the message
            // below uses to tell a wrong category from a wrong name.
            if (varied.category == input.category) known.emplace_back(input.name);
        }
        what = "criterion";
        break;
    }
    if (std::find(known.begin(), known.end(), varied.name) != known.end()) return true;
    problem = std::string("--vary: the module does not read a ") + what + " \"" + varied.name + "\"";
    if (varied.target == VaryRange::Target::kCriterion && known.empty())
        problem += " of \"" + varied.category + "\"; it reads criteria of \"" + kAirCoolerCriteriaCategory + "\" only";
    problem += DidYouMean(varied.name, known);
    return false;
}

std::string VaryUnits(const VaryRange& varied, const casefile::Case& sizingCase) {
    // Returns even for an empty [UNITS]: "[]" must override the units of the case, not fall
    // through to them.
    if (varied.unitsGiven) return varied.units;
    const auto place = Locate(varied, sizingCase);
    if (place.quantity != nullptr) return place.quantity->units;
    double old = 0.0;
    std::string units;
    // A value text that does not start with a number yields no units, just like an input that the
    // case lacks.
    if (place.valueText != nullptr && ReadLeadingNumber(*place.valueText, old, units)) return units;
    return "";
}

std::string VaryColumnHeading(const VaryRange& varied, const casefile::Case& sizingCase) {
    std::string heading = varied.text;
    // The bracket is certain to be found, since unitsGiven is set only for a name that has one.
    // "CpTubeLength[m]" becomes "CpTubeLength", and the units return in the form "CpTubeLength
    // [m]".
    if (varied.unitsGiven) heading.erase(heading.rfind('['));
    const std::string units = VaryUnits(varied, sizingCase);
    return units.empty() ? heading : heading + " [" + units + "]";
}

std::string VaryPlainName(const VaryRange& varied) {
    switch (varied.target) {
    case VaryRange::Target::kParameter:
        for (const PlainName& plain : kPlainParameterNames) {
            if (varied.name == plain.key) return plain.words;
        }
        return varied.name;
    case VaryRange::Target::kCriterion: return SentenceCase(varied.name);
    // Only the property changes case; the stream's name is kept as written.
    case VaryRange::Target::kStreamProperty: return SentenceCase(varied.name) + " of " + varied.stream;
    }
    return varied.name;
}

bool ApplyVary(const VaryRange& varied, double value, casefile::Case& sizingCase, std::string& shown,
               std::string& problem) {
    // Taken before the input is overwritten. The same units are written back with the value, so
    // applying the next value to the same case finds them again.
    const std::string units = VaryUnits(varied, sizingCase);
    const auto place = Locate(varied, sizingCase);
    // Refused even when units are named: a missing parameter, criterion or property is added to
    // the case, but a stream is not. This also ensures a stream for the property added at the end.
    if (varied.target == VaryRange::Target::kStreamProperty && place.stream == nullptr) {
        problem = "--vary: the case holds no stream \"" + varied.stream + "\" under a class code the module tries";
        return false;
    }
    // An input that the case gives brings its own units; one that it lacks needs [UNITS], unless
    // the module takes it as a bare number. The case is unchanged up to here, so a refusal leaves
    // it as it was.
    if (place.valueText == nullptr && place.quantity == nullptr && !varied.unitsGiven && !TakesBareNumber(varied)) {
        switch (varied.target) {
        case VaryRange::Target::kParameter:
            problem = "--vary: the case has no parameter \"" + varied.name + "\"; name its units as " + varied.name +
                      "[UNITS]=... (or [] for a bare number)";
            break;
        case VaryRange::Target::kCriterion:
            problem = "--vary: the case has no criterion \"" + varied.name + "\" in \"" + varied.category +
                      "\"; name its units as criterion:" + varied.name + "[UNITS]=...";
            break;
        case VaryRange::Target::kStreamProperty:
            problem = "--vary: the stream \"" + varied.stream + "\" has no property \"" + varied.name +
                      "\"; name its units as " + varied.text + "[UNITS]=...";
            break;
        }
        return false;
    }
    // An input already in the case is overwritten where it stands; otherwise a new entry is
    // appended to the list that fits the target.
    if (place.valueText != nullptr) {
        *place.valueText = ValueText(value, units);
    } else if (place.quantity != nullptr) {
        *place.quantity = {value, units};
    } else if (varied.target == VaryRange::Target::kParameter) {
        sizingCase.parameters.emplace_back(varied.name, ValueText(value, units));
    } else if (varied.target == VaryRange::Target::kCriterion) {
        sizingCase.criteria.push_back({varied.category, varied.name, {value, units}});
    } else {
        place.stream->properties.emplace_back(varied.name, casefile::Quantity{value, units});
    }
    // The same number and units as stored, but joined by a space, so that a row stays on one line:
    // "40 ft".
    shown = units.empty() ? VaryNumberText(value) : VaryNumberText(value) + " " + units;
    return true;
}

std::vector<casefile::ResultColumn> ModuleResultColumns(bool si) {
    std::vector<casefile::ResultColumn> columns;
    // Only results that have units are marked for conversion; counts and other bare numbers stay
    // as they are with `si` too.
    for (const entry::ResultOutput& output : entry::ResultOutputs())
        columns.push_back({output.key, output.units, si && output.units[0] != '\0'});
    return columns;
}

std::size_t StudyFirstColumnWidth(const std::string& firstColumn) {
    // A heading longer than the default widens the column for header and rows alike, so the later
    // columns stay in line.
    return std::max(kFirstColumnWidth, firstColumn.size());
}

std::string StudyTableHeader(const std::string& firstColumn, bool si) {
    std::string line = FirstCell(firstColumn, firstColumn);
    for (const TableColumn& column : kTableColumns)
        AppendCell(line, si ? column.siHeading : column.heading, column.width);
    return line + "\n";
}

std::string StudyTableRow(const std::string& firstColumn, const std::string& firstField,
                          const casefile::Outcome& outcome, bool si) {
    // Needs the same firstColumn as the header was given: it sets the width here and is not
    // printed.
    std::string line = FirstCell(firstColumn, firstField);
    for (const TableColumn& column : kTableColumns) {
        std::string cell;
        // The result and the message counts are shown for failed runs too; only the design figures
        // give way to "-".
        switch (column.cell) {
        case Cell::kResult: cell = std::to_string(outcome.result); break;
        case Cell::kWarnings: cell = std::to_string(outcome.warnings.size()); break;
        case Cell::kErrors: cell = std::to_string(outcome.errors.size()); break;
        case Cell::kReturned:
            // A run that fails leaves the parameters as passed: no design to show.
            cell = outcome.result == 1 ? ResultNumberText(outcome, column.key, si) : "-";
            break;
        }
        AppendCell(line, cell, column.width);
    }
    return line + "\n";
}

}  // namespace tool
