// SI views of the module's results. The module works and answers in English
// units whatever the project's units; a metric user also wants the SI value.
// Every factor is built from the exact definitions of units/exact_units.h
// (1 psi = 1 lbf/in2 = 6.894757 kPa, a temperature difference of 1 deg F =
// 5/9 K; a temperature on its scale, T K = (T F + 459.67) x 5/9).
// So 1 BTU/h = 0.29307107017 W and 1 BTU/h/ft2/deg F = 5.6782633411 W/m2/K.
#include "casefile/case_file.h"

#include "host/cvx_objects.h"
#include "units/exact_units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace casefile {
namespace {

using units::kJoulesPerBtu;
using units::kKelvinPerFahrenheitDegree;  // of a temperature difference
using units::kKilogramsPerPound;
using units::kMetresPerFoot;
using units::kMetresPerInch;
using units::kNewtonsPerPoundForce;
using units::kRankineAtZeroFahrenheit;
using units::kSecondsPerHour;
using units::kSecondsPerMinute;
using units::kWattsPerHorsepower;

constexpr double kWattsPerBtuPerHour = kJoulesPerBtu / kSecondsPerHour;
constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;

// One English unit as the module writes it (and as the tool's report writes
// it), its SI unit and the factor to it. A temperature is a difference here
// (the results hold none but the LMTD); ToSi converts one on its scale when
// asked.
struct SiUnit {
    const char* english[2];
    const char* si;
    double factor;
};

const SiUnit kSiUnits[] = {
    {{"BTU/H", "BTU/h"}, "kW", kWattsPerBtuPerHour / 1e3},
    {{"HP", "hp"}, "kW", kWattsPerHorsepower / 1e3},
    {{"FEET", "ft"}, "m", kMetresPerFoot},
    {{"INCHES", "in"}, "mm", kMetresPerInch * 1e3},  // tube and fin sizes read best in mm
    {{"SF", "ft2"}, "m2", kSquareMetresPerSquareFoot},
    {{"BTU/H/SF/DEG F", "BTU/h/ft2/F"}, "W/m2/K",
     kWattsPerBtuPerHour / kSquareMetresPerSquareFoot / kKelvinPerFahrenheitDegree},
    {{"BTU/H/FT/DEG F", "BTU/h/ft/F"}, "W/m/K", kWattsPerBtuPerHour / kMetresPerFoot / kKelvinPerFahrenheitDegree},
    {{"BTU/h/F", nullptr}, "W/K", kWattsPerBtuPerHour / kKelvinPerFahrenheitDegree},
    {{"DEG F", "F"}, "K", kKelvinPerFahrenheitDegree},
    {{"lb/h", nullptr}, "kg/s", kKilogramsPerPound / kSecondsPerHour},
    {{"lb/h/ft2", nullptr}, "kg/s/m2", kKilogramsPerPound / kSecondsPerHour / kSquareMetresPerSquareFoot},
    {{"ft/s", nullptr}, "m/s", kMetresPerFoot},
    {{"ft/min", nullptr}, "m/s", kMetresPerFoot / kSecondsPerMinute},
    {{"psi", nullptr}, "kPa", kNewtonsPerPoundForce / (kMetresPerInch * kMetresPerInch) / 1e3},
    {{"h ft2 F/BTU", nullptr}, "m2 K/W", kSquareMetresPerSquareFoot * kKelvinPerFahrenheitDegree / kWattsPerBtuPerHour},
    {{"cP", nullptr}, "mPa s", 1.0},
    {{"lb", nullptr}, "kg", kKilogramsPerPound},
    {{"lb/ft3", nullptr}, "kg/m3", kKilogramsPerPound / (kSquareMetresPerSquareFoot * kMetresPerFoot)},
    {{"1/ft2", nullptr}, "1/m2", 1.0 / kSquareMetresPerSquareFoot},
};

const SiUnit* SiUnitOf(const char* englishUnits, std::size_t length) {
    for (const SiUnit& unit : kSiUnits) {
        for (const char* text : unit.english) {
            if (text != nullptr && std::strlen(text) == length && std::memcmp(text, englishUnits, length) == 0)
                return &unit;
        }
    }
    return nullptr;
}

// A temperature's units (DEG F, F), which also have a scale.
bool IsTemperature(const SiUnit& unit) { return std::strcmp(unit.si, "K") == 0; }

SiValue Converted(double value, const SiUnit& unit, bool onScale) {
    if (onScale && IsTemperature(unit)) return {(value + kRankineAtZeroFahrenheit) * unit.factor, unit.si};
    return {value * unit.factor, unit.si};
}

// Character classes in ASCII alone, whatever the process locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The digits of a number's text that count as significant: all but its
// leading zeros (and none of its exponent).
int SignificantDigits(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (!IsDigit(c)) continue;
        leading = leading && c == '0';
        if (!leading) ++digits;
    }
    return digits;
}

