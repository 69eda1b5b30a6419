// Reading a case file: JSON text to a Case.
//
// The text is read through nlohmann-json's event interface straight into
// the Case, each value checked against the case-file format as it comes: no
// document is built. Reading it that way lets us refuse a key that occurs
// twice in one object (a plain parse keeps only the last one, silently), and
// read every decimal number with std::from_chars from its own characters, so
// that no process locale can change a value. An unknown key or a value of the
// wrong type is an error that names its key path; of several, the one named
// is the first in the order of the checks (an object's keys before its
// values), whatever their order in the file, and a JSON error anywhere comes
// before them all.
//
// No file can make the reader take time or memory beyond a small multiple of
// its size: nesting is limited (and measured before the parser reads
// anything), key paths are put together only for a message, each object's
// keys are checked against a short list or a hash set, nothing of a value
// that is already wrong is kept, and a text quoted in a message is cut
// short. Only regular files of at most 64 MiB are read, their kind and size
// taken from the open file.
#include "casefile/case_file.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace casefile {
namespace {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects a case file may have; the format
// itself needs five (the case, "streams", a stream, its "properties", a
// property's quantity).
constexpr std::size_t kDeepestNesting = 64;

// The largest case file read, in bytes.
constexpr std::uintmax_t kLargestCaseFile = kLargestCase;

// A text of the file quoted in a message, or a key in a key path, is cut to
// this many bytes.
constexpr std::size_t kLongestQuote = 80;

std::string Quoted(const std::string& text) { return CutText(text, kLongestQuote); }

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The line and column (both from 1) of a byte of the text, counted as the
// parser counts them.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;

    void Pass(char c) {
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string Text() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }
};

// One pass over the text before it is parsed, in time linear in its length
// and no memory: refuses nesting deeper than kDeepestNesting, and finds where
// the top-level array or object ends (`end`, the text's length when it does
// not end or does not start with one). Brackets inside strings do not count;
// whether the brackets match is left to the parser.
bool CheckNesting(const std::string& text, std::size_t& end, TextPosition& endPosition, std::string& error) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    TextPosition position;
    end = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting) {
                error = "nesting deeper than " + std::to_string(kDeepestNesting) + " levels at " + position.Text();
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0 && --depth == 0) {
            end = i + 1;
            position.Pass(c);
            endPosition = position;
            return true;
        }
        position.Pass(c);
    }
    return true;
}

// After a case that the parser read, only white space may follow. (The
// parser itself stops at a NUL byte and would take what follows it as the
// end of the text.)
bool CheckNothingAfter(const std::string& text, std::size_t end, TextPosition position, std::string& error) {
    for (std::size_t i = end; i < text.size(); ++i) {
        if (!IsJsonSpace(text[i])) {
            error = "unexpected content after the case at " + position.Text();
            return false;
        }
        position.Pass(text[i]);
    }
    return true;
}

// Where a check of the format stands in the order in which the format is
// checked: a path of positions, compared lexicographically. Of several faults
// of a case the one reported is the one that this order meets first, whatever
// their places in the file: an object's unknown keys come before its values,
// a stream's name before its class code before its properties, a quantity's
// missing "value" before the value's type.
using Rank = std::vector<std::size_t>;

// What the format expects of an open array or object.
enum class Shape {
    kCase,
    kProject,
    kStreams,
    kStream,
    kProperties,
    kQuantity,
    kCriteria,
    kCategory,
    kParameterObject,
    kParameterPairs,
    kPair,
    kTexts,
    kCheck,
    kRate,
    kValueList,  // the numbers of a list option's "value"
    kIgnored,  // already wrong, or under an unknown key: only its keys and numbers are read
};

// The keys of one open object, so that one given twice is refused: a short
// list searched in turn (the format's objects hold a dozen keys or so), and a
// hash set once the object grows past that, so that a long object costs
// linear time. The list's texts are kept when it is cleared, so that the next
// object at its level writes its keys into their memory.
class KeySet {
public:
    bool Insert(const std::string& key) {
        if (set_.empty()) {
            for (std::size_t i = 0; i < listed_; ++i) {
                if (list_[i] == key) return false;
            }
            if (listed_ < kListed) {
                if (listed_ == list_.size()) list_.emplace_back();
                list_[listed_++] = key;
                return true;
            }
            set_.insert(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(listed_));
        }
        return set_.insert(key).second;
    }
    void Clear() {
        listed_ = 0;
        set_.clear();
    }

private:
    static constexpr std::size_t kListed = 16;
    std::vector<std::string> list_;
    std::size_t listed_ = 0;
    std::unordered_set<std::string> set_;
};

// The keys that the format knows in each object, by position; kUnknown for
// any other.
constexpr int kUnknown = -1;
constexpr std::string_view kCaseKeys[] = {"metric",   "applyFlag",  "showMessages", "project", "streams",
                                          "criteria", "parameters", "warnings",     "errors",  "check",
                                          "rate"};
