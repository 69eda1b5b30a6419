// Fuzz target: one whole call of DoAirCoolerSizing from arbitrary bytes, with
// the call's contract checked afterwards.
//
// Input format
// ------------
// Byte 0 holds the call's flags:
//     bit 0      the project works in metric units
//     bit 1      the host's applyFlag
//     bit 2      no project at all (a null project)
//     bit 3      the project is not valid
//     bit 4      the project's configuration object is not valid
//     bits 5-7   the message flag, by kMessageFlags below: 1 only for 7, so
//                that most calls print nothing
// The rest is a list of records separated by the byte 0x1E; the fields of a
// record are separated by 0x1F. The first byte of the first field tells the
// kind of record (the rest of that field is ignored):
//     P name value                             a design parameter: a name and its value text
//     N name                                   a name alone, and
//     T text                                   a value text alone: the host's two lists then
//                                              differ in length; names and texts pair by position
//     S stream class                           a stream that the project knows, without properties
//     V stream class property number units     a property value of a stream (the stream is added too)
//     C category name number units             a design criterion
//     W text                                   a text the host's warning list holds before the call
//     E text                                   a text the host's error list holds before the call
// Any other record is skipped. Missing fields are empty texts. Texts may hold
// any byte but the two separators; a NUL byte ends the text, as the host
// holds terminated texts. A class is the decimal text of a 32-bit class code
// (empty or unreadable: 3305). A number is a decimal text as std::from_chars
// reads it ("368.33", "-1e308", "nan", "inf", "-inf"); a field that is not
// such a text entirely gives the double whose bytes are its first eight bytes
// (zero-padded), so every bit pattern, NaN payloads and subnormals included,
// can be reached. fuzz/make_corpus.py writes examples/*.json in this format.
//
// The contract checked after each call (a violation aborts):
//   - the result is 0 or 1, the call leaves no host object alive, and the
//     same call made again comes out the same (calls share nothing);
//   - a call that must fail before the engine runs (no project, a project or
//     configuration that is not valid, a stream name that is missing, empty or
//     longer than 255 bytes, a stream that the project does not know under
//     any of the four class codes) returns 0 with all four lists as passed,
//     and shows the stream-name notice exactly when the message flag is 1;
//   - once the engine has run, the message lists hold only the engine's
//     messages (never a text the host held), no notice is shown, and the
//     parameter lists are either as passed (result 0) or hold exactly the 19
//     results in order, each value text readable by the host's value slot
//     with its units text; result 1 comes with a bare tube area that is not
//     negative and every result a finite number, and result 0 with a bare
//     tube area that is not positive.
#include "casefile/list_texts.h"
#include "entry/do_air_cooler_sizing.h"
#include "entry/notice.h"
#include "host/cvx_census.h"
#include "host/cvx_lists.h"
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kRecordSeparator = '\x1e';
constexpr char kFieldSeparator = '\x1f';

constexpr int kMessageFlags[8] = {0, 2, -1, 0, 3, 2, INT_MIN, 1};

// Every host text of the fuzzer starts with this, so it can be told from the
// engine's fixed messages, none of which does.
const char* const kHostTextMark = "host: ";

constexpr unsigned kDefaultClassCode = 3305u;
constexpr unsigned kStreamClassCodes[] = {3305u, 3105u, 3005u, 3205u};
constexpr std::size_t kLongestName = 255;  // bytes of a stream name the module accepts

const char* const kInletKey = "HOT INLET STREAM";
const char* const kOutletKey = "HOT OUTLET STREAM";
const char* const kInletNotice = "Invalid entry for Hot Inlet stream.";
const char* const kOutletNotice = "Invalid entry for Hot outlet stream.";

// The 19 results the module writes back, in order, with their units texts
// (empty: a plain number).
const std::pair<const char*, const char*> kResults[] = {
    {"DUTY", "BTU/H"},
    {"CpNumberBays", ""},
    {"Number of Fans Per Bay", ""},
    {"CpBayWidth", "FEET"},
    {"CpNumberTubeRows", ""},
    {"CpTubeLength", "FEET"},
    {"CpTubeOutsideDiameterFirstService", "INCHES"},
    {"CpTubeWallThicknessFirstService", "INCHES"},
    {"CpBareTubeAreaFirstService", "SF"},
    {"OVERALL HEAT TRANSFER COEFFICIENT", "BTU/H/SF/DEG F"},
    {"TEMPERATURE CORRECTION FACTOR", ""},
    {"CpTubePitch", "INCHES"},
    {"CpFinPitch", ""},
    {"FIN THICKNESS", "INCHES"},
    {"CpTubeFinHeight", "INCHES"},
    {"ASPECT RATIO", ""},
    {"CpPowerPerFan", "HP"},
    {"TUBE MATERIAL CONDUCTIVITY", "BTU/H/FT/DEG F"},
    {"LMTD", "DEG F"},
};
constexpr std::size_t kBareTubeAreaResult = 8;

