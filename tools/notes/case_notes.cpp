#include "notes/case_notes.h"

#include "common/number_text.h"
#include "entry/input_catalogue.h"

#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace tool {
namespace {

// Names within this many single-character edits of a known name are taken
// for a misspelling of it.
constexpr std::size_t kMostEditsForAMisspelling = 2;

// The module keeps a stream name or a units text in 255 bytes and a terminator.
constexpr std::size_t kLongestText = 255;

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Levenshtein distance: the fewest insertions, deletions and substitutions
// that turn one text into the other.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A name or text of the case as a note shows it, cut to this many bytes so
// that no note quotes a megabyte.
constexpr std::size_t kLongestShown = 80;

std::string Shown(const std::string& text) { return casefile::CutText(text, kLongestShown); }

std::string Quoted(const std::string& text) { return "\"" + Shown(text) + "\""; }

// "a length", "an area".
std::string WithArticle(const std::string& noun) {
    return (noun.find_first_of("aeiou") == 0 ? "an " : "a ") + noun;
}

std::string NumberText(double value) { return ShortText(value, 12); }

std::string WithUnits(double value, const char* units) {
    return units == nullptr || units[0] == '\0' ? NumberText(value) : NumberText(value) + " " + units;
}

std::string Unread(const std::string& name, const std::vector<std::string>& known, const char* what) {
    std::string text = std::string("the module does not read this ") + what + ", so it is ignored";
    const std::string closest = ClosestName(name, known);
    if (!closest.empty()) text += "; did you mean " + closest + "?";
    return text;
}

// What is wrong with a units text given for a value whose module units are
// `target`; empty when the host converts it.
std::string UnitsProblem(const std::string& units, const char* target) {
    if (units.empty()) return "no units text";
    const char* kind = units_kind(units.c_str());
    if (kind == nullptr) return "the units text " + Quoted(units) + " is not known to the host";
    const char* targetKind = units_kind(target);
    if (targetKind != nullptr && std::string(kind) != targetKind)
        return "the units text " + Quoted(units) + " names " + WithArticle(kind) + ", not " + WithArticle(targetKind) +
               " (" + target + ")";
    return "";
}

// A value that the host converts to the module's units `target` but that is
// not a finite number there (1e308 DEG C is infinite in DEG F): the module
// takes it as not given. Empty when the value is finite or does not convert.
std::string NotFiniteProblem(double value, const std::string& units, const char* target) {
    double converted = 0.0;
    if (units_adjust(units.c_str(), target, &value, &converted, nullptr, "", "b") != kUnitsConverted ||
        std::isfinite(converted))
        return "";
    return "the value " + WithUnits(value, Shown(units).c_str()) + " is not a finite number in " + target;
}

// A units text that the module cannot hold: it keeps 255 bytes and a
// terminator, and a longer text is not read at all. Empty when it fits.
std::string UnitsTooLong(const std::string& units) {
    if (units.size() <= kLongestText) return "";
    return "the units text is longer than 255 bytes, more than the module keeps";
}

// What is wrong with a value given in `units`, its units text or its size;
// empty when the module reads it as given.
std::string ValueProblem(double value, const std::string& units, const char* target) {
    if (const std::string tooLong = UnitsTooLong(units); !tooLong.empty()) return tooLong;
    const std::string problem = UnitsProblem(units, target);
    return problem.empty() ? NotFiniteProblem(value, units, target) : problem;
}

class NoteTaker {
public:
    explicit NoteTaker(const casefile::Case& sizingCase) : case_(sizingCase) {}

    // A project that is null or not valid, or without a valid configuration,
    // ends the call with 0 before anything is read: nothing to note. Nor is
    // anything read beyond a stream that cannot be found.
    std::vector<CaseNote> Take() {
        if (!case_.hasProject || !case_.projectValid || !case_.configurationValid) return {};
        CheckParameters();
        const std::optional<std::size_t> inlet = CheckStreamName(entry::kHotInletStreamKey);
        if (!inlet) return std::move(notes_);
        const std::optional<std::size_t> outlet = CheckStreamName(entry::kHotOutletStreamKey);
        if (!outlet) return std::move(notes_);
        CheckStreams(*inlet, *outlet);
        CheckCriteria();
        return std::move(notes_);
    }

private:
    void Note(const std::string& keyPath, const std::string& text) { notes_.push_back({keyPath, text}); }

    // The value text of the first pair of `key`, as the host's lookup finds it.
    const std::string* FirstValue(const std::string& key) const {
        for (const auto& [name, text] : case_.parameters) {
            if (name == key) return &text;
        }
        return nullptr;
    }

