#include "notes/case_notes.h"

#include "notes/suggestions.h"

#include "heat_balance.h"

#include "common/number_text.h"
#include "engine/sizing_expert.h"
#include "entry/acceptance.h"
#include "entry/input_catalogue.h"

#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace tool {
namespace {

// The module sizes nothing without a duty: it ends the call with 0 and the
// error "The duty must be greater than zero to size an air cooler".
constexpr char kDutyKey[] = "DUTY";
constexpr char kNoDuty[] = "without a duty the module sizes nothing and the call returns 0";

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

std::string Unread(const std::string& name, const KnownNames& known, const char* what) {
    return std::string("the module does not read this ") + what + ", so it is ignored" + DidYouMean(name, known);
}

// How to mend a units text that the host does not know: the text it most
// likely means; empty for a text the host knows.
std::string UnitsMend(const std::string& units) {
    return units.empty() || units_kind(units.c_str()) != nullptr ? "" : UnitsSuggestion(units);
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
        entry::KeepsValue(converted))
        return "";
    return "the value " + WithUnits(value, Shown(units).c_str()) + " is not a finite number in " + target;
}

// "longer than 255 bytes": a text beyond what the module keeps.
std::string LongerThanKept() { return "longer than " + std::to_string(entry::LongestText()) + " bytes"; }

// A units text that the module cannot hold (entry::TextFits): a longer text
// is not read at all. Empty when it fits.
std::string UnitsTooLong(const std::string& units) {
    if (entry::TextFits(units.size())) return "";
    return "the units text is " + LongerThanKept() + ", more than the module keeps";
}

// What is wrong with a value given in `units`, its units text or its size;
// empty when the module reads it as given.
std::string ValueProblem(double value, const std::string& units, const char* target) {
    if (const std::string tooLong = UnitsTooLong(units); !tooLong.empty()) return tooLong;
    const std::string problem = UnitsProblem(units, target);
    return problem.empty() ? NotFiniteProblem(value, units, target) : problem;
}

// The metric units of about the size of each of the module's English units of
// a design value.
const std::pair<const char*, const char*> kMetricCounterparts[] = {
    {"BTU/H", "KW"}, {"FEET", "M"}, {"INCHES", "MM"}, {"SF", "M2"}, {"BTU/H/SF/DEG F", "W/M2/K"},
    {"BTU/H/FT/DEG F", "W/M/K"}, {"HP", "KW"},
};

// The names that the module does not read noted one by one, at most: a case
// of thousands of unknown names gets these and one note of how many more.
constexpr std::size_t kMostUnreadNameNotes = 100;

class NoteTaker {
public:
    explicit NoteTaker(const casefile::Case& sizingCase) : case_(sizingCase) {}

    std::vector<CaseNote> Take() {
        TakeEach();
        if (unreadNames_ > kMostUnreadNameNotes) {
            const std::size_t more = unreadNames_ - kMostUnreadNameNotes;
            Note(firstUnnotedPath_, std::to_string(more) + " more name" + (more == 1 ? "" : "s") +
                                        " that the module does not read, from here on, " +
                                        (more == 1 ? "is" : "are") + " ignored too (the first " +
                                        std::to_string(kMostUnreadNameNotes) + " are noted one by one)");
        }
        return std::move(notes_);
    }

private:
    // A project that is null or not valid, or without a valid configuration,
    // ends the call with 0 before anything is read: nothing to note. Every
    // other note is found in one pass: a stream name that the module cannot
    // find is noted, and the stream it most likely means is checked as the
    // one the module would read once the name is mended.
    void TakeEach() {
        if (!case_.hasProject || !case_.projectValid || !case_.configurationValid) return;
        const StreamLookup inlet = LookUp(entry::kHotInletStreamKey);
        const StreamLookup outlet = LookUp(entry::kHotOutletStreamKey);
        if (inlet.stream && outlet.stream)
            heat_ = StreamHeat(case_.streams[*inlet.stream], case_.streams[*outlet.stream]);
        CheckParameters();
        NoteStreamName(entry::kHotInletStreamKey, inlet);
        NoteStreamName(entry::kHotOutletStreamKey, outlet);
        CheckStreams(inlet.stream, outlet.stream);
        CheckCriteria();
        CheckHeatBalance();
    }

