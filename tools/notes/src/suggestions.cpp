#include "notes/suggestions.h"

#include "host/cvx_utilities.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>

namespace tool {
namespace {

// Names within this many single-character edits of a known name are taken
// for a misspelling of it.
constexpr std::size_t kMostEditsForAMisspelling = 2;

// More names than this that mean the same say too little to choose from.
constexpr std::size_t kMostSuggestions = 3;

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlphanumeric(char c) { return IsLower(c) || IsUpper(c) || (c >= '0' && c <= '9'); }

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

// ---- Names by meaning ------------------------------------------------------

// Words (and runs of words) that engineers write for what the module's names
// say, each with the word(s) it stands for. Both the name given and the
// names the module reads are read through it, so "Outlet" meets "Exit" and
// "VAPOUR DENSITY" meets "VAPOR MASS DENSITY". Longer runs come first.
struct WordMeaning {
    const char* written;
    const char* meant;
};
const WordMeaning kWordMeanings[] = {
    {"OVERALL HEAT TRANSFER COEFFICIENT", "U"},
    {"HEAT TRANSFER COEFFICIENT", "U"},
    {"SPECIFIC HEAT CAPACITY", "HEATCAPACITY"},
    {"SPECIFIC HEAT", "HEATCAPACITY"},
    {"HEAT CAPACITY", "HEATCAPACITY"},
    {"FINS PER INCH", "FIN PITCH"},
    {"OUTSIDE DIAMETER", "DIAMETER"},
    {"OUTER DIAMETER", "DIAMETER"},
    {"HEAT DUTY", "DUTY"},
    {"HEAT LOAD", "DUTY"},
    {"CP", "HEATCAPACITY"},
    {"VAPOUR", "VAPOR"},
    {"GAS", "VAPOR"},
    {"OUTLET", "EXIT"},
    {"OUT", "EXIT"},
    {"OUTPUT", "EXIT"},
    {"LEAVING", "EXIT"},
    {"IN", "INLET"},
    {"ENTRY", "INLET"},
    {"ENTERING", "INLET"},
    {"INPUT", "INLET"},
    {"TEMP", "TEMPERATURE"},
    {"PRESS", "PRESSURE"},
    {"VISC", "VISCOSITY"},
    {"RHO", "DENSITY"},
    {"OD", "DIAMETER"},
    {"DIA", "DIAMETER"},
    {"THK", "THICKNESS"},
    {"THICK", "THICKNESS"},
    {"LEN", "LENGTH"},
    {"NO", "NUMBER"},
    {"NUM", "NUMBER"},
    {"NR", "NUMBER"},
    {"COUNT", "NUMBER"},
    {"FLOWRATE", "FLOW"},
    {"LOAD", "DUTY"},
    {"MARGIN", "OVERDESIGN"},
};

// Words that tell names apart in no case: "LIQUID DENSITY" is the LIQUID MASS
// DENSITY, "CpTubeOutsideDiameterFirstService" the tube outside diameter.
const char* const kFillerWords[] = {"OF", "THE", "PER", "AT", "MASS", "RATE", "THERMAL", "FIRST", "SERVICE", "VALUE"};

// The host's prefix of its own parameter keys ("CpBayWidth").
constexpr char kHostKeyPrefix[] = "Cp";

// A name as words in upper case: the host's key prefix dropped, split at
// every character that is not a letter or digit and between a lower-case
// letter and an upper-case one ("CpNumberTubeRows" gives NUMBER TUBE ROWS).
std::vector<std::string> Words(const std::string& name) {
    std::string text = name;
    const std::size_t prefix = sizeof kHostKeyPrefix - 1;
    if (text.compare(0, prefix, kHostKeyPrefix) == 0 && text.size() > prefix && IsUpper(text[prefix]))
        text.erase(0, prefix);
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool boundary = !IsAlphanumeric(c) || (i > 0 && IsLower(text[i - 1]) && IsUpper(c));
        if (boundary && !word.empty()) {
            words.push_back(Upper(word));
            word.clear();
        }
        if (IsAlphanumeric(c)) word += c;
    }
    if (!word.empty()) words.push_back(Upper(word));
    return words;
}

// kWordMeanings as words, split once.
struct WordsMeaning {
    std::vector<std::string> written;
    std::vector<std::string> meant;
};
const std::vector<WordsMeaning>& MeaningsAsWords() {
    static const std::vector<WordsMeaning> meanings = [] {
        std::vector<WordsMeaning> split;
        for (const WordMeaning& meaning : kWordMeanings) split.push_back({Words(meaning.written), Words(meaning.meant)});
        return split;
    }();
    return meanings;
}

// The words that a run of words of kWordMeanings starting at words[at] stands
// for, and how many words it takes; none taken when no run starts there.
std::size_t MeaningAt(const std::vector<std::string>& words, std::size_t at, std::vector<std::string>& meant) {
    for (const WordsMeaning& meaning : MeaningsAsWords()) {
        const std::vector<std::string>& run = meaning.written;
        if (at + run.size() > words.size() || !std::equal(run.begin(), run.end(), words.begin() + at)) continue;
        meant = meaning.meant;
        return run.size();
    }
    meant = {words[at]};
    return 1;
}

// A plural written as the singular: "ROWS" as ROW, "BAYS" as BAY; not "GAS"
// nor "PRESS".
std::string Singular(const std::string& word) {
    constexpr std::size_t kShortestPlural = 4;
    if (word.size() >= kShortestPlural && word.back() == 'S' && word[word.size() - 2] != 'S')
        return word.substr(0, word.size() - 1);
    return word;
}

// What a name says: its words read through kWordMeanings, singular, without
// filler words.
std::set<std::string> Meaning(const std::string& name) {
    const std::vector<std::string> words = Words(name);
    std::set<std::string> meaning;
    for (std::size_t at = 0; at < words.size();) {
        std::vector<std::string> meant;
        at += MeaningAt(words, at, meant);
        for (const std::string& word : meant) {
            const auto isFiller = [&](const char* filler) { return word == filler; };
            if (std::none_of(std::begin(kFillerWords), std::end(kFillerWords), isFiller))
                meaning.insert(Singular(word));
        }
    }
    return meaning;
}

bool Within(const std::set<std::string>& part, const std::set<std::string>& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The known names that say all that `name` says and the least more; failing
// those, the known names that say most of it and nothing else.
std::vector<std::string> NamesByMeaning(const std::string& name, const KnownNames& known) {
    const std::set<std::string> given = Meaning(name);
    if (given.empty()) return {};
    std::vector<std::string> wider;
    std::size_t fewestMore = SIZE_MAX;
    std::vector<std::string> narrower;
    std::size_t mostShared = 0;
    for (std::size_t i = 0; i < known.Names().size(); ++i) {
        const std::string& candidate = known.Names()[i];
        const std::set<std::string>& meaning = known.MeaningOf(i);
        if (Within(given, meaning)) {
            const std::size_t more = meaning.size() - given.size();
            if (more < fewestMore) {
                wider.clear();
                fewestMore = more;
            }
            if (more == fewestMore) wider.push_back(candidate);
        } else if (!meaning.empty() && Within(meaning, given) && meaning.size() >= mostShared) {
            if (meaning.size() > mostShared) {
                narrower.clear();
                mostShared = meaning.size();
            }
            narrower.push_back(candidate);
        }
    }
    std::vector<std::string>& best = wider.empty() ? narrower : wider;
    if (best.size() > kMostSuggestions) return {};
    return best;
}

// ---- Units texts -----------------------------------------------------------

struct TextReplacement {
    const char* written;
    const char* meant;
};

// Signs typed in units texts, as the host's ASCII; brackets dropped, so that
// "W/(m.K)" reads as "W/m.K" and "bar(g)" as "barg".
const TextReplacement kUnitsSigns[] = {
    {"\xC2\xB0", "DEG"}, {"\xC2\xBA", "DEG"}, {"\xC2\xB2", "2"}, {"\xC2\xB3", "3"}, {"\xC2\xB7", "."},
    {"^", ""},           {"(", ""},           {")", ""},         {"DEG ", "DEG"},
};

// One part of a units text, as engineers write it, and as the host's table
// writes it.
const TextReplacement kUnitsParts[] = {
    {"C", "DEG C"},        {"DEGC", "DEG C"}, {"CELSIUS", "DEG C"}, {"CENTIGRADE", "DEG C"}, {"F", "DEG F"},
    {"DEGF", "DEG F"},     {"FAHRENHEIT", "DEG F"}, {"R", "DEG R"}, {"DEGR", "DEG R"},       {"KELVIN", "K"},
    {"DEGK", "K"},         {"HR", "H"},       {"HRS", "H"},         {"HOUR", "H"},           {"SEC", "S"},
    {"LBS", "LB"},         {"LBM", "LB"},     {"KGS", "KG"},        {"SQM", "M2"},           {"SQFT", "SF"},
};

// Gauge and absolute pressures: the host reads absolute pressures, in texts
// without the letter that says so (but PSIA).
struct PressureSpelling {
    const char* written;
    const char* absolute;
    bool gauge;
};
const PressureSpelling kPressureSpellings[] = {
    {"BARG", "BAR", true},  {"PSIG", "PSIA", true}, {"KPAG", "KPA", true},  {"MPAG", "MPA", true},
    {"BARA", "BAR", false}, {"KPAA", "KPA", false}, {"MPAA", "MPA", false},
};

// Heat rates that the host does not read, each as a multiple of a text it
// reads (in the parts' table spelling: "MJ/hr" is MJ/H).
struct ScaledText {
    const char* written;
    const char* hostUnits;
    double factor;
};
const ScaledText kScaledHeatRates[] = {
    {"GW", "MW", 1e3},           {"J/S", "W", 1.0},           {"KJ/S", "KW", 1.0},
    {"MJ/S", "MW", 1.0},         {"KJ/H", "W", 1.0 / 3.6},    {"MJ/H", "KW", 1.0 / 3.6},
    {"GCAL/H", "KCAL/H", 1e6},   {"MMKCAL/H", "KCAL/H", 1e6}, {"KCAL/S", "KCAL/H", 3600.0},
    {"KBTU/H", "BTU/H", 1e3},    {"MBH", "BTU/H", 1e3},       {"BTU/S", "BTU/H", 3600.0},
    {"BTU/MIN", "BTU/H", 60.0},  {"MMBTU/D", "MMBTU/H", 1.0 / 24.0},
};

// Words that qualify a heat rate without changing it: "MW(th)", "kWth".
const char* const kThermalQualifiers[] = {"TH", "T", "THERMAL"};

// Kinematic viscosities: the host converts dynamic viscosities only.
const char* const kKinematicViscosities[] = {"CST", "ST", "MM2/S", "M2/S"};

std::string Replaced(std::string text, const char* written, const char* meant) {
    const std::string from = written;
    const std::string to = meant;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text in upper case, its signs replaced, white space trimmed and runs of
// it made one space.
std::string NormalUnits(const std::string& units) {
    std::string text = Upper(units);
    for (const TextReplacement& sign : kUnitsSigns) text = Replaced(text, sign.written, sign.meant);
    std::string normal;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (space && (normal.empty() || normal.back() == ' ')) continue;
        normal += space ? ' ' : c;
    }
    while (!normal.empty() && normal.back() == ' ') normal.pop_back();
    return normal;
}

std::string TablePart(const std::string& part) {
    for (const TextReplacement& spelling : kUnitsParts) {
        if (part == spelling.written) return spelling.meant;
    }
    return part;
}

// The parts of a units text: the first between '/' is the numerator, whose
// factors (split at '.', '*', '-' or a space) the host joins with '*'; each
// factor after a '/' is a part of its own, the host's "W/M/K" for "W/m.K".
// A denominator factor that ends in a temperature ("mK", "kgC", "lbDEGF")
// is split before it.
std::vector<std::vector<std::string>> UnitsParts(const std::string& normal) {
    std::vector<std::vector<std::string>> groups(1);
    std::string factor;
    const auto endFactor = [&]() {
        if (factor.empty()) return;
        const std::size_t degree = factor.find("DEG");
        const char last = factor.back();
        std::size_t split = std::string::npos;
        if (degree != std::string::npos && degree > 0) split = degree;
        else if (degree == std::string::npos && factor.size() > 1 && (last == 'K' || last == 'C' || last == 'F'))
            split = factor.size() - 1;
        if (groups.size() > 1 && split != std::string::npos) {
            groups.back().push_back(TablePart(factor.substr(0, split)));
            groups.emplace_back();
            factor.erase(0, split);
        }
        groups.back().push_back(TablePart(factor));
        factor.clear();
    };
    for (const char c : normal) {
        if (c == '/') {
            endFactor();
            groups.emplace_back();
        } else if (c == '.' || c == '*' || c == '-' || c == ' ') {
            endFactor();
            if (groups.size() > 1) groups.emplace_back();  // a factor of the denominator
        } else {
            factor += c;
        }
    }
    endFactor();
    groups.erase(std::remove_if(groups.begin() + 1, groups.end(), [](const auto& g) { return g.empty(); }),
                 groups.end());
    return groups;
}

std::string Joined(const std::vector<std::vector<std::string>>& groups) {
    std::string text;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) text += '/';
        for (std::size_t f = 0; f < groups[g].size(); ++f) text += (f > 0 ? "*" : "") + groups[g][f];
    }
    return text;
}

