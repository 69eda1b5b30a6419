// Units conversion and design criteria.
//
// Every unit is held as its factor to the SI unit of its kind (and, for the
// absolute temperatures, an offset added first):
//     SI value = (value + offset) * factor
// The factors are built from the exact definitions of the base units
// (units/exact_units.h), so no rounded constant enters:
//     K = (deg F + 459.67) * 5/9, deg C = K - 273.15, deg R = deg F + 459.67.
// A temperature inside a compound unit (BTU/H/SF/DEG F) is a temperature
// difference: 1 deg F = 1 deg R = 5/9 K, 1 deg C = 1 K.
//
// Spellings: besides the texts of the table, each part of a compound text
// (the parts between "/") may write the hour as HR (BTU/HR, LB/FT/HR) and a
// temperature without its space (DEGF, DEGC, DEGR), alone or in a compound
// (BTU/HR/SF/DEGF). Nothing else is read into a text.
#include "host/cvx_utilities.h"

#include "project_internal.h"
#include "text_internal.h"
#include "units/exact_units.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The exact definitions (units/exact_units.h) under the table's short names.
constexpr double kFoot = units::kMetresPerFoot;               // m
constexpr double kInch = units::kMetresPerInch;               // m
constexpr double kPound = units::kKilogramsPerPound;          // kg
constexpr double kBtu = units::kJoulesPerBtu;                 // J
constexpr double kKilocalorie = units::kJoulesPerKilocalorie; // J
constexpr double kHorsepower = units::kWattsPerHorsepower;    // W
constexpr double kPoundForce = units::kNewtonsPerPoundForce;  // N
constexpr double kHour = units::kSecondsPerHour;              // s
constexpr double kRankine = units::kKelvinPerFahrenheitDegree;          // K per deg F (or deg R) of difference
constexpr double kFahrenheitToRankine = units::kRankineAtZeroFahrenheit;  // deg R at 0 deg F
constexpr double kCelsiusToKelvin = units::kKelvinAtZeroCelsius;          // K at 0 deg C

enum class Kind {
    kHeatRate,      // W
    kLength,        // m
    kArea,          // m2
    kCoefficient,   // W/m2/K
    kConductivity,  // W/m/K
    kMassFlow,      // kg/s
    kTemperature,   // K
    kPressure,      // Pa
    kDensity,       // kg/m3
    kViscosity,     // Pa s
    kHeatCapacity,  // J/kg/K
};

// One unit: up to three spellings (upper case, single spaces), its kind, and
// its factor and offset to the SI unit of the kind.
struct Unit {
    const char* texts[3];
    Kind kind;
    double factor;
    double offset;
};