    void CheckParameters() {
        const std::vector<std::string> known = ParameterKeys();
        const std::vector<entry::DesignInput> inputs = entry::DesignInputs();
        std::vector<std::string> seen;
        for (const auto& [name, text] : case_.parameters) {
            const std::string path = "parameters." + Shown(name);
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                Note(path, Unread(name, known, "parameter"));
                continue;
            }
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                Note(path, "given again; the module reads only the first " + Quoted(name) + ", so this one is ignored");
                continue;
            }
            seen.push_back(name);
            for (const entry::DesignInput& input : inputs) {
                if (name == input.key) CheckDesignValue(path, input, text);
            }
        }
    }

    // A design value that the module will take as not given. An empty text
    // is a value left out on purpose (the search supplies it): no note.
    void CheckDesignValue(const std::string& path, const entry::DesignInput& input, const std::string& text) {
        const CvxSlot slot(text.c_str(), VX_SLOT_TYPE_VALUE);
        if (slot.IsValid() == 0) return;
        const std::string instead = "; the module takes it as not given (" + NumberText(input.notGiven) + ")";
        if (slot.IsNumber() == 0) {
            Note(path, "the value text " + Quoted(text) + " holds no number that the host reads" + instead);
            return;
        }
        const double number = slot.Number();
        if (!(number > 0.0)) {
            Note(path, "the value " + NumberText(number) + " is not a positive number" + instead);
            return;
        }
        if (input.rule == entry::DesignRule::kCount) {
            // A count beyond 2^31, infinity included, is clamped, not refused.
            if (number < 1.0) Note(path, "the count " + NumberText(number) + " truncates to 0" + instead);
            return;
        }
        if (input.rule != entry::DesignRule::kConverted) {
            if (!std::isfinite(number)) Note(path, "the value is not a finite number" + instead);
            return;
        }
        const std::string units = slot.HasUnits() != 0 ? slot.Units() : "";
        if (const std::string tooLong = UnitsTooLong(units); !tooLong.empty()) {
            Note(path, tooLong + instead);
            return;
        }
        const std::string problem = UnitsProblem(units, input.targetUnits);
        if (!problem.empty())
            Note(path, problem + instead + "; give it as, e.g., " + Quoted(WithUnits(number, input.targetUnits)));
        else if (const std::string size = NotFiniteProblem(number, units, input.targetUnits); !size.empty())
            Note(path, size + instead);
    }

    // The stream that the module reads for a stream-name key: the first of
    // the class codes, in the order tried, under which the case holds it.
    std::optional<std::size_t> CheckStreamName(const char* key) {
        const std::string* name = FirstValue(key);
        if (name == nullptr || name->empty()) {
            Note("parameters", std::string("no ") + Quoted(key) +
                                   " is given; the module cannot find the hot stream and the call returns 0");
            return std::nullopt;
        }
        const std::string path = std::string("parameters.") + key;
        if (name->size() > kLongestText) {
            Note(path, "the stream name is longer than 255 bytes; the module cannot use it and the call returns 0");
            return std::nullopt;
        }
        const std::vector<unsigned> codes = entry::StreamClassCodes();
        for (const unsigned code : codes) {
            for (std::size_t i = 0; i < case_.streams.size(); ++i) {
                if (case_.streams[i].name == *name && case_.streams[i].classCode == code) return i;
            }
        }
        std::string tried;
        for (std::size_t i = 0; i < codes.size(); ++i)
            tried += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + std::to_string(codes[i]);
        Note(path, "the case holds no stream " + Quoted(*name) + " of class " + tried +
                       "; the module cannot find it and the call returns 0");
        return std::nullopt;
    }

    void CheckStreams(std::size_t inlet, std::size_t outlet) {
        // Which phases flow, from the flows the module will read at the two ends.
        bool liquid = false;
        bool vapour = false;
        for (const std::size_t end : {inlet, outlet}) {
            liquid = liquid || ReadFlow(end, "LIQUID MASS FLOW") > 0.0;
            vapour = vapour || ReadFlow(end, "VAPOR MASS FLOW") > 0.0;
        }
        CheckStream(inlet, true, outlet == inlet, liquid, vapour);
        if (outlet != inlet) CheckStream(outlet, false, false, liquid, vapour);
    }

    // A flow as the module reads it: only with units the host converts.
    double ReadFlow(std::size_t stream, const char* property) const {
        for (const auto& [name, quantity] : case_.streams[stream].properties) {
            double flow = 0.0;
            if (name == property &&
                units_adjust(quantity.units.c_str(), "LB/H", &quantity.value, &flow, nullptr, "", "b") ==
                    kUnitsConverted)
                return flow;
        }
        return 0.0;
    }

    // The built-in value of a property at the end(s) this stream serves.
    static std::string BuiltIn(const entry::StreamInput& input, bool atInlet, bool atBothEnds) {
        if (atBothEnds)
            return WithUnits(input.inletDefault, input.units) + " at the inlet and " +
                   WithUnits(input.outletDefault, input.units) + " at the outlet";
        return WithUnits(atInlet ? input.inletDefault : input.outletDefault, input.units);
    }

    static bool Needed(const std::string& name, bool liquid, bool vapour) {
        if (name == "TEMPERATURE") return true;
        if (name.rfind("LIQUID ", 0) == 0) return liquid && name != "LIQUID MASS FLOW";
        if (name.rfind("VAPOR ", 0) == 0) return vapour && name != "VAPOR MASS FLOW";
        return false;  // the pressure: read, but not used by the sizing
    }

    void CheckStream(std::size_t index, bool atInlet, bool atBothEnds, bool liquid, bool vapour) {
        const casefile::Stream& stream = case_.streams[index];
        const std::string path = "streams[" + std::to_string(index) + "].properties";
        const std::vector<entry::StreamInput> inputs = entry::StreamInputs();
        const std::vector<std::string> known = StreamPropertyNames();
        std::vector<std::string> given;  // known names, noted already when their units do not convert
        for (const auto& [name, quantity] : stream.properties) {
            const std::string& propertyName = name;  // a lambda of C++17 may not capture a structured binding
            const auto input = std::find_if(inputs.begin(), inputs.end(),
                                            [&](const entry::StreamInput& i) { return propertyName == i.name; });
            if (input == inputs.end()) {
                Note(path + "." + Shown(name), Unread(name, known, "property"));
                continue;
            }
            given.push_back(name);
            const std::string problem = ValueProblem(quantity.value, quantity.units, input->units);
            if (!problem.empty())
                Note(path + "." + Shown(name),
                     problem + "; the module keeps its built-in " + BuiltIn(*input, atInlet, atBothEnds));
        }
        const auto isGiven = [&](const char* name) {
            return std::find(given.begin(), given.end(), name) != given.end();
        };
        if (!isGiven("LIQUID MASS FLOW") && !isGiven("VAPOR MASS FLOW"))
            Note(path, "neither LIQUID MASS FLOW nor VAPOR MASS FLOW is given; the module takes no flow (0 LB/H)");
        for (const entry::StreamInput& input : inputs) {
            if (Needed(input.name, liquid, vapour) && !isGiven(input.name))
                Note(path + "." + input.name,
                     "not given; the module uses its built-in " + BuiltIn(input, atInlet, atBothEnds));
        }
    }

    void CheckCriteria() {
        const std::vector<entry::CriterionInput> inputs = entry::AirTemperatureCriteria();
        std::vector<std::string> known;
        for (const entry::CriterionInput& input : inputs) known.emplace_back(input.name);
        for (const casefile::Criterion& criterion : case_.criteria) {
            const std::string path = "criteria." + Shown(criterion.category) + "." + Shown(criterion.name);
            const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const entry::CriterionInput& i) {
                return criterion.category == i.category && criterion.name == i.name;
            });
            if (input != inputs.end()) {
                const std::string problem =
                    ValueProblem(criterion.quantity.value, criterion.quantity.units, input->units);
                if (!problem.empty())
                    Note(path,
                         problem + "; the module keeps its built-in " + WithUnits(input->defaultValue, input->units));
            } else if (criterion.category == inputs.front().category) {
                Note(path, Unread(criterion.name, known, "criterion"));
            }
        }
        for (const entry::CriterionInput& input : inputs) {
            const auto isInput = [&](const casefile::Criterion& c) {
                return c.category == input.category && c.name == input.name;
            };
            const bool given = std::any_of(case_.criteria.begin(), case_.criteria.end(), isInput);
            if (!given)
                Note(std::string("criteria.") + input.category + "." + input.name,
                     "not given; the module uses its built-in " + WithUnits(input.defaultValue, input.units));
        }
    }

    const casefile::Case& case_;
    std::vector<CaseNote> notes_;
};

}  // namespace