enum CaseKey { kMetric, kApplyFlag, kShowMessages, kProjectKey, kStreamsKey, kCriteriaKey, kParametersKey,
               kWarningsKey, kErrorsKey, kCheckKey, kRateKey };
constexpr std::string_view kProjectKeys[] = {"valid", "config"};
constexpr std::string_view kStreamKeys[] = {"name", "class", "properties"};
constexpr std::string_view kQuantityKeys[] = {"value", "units"};
constexpr std::string_view kCheckKeys[] = {"tubeFouling",        "airFouling",     "finConductivity",
                                           "fanEfficiency",      "tubeRoughness",  "allowedTubePressureDrop",
                                           "allowedAirPressureDrop", "airPressure", "driveEfficiency",
                                           "areaCost",           "fanCost",        "bayCost",
                                           "powerEvaluation",    "energyPrice",    "operatingHours",
                                           "interestRate",       "evaluationYears", "maxBundleWidth",
                                           "tubeDensity",        "finDensity",     "fanTipSpeed",
                                           "simulateAirInlet"};
// The check options whose "value" is an array of numbers.
constexpr std::string_view kCheckListKeys[] = {"simulateAirInlet"};

template <std::size_t N>
int KeyIndex(std::string_view key, const std::string_view (&known)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (key == known[i]) return static_cast<int>(i);
    }
    return kUnknown;
}

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? Quoted(key) : path + "." + Quoted(key);
}