const Unit kUnits[] = {
    {{"BTU/H"}, Kind::kHeatRate, kBtu / kHour, 0.0},
    {{"MMBTU/H"}, Kind::kHeatRate, 1e6 * kBtu / kHour, 0.0},
    {{"W"}, Kind::kHeatRate, 1.0, 0.0},
    {{"KW"}, Kind::kHeatRate, 1e3, 0.0},
    {{"MW"}, Kind::kHeatRate, 1e6, 0.0},
    {{"KCAL/H"}, Kind::kHeatRate, kKilocalorie / kHour, 0.0},
    {{"GJ/H"}, Kind::kHeatRate, 1e9 / kHour, 0.0},
    {{"HP"}, Kind::kHeatRate, kHorsepower, 0.0},

    {{"FEET", "FT"}, Kind::kLength, kFoot, 0.0},
    {{"INCHES", "IN"}, Kind::kLength, kInch, 0.0},
    {{"M"}, Kind::kLength, 1.0, 0.0},
    {{"CM"}, Kind::kLength, 1e-2, 0.0},
    {{"MM"}, Kind::kLength, 1e-3, 0.0},

    {{"SF", "FT2", "SQ FT"}, Kind::kArea, kFoot * kFoot, 0.0},
    {{"M2"}, Kind::kArea, 1.0, 0.0},

    {{"BTU/H/SF/DEG F"}, Kind::kCoefficient, kBtu / kHour / (kFoot * kFoot) / kRankine, 0.0},
    {{"W/M2/K"}, Kind::kCoefficient, 1.0, 0.0},
    {{"KCAL/H/M2/DEG C"}, Kind::kCoefficient, kKilocalorie / kHour, 0.0},

    {{"BTU/H/FT/DEG F"}, Kind::kConductivity, kBtu / kHour / kFoot / kRankine, 0.0},
    {{"W/M/K"}, Kind::kConductivity, 1.0, 0.0},
    {{"KCAL/H/M/DEG C"}, Kind::kConductivity, kKilocalorie / kHour, 0.0},

    {{"LB/H"}, Kind::kMassFlow, kPound / kHour, 0.0},
    {{"KG/H"}, Kind::kMassFlow, 1.0 / kHour, 0.0},
    {{"KG/S"}, Kind::kMassFlow, 1.0, 0.0},
    {{"T/H"}, Kind::kMassFlow, 1e3 / kHour, 0.0},

    {{"DEG F"}, Kind::kTemperature, kRankine, kFahrenheitToRankine},
    {{"DEG C"}, Kind::kTemperature, 1.0, kCelsiusToKelvin},
    {{"K"}, Kind::kTemperature, 1.0, 0.0},
    {{"DEG R"}, Kind::kTemperature, kRankine, 0.0},

    {{"PSI", "PSIA"}, Kind::kPressure, kPoundForce / (kInch * kInch), 0.0},
    {{"KPA"}, Kind::kPressure, 1e3, 0.0},
    {{"BAR"}, Kind::kPressure, 1e5, 0.0},
    {{"MPA"}, Kind::kPressure, 1e6, 0.0},
    {{"PA"}, Kind::kPressure, 1.0, 0.0},

    {{"PCF", "LB/FT3"}, Kind::kDensity, kPound / (kFoot * kFoot * kFoot), 0.0},
    {{"KG/M3"}, Kind::kDensity, 1.0, 0.0},

    {{"LB/FT/H"}, Kind::kViscosity, kPound / kFoot / kHour, 0.0},
    {{"CP"}, Kind::kViscosity, 1e-3, 0.0},
    {{"PA*S"}, Kind::kViscosity, 1.0, 0.0},
    {{"MPA*S"}, Kind::kViscosity, 1e-3, 0.0},

    {{"BTU/LB/DEG F"}, Kind::kHeatCapacity, kBtu / kPound / kRankine, 0.0},
    {{"KJ/KG/K"}, Kind::kHeatCapacity, 1e3, 0.0},
    {{"J/KG/K"}, Kind::kHeatCapacity, 1.0, 0.0},
    {{"KCAL/KG/DEG C"}, Kind::kHeatCapacity, kKilocalorie, 0.0},
};

// The names of the kinds, as units_kind gives them.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::kHeatRate: return "heat rate";
    case Kind::kLength: return "length";
    case Kind::kArea: return "area";
    case Kind::kCoefficient: return "heat transfer coefficient";
    case Kind::kConductivity: return "thermal conductivity";
    case Kind::kMassFlow: return "mass flow";
    case Kind::kTemperature: return "temperature";
    case Kind::kPressure: return "pressure";
    case Kind::kDensity: return "density";
    case Kind::kViscosity: return "viscosity";
    case Kind::kHeatCapacity: return "heat capacity";
    }
    return "";
}

// Other spellings of one part of a compound text (upper case), and the part
// of the table's texts they stand for.
struct PartSpelling {
    const char* written;
    const char* meant;
};
const PartSpelling kPartSpellings[] = {
    {"HR", "H"}, {"DEGF", "DEG F"}, {"DEGC", "DEG C"}, {"DEGR", "DEG R"},
};

// A text in normal form: trimmed, every run of inner white space one space,
// ASCII letters in upper case. No text that names a unit is longer than
// kLongestNormalText ("KCAL/HR/M2/DEG C" has 16 characters); a longer one is
// only marked as such.
constexpr std::size_t kLongestNormalText = 31;

struct NormalText {
    char text[kLongestNormalText + 1] = {};
    std::size_t length = 0;
    bool tooLong = false;
};

NormalText Normalise(const char* text) {
    NormalText normal;
    bool pendingSpace = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (cvx_text::IsSpace(*c)) {
            pendingSpace = normal.length > 0;
            continue;
        }
        const std::size_t needed = pendingSpace ? 2 : 1;
        if (normal.length + needed > kLongestNormalText) {
            normal.tooLong = true;
            return normal;
        }
        if (pendingSpace) normal.text[normal.length++] = ' ';
        pendingSpace = false;
        normal.text[normal.length++] = cvx_text::ToUpper(*c);
    }
    normal.text[normal.length] = '\0';
    return normal;
}

// Every normal text that names a unit, in an open-addressing hash table built
// once: each text of the table with each part between "/" in each of its
// spellings ("LB/FT/H" also as "LB/FT/HR"; "BTU/H/SF/DEG F" in four ways).
// A text found under two units names the first, in the order of kUnits.
class UnitIndex {
public:
    UnitIndex() {
        for (const Unit& unit : kUnits) {
            for (const char* text : unit.texts) {
                if (text != nullptr) AddSpellings(text, "", &unit);
            }
        }
    }

