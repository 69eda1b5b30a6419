// Units conversion: factors from the exact unit definitions, aliases copied
// without arithmetic, and failures that leave the output alone.
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ConversionCase {
    const char* from;
    const char* to;
    double input;
    double expected;  // worked out by hand from the exact definitions, see each row
};

// Definitions used: ft 0.3048 m, in 0.0254 m, lb 0.45359237 kg,
// BTU 1055.05585262 J, kcal 4186.8 J, hp 745.69987158227022 W,
// lbf 4.4482216152605 N, h 3600 s, deg F difference 5/9 K.
const ConversionCase kConversions[] = {
    // 1000 W / (1055.05585262 J / 3600 s) = 3600000 / 1055.05585262
    {"KW", "BTU/H", 1.0, 3412.141633127942},
    // 10^6 BTU/H by definition
    {"MMBTU/H", "BTU/H", 1.0, 1e6},
    // 745.69987158227022 * 3600 / 1055.05585262
    {"HP", "BTU/H", 1.0, 2544.4335776440239},
    {"HP", "W", 1.0, 745.69987158227022},
    // 3.6e9 J / 3600 s = 1e6 W
    {"GJ/H", "MW", 3.6, 1.0},
    // 4186.8 / 3600
    {"KCAL/H", "W", 1.0, 1.163},
    // 12 * 0.0254 / 0.3048
    {"IN", "FEET", 12.0, 1.0},
    // 1 / 0.3048
    {"M", "FT", 1.0, 3.2808398950131235},
    // 1 m / 0.0254
    {"MM", "INCHES", 1000.0, 39.370078740157481},
    {"CM", "MM", 2.5, 25.0},
    // 1 / 0.3048^2
    {"M2", "SF", 1.0, 10.763910416709722},
    // 1 BTU/h/ft2/F = (1055.05585262/3600) / 0.3048^2 * 9/5 W/m2/K = 5.678263341113488
    {"BTU/H/SF/DEG F", "W/M2/K", 1.0, 5.678263341113488},
    {"W/M2/K", "BTU/H/SF/DEG F", 1.0, 0.17611018368230585},
    // 10 * 4186.8 / 3600: a temperature inside a compound unit is a difference
    {"KCAL/H/M2/DEG C", "W/M2/K", 10.0, 11.63},
    // 1 / ((1055.05585262/3600) / 0.3048 * 9/5)
    {"W/M/K", "BTU/H/FT/DEG F", 1.0, 0.57778931654299814},
    {"KCAL/H/M/DEG C", "W/M/K", 3.6, 4.1868},
    // 3600 / 0.45359237
    {"KG/S", "LB/H", 1.0, 7936.6414386555925},
    // 1000 / 0.45359237
    {"T/H", "LB/H", 1.0, 2204.6226218487759},
    {"KG/H", "T/H", 500.0, 0.5},
    // (100 + 273.15) K * 9/5 - 459.67 = 671.67 - 459.67
    {"DEG C", "DEG F", 100.0, 212.0},
    // (0 + 459.67) * 5/9 - 273.15 = -160/9
    {"DEG F", "DEG C", 0.0, -17.777777777777779},
    {"DEG F", "K", -459.67, 0.0},
    // 300 K * 9/5
    {"K", "DEG R", 300.0, 540.0},
    {"DEG R", "DEG F", 671.67, 212.0},
    // 4.4482216152605 / 0.0254^2 / 1000
    {"PSI", "KPA", 1.0, 6.8947572931683609},
    // 1e5 / 6894.757293168361
    {"BAR", "PSIA", 1.0, 14.503773773020921},
    {"MPA", "BAR", 1.0, 10.0},
    {"PA", "KPA", 2500.0, 2.5},
    // 0.3048^3 / 0.45359237
    {"KG/M3", "PCF", 1.0, 0.062427960576144609},
    {"LB/FT3", "KG/M3", 1.0, 16.018463373960138},
    // 1e-3 / (0.45359237 / 0.3048 / 3600)
    {"CP", "LB/FT/H", 1.0, 2.4190883105022247},
    {"MPA*S", "CP", 1.5, 1.5},
    {"PA*S", "CP", 1.0, 1000.0},
    // 1000 / 4186.8
    {"KJ/KG/K", "BTU/LB/DEG F", 1.0, 0.23884589662749595},
    // 1 BTU/lb/F = 1055.05585262 / 0.45359237 * 9/5 = 4186.8 J/kg/K = 1 kcal/kg/C exactly
    {"KCAL/KG/DEG C", "BTU/LB/DEG F", 1.0, 1.0},
    {"J/KG/K", "KJ/KG/K", 4186.8, 4.1868},
    // Case and white space do not matter.
    {"kw", "btu/h", 1.0, 3412.141633127942},
    {"  deg   c ", "\tDeg F\n", 100.0, 212.0},
    {"sq  ft", "m2", 1.0, 0.09290304},
};

