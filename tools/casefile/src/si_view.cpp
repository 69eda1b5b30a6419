// SI views of the module's results. The module works and answers in English
// units whatever the project's units; a metric user also wants the SI value.
// Every factor is built from the exact definitions of units/exact_units.h
// (1 psi = 1 lbf/in2 = 6.894757 kPa, a temperature difference of 1 deg F =
// 5/9 K).
// So 1 BTU/h = 0.29307107017 W and 1 BTU/h/ft2/deg F = 5.6782633411 W/m2/K.
#include "casefile/case_file.h"

#include "host/cvx_objects.h"
#include "units/exact_units.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace casefile {
namespace {

using units::kJoulesPerBtu;
using units::kKelvinPerFahrenheitDegree;  // of a temperature difference
using units::kKilogramsPerPound;
using units::kMetresPerFoot;
using units::kMetresPerInch;
using units::kNewtonsPerPoundForce;
using units::kSecondsPerHour;
using units::kSecondsPerMinute;
using units::kWattsPerHorsepower;

constexpr double kWattsPerBtuPerHour = kJoulesPerBtu / kSecondsPerHour;
constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;

// One English unit as the module writes it (and as the tool's report writes
// it), its SI unit and the factor to it. A temperature is a difference here:
// the results hold none but the LMTD.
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
    {{"BTU/H/FT/DEG F", nullptr}, "W/m/K", kWattsPerBtuPerHour / kMetresPerFoot / kKelvinPerFahrenheitDegree},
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


}  // namespace

bool ToSi(double value, const std::string& englishUnits, SiValue& si) {
    for (const SiUnit& unit : kSiUnits) {
        for (const char* text : unit.english) {
            if (text != nullptr && englishUnits == text) {
                si = {value * unit.factor, unit.si};
                return true;
            }
        }
    }
    return false;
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