    const Unit* Find(const NormalText& normal) const {
        if (normal.tooLong) return nullptr;
        for (std::size_t i = Hash(normal.text, normal.length);; i = (i + 1) % kSlots) {
            const Slot& slot = slots_[i];
            if (slot.unit == nullptr) return nullptr;
            if (slot.length == normal.length && std::memcmp(slot.text, normal.text, normal.length) == 0)
                return slot.unit;
        }
    }

private:
    // Over twice the texts indexed, so that a probe meets a free slot soon.
    static constexpr std::size_t kSlots = 512;

    struct Slot {
        char text[kLongestNormalText + 1];
        std::size_t length;
        const Unit* unit;
    };

    // FNV-1a of the text, as a slot.
    static std::size_t Hash(const char* text, std::size_t length) {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 0; i < length; ++i) {
            hash ^= static_cast<unsigned char>(text[i]);
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash % kSlots);
    }

    // `done` (the spellings of the parts before `rest`) followed by each
    // spelling of the next part of `rest`, and so on to the last part.
    void AddSpellings(const char* rest, const std::string& done, const Unit* unit) {
        const char* slash = std::strchr(rest, '/');
        const std::string part = slash == nullptr ? std::string(rest) : std::string(rest, slash);
        const auto add = [&](const std::string& spelled) {
            if (slash == nullptr) Add(done + spelled, unit);
            else AddSpellings(slash + 1, done + spelled + "/", unit);
        };
        add(part);
        for (const PartSpelling& spelling : kPartSpellings) {
            if (part == spelling.meant) add(spelling.written);
        }
    }

    void Add(const std::string& text, const Unit* unit) {
        if (text.size() > kLongestNormalText) return;
        for (std::size_t i = Hash(text.data(), text.size());; i = (i + 1) % kSlots) {
            Slot& slot = slots_[i];
            if (slot.unit != nullptr && slot.length == text.size() &&
                std::memcmp(slot.text, text.data(), text.size()) == 0)
                return;  // the first unit keeps it
            if (slot.unit == nullptr) {
                std::memcpy(slot.text, text.data(), text.size());
                slot.text[text.size()] = '\0';
                slot.length = text.size();
                slot.unit = unit;
                return;
            }
        }
    }

    Slot slots_[kSlots] = {};
};

const Unit* FindUnit(const NormalText& normal) {
    static const UnitIndex index;
    return index.Find(normal);
}

}  // namespace

int units_adjust(const char* fromUnits, const char* toUnits, const double* input, double* output, char* unitsBuffer,
                 const char* /*option*/, const char* /*mode*/) {
    if (fromUnits == nullptr || toUnits == nullptr) return kUnitsUnknown;
    const NormalText toNormal = Normalise(toUnits);
    const Unit* from = FindUnit(Normalise(fromUnits));
    const Unit* to = FindUnit(toNormal);
    if (from == nullptr || to == nullptr) return kUnitsUnknown;
    if (from->kind != to->kind) return kUnitsIncompatible;
    if (input == nullptr || output == nullptr) return kUnitsNoValue;

    if (from == to) {
        *output = *input;  // the same unit under another spelling: no arithmetic, nothing lost
    } else {
        *output = (*input + from->offset) * (from->factor / to->factor) - to->offset;
    }
    if (unitsBuffer != nullptr) std::memcpy(unitsBuffer, toNormal.text, toNormal.length + 1);  // a known text fits
    return kUnitsConverted;
}

const char* units_kind(const char* units) {
    if (units == nullptr) return nullptr;
    const Unit* unit = FindUnit(Normalise(units));
    return unit == nullptr ? nullptr : KindName(unit->kind);
}

const char* units_text_at(int index, const char** kind, int* si) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(kUnits)) return nullptr;
    const Unit& unit = kUnits[index];
    if (kind != nullptr) *kind = KindName(unit.kind);
    if (si != nullptr) *si = unit.factor == 1.0 && unit.offset == 0.0 ? 1 : 0;
    return unit.texts[0];
}

int qrt_get_and_adjust_criteria_n(const char* category, const char* name, double* value, const char* toUnits) {
    const CvxProject* project = cvx_project::LiveCriteriaProject();
    if (project == nullptr || value == nullptr) return 0;
    const CvxPropertyValue* criterion = project->FindCriterion(category, name);
    if (criterion == nullptr || criterion->units.empty()) return 0;
    const int converted =
        units_adjust(criterion->units.c_str(), toUnits, &criterion->value, value, nullptr, "", "b");
    return converted == kUnitsConverted ? 1 : 0;
}