TEST(UnitsAdjust, ConversionTable) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        double output = -12345.0;
        EXPECT_EQ(units_adjust(c.from, c.to, &c.input, &output, nullptr, "", "b"), kUnitsConverted);
        EXPECT_NEAR(output, c.expected, 1e-12 * std::fabs(c.expected) + 1e-12);
    }
}

// Two spellings of one unit copy the value bit for bit; arithmetic through
// the SI unit would change 0.1 deg F ((0.1 + 459.67) - 459.67 is not 0.1).
TEST(UnitsAdjust, SameUnitCopiesExactly) {
    struct SameCase { const char* from; const char* to; double input; };
    const SameCase kSame[] = {
        {"IN", "INCHES", 2.76},        {"ft", "FEET", 0.1},        {"SQ FT", "SF", 1234.567},
        {"FT2", "sq ft", 0.3},         {"PSIA", "PSI", 35.824},    {"pcf", "LB/FT3", 54.9},
        {"DEG F", " deg  f ", 0.1},    {"DEG C", "DEG C", 0.1},    {"BTU/H", "BTU/H", 1.0 / 3.0},
    };
    for (const SameCase& c : kSame) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        double output = 0.0;
        EXPECT_EQ(units_adjust(c.from, c.to, &c.input, &output, nullptr, "", "b"), kUnitsConverted);
        EXPECT_EQ(std::memcmp(&output, &c.input, sizeof output), 0);
    }
}

TEST(UnitsAdjust, FailuresLeaveOutputAndBufferUntouched) {
    struct FailureCase { const char* from; const char* to; int code; };
    const FailureCase kFailures[] = {
        {"FURLONG", "FEET", kUnitsUnknown},
        {"FEET", "FURLONG", kUnitsUnknown},
        {"", "FEET", kUnitsUnknown},
        {"FEET", "   ", kUnitsUnknown},
        {"BTU/HOUR", "BTU/H", kUnitsUnknown},
        {"PSIG", "PSI", kUnitsUnknown},  // a gauge pressure needs the ambient pressure: not known
        {"FT", "LB/H", kUnitsIncompatible},
        {"DEG F", "BTU/H/SF/DEG F", kUnitsIncompatible},
        {"W", "W/M2/K", kUnitsIncompatible},
        {"SF", "FT", kUnitsIncompatible},
        {"CP", "KG/M3", kUnitsIncompatible},
        {nullptr, "FEET", kUnitsUnknown},
        {"FEET", nullptr, kUnitsUnknown},
    };
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(std::string(c.from ? c.from : "(null)") + " -> " + (c.to ? c.to : "(null)"));
        const double input = 7.0;
        double output = -1.5;
        char buffer[256] = "untouched";
        EXPECT_EQ(units_adjust(c.from, c.to, &input, &output, buffer, "", "b"), c.code);
        EXPECT_EQ(output, -1.5);
        EXPECT_STREQ(buffer, "untouched");
    }
}