std::string Index(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Reads the parser's events into a case as they come, checking each value
// against the format on the way. No document is built, and nothing of a
// value that is already wrong is kept, so that reading or refusing a file
// takes memory for what the case holds, not for what the file holds.
class CaseBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Case result;
    std::string error;  // what stopped the parser: the JSON error, a key twice, a number out of range

    // Whether the case has been read to its end, and the first fault of the
    // format in the order of the checks, if any.
    bool Complete() const { return begun_ && depth_ == 0; }
    bool Faulty() const { return faulty_; }
    const std::string& Fault() const { return fault_; }

    bool null() { return Scalar(Json(nullptr)); }
    bool boolean(bool value) { return Scalar(Json(value)); }
    bool number_integer(number_integer_t value) { return Scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Scalar(Json(value)); }
    bool number_float(number_float_t, const string_t& text) {
        // The parser has already checked the JSON number grammar, which
        // from_chars accepts; its own conversion is not used.
        double value = 0.0;
        const char* const end = text.data() + text.size();
        const std::from_chars_result read = std::from_chars(text.data(), end, value);
        if (read.ec == std::errc::result_out_of_range && read.ptr == end && IsUnderflow(text)) {
            value = text[0] == '-' ? -0.0 : 0.0;  // nearer to zero than the smallest double
        } else if (read.ec != std::errc() || read.ptr != end) {
            return OutOfRange(text);
        }
        return Real(value);
    }
    bool Real(double value) { return Scalar(Json(value)); }
    bool OutOfRange(const std::string& text) {
        return Stop(DocumentPathOfNext(), "the number " + Quoted(text) + " is out of range");
    }
    bool string(string_t& value) {
        Value(Json::value_t::string, nullptr, &value);
        return true;
    }
    bool binary(binary_t&) { return false; }  // not produced by the JSON parser

    bool start_object(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        Level& level = Top();
        if (!level.keys.Insert(name)) return Stop(ObjectPath(), "the key \"" + Quoted(name) + "\" occurs twice");
        key_ = name;
        position_ = level.count++;
        Key(level);
        return true;
    }

    // What stops the reading, with the key path of where it stands.
    bool Stop(const std::string& path, const std::string& problem) {
        error = path + ": " + problem;
        return false;
    }
    // The parser's key path of the innermost open object, and of the value
    // that comes next (the innermost level's next value, or the case).
    std::string ObjectPath() const {
        const std::string path = DocumentPath(depth_);
        return path.empty() ? std::string("the case") : path;
    }
    std::string DocumentPathOfNext() const {
        if (depth_ == 0) return "the case";
        std::string path = DocumentPath(depth_);
        const Level& level = levels_[depth_ - 1];
        AppendStep(path, level.isArray ? "[" + std::to_string(level.count) + "]" : Quoted(key_));
        return path;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        // The library's text reads "[json.exception.parse_error.101] parse
        // error at line 3, column 14: syntax error while parsing ..."; the
        // bracketed identifier means nothing to the author of a case file.
        std::string text = failure.what();
        const std::size_t bracket = text.find("] ");
        if (text.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos) text.erase(0, bracket + 2);
        error = "invalid JSON: " + CutToken(text);
        return false;
    }

private:
    // An open array or object: what the format expects of it, how it is
    // reached from its parent (the key, or the index in an array), how many
    // values or keys it has so far, where its rank ends on rank_, its keys so
    // far, and the known key (by position) whose value comes next.
    struct Level {
        Shape shape = Shape::kIgnored;
        bool isArray = false;
        bool inArray = false;
        std::string key;
        std::size_t index = 0;
        std::size_t count = 0;
        std::size_t rankEnd = 0;
        KeySet keys;
        int field = kUnknown;
    };

    // Levels are kept when closed, so that their memory is used again.
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
    bool begun_ = false;    // the case's own value has come
    Rank rank_;             // the ranks of the open levels, one after the other
    std::string key_;       // the last key read
    std::size_t position_ = 0;  // its position in its object

    bool faulty_ = false;
    std::string fault_;
    Rank faultRank_;

    // What is being read: the stream, the quantity and whose it is, the
    // names above it, a [name, text] pair; and the streams so far, by name
    // and class code, so that one given twice is refused.
    enum class Owner { kProperty, kCriterion, kCheck, kRate };
    Stream stream_;
    Quantity quantity_;
    bool quantityHasValue_ = false;
    bool quantityIsList_ = false;  // its "value" is an array of numbers
    std::vector<double> listValues_;
    Owner owner_ = Owner::kProperty;
    std::string ownerName_;
    std::string category_;
    TextPair pair_;
    std::map<std::pair<std::string, unsigned>, std::size_t> streams_;

    Level& Top() { return levels_[depth_ - 1]; }

    // A number beyond the range of a double with a negative exponent is too
    // small, not too large.
    static bool IsUnderflow(const std::string& text) {
        const std::size_t exponent = text.find_first_of("eE");
        return exponent != std::string::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
    }

    // The parser's message quotes the token it last read ("last read: '...'",
    // "number overflow parsing '...'"), which may be a whole number or text
    // of the file: only its start is kept.
    static std::string CutToken(const std::string& text) {
        std::size_t from = std::string::npos;
        for (const char* lead : {"last read: '", "parsing '"}) {
            const std::size_t start = text.find(lead);
            if (start != std::string::npos) {
                from = start + std::char_traits<char>::length(lead);
                break;
            }
        }
        if (from == std::string::npos) return text;
        std::size_t to = text.find("'; expected", from);
        if (to == std::string::npos) to = text.rfind('\'');
        if (to == std::string::npos || to < from) return text;
        return text.substr(0, from) + Quoted(text.substr(from, to - from)) + text.substr(to);
    }

    // The key path of the parser's messages: "[3]" or the key for each open
    // level (an empty key adds nothing), a dot before a key unless it starts
    // with "[".
    static void AppendStep(std::string& path, const std::string& step) {
        if (!path.empty() && step[0] != '[') path += '.';
        path += step;
    }
    std::string StepOf(const Level& level) const {
        return level.inArray ? "[" + std::to_string(level.index) + "]" : Quoted(level.key);
    }
    std::string DocumentPath(std::size_t levels) const {
        std::string path;
        for (std::size_t i = 1; i < levels; ++i) {
            const std::string step = StepOf(levels_[i]);
            if (!step.empty()) AppendStep(path, step);
        }
        return path;
    }

    // The key path of the format's messages ("streams[0].properties.TEMPERATURE").
    std::string PathOf(std::size_t levels) const {
        std::string path;
        for (std::size_t i = 1; i < levels; ++i) {
            const Level& level = levels_[i];
            path = level.inArray ? Index(path, level.index) : Join(path, level.key);
        }
        return path;
    }
    std::string LevelPath() const { return PathOf(depth_); }
    // The value that was just met in the innermost level.
    std::string ValuePath() const {
        const Level& level = levels_[depth_ - 1];
        return level.isArray ? Index(LevelPath(), level.count - 1) : Join(LevelPath(), key_);
    }

    // Records a fault of the format at the innermost level's rank followed
    // by `steps`, when it comes before the one recorded so far.
    template <typename Message>
    void Fail(std::initializer_list<std::size_t> steps, Message message) {
        const std::size_t prefix = depth_ == 0 ? 0 : levels_[depth_ - 1].rankEnd;
        if (faulty_ && !Before(prefix, steps)) return;
        faulty_ = true;
        faultRank_.assign(rank_.begin(), rank_.begin() + static_cast<std::ptrdiff_t>(prefix));
        faultRank_.insert(faultRank_.end(), steps.begin(), steps.end());
        fault_ = message();
    }
    // Whether the rank of the first `prefix` steps of rank_ and then `steps`
    // comes before the recorded fault's, compared without putting it together.
    bool Before(std::size_t prefix, std::initializer_list<std::size_t> steps) const {
        const std::size_t length = prefix + steps.size();
        for (std::size_t i = 0; i < length; ++i) {
            if (i == faultRank_.size()) return false;  // the recorded rank leads to this one
            const std::size_t step = i < prefix ? rank_[i] : steps.begin()[i - prefix];
            if (step != faultRank_[i]) return step < faultRank_[i];
        }
        return length < faultRank_.size();
    }
    // A fault of the value just met, in words: "PATH: PROBLEM".
    void FailValue(std::initializer_list<std::size_t> steps, const char* expected, Json::value_t type,
                   const Json* scalar) {
        Fail(steps, [&] { return ValuePath() + ": expected " + expected + ", got " + Describe(type, scalar); });
    }
    void FailUnknownKey(const std::string& path) {
        Fail({0, position_}, [&] {
            return (path.empty() ? std::string("the case") : path) + ": unknown key \"" + Quoted(key_) + "\"";
        });
    }
    void FailNul(std::initializer_list<std::size_t> steps, const std::string& path) {
        Fail(steps, [&] { return path + ": a text may not hold a NUL character"; });
    }

    static std::string Describe(Json::value_t type, const Json* scalar) {
        switch (type) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        default: return "the number " + scalar->dump();
        }
    }

    // The host holds terminated texts: a NUL inside one would cut it short.
    static bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

    bool Scalar(const Json& value) {
        Value(value.type(), &value, nullptr);
        return true;
    }

    // A text of the case, checked for a NUL; false when it is wrong.
    bool Text(std::initializer_list<std::size_t> steps, Json::value_t type, const Json* scalar,
              const std::string* text) {
        if (type != Json::value_t::string) {
            FailValue(steps, "a string", type, scalar);
            return false;
        }
        if (!HasNul(*text)) return true;
        FailNul(steps, ValuePath());
        return false;
    }

    // A key of an object: unknown keys, and the names of properties,
    // criteria and parameters, which are texts of the case.
    void Key(Level& level) {
        switch (level.shape) {
        case Shape::kCase: level.field = KeyIndex(key_, kCaseKeys); break;
        case Shape::kProject: level.field = KeyIndex(key_, kProjectKeys); break;
        case Shape::kStream: level.field = KeyIndex(key_, kStreamKeys); break;
        case Shape::kQuantity: level.field = KeyIndex(key_, kQuantityKeys); break;
        case Shape::kCheck: level.field = KeyIndex(key_, kCheckKeys); break;
        case Shape::kRate: level.field = KeyIndex(key_, kRateKeys); break;
        case Shape::kProperties:
            if (HasNul(key_)) FailNul({position_, 0}, Join(LevelPath(), key_));
            return;
        case Shape::kCategory:
            if (HasNul(level.key)) FailNul({position_, 0}, LevelPath());
            if (HasNul(key_)) FailNul({position_, 1}, Join(LevelPath(), key_));
            return;
        case Shape::kParameterObject:
            if (HasNul(key_)) FailNul({position_, 0}, Join(LevelPath(), key_));
            return;
        default: return;
        }
        if (level.field == kUnknown) FailUnknownKey(LevelPath());
    }

    // The value that comes next, in the innermost level or as the case. A
    // text is moved into the case; the shape of the level that a container
    // opens is returned (kIgnored when it is not wanted there).
    Shape Value(Json::value_t type, const Json* scalar, std::string* text) {
        const bool isObject = type == Json::value_t::object;
        const bool isArray = type == Json::value_t::array;
        if (depth_ == 0) {
            begun_ = true;
            if (isObject) return Shape::kCase;
            Fail({}, [&] { return "the case: expected an object, got " + Describe(type, scalar); });
            return Shape::kIgnored;
        }
        Level& level = Top();
        const std::size_t at = level.isArray ? level.count++ : position_;
        const bool keep = !faulty_;
        switch (level.shape) {
        case Shape::kCase: return CaseValue(level.field, type, scalar);
        case Shape::kProject:
            if (level.field == kUnknown) break;
            if (type != Json::value_t::boolean) {
                FailValue({1, at}, "true or false", type, scalar);
                break;
            }
            (level.field == 0 ? result.projectValid : result.configurationValid) = scalar->get<bool>();
            break;
        case Shape::kStreams:
            if (isObject) {
                stream_ = Stream();
                return Shape::kStream;
            }
            FailValue({at}, "an object", type, scalar);
            break;
        case Shape::kStream: return StreamValue(level.field, type, scalar, text);
        case Shape::kProperties:
            if (isObject) return OpenQuantity(Owner::kProperty);
            FailValue({at, 1}, "an object with \"value\" and \"units\"", type, scalar);
            break;
        case Shape::kQuantity:
            if (level.field == 0 && quantityIsList_) {
                quantityHasValue_ = true;
                if (isArray) return Shape::kValueList;
                FailValue({2}, "an array of numbers", type, scalar);
            } else if (level.field == 0) {
                quantityHasValue_ = true;
                if (scalar != nullptr && scalar->is_number()) quantity_.value = scalar->get<double>();
                else FailValue({2}, "a number", type, scalar);
            } else if (level.field == 1 && Text({3}, type, scalar, text)) {
                quantity_.units = std::move(*text);
            }
            break;
        case Shape::kCriteria:
            if (isObject) {
                category_ = key_;
                return Shape::kCategory;
            }
            FailValue({at}, "an object of criteria", type, scalar);
            break;
        case Shape::kCategory:
            if (isObject) return OpenQuantity(Owner::kCriterion);
            FailValue({at, 2}, "an object with \"value\" and \"units\"", type, scalar);
            break;
        case Shape::kParameterObject:
            if (Text({at, 1}, type, scalar, text) && keep) result.parameters.emplace_back(key_, std::move(*text));
            break;
        case Shape::kParameterPairs:
            if (isArray) return Shape::kPair;
            FailValue({at}, "a [name, text] pair", type, scalar);
            break;
        case Shape::kPair:
            if (at < 2 && Text({1 + at}, type, scalar, text)) (at == 0 ? pair_.first : pair_.second) = std::move(*text);
            break;
        case Shape::kTexts:
            if (Text({at}, type, scalar, text) && keep)
                (level.field == kWarningsKey ? result.warnings : result.errors).push_back(std::move(*text));
            break;
        case Shape::kCheck:
            if (level.field == kUnknown) break;
            if (isObject) return OpenQuantity(Owner::kCheck);
            FailValue({1, at}, "an object with \"value\" and \"units\"", type, scalar);
            break;
        case Shape::kRate:
            // A bare number is in the key's English units.
            if (level.field == kUnknown) break;
            if (isObject) return OpenQuantity(Owner::kRate);
            if (scalar != nullptr && scalar->is_number()) {
                if (keep) result.rate.emplace_back(key_, Quantity{scalar->get<double>(), ""});
            } else {
                FailValue({1, at}, "a number or an object with \"value\" and \"units\"", type, scalar);
            }
            break;
        case Shape::kValueList:
            if (scalar != nullptr && scalar->is_number()) {
                // A list longer than any option takes is kept only to show that it is.
                if (keep && listValues_.size() <= kMostListValues) listValues_.push_back(scalar->get<double>());
            } else {
                FailValue({at}, "a number", type, scalar);
            }
            break;
        case Shape::kIgnored: break;
        }
        return Shape::kIgnored;
    }

    Shape CaseValue(int field, Json::value_t type, const Json* scalar) {
        const std::size_t at = position_;
        switch (field) {
        case kMetric:
        case kApplyFlag:
            if (type == Json::value_t::boolean) (field == kMetric ? result.metric : result.applyFlag) = scalar->get<bool>();
            else FailValue({1, at}, "true or false", type, scalar);
            return Shape::kIgnored;
        case kShowMessages:
            if (!ReadInt(scalar, result.showMessages))
                FailValue({1, at}, "a whole number from -2147483648 to 2147483647", type, scalar);
            return Shape::kIgnored;
        case kProjectKey:
            if (type == Json::value_t::null) result.hasProject = false;
            else if (type == Json::value_t::object) return Shape::kProject;
            else FailValue({1, at}, "an object or null", type, scalar);
            return Shape::kIgnored;
        case kStreamsKey:
            if (type == Json::value_t::array) return Shape::kStreams;
            FailValue({1, at}, "an array of streams", type, scalar);
            return Shape::kIgnored;
        case kCriteriaKey:
            if (type == Json::value_t::object) return Shape::kCriteria;
            FailValue({1, at}, "an object of categories", type, scalar);
            return Shape::kIgnored;
        case kParametersKey:
            if (type == Json::value_t::object) return Shape::kParameterObject;
            if (type == Json::value_t::array) return Shape::kParameterPairs;
            FailValue({1, at}, "an array of [name, text] pairs or an object", type, scalar);
            return Shape::kIgnored;
        case kWarningsKey:
        case kErrorsKey:
            if (type == Json::value_t::array) return Shape::kTexts;
            FailValue({1, at}, "an array of strings", type, scalar);
            return Shape::kIgnored;
        case kCheckKey:
            if (type == Json::value_t::object) return Shape::kCheck;
            FailValue({1, at}, "an object", type, scalar);
            return Shape::kIgnored;
        case kRateKey:
            if (type == Json::value_t::object) {
                result.hasRate = true;
                return Shape::kRate;
            }
            FailValue({1, at}, "an object", type, scalar);
            return Shape::kIgnored;
        default: return Shape::kIgnored;
        }
    }

    Shape StreamValue(int field, Json::value_t type, const Json* scalar, std::string* text) {
        switch (field) {
        case 0:
            if (Text({1}, type, scalar, text)) stream_.name = std::move(*text);
            break;
        case 1:
            if (scalar != nullptr && scalar->is_number_unsigned() &&
                scalar->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
                stream_.classCode = static_cast<unsigned>(scalar->get<std::uint64_t>());
            else FailValue({2}, "a whole number from 0 to 4294967295", type, scalar);
            break;
        case 2:
            if (type == Json::value_t::object) return Shape::kProperties;
            FailValue({3}, "an object", type, scalar);
            break;
        default: break;
        }
        return Shape::kIgnored;
    }

    static bool ReadInt(const Json* value, int& out) {
        constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
        constexpr std::int64_t kHighest = std::numeric_limits<int>::max();
        if (value == nullptr) return false;
        if (value->is_number_unsigned() && value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kHighest)) {
            out = static_cast<int>(value->get<std::uint64_t>());
            return true;
        }
        if (value->is_number_integer() && !value->is_number_unsigned() && value->get<std::int64_t>() >= kLowest &&
            value->get<std::int64_t>() <= kHighest) {
            out = static_cast<int>(value->get<std::int64_t>());
            return true;
        }
        return false;
    }

    Shape OpenQuantity(Owner owner) {
        owner_ = owner;
        ownerName_ = key_;
        quantity_ = Quantity();
        quantityHasValue_ = false;
        quantityIsList_ = owner == Owner::kCheck && KeyIndex(key_, kCheckListKeys) != kUnknown;
        listValues_.clear();
        return Shape::kQuantity;
    }

    // The steps of rank from a level to a container in it: as the checks of
    // the format meet it.
    static void RankSteps(Shape parent, std::size_t at, Rank& rank) {
        switch (parent) {
        case Shape::kCase:
        case Shape::kProject:
        case Shape::kCheck:
        case Shape::kRate: rank.insert(rank.end(), {1, at}); break;
        case Shape::kStream: rank.push_back(3); break;  // its properties
        case Shape::kProperties: rank.insert(rank.end(), {at, 1}); break;
        case Shape::kCategory: rank.insert(rank.end(), {at, 2}); break;
        default: rank.push_back(at); break;
        }
    }

    bool Open(bool isArray) {
        // A text deeper than this is refused before it is parsed; events
        // are refused here, at the array or object one level too deep.
        if (depth_ == kDeepestNesting) {
            return Stop(DocumentPathOfNext(), "nesting deeper than " + std::to_string(kDeepestNesting) + " levels");
        }
        const Shape shape = Value(isArray ? Json::value_t::array : Json::value_t::object, nullptr, nullptr);
        std::size_t at = 0;
        std::size_t rankEnd = 0;
        if (depth_ > 0) {
            const Level& parent = Top();
            at = parent.isArray ? parent.count - 1 : position_;
            rank_.resize(parent.rankEnd);
            RankSteps(parent.shape, at, rank_);
            rankEnd = rank_.size();
        }
        const bool inArray = depth_ > 0 && Top().isArray;
        if (depth_ == levels_.size()) levels_.emplace_back();
        Level& level = levels_[depth_++];
        level.shape = shape;
        level.isArray = isArray;
        level.inArray = inArray;
        if (inArray) level.key.clear();
        else level.key = key_;
        level.index = at;
        level.count = 0;
        level.rankEnd = rankEnd;
        level.keys.Clear();
        level.field = depth_ > 1 ? levels_[depth_ - 2].field : kUnknown;  // a text list knows whose it is
        return true;
    }

    bool Close() {
        Level& level = Top();
        switch (level.shape) {
        case Shape::kQuantity: CloseQuantity(); break;
        case Shape::kStream: CloseStream(level.index); break;
        case Shape::kPair:
            if (level.count != 2) {
                Fail({0}, [&] { return LevelPath() + ": expected a [name, text] pair, got an array"; });
            } else if (!faulty_) {
                result.parameters.push_back(std::move(pair_));
            }
            pair_ = TextPair();
            break;
        default: break;
        }
        --depth_;
        return true;
    }

    void CloseQuantity() {
        if (!quantityHasValue_) Fail({1}, [&] { return LevelPath() + ": the key \"value\" is missing"; });
        if (faulty_) return;
        switch (owner_) {
        case Owner::kProperty: stream_.properties.emplace_back(ownerName_, std::move(quantity_)); break;
        case Owner::kCriterion: result.criteria.push_back(Criterion{category_, ownerName_, std::move(quantity_)}); break;
        case Owner::kCheck:
            if (quantityIsList_) {
                result.checkLists.emplace_back(ownerName_, QuantityList{listValues_, std::move(quantity_.units)});
            } else {
                result.check.emplace_back(ownerName_, std::move(quantity_));
            }
            break;
        case Owner::kRate: result.rate.emplace_back(ownerName_, std::move(quantity_)); break;
        }
    }

    // The project holds one stream per name and class code: a second entry
    // would overwrite the first one's properties unseen.
    void CloseStream(std::size_t index) {
        const auto first = streams_.emplace(std::make_pair(stream_.name, stream_.classCode), index);
        if (!first.second) {
            Fail({4}, [&] {
                return LevelPath() + ": the stream \"" + stream_.name + "\" of class " +
                       std::to_string(stream_.classCode) + " is given twice, as " +
                       Index("streams", first.first->second) + " and " + LevelPath();
            });
        }
        if (!faulty_) result.streams.push_back(std::move(stream_));
    }
};

}  // namespace

