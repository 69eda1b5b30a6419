// How the design parameters are taken: each key's rule, the not-given values,
// units conversion by the host, counts beyond 32 bits and over-long units.
#include "sizing_call_fixture.h"

#include <climits>
#include <cmath>

namespace {

// A value text, and the value the case record must have been loaded with.
struct ParameterCase {
    const char* key;
    std::string text;  // given as it stands; see `given`
    bool given;        // false: the key is not in the lists at all
    double CSizingExpert::*real;
    int CSizingExpert::*count;
    double expected;
};

// Exact factors of the host's units service.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kJoulesPerBtu = 1055.05585262;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kWattsPerHorsepower = 745.69987158227022;

// A units text with `spaces` blanks inside "BTU/H/FT/DEG F": the host collapses
// inner white space, so it still names the conductivity unit, and it is
// 12 + spaces + 1 bytes long.
std::string PaddedConductivityUnits(int spaces) {
    return "BTU/H/FT/DEG" + std::string(static_cast<std::size_t>(spaces), ' ') + "F";
}

std::vector<ParameterCase> Cases() {
    using E = CSizingExpert;
    return {
        // converted: a positive number with units, converted to the target
        {"DUTY", "2000000", true, &E::duty, nullptr, 0.0},  // no units: not given
        {"DUTY", "2000000\nBTU/H", true, &E::duty, nullptr, 2000000.0},
        // 1 kW = 1000 J/s = 1000 * 3600 / 1055.05585262 BTU/h, about 3412.14
        {"DUTY", "1\nKW", true, &E::duty, nullptr, 1000.0 * kSecondsPerHour / kJoulesPerBtu},
        {"DUTY", "-5\nBTU/H", true, &E::duty, nullptr, 0.0},
        {"DUTY", "0\nBTU/H", true, &E::duty, nullptr, 0.0},
        {"DUTY", "nan\nBTU/H", true, &E::duty, nullptr, 0.0},
        {"DUTY", "", true, &E::duty, nullptr, 0.0},
        {"DUTY", "", false, &E::duty, nullptr, 0.0},
        {"DUTY", "large", true, &E::duty, nullptr, 0.0},       // accepted by the slot, but no number
        {"DUTY", "5\nFEET", true, &E::duty, nullptr, 0.0},     // a length is no heat rate
        {"DUTY", "5\nFURLONG", true, &E::duty, nullptr, 0.0},  // not a known unit
        {"CpBayWidth", "12\nFEET", true, &E::bayWidth, nullptr, 12.0},
        {"CpBayWidth", "3.6576\nM", true, &E::bayWidth, nullptr, 3.6576 / kMetresPerFoot},  // 12 ft
        {"CpTubeLength", "40\nFT", true, &E::tubeLength, nullptr, 40.0},
        // 25.4 mm = 0.0254 m = 1 in
        {"CpTubeOutsideDiameterFirstService", "25.4\nMM", true, &E::tubeOutsideDiameter, nullptr, 1.0},
        {"CpTubeWallThicknessFirstService", "0.083\nINCHES", true, &E::tubeWallThickness, nullptr, 0.083},
        {"CpBareTubeAreaFirstService", "250\nSQ FT", true, &E::bareTubeArea, nullptr, 250.0},
        // 1 W/m2/K = 3600/1055.05585262 BTU/h per (1/0.3048^2 ft2) per (9/5 deg F)
        {"OVERALL HEAT TRANSFER COEFFICIENT", "1\nW/M2/K", true, &E::specifiedU, nullptr,
         kSecondsPerHour / kJoulesPerBtu * kMetresPerFoot * kMetresPerFoot * 5.0 / 9.0},
        {"CpTubePitch", "2.76\nIN", true, &E::tubePitch, nullptr, 2.76},  // same unit: copied, no arithmetic
        {"CpTubePitch", "-2.5\nINCHES", true, &E::tubePitch, nullptr, 0.0},
        {"CpTubePitch", "2.5", true, &E::tubePitch, nullptr, 0.0},
        {"FIN THICKNESS", "0.016\nIN", true, &E::finThickness, nullptr, 0.016},
        {"CpTubeFinHeight", "0.625\nINCHES", true, &E::finHeight, nullptr, 0.625},
        {"CpPowerPerFan", "1\nKW", true, &E::powerPerFan, nullptr, 1000.0 / kWattsPerHorsepower},  // about 1.341 hp
        {"TUBE MATERIAL CONDUCTIVITY", "26\nBTU/H/FT/DEG F", true, &E::tubeConductivity, nullptr, 26.0},
        // a units text of 255 bytes (12 + 242 + 1) is read; of 256 bytes the value is not given
        {"TUBE MATERIAL CONDUCTIVITY", "26\n" + PaddedConductivityUnits(242), true, &E::tubeConductivity, nullptr,
         26.0},
        {"TUBE MATERIAL CONDUCTIVITY", "26\n" + PaddedConductivityUnits(243), true, &E::tubeConductivity, nullptr,
         0.0},

        // count: a positive number truncated toward zero; units are ignored
        {"CpNumberBays", "2.7", true, nullptr, &E::numberOfBays, 2},
        {"CpNumberBays", "0.5", true, nullptr, &E::numberOfBays, 0},
        {"CpNumberBays", "-3", true, nullptr, &E::numberOfBays, 0},
        {"CpNumberBays", "3\nFEET", true, nullptr, &E::numberOfBays, 3},
        {"CpNumberTubeRows", "2147483647.9", true, nullptr, &E::tubeRows, INT_MAX},
        {"CpNumberTubeRows", "2147483648", true, nullptr, &E::tubeRows, INT_MAX},  // 2^31
        {"CpNumberTubeRows", "1e300", true, nullptr, &E::tubeRows, INT_MAX},
        {"CpNumberTubeRows", "inf", true, nullptr, &E::tubeRows, INT_MAX},
        {"CpNumberTubeRows", "nan", true, nullptr, &E::tubeRows, 0},
        {"CpNumberTubeRows", "4\n" + std::string(300, 'X'), true, nullptr, &E::tubeRows, 0},  // units too long
        {"CpFinPitch", "10", true, nullptr, &E::finsPerInch, 10},
        {"CpFinPitch", "10\nFEET", true, nullptr, &E::finsPerInch, 10},

        // factor: a positive number unchanged, otherwise 1.0
        {"HX Overdesign Factor", "", false, &E::overdesignFactor, nullptr, 1.0},
        {"HX Overdesign Factor", "", true, &E::overdesignFactor, nullptr, 1.0},
        {"HX Overdesign Factor", "0", true, &E::overdesignFactor, nullptr, 1.0},
        {"HX Overdesign Factor", "-1.2", true, &E::overdesignFactor, nullptr, 1.0},
        {"HX Overdesign Factor", "high", true, &E::overdesignFactor, nullptr, 1.0},
        {"HX Overdesign Factor", "1.25", true, &E::overdesignFactor, nullptr, 1.25},

        // plain: a positive number unchanged, without an upper bound
        {"TEMPERATURE CORRECTION FACTOR", "1.7", true, &E::correctionFactor, nullptr, 1.7},
        {"TEMPERATURE CORRECTION FACTOR", "-0.9", true, &E::correctionFactor, nullptr, 0.0},
        {"FIN EFFICIENCY", "3", true, &E::finEfficiency, nullptr, 3.0},
        {"ASPECT RATIO", "12\nFEET", true, &E::aspectRatio, nullptr, 12.0},
    };
}

}  // namespace

// Each value is seen in the loaded record of a sizing-mode run (applyFlag set,
// so a given number of bays is kept) whose process checks fail, so that no
// later stage changes what was loaded. The two coefficient limits are left
// out: the checks always replace them with 10 and 1000.
TEST_F(SizingCallTest, DesignParametersFollowTheirKeysRules) {
    for (const ParameterCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"" + (c.given ? "" : " (missing)"));
        Reset();
        applyFlag = true;
        FailTheChecks();
        if (c.given) Give(c.key, c.text);
        CSizingExpert finished(0);
        Call(0, &finished);
        const double loaded = c.real != nullptr ? finished.*c.real : static_cast<double>(finished.*c.count);
        EXPECT_NEAR(loaded, c.expected, std::fabs(c.expected) * 1e-14);
    }
}