// The longest English units text of the table, so that a sentence is read
// in one pass whatever its length.
std::size_t LongestUnitsText() {
    std::size_t longest = 0;
    for (const SiUnit& unit : kSiUnits) {
        for (const char* text : unit.english) {
            if (text != nullptr && std::strlen(text) > longest) longest = std::strlen(text);
        }
    }
    return longest;
}

bool IsUnitEnd(char c) { return !(IsLetterOrDigit(c) || c == '/' || c == '_'); }

}  // namespace

bool ToSi(double value, const std::string& englishUnits, SiValue& si, bool onScale) {
    const SiUnit* unit = SiUnitOf(englishUnits.c_str(), englishUnits.size());
    if (unit == nullptr) return false;
    si = Converted(value, *unit, onScale);
    return true;
}

std::string SiLike(const std::string& english, const char* englishUnits, bool onScale) {
    double value = 0.0;
    const char* end = english.c_str() + english.size();
    const std::from_chars_result read = std::from_chars(english.c_str(), end, value);
    const SiUnit* unit = SiUnitOf(englishUnits, std::strlen(englishUnits));
    if (english.empty() || read.ec != std::errc() || read.ptr != end || unit == nullptr) return english;
    const double si = Converted(value, *unit, onScale).value;
    if (onScale && IsTemperature(*unit)) {
        // A temperature on its scale to one decimal more than its English
        // text, as 1 F is 5/9 K: 140.0 F is 333.15 K, 140 F 333.2 K.
        const std::size_t point = english.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(english.size() - point - 1);
        char buffer[400];
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, si == 0.0 ? 0.0 : si, std::chars_format::fixed, decimals + 1);
        return written.ec == std::errc() ? std::string(buffer, written.ptr) : english;
    }
    // Three digits at the least; at the most six, as every figure shown to a
    // person (SiNumberText: a whole number beyond that in full).
    constexpr int kFewestSiDigits = 3;
    constexpr int kMostSiDigits = 6;
    const int digits = std::min(std::max(SignificantDigits(english), kFewestSiDigits), kMostSiDigits);
    return SiNumberText(si, digits);
}

std::string SiSentence(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // A number starts a word: a digit, or a minus sign before one.
        const std::size_t digit = text[i] == '-' ? i + 1 : i;
        const bool starts = digit < text.size() && IsDigit(text[digit]) &&
                            (i == 0 || !(IsLetterOrDigit(text[i - 1]) || text[i - 1] == '.'));
        double value = 0.0;
        const std::from_chars_result read =
            starts ? std::from_chars(text.c_str() + i, text.c_str() + text.size(), value) : std::from_chars_result{};
        if (!starts || read.ec != std::errc()) {
            out += text[i++];
            continue;
        }
        std::size_t numberEnd = static_cast<std::size_t>(read.ptr - text.c_str());
        if (text[numberEnd - 1] == '.') --numberEnd;  // a sentence's full stop
        const std::string number = text.substr(i, numberEnd - i);
        // The longest units text of the table that follows the number after
        // one space and ends a word.
        const SiUnit* unit = nullptr;
        std::size_t unitLength = 0;
        if (numberEnd < text.size() && text[numberEnd] == ' ') {
            const char* from = text.c_str() + numberEnd + 1;
            static const std::size_t longest = LongestUnitsText();
            const std::size_t room = text.size() - numberEnd - 1;
            for (std::size_t length = std::min(room, longest); length > 0 && unit == nullptr; --length) {
                if (length < room && !IsUnitEnd(from[length])) continue;
                unit = SiUnitOf(from, length);
                unitLength = length;
            }
        }
        if (unit == nullptr) {
            out += number;
            i = numberEnd;
            continue;
        }
        const std::string unitText = text.substr(numberEnd + 1, unitLength);
        // A temperature in a sentence is one on its scale ("air out at 140.0 F").
        out += SiLike(number, unitText.c_str(), true) + " " + unit->si;
        i = numberEnd + 1 + unitLength;
    }
    return out;
}

std::string SiNumberText(double value, int significant) {
    if (!std::isfinite(value)) return "?";
    if (value == 0.0) value = 0.0;  // no "-0"
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;
    // A whole number written in full from where general notation would take
    // an exponent.
    const bool whole = std::fabs(value) >= std::pow(10.0, significant);
    char buffer[400];
    const std::to_chars_result written =
        whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0)
              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("?");
}

std::string SiText(const std::string& valueText) {
    const CvxSlot slot(valueText.c_str(), VX_SLOT_TYPE_VALUE);
    SiValue si;
    if (slot.IsValid() == 0 || slot.IsNumber() == 0 || slot.HasUnits() == 0 || !ToSi(slot.Number(), slot.Units(), si))
        return "";
    return SiNumberText(si.value) + " " + si.units;
}

}  // namespace casefile