bool ParseCase(const std::string& text, Case& result, std::string& error) {
    std::size_t caseEnd = 0;
    TextPosition endPosition;
    if (!CheckNesting(text, caseEnd, endPosition, error)) return false;
    CaseBuilder builder;
    if (!Json::sax_parse(text, &builder)) {
        error = builder.error.empty() ? std::string("invalid JSON") : builder.error;
        return false;
    }
    if (!CheckNothingAfter(text, caseEnd, endPosition, error)) return false;
    if (builder.Faulty()) {
        error = builder.Fault();
        return false;
    }
    result = std::move(builder.result);
    return true;
}

// What a host gives as events, kept until they are read, one after the
// other in one buffer: each event's kind (a byte), then a number's 8 bytes,
// a boolean's byte, or a text's length (7 bits a byte, lowest first, each
// byte but the last with its top bit set) and its bytes. So a case's events
// take about the bytes of its compact JSON text: a host that records many
// cases (a batch of dicts, while it holds its interpreter's lock) writes
// little memory for each.
enum class CaseEvents::Kind : unsigned char {
    kNull, kBoolean, kInteger, kUnsigned, kNumber, kText, kKey, kStartObject, kEndObject, kStartArray, kEndArray,
    // what stops the reading
    kOutOfRange, kNotAValue, kNotAKey, kTooLarge,
};

