// Reading a case file: JSON text to a Case.
//
// The text is read through nlohmann-json's event interface into a document
// whose objects keep their keys in file order. Reading it that way lets us
// refuse a key that occurs twice in one object (a plain parse keeps only the
// last one, silently), and read every decimal number with std::from_chars from
// its own characters, so that no process locale can change a value. The
// document is then checked key by key against the case-file format: an
// unknown key or a value of the wrong type is an error that names its path.
//
// No file can make the reader take time or memory beyond a small multiple of
// its size: nesting is limited (and measured before the parser builds
// anything), key paths are put together only for a message, each object's
// keys are checked against a hash set, and a text quoted in a message is cut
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
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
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

// The largest case file read, in bytes (64 MiB).
constexpr std::uintmax_t kLargestCaseFile = std::uintmax_t{64} << 20;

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

// Builds the document from the parser's events.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json document;
    std::string error;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(number_float_t, const string_t& text) {
        // The parser has already checked the JSON number grammar, which
        // from_chars accepts; its own conversion is not used.
        double value = 0.0;
        const char* const end = text.data() + text.size();
        const std::from_chars_result read = std::from_chars(text.data(), end, value);
        if (read.ec == std::errc::result_out_of_range && read.ptr == end && IsUnderflow(text)) {
            value = text[0] == '-' ? -0.0 : 0.0;  // nearer to zero than the smallest double
        } else if (read.ec != std::errc() || read.ptr != end) {
            error = PathOfNext() + ": the number " + Quoted(text) + " is out of range";
            return false;
        }
        return Add(Json(value));
    }
    bool string(string_t& value) { return Add(Json(std::move(value))); }
    bool binary(binary_t&) { return false; }  // not produced by the JSON parser

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        Level& level = open_.back();
        if (!level.keys.insert(name).second) {
            const std::string path = PathOf(open_.size());
            error = (path.empty() ? std::string("the case") : path) + ": the key \"" + Quoted(name) +
                    "\" occurs twice";
            return false;
        }
        key_ = name;
        return true;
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
    // An open array or object, with the step of the key path that leads to
    // it from its parent ("name" or "[3]"; empty for the document) and, for
    // an object, the keys it has so far.
    struct Level {
        Json* node;
        std::string step;
        std::unordered_set<std::string> keys;
    };

    std::vector<Level> open_;
    std::string key_;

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

    static void AppendStep(std::string& path, const std::string& step) {
        if (!path.empty() && step[0] != '[') path += '.';
        path += step;
    }

    // The key path of the innermost `levels` open containers.
    std::string PathOf(std::size_t levels) const {
        std::string path;
        for (std::size_t i = 0; i < levels; ++i) {
            if (!open_[i].step.empty()) AppendStep(path, open_[i].step);
        }
        return path;
    }

    // The step to the value that comes next in the innermost container.
    std::string StepOfNext() const {
        const Level& level = open_.back();
        if (level.node->is_array()) return "[" + std::to_string(level.node->size()) + "]";
        return Quoted(key_);
    }

    std::string PathOfNext() const {
        if (open_.empty()) return "the case";
        std::string path = PathOf(open_.size());
        AppendStep(path, StepOfNext());
        return path;
    }

    // Places a value in the open container (or as the document) and returns
    // where it now lives. Only the innermost container grows, so the pointers
    // held for the enclosing ones stay valid.
    Json* Place(Json value) {
        if (open_.empty()) {
            document = std::move(value);
            return &document;
        }
        Json& parent = *open_.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // The key is new to the object (key() has checked it), so it is
        // appended without the ordered map's linear search.
        auto& pairs = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
        pairs.emplace_back(key_, std::move(value));
        return &pairs.back().second;
    }

    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json container) {
        std::string step = open_.empty() ? std::string() : StepOfNext();
        Json* node = Place(std::move(container));
        open_.push_back(Level{node, std::move(step), {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }
};

// Checks the document against the case-file format. Every reader returns
// false after writing the error, which names the key path.
class CaseReader {
public:
    explicit CaseReader(std::string& error) : error_(error) {}

    bool ReadCase(const Json& document, Case& result) {
        if (!Expect(document, Json::value_t::object, "the case", "an object")) return false;
        if (!OnlyKeys(document, "", {"metric", "applyFlag", "showMessages", "project", "streams", "criteria",
                                     "parameters", "warnings", "errors", "check"}))
            return false;
        for (const auto& [name, value] : document.items()) {
            bool ok = true;
            if (name == "metric") ok = ReadBool(value, name, result.metric);
            else if (name == "applyFlag") ok = ReadBool(value, name, result.applyFlag);
            else if (name == "showMessages") ok = ReadInt(value, name, result.showMessages);
            else if (name == "project") ok = ReadProject(value, result);
            else if (name == "streams") ok = ReadStreams(value, result.streams);
            else if (name == "criteria") ok = ReadCriteria(value, result.criteria);
            else if (name == "parameters") ok = ReadParameters(value, result.parameters);
            else if (name == "check") ok = ReadCheck(value, result.check);
            else if (name == "warnings") ok = ReadTexts(value, name, result.warnings);
            else ok = ReadTexts(value, name, result.errors);
            if (!ok) return false;
        }
        return true;
    }

private:
    std::string& error_;

    bool Fail(const std::string& path, const std::string& problem) {
        error_ = path + ": " + problem;
        return false;
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? Quoted(key) : path + "." + Quoted(key);
    }

    static std::string Index(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    bool Expect(const Json& value, Json::value_t type, const std::string& path, const char* what) {
        if (value.type() == type) return true;
        return Fail(path, std::string("expected ") + what + ", got " + DescribeType(value));
    }

    static std::string DescribeType(const Json& value) {
        switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        default: return "the number " + value.dump();
        }
    }

    bool OnlyKeys(const Json& object, const std::string& path, std::initializer_list<const char*> known) {
        for (const auto& item : object.items()) {
            bool found = false;
            for (const char* name : known) found = found || item.key() == name;
            if (!found) {
                return Fail(path.empty() ? std::string("the case") : path,
                            "unknown key \"" + Quoted(item.key()) + "\"");
            }
        }
        return true;
    }

    bool ReadBool(const Json& value, const std::string& path, bool& out) {
        if (!Expect(value, Json::value_t::boolean, path, "true or false")) return false;
        out = value.get<bool>();
        return true;
    }

    bool ReadInt(const Json& value, const std::string& path, int& out) {
        constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
        constexpr std::int64_t kHighest = std::numeric_limits<int>::max();
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHighest)) {
            out = static_cast<int>(value.get<std::uint64_t>());
            return true;
        }
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= kLowest &&
            value.get<std::int64_t>() <= kHighest) {
            out = static_cast<int>(value.get<std::int64_t>());
            return true;
        }
        return Fail(path, "expected a whole number from -2147483648 to 2147483647, got " + DescribeType(value));
    }

    bool ReadClassCode(const Json& value, const std::string& path, unsigned& out) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
            out = static_cast<unsigned>(value.get<std::uint64_t>());
            return true;
        }
        return Fail(path, "expected a whole number from 0 to 4294967295, got " + DescribeType(value));
    }

    bool ReadNumber(const Json& value, const std::string& path, double& out) {
        if (!value.is_number()) return Fail(path, "expected a number, got " + DescribeType(value));
        out = value.get<double>();
        return true;
    }

    // The host holds terminated texts: a NUL inside one would cut it short.
    bool ReadText(const Json& value, const std::string& path, std::string& out) {
        if (!Expect(value, Json::value_t::string, path, "a string")) return false;
        out = value.get<std::string>();
        if (out.find('\0') != std::string::npos) return Fail(path, "a text may not hold a NUL character");
        return true;
    }

    bool ReadTexts(const Json& value, const std::string& path, std::vector<std::string>& out) {
        if (!Expect(value, Json::value_t::array, path, "an array of strings")) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string text;
            if (!ReadText(value[i], Index(path, i), text)) return false;
            out.push_back(std::move(text));
        }
        return true;
    }

    bool ReadProject(const Json& value, Case& result) {
        if (value.is_null()) {
            result.hasProject = false;
            return true;
        }
        if (!Expect(value, Json::value_t::object, "project", "an object or null")) return false;
        if (!OnlyKeys(value, "project", {"valid", "config"})) return false;
        for (const auto& [name, item] : value.items()) {
            if (!ReadBool(item, Join("project", name),
                          name == "valid" ? result.projectValid : result.configurationValid))
                return false;
        }
        return true;
    }

    // {"value": number, "units": text}; "value" is required, "units" is not.
    bool ReadQuantity(const Json& value, const std::string& path, Quantity& out) {
        if (!Expect(value, Json::value_t::object, path, "an object with \"value\" and \"units\"")) return false;
        if (!OnlyKeys(value, path, {"value", "units"})) return false;
        if (!value.contains("value")) return Fail(path, "the key \"value\" is missing");
        if (!ReadNumber(value["value"], Join(path, "value"), out.value)) return false;
        return !value.contains("units") || ReadText(value["units"], Join(path, "units"), out.units);
    }

    bool ReadStreams(const Json& value, std::vector<Stream>& out) {
        if (!Expect(value, Json::value_t::array, "streams", "an array of streams")) return false;
        std::map<std::pair<std::string, unsigned>, std::size_t> entries;  // name and class code: index
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string path = Index("streams", i);
            const Json& item = value[i];
            if (!Expect(item, Json::value_t::object, path, "an object")) return false;
            if (!OnlyKeys(item, path, {"name", "class", "properties"})) return false;
            Stream stream;
            if (item.contains("name") && !ReadText(item["name"], Join(path, "name"), stream.name)) return false;
            if (item.contains("class") && !ReadClassCode(item["class"], Join(path, "class"), stream.classCode))
                return false;
            if (item.contains("properties")) {
                const std::string propertiesPath = Join(path, "properties");
                const Json& properties = item["properties"];
                if (!Expect(properties, Json::value_t::object, propertiesPath, "an object")) return false;
                for (const auto& [name, quantity] : properties.items()) {
                    std::string propertyName;
                    if (!ReadText(Json(name), Join(propertiesPath, name), propertyName)) return false;
                    Quantity read;
                    if (!ReadQuantity(quantity, Join(propertiesPath, name), read)) return false;
                    stream.properties.emplace_back(std::move(propertyName), std::move(read));
                }
            }
            // The project holds one stream per name and class code: a second
            // entry would overwrite the first one's properties unseen.
            const auto first = entries.emplace(std::make_pair(stream.name, stream.classCode), i);
            if (!first.second)
                return Fail(path, "the stream \"" + stream.name + "\" of class " + std::to_string(stream.classCode) +
                                      " is given twice, as " + Index("streams", first.first->second) + " and " + path);
            out.push_back(std::move(stream));
        }
        return true;
    }

    bool ReadCriteria(const Json& value, std::vector<Criterion>& out) {
        if (!Expect(value, Json::value_t::object, "criteria", "an object of categories")) return false;
        for (const auto& [category, criteria] : value.items()) {
            const std::string path = Join("criteria", category);
            if (!Expect(criteria, Json::value_t::object, path, "an object of criteria")) return false;
            for (const auto& [name, quantity] : criteria.items()) {
                Criterion criterion;
                if (!ReadText(Json(category), path, criterion.category)) return false;
                if (!ReadText(Json(name), Join(path, name), criterion.name)) return false;
                if (!ReadQuantity(quantity, Join(path, name), criterion.quantity)) return false;
                out.push_back(std::move(criterion));
            }
        }
        return true;
    }

    // {"tubeFouling": {"value": 0.001, "units": "H*FT2*F/BTU"}, ...}: the check
    // rating's options, each a quantity; their units are read by the tool.
    bool ReadCheck(const Json& value, std::vector<std::pair<std::string, Quantity>>& out) {
        if (!Expect(value, Json::value_t::object, "check", "an object")) return false;
        if (!OnlyKeys(value, "check", {"tubeFouling", "airFouling", "finConductivity", "fanEfficiency",
                                       "tubeRoughness"}))
            return false;
        for (const auto& [name, quantity] : value.items()) {
            Quantity read;
            if (!ReadQuantity(quantity, Join("check", name), read)) return false;
            out.emplace_back(name, std::move(read));
        }
        return true;
    }

    // [[name, text], ...] or {"name": "text", ...}, in file order either way.
    bool ReadParameters(const Json& value, std::vector<TextPair>& out) {
        if (value.is_object()) {
            for (const auto& [name, text] : value.items()) {
                TextPair pair;
                if (!ReadText(Json(name), Join("parameters", name), pair.first)) return false;
                if (!ReadText(text, Join("parameters", name), pair.second)) return false;
                out.push_back(std::move(pair));
            }
            return true;
        }
        if (!value.is_array())
            return Fail("parameters", "expected an array of [name, text] pairs or an object, got " +
                                          DescribeType(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string path = Index("parameters", i);
            const Json& pair = value[i];
            if (!pair.is_array() || pair.size() != 2)
                return Fail(path, "expected a [name, text] pair, got " + DescribeType(pair));
            TextPair read;
            if (!ReadText(pair[0], Index(path, 0), read.first)) return false;
            if (!ReadText(pair[1], Index(path, 1), read.second)) return false;
            out.push_back(std::move(read));
        }
        return true;
    }
};

}  // namespace

bool ParseCase(const std::string& text, Case& result, std::string& error) {
    std::size_t caseEnd = 0;
    TextPosition endPosition;
    if (!CheckNesting(text, caseEnd, endPosition, error)) return false;
    DocumentBuilder builder;
    if (!Json::sax_parse(text, &builder)) {
        error = builder.error.empty() ? std::string("invalid JSON") : builder.error;
        return false;
    }
    if (!CheckNothingAfter(text, caseEnd, endPosition, error)) return false;
    Case read;
    CaseReader reader(error);
    if (!reader.ReadCase(builder.document, read)) return false;
    result = std::move(read);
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

bool LoadCaseFile(const std::string& path, Case& result, std::string& error) {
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
    std::string contents;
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
    return ParseCase(contents, result, error);
}

}  // namespace casefile