// HR for the hour and DEGF, DEGC, DEGR for the temperatures, alone or in a
// compound: each converts bit for bit as the table's own spelling does.
TEST(UnitsAdjust, HourAndDegreeSpellingsConvertAsTheTableTexts) {
    struct SpellingCase { const char* written; const char* table; const char* to; double input; };
    const SpellingCase kSpellings[] = {
        {"BTU/HR", "BTU/H", "KW", 9.9e6},
        {"mmbtu/hr", "MMBTU/H", "BTU/H", 9.9},
        {"LB/HR", "LB/H", "KG/S", 150000.0},
        {"KG/HR", "KG/H", "LB/H", 40000.0},
        {"T/HR", "T/H", "LB/H", 12.5},
        {"KCAL/HR", "KCAL/H", "BTU/H", 1e6},
        {"GJ/HR", "GJ/H", "BTU/H", 3.6},
        {"LB/FT/HR", "LB/FT/H", "CP", 0.68},
        {"BTU/HR/SF/DEG F", "BTU/H/SF/DEG F", "W/M2/K", 120.0},
        {"BTU/HR/SF/DEGF", "BTU/H/SF/DEG F", "W/M2/K", 120.0},
        {"BTU/HR/FT/DEGF", "BTU/H/FT/DEG F", "W/M/K", 26.0},
        {"KCAL/HR/M2/DEGC", "KCAL/H/M2/DEG C", "BTU/H/SF/DEG F", 500.0},
        {"KCAL/HR/M/DEG C", "KCAL/H/M/DEG C", "W/M/K", 40.0},
        {"BTU/LB/DEGF", "BTU/LB/DEG F", "KJ/KG/K", 0.58},
        {"KCAL/KG/DEGC", "KCAL/KG/DEG C", "J/KG/K", 0.5},
        {"degF", "DEG F", "DEG C", 368.33},
        {"DEGC", "DEG C", "DEG F", 35.0},
        {" degr ", "DEG R", "K", 540.0},
    };
    for (const SpellingCase& c : kSpellings) {
        SCOPED_TRACE(std::string(c.written) + " as " + c.table);
        double written = 0.0;
        double table = 1.0;
        ASSERT_EQ(units_adjust(c.written, c.to, &c.input, &written, nullptr, "", "b"), kUnitsConverted);
        ASSERT_EQ(units_adjust(c.table, c.to, &c.input, &table, nullptr, "", "b"), kUnitsConverted);
        EXPECT_EQ(std::memcmp(&written, &table, sizeof written), 0);
        // The two spellings are one unit: copied without arithmetic.
        double copied = 0.0;
        EXPECT_EQ(units_adjust(c.written, c.table, &c.input, &copied, nullptr, "", "b"), kUnitsConverted);
        EXPECT_EQ(std::memcmp(&copied, &c.input, sizeof copied), 0);
    }
}

// Only whole parts are respelled: near misses stay unknown.
TEST(UnitsAdjust, NearMissesOfTheNewSpellingsStayUnknown) {
    const char* const kNearMisses[] = {
        "BTU/HRS", "BTU/HOUR", "LB/HR2", "HR", "BTUHR", "BTU/H R", "BTU-HR",
        "DEGK", "DEG", "DEGFF", "DEG-F", "DEG/F", "BTU/HR/SF/DEG", "DEGREES F", "F", "C",
    };
    for (const char* text : kNearMisses) {
        SCOPED_TRACE(text);
        const double input = 7.0;
        double output = -1.5;
        EXPECT_EQ(units_adjust(text, "BTU/H", &input, &output, nullptr, "", "b"), kUnitsUnknown);
        EXPECT_EQ(units_adjust(text, "DEG F", &input, &output, nullptr, "", "b"), kUnitsUnknown);
        EXPECT_EQ(output, -1.5);
        EXPECT_EQ(units_kind(text), nullptr);
    }
}

// The kind of a known text in any of its spellings; two texts convert
// exactly when their kinds are the same.
TEST(UnitsKind, NamesTheKindOfKnownTexts) {
    struct KindCase { const char* text; const char* kind; };
    const KindCase kKinds[] = {
        {"BTU/H", "heat rate"},       {"hp", "heat rate"},         {"ft", "length"},
        {" sq  ft", "area"},          {"BTU/HR/SF/DEGF", "heat transfer coefficient"},
        {"W/M/K", "thermal conductivity"}, {"lb/hr", "mass flow"}, {"degC", "temperature"},
        {"PSIA", "pressure"},         {"KG/M3", "density"},        {"cP", "viscosity"},
        {"KJ/KG/K", "heat capacity"},
    };
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(units_kind(c.text), nullptr);
        EXPECT_STREQ(units_kind(c.text), c.kind);
    }
    EXPECT_EQ(units_kind(nullptr), nullptr);
    EXPECT_EQ(units_kind(""), nullptr);
    EXPECT_EQ(units_kind("cSt"), nullptr);  // kinematic viscosity: not known
}

TEST(UnitsAdjust, NullValueAddressesAreRefused) {
    const double input = 1.0;
    double output = 3.0;
    EXPECT_EQ(units_adjust("FT", "IN", nullptr, &output, nullptr, "", "b"), kUnitsNoValue);
    EXPECT_EQ(output, 3.0);
    EXPECT_EQ(units_adjust("FT", "IN", &input, nullptr, nullptr, "", "b"), kUnitsNoValue);
    EXPECT_EQ(units_adjust("FT", "IN", &input, &output, nullptr, nullptr, nullptr), kUnitsConverted);
    EXPECT_NEAR(output, 12.0, 1e-12);  // 0.3048 / 0.0254
}