CaseEvents::CaseEvents() = default;
CaseEvents::~CaseEvents() = default;
CaseEvents::CaseEvents(CaseEvents&&) noexcept = default;
CaseEvents& CaseEvents::operator=(CaseEvents&&) noexcept = default;

void CaseEvents::Record(Kind kind, std::string_view text) {
    recorded_.push_back(static_cast<char>(kind));
    const bool hasText = kind == Kind::kText || kind == Kind::kKey || kind == Kind::kOutOfRange ||
                         kind == Kind::kNotAValue || kind == Kind::kNotAKey;
    if (!hasText) return;
    std::size_t length = text.size();
    for (; length >= 0x80; length >>= 7) recorded_.push_back(static_cast<char>(0x80 | (length & 0x7f)));
    recorded_.push_back(static_cast<char>(length));
    recorded_.append(text);
}

// The events' size is measured as the least their compact JSON text takes:
// a text's bytes and its two quotes, a key's and its colon, one byte for a
// bracket or any other value (no separator, no escape). A case refused for
// its size would be refused as a text, too; one within it holds at most
// kLargestCase bytes of texts.
bool CaseEvents::Add(Kind kind, std::string_view text) {
    if (stopped_) return false;
    bytes_ += kind == Kind::kText ? text.size() + 2 : kind == Kind::kKey ? text.size() + 3 : 1;
    if (bytes_ > kLargestCase) return Stop(Kind::kTooLarge, {});
    Record(kind, text);
    return true;
}