// The host's text for the parts, trying a temperature difference in K as in
// DEG C and back (a degree of either is the same size): "KJ/KG/DEG C" is the
// host's "KJ/KG/K". Empty when the host knows none.
std::string KnownText(std::vector<std::vector<std::string>> groups) {
    std::string text = Joined(groups);
    if (units_kind(text.c_str()) != nullptr) return text;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        for (std::string& part : groups[g]) {
            if (part == "DEG C") part = "K";
            else if (part == "K") part = "DEG C";
        }
    }
    text = Joined(groups);
    return units_kind(text.c_str()) != nullptr ? text : "";
}

// A heat rate that the host reads, written with a word that says it is
// thermal ("MW(th)", "kWth", "MW thermal"): the host's text; "" for any
// other text.
std::string HeatRateWithoutQualifier(const std::string& units) {
    std::string text = Upper(units);
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos && close + 1 == text.size())
        text.erase(open);  // a qualifier in brackets at the end
    const auto isHeatRate = [](const std::string& candidate) {
        const char* kind = units_kind(candidate.c_str());
        return kind != nullptr && std::string(kind) == units_kind("W");
    };
    const std::string normal = Replaced(NormalUnits(text), " ", "");
    if (isHeatRate(normal)) return KnownText(UnitsParts(normal));
    for (const char* qualifier : kThermalQualifiers) {
        const std::size_t length = std::string(qualifier).size();
        if (normal.size() <= length || normal.compare(normal.size() - length, length, qualifier) != 0) continue;
        const std::string stem = normal.substr(0, normal.size() - length);
        if (isHeatRate(stem)) return KnownText(UnitsParts(stem));
    }
    return "";
}

}  // namespace