std::vector<CaseNote> CaseNotes(const casefile::Case& sizingCase) { return NoteTaker(sizingCase).Take(); }

std::string NoteLine(const std::string& caseName, const CaseNote& note) {
    // The case's own names and texts may hold control bytes; a terminal must
    // not take them for commands.
    return casefile::PrintableName(caseName + ": note: " + note.keyPath + ": " + note.text);
}

std::string ClosestName(const std::string& name, const std::vector<std::string>& known) {
    const std::string upper = Upper(name);
    std::string closest;
    std::size_t fewest = kMostEditsForAMisspelling + 1;
    for (const std::string& candidate : known) {
        // Texts whose lengths differ by more than the edits allowed are not
        // close; the test keeps a long name from costing a full comparison.
        const std::size_t shorter = std::min(name.size(), candidate.size());
        if (std::max(name.size(), candidate.size()) - shorter > kMostEditsForAMisspelling) continue;
        const std::size_t edits = EditDistance(upper, Upper(candidate));
        if (edits < fewest) {
            fewest = edits;
            closest = candidate;
        }
    }
    return closest;
}

std::vector<std::string> ParameterKeys() {
    std::vector<std::string> keys = {entry::kHotInletStreamKey, entry::kHotOutletStreamKey};
    for (const entry::DesignInput& input : entry::DesignInputs()) keys.emplace_back(input.key);
    return keys;
}

std::vector<std::string> StreamPropertyNames() {
    std::vector<std::string> names;
    for (const entry::StreamInput& input : entry::StreamInputs()) names.emplace_back(input.name);
    return names;
}

}  // namespace tool