bool CaseEvents::AddValue(Kind kind, const void* value, std::size_t size) {
    if (!Add(kind)) return false;
    recorded_.append(static_cast<const char*>(value), size);
    return true;
}

bool CaseEvents::Stop(Kind kind, std::string_view text) {
    if (stopped_) return false;
    Record(kind, text);
    stopped_ = true;
    return false;
}

bool CaseEvents::Null() { return Add(Kind::kNull); }
bool CaseEvents::Boolean(bool value) {
    const char byte = value ? 1 : 0;
    return AddValue(Kind::kBoolean, &byte, 1);
}
// A parser reads the digits of a whole number that is not negative as unsigned.
bool CaseEvents::Integer(std::int64_t value) {
    if (value >= 0) return Unsigned(static_cast<std::uint64_t>(value));
    return AddValue(Kind::kInteger, &value, sizeof value);
}
bool CaseEvents::Unsigned(std::uint64_t value) { return AddValue(Kind::kUnsigned, &value, sizeof value); }
bool CaseEvents::Number(double value) {
    if (!std::isfinite(value)) {
        const char* const text = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
        return NotAValue(std::string("the number ") + text + " is not finite");
    }
    return AddValue(Kind::kNumber, &value, sizeof value);
}
bool CaseEvents::NumberOutOfRange(std::string_view text) { return Stop(Kind::kOutOfRange, text); }
bool CaseEvents::Text(std::string_view value) { return Add(Kind::kText, value); }
bool CaseEvents::Key(std::string_view name) { return Add(Kind::kKey, name); }
// The reader refuses the array or object one level too deep; no event after
// it is needed.
bool CaseEvents::Opened() {
    if (++depth_ <= kDeepestNesting) return true;
    stopped_ = true;
    return false;
}
bool CaseEvents::StartObject() { return Add(Kind::kStartObject) && Opened(); }
bool CaseEvents::StartArray() { return Add(Kind::kStartArray) && Opened(); }
bool CaseEvents::EndObject() { return Add(Kind::kEndObject) && (--depth_, true); }
bool CaseEvents::EndArray() { return Add(Kind::kEndArray) && (--depth_, true); }
bool CaseEvents::NotAValue(std::string_view problem) { return Stop(Kind::kNotAValue, problem); }
bool CaseEvents::NotAKey(std::string_view problem) { return Stop(Kind::kNotAKey, problem); }