KnownNames::KnownNames(std::vector<std::string> names) : names_(std::move(names)) {}

const std::set<std::string>& KnownNames::MeaningOf(std::size_t i) const {
    if (meanings_.empty()) {
        meanings_.reserve(names_.size());
        for (const std::string& name : names_) meanings_.push_back(Meaning(name));
    }
    return meanings_[i];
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

std::vector<std::string> SuggestedNames(const std::string& name, const KnownNames& known) {
    const std::string closest = ClosestName(name, known.Names());
    if (!closest.empty()) return {closest};
    return NamesByMeaning(name, known);
}

std::string DidYouMean(const std::string& name, const KnownNames& known) {
    return DidYouMean(SuggestedNames(name, known));
}

std::string DidYouMean(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "; did you mean " : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text.empty() ? text : text + "?";
}

std::string UnitsSuggestion(const std::string& units) {
    const std::string normal = NormalUnits(units);
    const std::string compact = Replaced(normal, " ", "");
    for (const char* kinematic : kKinematicViscosities) {
        if (compact == kinematic)
            return "; that is a kinematic viscosity, which the host does not convert: give the dynamic viscosity "
                   "in \"CP\" (cSt times the density in g/cm3)";
    }
    for (const PressureSpelling& pressure : kPressureSpellings) {
        if (compact != pressure.written) continue;
        if (pressure.gauge)
            return std::string("; the host reads absolute pressures only, not gauge: give it in \"") +
                   pressure.absolute + "\" (the gauge reading plus the atmosphere)";
        return std::string("; did you mean \"") + pressure.absolute + "\"?";
    }
    // A text with a part missing ("W/", "KJ//K") means nothing to suggest.
    if (compact.empty() || compact.back() == '/' || compact.find("//") != std::string::npos) return "";
    std::string text = KnownText(UnitsParts(normal));
    if (text.empty()) text = HeatRateWithoutQualifier(units);
    return text.empty() ? "" : "; did you mean \"" + text + "\"?";
}

bool ScaledUnits(const std::string& units, std::string& hostUnits, double& factor) {
    const std::string parts = Joined(UnitsParts(NormalUnits(units)));
    for (const ScaledText& scaled : kScaledHeatRates) {
        if (parts != scaled.written) continue;
        hostUnits = scaled.hostUnits;
        factor = scaled.factor;
        return true;
    }
    return false;
}

}  // namespace tool