// The target text is written in its plain form: trimmed, single-spaced, upper case.
TEST(UnitsAdjust, WritesTargetTextIntoBuffer) {
    const double input = 1.0;
    double output = 0.0;
    char buffer[256];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(units_adjust("FT", "  inches ", &input, &output, buffer, "", "b"), kUnitsConverted);
    EXPECT_STREQ(buffer, "INCHES");
    EXPECT_EQ(units_adjust("DEG C", "deg   f", &input, &output, buffer, "", "b"), kUnitsConverted);
    EXPECT_STREQ(buffer, "DEG F");
}

// A NaN converts to NaN; the infinities keep their sign.
TEST(UnitsAdjust, NonFiniteValuesPassThrough) {
    const double nan = std::nan("");
    const double negativeInfinity = -HUGE_VAL;
    double output = 0.0;
    EXPECT_EQ(units_adjust("KW", "BTU/H", &nan, &output, nullptr, "", "b"), kUnitsConverted);
    EXPECT_TRUE(std::isnan(output));
    EXPECT_EQ(units_adjust("DEG C", "DEG F", &negativeInfinity, &output, nullptr, "", "b"), kUnitsConverted);
    EXPECT_EQ(output, -HUGE_VAL);
}

// --- The lookup table against the scan it replaced --------------------------
//
// The reference reads a text as the scan of the table did: the text made
// normal (trimmed, inner white space one space, upper case), each part
// between "/" that is another spelling replaced by the table's, and the
// result compared with the texts of the table. Two texts that the reference
// reads as table texts must convert as those table texts do, bit for bit, and
// the units buffer must receive the normal text; a text it does not read must
// stay unknown.

std::string ScanNormal(const std::string& text) {
    std::string normal;
    bool pendingSpace = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            pendingSpace = !normal.empty();
            continue;
        }
        if (pendingSpace) normal.push_back(' ');
        pendingSpace = false;
        normal.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return normal;
}