bool CaseEvents::Read(Case& result, std::string& error) const {
    CaseBuilder reader;
    std::string text;
    std::size_t at = 0;
    const auto textOf = [&]() -> std::string& {
        std::size_t length = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(recorded_[at++]);
            length |= std::size_t{byte & 0x7fu} << shift;
            if (byte < 0x80) break;
        }
        text.assign(recorded_, at, length);
        at += length;
        return text;
    };
    const auto valueOf = [&](auto value) {
        std::memcpy(&value, recorded_.data() + at, sizeof value);
        at += sizeof value;
        return value;
    };
    while (at < recorded_.size()) {
        const auto kind = static_cast<Kind>(recorded_[at++]);
        bool going = true;
        switch (kind) {
        case Kind::kNull: going = reader.null(); break;
        case Kind::kBoolean: going = reader.boolean(valueOf(char{}) != 0); break;
        case Kind::kInteger: going = reader.number_integer(valueOf(std::int64_t{})); break;
        case Kind::kUnsigned: going = reader.number_unsigned(valueOf(std::uint64_t{})); break;
        case Kind::kNumber: going = reader.Real(valueOf(double{})); break;
        case Kind::kText: going = reader.string(textOf()); break;
        case Kind::kKey: going = reader.key(textOf()); break;
        case Kind::kStartObject: going = reader.start_object(0); break;
        case Kind::kEndObject: going = reader.end_object(); break;
        case Kind::kStartArray: going = reader.start_array(0); break;
        case Kind::kEndArray: going = reader.end_array(); break;
        case Kind::kOutOfRange: going = reader.OutOfRange(textOf()); break;
        case Kind::kNotAValue: going = reader.Stop(reader.DocumentPathOfNext(), textOf()); break;
        case Kind::kNotAKey: going = reader.Stop(reader.ObjectPath(), textOf()); break;
        case Kind::kTooLarge: going = reader.Stop("the case", "larger than 64 MiB as a case text"); break;
        }
        if (!going) break;
    }
    if (!reader.error.empty()) {
        error = reader.error;
        return false;
    }
    if (!reader.Complete()) {
        error = "the case: its events end before its last array or object is closed";
        return false;
    }
    if (reader.Faulty()) {
        error = reader.Fault();
        return false;
    }
    result = std::move(reader.result);
    return true;
}