[[noreturn]] void Violation(const char* what) {
    std::fprintf(stderr, "contract violated: %s\n", what);
    std::abort();
}

void Check(bool holds, const char* what) {
    if (!holds) Violation(what);
}

// A field as the host would hold it: up to its first NUL byte.
std::string Text(std::string_view field) { return std::string(field.substr(0, field.find('\0'))); }

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

unsigned ClassCode(std::string_view field) {
    unsigned code = 0;
    const std::from_chars_result read = std::from_chars(field.data(), field.data() + field.size(), code);
    if (field.empty() || read.ec != std::errc() || read.ptr != field.data() + field.size()) return kDefaultClassCode;
    return code;
}

double Number(std::string_view field) {
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(field.data(), field.data() + field.size(), value);
    if (!field.empty() && read.ec == std::errc() && read.ptr == field.data() + field.size()) return value;
    unsigned char bytes[sizeof(double)] = {};
    for (std::size_t i = 0; i < field.size() && i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(field[i]);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// One call as the bytes describe it.
struct Call {
    bool metric = false;
    bool apply = false;
    bool nullProject = false;
    bool projectValid = true;
    bool configurationValid = true;
    int showMessages = 0;
    std::vector<std::string> names;   // the host's parameter names, in order
    std::vector<std::string> values;  // its value texts, paired with the names by position
    std::set<std::pair<std::string, unsigned>> streams;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

void Fill(CStrList& list, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) list.AppendText(text.c_str(), 0);
}

using casefile::TextsOf;

// The notices the module showed during the current call.
std::vector<std::string>& Notices() {
    static std::vector<std::string> notices;
    return notices;
}

void RecordNotice(const char* text, const char* /*caption*/) { Notices().emplace_back(text != nullptr ? text : ""); }

// The value text paired with the first name that equals the key, as the
// host's GetValue finds it among the pairs that both lists hold; null when
// there is none.
const std::string* FirstValue(const Call& call, const char* key) {
    const std::size_t pairs = call.names.size() < call.values.size() ? call.names.size() : call.values.size();
    for (std::size_t i = 0; i < pairs; ++i) {
        if (call.names[i] == key) return &call.values[i];
    }
    return nullptr;
}

bool UsableName(const std::string* name) { return name != nullptr && !name->empty() && name->size() <= kLongestName; }

bool KnownStream(const Call& call, const std::string& name) {
    for (const unsigned code : kStreamClassCodes) {
        if (call.streams.count({name, code}) != 0) return true;
    }
    return false;
}

// The notice the module must show when the call fails before the engine
// runs (null: none), and whether it fails there.
bool FailsBeforeEngine(const Call& call, const char*& notice) {
    notice = nullptr;
    if (call.nullProject || !call.projectValid) return true;
    const std::string* inlet = FirstValue(call, kInletKey);
    if (!UsableName(inlet)) {
        notice = kInletNotice;
        return true;
    }
    const std::string* outlet = FirstValue(call, kOutletKey);
    if (!UsableName(outlet)) {
        notice = kOutletNotice;
        return true;
    }
    return !KnownStream(call, *inlet) || !KnownStream(call, *outlet) || !call.configurationValid;
}

void CheckResults(const std::vector<std::string>& names, const std::vector<std::string>& values, int result) {
    Check(names.size() == 19 && values.size() == 19, "the results are not 19 pairs");
    double area = 0.0;
    for (std::size_t i = 0; i < 19; ++i) {
        Check(names[i] == kResults[i].first, "a result key is out of order");
        const CvxSlot slot(values[i].c_str(), VX_SLOT_TYPE_VALUE);
        Check(slot.IsValid() != 0 && slot.IsNumber() != 0, "a result value text is not a number");
        Check(std::strcmp(slot.Units(), kResults[i].second) == 0, "a result has the wrong units text");
        if (result == 1) Check(std::isfinite(slot.Number()), "result 1 with a result that is not a finite number");
        if (i == kBareTubeAreaResult) area = slot.Number();
    }
    if (result == 1) Check(area >= 0.0, "result 1 with a negative bare tube area");
    else Check(!(area > 0.0), "result 0 with a positive bare tube area");
}

// Reads the bytes into the call and the project.
Call Read(const std::uint8_t* data, std::size_t size, CvxProject& project) {
    Call call;
    const unsigned flags = data[0];
    call.metric = (flags & 0x01u) != 0;
    call.apply = (flags & 0x02u) != 0;
    call.nullProject = (flags & 0x04u) != 0;
    call.projectValid = (flags & 0x08u) == 0;
    call.configurationValid = (flags & 0x10u) == 0;
    call.showMessages = kMessageFlags[(flags >> 5) & 0x07u];
    project.SetMetric(call.metric);
    project.SetValid(call.projectValid);
    project.SetConfigurationValid(call.configurationValid);

    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const std::string_view record : Split(rest, kRecordSeparator)) {
        std::vector<std::string_view> fields = Split(record, kFieldSeparator);
        if (fields[0].empty()) continue;
        const char kind = fields[0][0];
        fields.resize(6);
        if (kind == 'P') {
            call.names.push_back(Text(fields[1]));
            call.values.push_back(Text(fields[2]));
        } else if (kind == 'N') {
            call.names.push_back(Text(fields[1]));
        } else if (kind == 'T') {
            call.values.push_back(Text(fields[1]));
        } else if (kind == 'S') {
            call.streams.insert({Text(fields[1]), ClassCode(fields[2])});
            project.AddStream(Text(fields[1]).c_str(), ClassCode(fields[2]));
        } else if (kind == 'V') {
            call.streams.insert({Text(fields[1]), ClassCode(fields[2])});
            project.SetStreamProperty(Text(fields[1]).c_str(), ClassCode(fields[2]), Text(fields[3]).c_str(),
                                      Number(fields[4]), Text(fields[5]).c_str());
        } else if (kind == 'C') {
            project.SetCriterion(Text(fields[1]).c_str(), Text(fields[2]).c_str(), Number(fields[3]),
                                 Text(fields[4]).c_str());
        } else if (kind == 'W') {
            call.warnings.push_back(kHostTextMark + Text(fields[1]));
        } else if (kind == 'E') {
            call.errors.push_back(kHostTextMark + Text(fields[1]));
        }
    }
    return call;
}

// What one call handed back.
struct Outcome {
    int result = 0;
    std::vector<std::string> names, values, warnings, errors, notices;
    bool operator==(const Outcome& other) const {
        return result == other.result && names == other.names && values == other.values &&
               warnings == other.warnings && errors == other.errors && notices == other.notices;
    }
};

Outcome CallModule(const Call& call, CvxProject& project) {
    CStrList names, values, warnings, errors;
    Fill(names, call.names);
    Fill(values, call.values);
    Fill(warnings, call.warnings);
    Fill(errors, call.errors);

    Notices().clear();
    const bool applyBefore = applyFlag;
    applyFlag = call.apply;
    const CvxLiveObjects before = CvxLiveObjectCount();
    Outcome outcome;
    outcome.result = DoAirCoolerSizing(call.nullProject ? nullptr : &project, &names, &values, &warnings, &errors,
                                       call.showMessages);
    const CvxLiveObjects after = CvxLiveObjectCount();
    applyFlag = applyBefore;
    Check(before == after, "the call left host objects alive");

    outcome.names = TextsOf(names);
    outcome.values = TextsOf(values);
    outcome.warnings = TextsOf(warnings);
    outcome.errors = TextsOf(errors);
    outcome.notices = Notices();
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    SetNoticeHandler(RecordNotice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CvxProject project;
    const Call call = Read(data, size, project);

    // Calls share nothing: the same call again gives the same outcome.
    const Outcome outcome = CallModule(call, project);
    Check(CallModule(call, project) == outcome, "a second, equal call came out differently");
    Check(outcome.result == 0 || outcome.result == 1, "the result is neither 0 nor 1");

    const char* notice = nullptr;
    const bool parametersAsPassed = outcome.names == call.names && outcome.values == call.values;
    if (FailsBeforeEngine(call, notice)) {
        Check(outcome.result == 0, "an early failure returned 1");
        Check(parametersAsPassed, "an early failure changed the parameter lists");
        Check(outcome.warnings == call.warnings && outcome.errors == call.errors,
              "an early failure changed the message lists");
        const bool noticeDue = notice != nullptr && call.showMessages == 1;
        Check(outcome.notices.size() == (noticeDue ? 1u : 0u), "wrong number of notices");
        if (noticeDue) Check(outcome.notices[0] == notice, "wrong notice text");
        return 0;
    }

    Check(outcome.notices.empty(), "a notice after the engine ran");
    for (const std::vector<std::string>* list : {&outcome.warnings, &outcome.errors}) {
        for (const std::string& text : *list) {
            Check(text.rfind(kHostTextMark, 0) != 0, "a host message survived the engine's run");
        }
    }
    if (parametersAsPassed && outcome.result == 0) return 0;
    CheckResults(outcome.names, outcome.values, outcome.result);
    return 0;
}