std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t slash; (slash = text.find('/', begin)) != std::string::npos; begin = slash + 1)
        parts.push_back(text.substr(begin, slash - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

// The other spellings of a part, as written and as the table writes it.
const std::pair<const char*, const char*> kScanSpellings[] = {
    {"HR", "H"}, {"DEGF", "DEG F"}, {"DEGC", "DEG C"}, {"DEGR", "DEG R"}};

std::string ScanTableText(const std::string& text) {
    std::string spelled;
    const std::vector<std::string> parts = Parts(ScanNormal(text));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string meant = parts[i];
        for (const auto& [written, table] : kScanSpellings)
            if (parts[i] == written) meant = table;
        spelled += (i > 0 ? "/" : "") + meant;
    }
    return spelled;
}

// Every text of the table.
const char* const kTableTexts[] = {
    "BTU/H", "MMBTU/H", "W", "KW", "MW", "KCAL/H", "GJ/H", "HP", "FEET", "FT", "INCHES", "IN", "M", "CM",
    "MM", "SF", "FT2", "SQ FT", "M2", "BTU/H/SF/DEG F", "W/M2/K", "KCAL/H/M2/DEG C", "BTU/H/FT/DEG F",
    "W/M/K", "KCAL/H/M/DEG C", "LB/H", "KG/H", "KG/S", "T/H", "DEG F", "DEG C", "K", "DEG R", "PSI",
    "PSIA", "KPA", "BAR", "MPA", "PA", "PCF", "LB/FT3", "KG/M3", "LB/FT/H", "CP", "PA*S", "MPA*S",
    "BTU/LB/DEG F", "KJ/KG/K", "J/KG/K", "KCAL/KG/DEG C",
};

// The texts tried for one table text: each part in each of its spellings,
// then the table text in lower case, padded with white space, with its
// inner spaces doubled, and with spaces around its slashes (not read).
std::vector<std::string> WrittenForms(const std::string& table) {
    std::vector<std::string> forms{""};
    for (const std::string& part : Parts(table)) {
        std::vector<std::string> spellings{part};
        for (const auto& [written, meant] : kScanSpellings)
            if (part == meant) spellings.emplace_back(written);
        std::vector<std::string> longer;
        for (const std::string& form : forms)
            for (const std::string& spelling : spellings)
                longer.push_back(form.empty() ? spelling : form + "/" + spelling);
        forms = longer;
    }
    std::string lower;
    for (const char c : table) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    forms.push_back(lower);
    forms.push_back(" \t" + table + "\n ");
    std::string doubled;
    std::string spaced;
    for (const char c : table) {
        doubled += c == ' ' ? std::string("  ") : std::string(1, c);
        spaced += c == '/' ? std::string(" / ") : std::string(1, c);
    }
    forms.push_back(doubled);
    forms.push_back(spaced);
    return forms;
}

TEST(UnitsLookup, ConvertsEveryTextAndSpellingAsTheScanOfTheTable) {
    std::vector<std::string> texts;
    for (const char* table : kTableTexts)
        for (const std::string& form : WrittenForms(table)) texts.push_back(form);
    for (const char* unknown : {"", "H", "HR", "DEGF/H", "BTU/HRS", "KCAL/HR/M2/DEG C/X", "W/M2/K "})
        texts.emplace_back(unknown);
    texts.push_back(std::string(300, 'K'));

    const std::set<std::string> tableTexts(std::begin(kTableTexts), std::end(kTableTexts));
    const auto readsAsTable = [&](const std::string& text) { return tableTexts.count(ScanTableText(text)) > 0; };
    const double inputs[] = {1.0, -40.0, 123.456, 1e-300};
    int converted = 0;
    for (const std::string& from : texts) {
        SCOPED_TRACE("from \"" + from + "\"");
        const std::string fromTable = ScanTableText(from);
        ASSERT_EQ(units_kind(from.c_str()) != nullptr, readsAsTable(from));
        if (readsAsTable(from)) {
            EXPECT_STREQ(units_kind(from.c_str()), units_kind(fromTable.c_str()));
        }
        for (const std::string& to : texts) {
            SCOPED_TRACE("to \"" + to + "\"");
            const std::string toTable = ScanTableText(to);
            for (const double input : inputs) {
                double output = -7.0;
                char buffer[256] = "untouched";
                const int status = units_adjust(from.c_str(), to.c_str(), &input, &output, buffer, "", "b");
                if (!readsAsTable(from) || !readsAsTable(to)) {
                    ASSERT_EQ(status, kUnitsUnknown);
                    ASSERT_EQ(output, -7.0);
                    continue;
                }
                double expected = -7.0;
                const int expectedStatus =
                    units_adjust(fromTable.c_str(), toTable.c_str(), &input, &expected, nullptr, "", "b");
                ASSERT_EQ(status, expectedStatus);
                ASSERT_EQ(std::memcmp(&output, &expected, sizeof output), 0);
                if (status == kUnitsConverted) {
                    ASSERT_STREQ(buffer, ScanNormal(to).c_str());
                    ++converted;
                }
            }
        }
    }
    EXPECT_GT(converted, 10000);  // the pairs of one kind were reached
}

}  // namespace

// The listing of the units table: each text in the kind units_kind gives it,
// one spelling of each unit ("FEET", not also "FT"), and for each kind the
// one SI unit, which converts 1 to 1 into the SI texts written out here.
TEST(UnitsListing, GivesEachUnitOnceWithItsKindAndTheSiOneOfEachKind) {
    std::map<std::string, std::string> siOfKind;
    std::set<std::string> texts;
    int index = 0;
    for (const char* kind = nullptr; const char* text = units_text_at(index, &kind, nullptr); ++index) {
        SCOPED_TRACE(text);
        int si = -1;
        EXPECT_EQ(units_text_at(index, nullptr, &si), text);
        ASSERT_NE(units_kind(text), nullptr);
        EXPECT_STREQ(units_kind(text), kind);
        EXPECT_TRUE(texts.insert(text).second);
        if (si == 1) {
            EXPECT_TRUE(siOfKind.emplace(kind, text).second) << "a second SI unit of " << kind;
        }
    }
    EXPECT_EQ(units_text_at(index, nullptr, nullptr), nullptr);
    EXPECT_EQ(units_text_at(-1, nullptr, nullptr), nullptr);
    EXPECT_TRUE(texts.count("FEET") == 1 && texts.count("FT") == 0);
    const std::map<std::string, std::string> kSi = {
        {"heat rate", "W"},       {"length", "M"},        {"area", "M2"},
        {"heat transfer coefficient", "W/M2/K"}, {"thermal conductivity", "W/M/K"},
        {"mass flow", "KG/S"},    {"temperature", "K"},   {"pressure", "PA"},
        {"density", "KG/M3"},     {"viscosity", "PA*S"},  {"heat capacity", "J/KG/K"},
    };
    EXPECT_EQ(siOfKind, kSi);
}