namespace {

// How a case file is opened: never blocking on a FIFO that nobody writes
// (its kind is then read from the open descriptor and refused), and not
// left open in a child process.
#if defined(_WIN32)
constexpr int kOpenFlags = O_RDONLY | O_BINARY;
#else
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

// The file is read in blocks of this many bytes.
constexpr unsigned kReadBlock = 64 * 1024;

// What an open file is when it is not a regular file, for the message.
const char* KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
#if defined(S_ISFIFO)
    if (S_ISFIFO(mode)) return "a FIFO";
#endif
#if defined(S_ISSOCK)
    if (S_ISSOCK(mode)) return "a socket";
#endif
#if defined(S_ISBLK)
    if (S_ISBLK(mode)) return "a block device";
#endif
    return "not a regular file";
}

// Closes the descriptor when the reading ends, however it ends.
struct OpenFile {
    int descriptor;
    ~OpenFile() {
        if (descriptor >= 0) close(descriptor);
    }
};

std::string Reason(int error) { return std::generic_category().message(error); }

}  // namespace

bool ReadCaseFileText(const std::string& path, std::string& contents, std::string& error) {
    // The file is opened first and its kind taken from the open descriptor,
    // so that nothing can be put under the name between the test and the
    // read. Only a regular file is read: a FIFO would block, a device
    // (/dev/zero) never end. A symbolic link counts as what it names.
    const OpenFile file{open(path.c_str(), kOpenFlags)};
    if (file.descriptor < 0) {
        error = "cannot open the file (" + Reason(errno) + ")";
        return false;
    }
    struct stat status {};
    if (fstat(file.descriptor, &status) != 0) {
        error = "cannot read the file (" + Reason(errno) + ")";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::string("cannot read the file (it is ") + KindOf(status.st_mode) + ")";
        return false;
    }
    const std::string tooLarge = "cannot read the file (it is larger than 64 MiB)";
    if (static_cast<std::uintmax_t>(status.st_size) > kLargestCaseFile) {
        error = tooLarge;
        return false;
    }
    // No further than one byte past the limit, should the file have grown
    // since its size was taken or never end (a file of /proc).
    contents.clear();
    contents.reserve(static_cast<std::size_t>(status.st_size));
    char block[kReadBlock];
    while (contents.size() <= kLargestCaseFile) {
        const auto count = read(file.descriptor, block, kReadBlock);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = "cannot read the file (" + Reason(errno) + ")";
            return false;
        }
        if (count == 0) break;
        contents.append(block, static_cast<std::size_t>(count));
    }
    if (contents.size() > kLargestCaseFile) {
        error = tooLarge;
        return false;
    }
    return true;
}

bool LoadCaseFile(const std::string& path, Case& result, std::string& error) {
    std::string contents;
    return ReadCaseFileText(path, contents, error) && ParseCase(contents, result, error);
}

}  // namespace casefile
