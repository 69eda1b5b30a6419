// Reading a case file: JSON text to a Case.
//
// The text is read through nlohmann-json's event interface into a document
// whose objects keep their keys in file order. Reading it that way lets us
// refuse a key that occurs twice in one object (a plain parse keeps only the
// last one, silently), and read every decimal number with std::from_chars from
// its own characters, so that no process locale can change a value. The
// document is then checked key by key against the case-file format: an
// unknown key or a value of the wrong type is an error that names its path.
#include "casefile/case_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <system_error>

namespace casefile {
namespace {

using Json = nlohmann::ordered_json;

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
            error = PathOfNext() + ": the number " + text + " is out of range";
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
        if (level.node->contains(name)) {
            error = (level.path.empty() ? std::string("the case") : level.path) + ": the key \"" + name +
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
        error = "invalid JSON: " + text;
        return false;
    }

private:
    struct Level {
        Json* node;
        std::string path;
    };

    std::vector<Level> open_;
    std::string key_;

    // A number beyond the range of a double with a negative exponent is too
    // small, not too large.
    static bool IsUnderflow(const std::string& text) {
        const std::size_t exponent = text.find_first_of("eE");
        return exponent != std::string::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
    }

    std::string PathOfNext() const {
        if (open_.empty()) return "the case";
        const Level& level = open_.back();
        if (level.node->is_array()) return level.path + "[" + std::to_string(level.node->size()) + "]";
        return level.path.empty() ? key_ : level.path + "." + key_;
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
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }

    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json container) {
        std::string path = open_.empty() ? std::string() : PathOfNext();
        Json* node = Place(std::move(container));
        open_.push_back(Level{node, std::move(path)});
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
        return path.empty() ? key : path + "." + key;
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
                            "unknown key \"" + item.key() + "\"");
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
    DocumentBuilder builder;
    if (!Json::sax_parse(text, &builder)) {
        error = builder.error.empty() ? std::string("invalid JSON") : builder.error;
        return false;
    }
    Case read;
    CaseReader reader(error);
    if (!reader.ReadCase(builder.document, read)) return false;
    result = std::move(read);
    return true;
}

bool LoadCaseFile(const std::string& path, Case& result, std::string& error) {
    std::error_code folderCheck;
    if (std::filesystem::is_directory(path, folderCheck)) {
        error = "cannot read the file (it is a folder)";
        return false;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int reason = errno;
        error = "cannot open the file";
        if (reason != 0) error += " (" + std::generic_category().message(reason) + ")";
        return false;
    }
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        error = "cannot read the file";
        return false;
    }
    return ParseCase(contents, result, error);
}

}  // namespace casefile