    void Note(const std::string& keyPath, const std::string& text, bool endsCall = false) {
        notes_.push_back({keyPath, text, endsCall});
    }

    // A name that the module does not read, noted (with what it most likely
    // means) while fewer than kMostUnreadNameNotes are, else only counted.
    void NoteUnread(const std::string& keyPath, const std::string& name, const KnownNames& known, const char* what) {
        if (++unreadNames_ <= kMostUnreadNameNotes) Note(keyPath, Unread(name, known, what));
        else if (unreadNames_ == kMostUnreadNameNotes + 1) firstUnnotedPath_ = keyPath;
    }

    // The value text of the first pair of `key`, as the host's lookup finds it.
    const std::string* FirstValue(const std::string& key) const {
        for (const auto& [name, text] : case_.parameters) {
            if (name == key) return &text;
        }
        return nullptr;
    }

    void CheckParameters() {
        const KnownNames known(ParameterKeys());
        const std::vector<std::string>& keys = known.Names();
        const std::vector<entry::DesignInput> inputs = entry::DesignInputs();
        std::vector<std::string> seen;
        for (const auto& [name, text] : case_.parameters) {
            const std::string path = "parameters." + Shown(name);
            if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
                NoteUnread(path, name, known, "parameter");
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
        const std::string* duty = FirstValue(kDutyKey);
        if (duty == nullptr || CvxSlot(duty->c_str(), VX_SLOT_TYPE_VALUE).IsValid() == 0)
            Note(std::string("parameters.") + kDutyKey,
                 std::string("not given; ") + kNoDuty + "; give the heat to remove, e.g. \"9900000 BTU/H\" or "
                 "\"2900 KW\"", true);
    }

    // A design value that the module will take as not given. An empty text
    // is a value left out on purpose (the search supplies it): no note.
    void CheckDesignValue(const std::string& path, const entry::DesignInput& input, const std::string& text) {
        const CvxSlot slot(text.c_str(), VX_SLOT_TYPE_VALUE);
        if (slot.IsValid() == 0) return;
        const bool duty = std::string(input.key) == kDutyKey;
        const std::string instead = "; the module takes it as not given (" + NumberText(input.notGiven) + ")" +
                                    (duty ? std::string("; ") + kNoDuty : "");
        const auto note = [&](const std::string& text) { Note(path, text, duty); };
        if (slot.IsNumber() == 0) {
            note("the value text " + Quoted(text) + " holds no number that the host reads" + instead);
            return;
        }
        const double number = slot.Number();
        if (!entry::IsGivenNumber(number)) {
            note("the value " + NumberText(number) + " is not a positive number" + instead);
            return;
        }
        if (input.rule == entry::DesignRule::kCount) {
            // A count beyond 2^31, infinity included, is clamped, not refused.
            if (entry::CountOf(number) == 0) note("the count " + NumberText(number) + " truncates to 0" + instead);
            return;
        }
        if (input.rule != entry::DesignRule::kConverted) {
            if (!entry::KeepsValue(number)) note("the value is not a finite number" + instead);
            return;
        }
        const std::string units = slot.HasUnits() != 0 ? slot.Units() : "";
        if (const std::string tooLong = UnitsTooLong(units); !tooLong.empty()) {
            note(tooLong + instead);
            return;
        }
        const std::string problem = UnitsProblem(units, input.targetUnits);
        const std::string mend = UnitsMend(units);
        if (!problem.empty())
            note(problem + instead + (mend.empty() ? "; give it as, e.g., " + Quoted(Example(number, units, input)) : mend));
        else if (const std::string size = NotFiniteProblem(number, units, input.targetUnits); !size.empty())
            note(size + instead);
        else if (duty)
            readDuty_ = ReadDuty{number, units};
    }

    // A text that gives `number` in units the host reads, for a value whose
    // units it does not read: the same size in a text it reads where the
    // units name a known multiple of one ("8944 MW" for "8.944 GW"); else in
    // the case's unit system, the duty in the heat-rate unit that comes
    // nearest the heat the streams give up.
    std::string Example(double number, const std::string& units, const entry::DesignInput& input) const {
        std::string hostUnits;
        double factor = 1.0;
        if (ScaledUnits(units, hostUnits, factor) && units_kind(hostUnits.c_str()) == units_kind(input.targetUnits))
            return WithUnits(number * factor, hostUnits.c_str());
        if (std::string(input.key) == kDutyKey && heat_) {
            const std::string nearest = DutyUnitsFor(number, *heat_, case_.metric);
            if (!nearest.empty()) return WithUnits(number, nearest.c_str());
        }
        return WithUnits(number, SystemUnits(input.targetUnits));
    }

    // The units of the case's unit system for a value whose module units are
    // `target`: those units in an English case, their metric counterpart of
    // about the same size in a metric one (MM for INCHES, KW for BTU/H).
    const char* SystemUnits(const char* target) const {
        if (!case_.metric) return target;
        for (const auto& [english, metric] : kMetricCounterparts) {
            if (std::string(target) == english) return metric;
        }
        return target;
    }

    // A duty far from the heat that the streams give up.
    void CheckHeatBalance() {
        if (!heat_ || !readDuty_) return;
        double dutyBtuPerHour = 0.0;
        units_adjust(readDuty_->units.c_str(), "BTU/H", &readDuty_->number, &dutyBtuPerHour, nullptr, "", "b");
        const std::string problem = HeatBalanceProblem(readDuty_->number, readDuty_->units, dutyBtuPerHour, *heat_);
        if (!problem.empty()) Note(std::string("parameters.") + kDutyKey, problem);
    }

    // The stream that the module reads for a stream-name key, or the one it
    // most likely means when it finds none.
    struct StreamLookup {
        const std::string* name = nullptr;       // the key's value, null when not given
        bool found = false;                      // the module reads `stream`
        std::optional<std::size_t> stream;       // read, or most likely meant
        std::string heldUnder;                   // the class code of a stream of this very name
        std::vector<std::string> meant;          // of the other streams' names, those the name likely means
    };

    // The first of the class codes, in the order tried, under which the case
    // holds a stream of the name; failing that, the stream of that very name
    // under another code, else the one whose name the name most likely means.
    StreamLookup LookUp(const char* key) const {
        StreamLookup lookup;
        lookup.name = FirstValue(key);
        if (lookup.name == nullptr || lookup.name->empty() || !entry::TextFits(lookup.name->size())) return lookup;
        const std::string& name = *lookup.name;
        for (const unsigned code : entry::StreamClassCodes()) {
            for (std::size_t i = 0; i < case_.streams.size(); ++i) {
                if (case_.streams[i].name == name && case_.streams[i].classCode == code) {
                    lookup.found = true;
                    lookup.stream = i;
                    return lookup;
                }
            }
        }
        std::vector<std::string> others;  // the names of the case's other streams
        for (std::size_t i = 0; i < case_.streams.size(); ++i) {
            const casefile::Stream& stream = case_.streams[i];
            if (stream.name != name) {
                others.push_back(stream.name);
            } else if (lookup.heldUnder.empty()) {
                lookup.heldUnder = std::to_string(stream.classCode);
                lookup.stream = i;
            }
        }
        if (lookup.stream) return lookup;
        lookup.meant = SuggestedNames(name, others);
        if (lookup.meant.size() == 1) {
            for (std::size_t i = 0; i < case_.streams.size() && !lookup.stream; ++i) {
                if (case_.streams[i].name == lookup.meant.front()) lookup.stream = i;
            }
        }
        return lookup;
    }

    void NoteStreamName(const char* key, const StreamLookup& lookup) {
        if (lookup.found) return;
        if (lookup.name == nullptr || lookup.name->empty()) {
            Note("parameters", std::string("no ") + Quoted(key) +
                                   " is given; the module cannot find the hot stream and the call returns 0",
                 true);
            return;
        }
        const std::string path = std::string("parameters.") + key;
        if (!entry::TextFits(lookup.name->size())) {
            Note(path, "the stream name is " + LongerThanKept() + "; the module cannot use it and the call returns 0",
                 true);
            return;
        }
        const std::vector<unsigned> codes = entry::StreamClassCodes();
        std::string tried;
        for (std::size_t i = 0; i < codes.size(); ++i)
            tried += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + std::to_string(codes[i]);
        const std::string mend =
            lookup.heldUnder.empty()
                ? DidYouMean(lookup.meant)
                : "; it holds it under class " + lookup.heldUnder + ", which the module does not try";
        Note(path, "the case holds no stream " + Quoted(*lookup.name) + " of class " + tried +
                       "; the module cannot find it and the call returns 0" + mend,
             true);
    }

    // Which phases each end is asked for: those that flow there, and the
    // liquid's as well at an end that the module rates as a two-phase
    // mixture (its vapour flow over the mean total flow between the
    // fractions of PhaseOf, as flows that balance within the module's
    // tolerance may leave it).
    struct EndPhases {
        bool liquid = false;
        bool vapour = false;
    };

    EndPhases PhasesAt(std::size_t end, double meanTotalFlow) const {
        const casefile::Stream& stream = case_.streams[end];
        const double liquidFlow = ReadProperty(stream, "LIQUID MASS FLOW").value_or(0.0);
        const double vaporFlow = ReadProperty(stream, "VAPOR MASS FLOW").value_or(0.0);
        const bool twoPhase = meanTotalFlow > 0.0 && PhaseOf(vaporFlow / meanTotalFlow) == EndPhase::kTwoPhase;
        return {liquidFlow > 0.0 || twoPhase, vaporFlow > 0.0};
    }

    double TotalFlow(std::size_t end) const {
        const casefile::Stream& stream = case_.streams[end];
        return ReadProperty(stream, "LIQUID MASS FLOW").value_or(0.0) +
               ReadProperty(stream, "VAPOR MASS FLOW").value_or(0.0);
    }

    void CheckStreams(std::optional<std::size_t> inlet, std::optional<std::size_t> outlet) {
        const double meanTotalFlow = inlet && outlet ? (TotalFlow(*inlet) + TotalFlow(*outlet)) / 2.0 : 0.0;
        const std::optional<EndPhases> atInlet =
            inlet ? std::optional<EndPhases>(PhasesAt(*inlet, meanTotalFlow)) : std::nullopt;
        const std::optional<EndPhases> atOutlet =
            outlet ? std::optional<EndPhases>(PhasesAt(*outlet, meanTotalFlow)) : std::nullopt;
        if (inlet && outlet && *inlet == *outlet) {
            const EndPhases both{atInlet->liquid || atOutlet->liquid, atInlet->vapour || atOutlet->vapour};
            CheckStream(*inlet, true, true, both);
            return;
        }
        if (inlet) CheckStream(*inlet, true, false, *atInlet);
        if (outlet) CheckStream(*outlet, false, false, *atOutlet);
    }

    // The built-in value of a property at the end(s) this stream serves.
    static std::string BuiltIn(const entry::StreamInput& input, bool atInlet, bool atBothEnds) {
        if (atBothEnds)
            return WithUnits(input.inletDefault, input.units) + " at the inlet and " +
                   WithUnits(input.outletDefault, input.units) + " at the outlet";
        return WithUnits(atInlet ? input.inletDefault : input.outletDefault, input.units);
    }

    static bool Needed(const std::string& name, const EndPhases& phases) {
        if (name == "TEMPERATURE") return true;
        if (name.rfind("LIQUID ", 0) == 0) return phases.liquid && name != "LIQUID MASS FLOW";
        if (name.rfind("VAPOR ", 0) == 0) return phases.vapour && name != "VAPOR MASS FLOW";
        return false;  // the pressure: read, but not used by the sizing
    }

    void CheckStream(std::size_t index, bool atInlet, bool atBothEnds, const EndPhases& phases) {
        const casefile::Stream& stream = case_.streams[index];
        const std::string path = "streams[" + std::to_string(index) + "].properties";
        const std::vector<entry::StreamInput> inputs = entry::StreamInputs();
        const KnownNames known(StreamPropertyNames());
        std::vector<std::string> given;  // known names, noted already when their units do not convert
        for (const auto& [name, quantity] : stream.properties) {
            const std::string& propertyName = name;  // a lambda of C++17 may not capture a structured binding
            const auto input = std::find_if(inputs.begin(), inputs.end(),
                                            [&](const entry::StreamInput& i) { return propertyName == i.name; });
            if (input == inputs.end()) {
                NoteUnread(path + "." + Shown(name), name, known, "property");
                continue;
            }
            given.push_back(name);
            const std::string problem = ValueProblem(quantity.value, quantity.units, input->units);
            if (!problem.empty())
                Note(path + "." + Shown(name), problem + "; the module keeps its built-in " +
                                                   BuiltIn(*input, atInlet, atBothEnds) + UnitsMend(quantity.units));
        }
        const auto isGiven = [&](const char* name) {
            return std::find(given.begin(), given.end(), name) != given.end();
        };
        if (!isGiven("LIQUID MASS FLOW") && !isGiven("VAPOR MASS FLOW"))
            Note(path,
                 "neither LIQUID MASS FLOW nor VAPOR MASS FLOW is given; the module takes no flow (0 " +
                     ModuleUnitsOf("LIQUID MASS FLOW") +
                     "), and without a flow at both ends it sizes nothing: the call returns 0",
                 true);
        for (const entry::StreamInput& input : inputs) {
            if (Needed(input.name, phases) && !isGiven(input.name))
                Note(path + "." + input.name,
                     "not given; the module uses its built-in " + BuiltIn(input, atInlet, atBothEnds));
        }
    }

    void CheckCriteria() {
        const std::vector<entry::CriterionInput> inputs = entry::AirTemperatureCriteria();
        std::vector<std::string> names;
        for (const entry::CriterionInput& input : inputs) names.emplace_back(input.name);
        const KnownNames known(std::move(names));
        for (const casefile::Criterion& criterion : case_.criteria) {
            const std::string path = "criteria." + Shown(criterion.category) + "." + Shown(criterion.name);
            const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const entry::CriterionInput& i) {
                return criterion.category == i.category && criterion.name == i.name;
            });
            if (input != inputs.end()) {
                const std::string problem =
                    ValueProblem(criterion.quantity.value, criterion.quantity.units, input->units);
                if (!problem.empty())
                    Note(path, problem + "; the module keeps its built-in " +
                                   WithUnits(input->defaultValue, input->units) + UnitsMend(criterion.quantity.units));
            } else if (criterion.category == inputs.front().category) {
                NoteUnread(path, criterion.name, known, "criterion");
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

    // The duty as the module reads it: its number and units text.
    struct ReadDuty {
        double number;
        std::string units;
    };

    const casefile::Case& case_;
    std::vector<CaseNote> notes_;
    std::optional<HeatBounds> heat_;     // what the streams give up, when they tell it
    std::optional<ReadDuty> readDuty_;  // none when the module takes the duty as not given
    std::size_t unreadNames_ = 0;       // the names that the module does not read, noted or not
    std::string firstUnnotedPath_;      // the key path of the first of them not noted
};

}  // namespace

std::vector<CaseNote> CaseNotes(const casefile::Case& sizingCase) { return NoteTaker(sizingCase).Take(); }

std::string NoteLine(const std::string& caseName, const CaseNote& note) {
    // The case's own names and texts may hold control bytes; a terminal must
    // not take them for commands.
    return casefile::PrintableName(caseName + ": note: " + note.keyPath + ": " + note.text);
}

std::string WhyNothingWasSized(const casefile::Case& sizingCase, const std::vector<CaseNote>& notes) {
    constexpr char kBeforeAnything[] = "; the call returns 0 before it reads anything";
    if (!sizingCase.hasProject) return std::string("the case passes no project (\"project\": null)") + kBeforeAnything;
    if (!sizingCase.projectValid) return std::string("the project is not valid (\"valid\": false)") + kBeforeAnything;
    for (const CaseNote& note : notes) {
        if (note.endsCall) return note.keyPath + ": " + note.text;
    }
    if (!sizingCase.configurationValid)
        return "the project's configuration object is not valid (\"config\": false); the call returns 0 before it "
               "reads the design criteria";
    return "";
}

casefile::TableNotes TableNotesOf(const casefile::Case& sizingCase, const std::vector<CaseNote>& notes,
                                  const casefile::Outcome& outcome) {
    casefile::TableNotes table;
    for (const CaseNote& note : notes) table.lines.push_back(note.keyPath + ": " + note.text);
    if (outcome.result != 1 && outcome.errors.empty()) table.whyNothingSized = WhyNothingWasSized(sizingCase, notes);
    return table;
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
