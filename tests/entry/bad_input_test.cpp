// Bad input through a whole sizing call, one table row per input, each with the
// outcome the rules give it: the result, the errors and warnings handed back,
// and where it matters a value text written back. No input may crash the
// call, hang it, leak a host object (the fixture checks every call) or write
// past a buffer (the suite also runs under AddressSanitizer).
//
// The fixture's stream: 100,000 lb/h of liquid at both ends, 368.33 to
// 260.33 deg F, air 80.33 to 170.33 deg F; every process check passes. Every
// row below starts from it with a duty of 2,000,000 BTU/h and nothing else
// given. Such a sizing succeeds at one bay without a message: the design
// coefficient is never below 10 BTU/h/ft2/degF (the calculated one inside the
// window 10..1000, else the midpoint 505), the corrected mean difference is
// 0.8 x 18 / ln(198/180) = 151.09 degF, and the largest bay of the search
// (29.5 ft, 127 tubes a row, 4 rows, working length 209 ft) has
// 4 x 127 x 209 x pi/12 = 27796 ft2, so it carries at least
// 10 x 27796 x 151.09 = 4.2e7 BTU/h. Every searched tube is between 4 and 7
// bundle widths (0.85 of the bay) long, so the aspect ratio stays below 6.
#include "sizing_call_fixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Messages of the module, as the rules quote them.
const char* const kNoDuty = "The duty must be greater than zero to size an air cooler";
const char* const kNoDesign = "No practical air cooler design was found with up to 100 bays";
const char* const kNoFlow = "Process fluid mass flow rate must be greater than zero";
const char* const kUnbalanced = "Process fluid mass flow rates at the inlet and outlet are not the same";
const char* const kInletBelowOutlet =
    "Process fluid inlet temperature cannot be less than the process fluid outlet temperature";
const char* const kInletBelowAirOutlet =
    "Process fluid inlet temperature cannot be less than or equal to the air outlet temperature";
const char* const kDiameter = "Specified tube outside diameter is outside the 1-2 inch range";
const char* const kPitch = "Specified tube pitch is outside the 2.250-2.750 inch range";
const char* const kBaysGiven = "Number of Bays shall not be specfied. Specified number of bays are overriden.";
const char* const kWidthAboveMaximum =
    "Specified bay width exceeds the maximum allowed; the maximum bay width is assumed";
const char* const kLengthAboveMaximum =
    "Specified tube length exceeds the maximum allowed; the maximum tube length is assumed";
const char* const kRowsAboveMaximum =
    "Specified number of rows exceeds the maximum allowed; the maximum number of rows is assumed";
const char* const kFinHeightCut = "Specified fin height is outside the 0.375-0.625 inch range, 0.625 inch assumed";
const char* const kTooManyFins = "Specified fins per inch is greater than 11; 11 fins per inch assumed";
const char* const kFinsTooThick =
    "Specified fin thickness is greater than than 0.024; 0.024 inch fin thickness assumed";
const char* const kHighU = "Specified U-value seems high; the largest value experienced is about 200 Btu/hr/ft^2/F.";
const char* const kHighOverdesign =
    "Specified heat exchnager overdesign factor is greater than 2.0, and looks high!";

const Notice kInletNotice{"Invalid entry for Hot Inlet stream.", "Sizing"};
const Notice kOutletNotice{"Invalid entry for Hot outlet stream.", "Sizing"};

// The exact decimal value of the double nearest 1e308, 309 digits (Python's
// str(int(1e308)), exact integer arithmetic), as "%f" writes it in full.
const std::string k1e308Fixed =
    "10000000000000000109790636294404554174049230967731184633681068290315758540491149153716332897849468889906124966"
    "97211725156115902837431400883283070091981460460312716645029330271856974896995885590433383844661650011784268976"
    "26212945177628091195786707458122783970171784415105291802893207873272974885715430223118336.000000";

// Index of a key among the 19 results written back.
int ResultIndex(const std::string& key) {
    const char* const kResultKeys[] = {
        "DUTY", "CpNumberBays", "Number of Fans Per Bay", "CpBayWidth", "CpNumberTubeRows", "CpTubeLength",
        "CpTubeOutsideDiameterFirstService", "CpTubeWallThicknessFirstService", "CpBareTubeAreaFirstService",
        "OVERALL HEAT TRANSFER COEFFICIENT", "TEMPERATURE CORRECTION FACTOR", "CpTubePitch", "CpFinPitch",
        "FIN THICKNESS", "CpTubeFinHeight", "ASPECT RATIO", "CpPowerPerFan", "TUBE MATERIAL CONDUCTIVITY", "LMTD"};
    for (int i = 0; i < 19; ++i) {
        if (key == kResultKeys[i]) return i;
    }
    return -1;
}

// One bad input and its outcome. `written` is the value text expected under
// `key` among the results (empty: not checked).
struct Outcome {
    int result;
    Texts errors;
    Texts warnings;
    std::string written;
};

}  // namespace

class BadInputTest : public SizingCallTest {
protected:
    void SetUp() override {
        SizingCallTest::SetUp();
        GiveDuty();
    }
    void GiveDuty() { Give("DUTY", "2000000\nBTU/H"); }

    // Calls and checks the outcome: the result and both message lists; the
    // parameter lists as passed after a failed run, else the 19 results with
    // `written` under `key`.
    void CallExpecting(const Outcome& expected, const std::string& key = "", int showMessages = 0) {
        const Texts passedNames = PassedNames(), passedValues = PassedValues();
        testing::internal::CaptureStderr();  // messages printed when showMessages is 1
        EXPECT_EQ(Call(showMessages), expected.result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(TextsOf(errors), expected.errors);
        EXPECT_EQ(TextsOf(warnings), expected.warnings);
        const bool rewritten = TextsOf(names) != passedNames;
        if (!rewritten) {
            EXPECT_EQ(expected.result, 0);
            EXPECT_EQ(TextsOf(values), passedValues);
            return;
        }
        ASSERT_EQ(TextsOf(values).size(), 19u);
        if (!expected.written.empty()) {
            EXPECT_EQ(TextsOf(values)[ResultIndex(key)], expected.written);
        }
    }
};

// NaN, both infinities and 1e308 in each design value. NaN and the negative
// infinity are not greater than 0, and +inf is not a finite number, so each is
// a value not given (0, or 1.0 for the overdesign factor) and the sizing
// succeeds as without it; only a count takes +inf, as 2147483647. Written with
// the target units text itself, 1e308 reaches the engine unchanged (no
// conversion arithmetic), and each count becomes 2147483647:
//   duty: 1e308 BTU/h is beyond any 100 bays of at most 4.2e7 BTU/h each;
//   bays: a given number is overridden, with the warning;
//   width, rows, length: held at 30 ft, 13 rows, 210 ft, with the warning (the
//     length with a width of 30 ft given too: 210/30 = 7, no aspect warning);
//   tube diameter and pitch: above their standard ranges, an error each;
//   wall thickness, fan power, tube conductivity: read by no stage, written
//     back as given ("%f" of 1e308 in full, every digit);
//   bare tube area: selects the bare-area mode, the design comes back with
//     the area as given and the bare-area message as the only error;
//   overdesign factor: the high-factor warning, and no bay count can reach it;
//   specified U: the high-U warning, used as given: the capacity ratio is
//     infinite, so the first candidate fits;
//   coefficient limits and aspect ratio: overwritten by the engine;
//   correction factor: above 1, replaced by 0.8 without a message;
//   fins per inch, fin thickness, fin height: cut to 11, 0.024 in, 0.625 in,
//     with their warnings; fin efficiency: the air-side resistance vanishes,
//     the tube side still gives a finite conductance.
TEST_F(BadInputTest, NonFiniteAndHugeDesignValues) {
    struct Row {
        const char* key;
        const char* units;  // appended after a line feed; null: a bare number
        Outcome nan, infinity, negativeInfinity, huge;
    };
    const Outcome fine{1, {}, {}, ""};
    const Row rows[] = {
        {"DUTY", "BTU/H", {0, {kNoDuty}, {}, ""}, {0, {kNoDuty}, {}, ""}, {0, {kNoDuty}, {}, ""},
         {0, {kNoDesign}, {}, ""}},
        {"CpNumberBays", nullptr, fine, {1, {}, {kBaysGiven}, ""}, fine, {1, {}, {kBaysGiven}, ""}},
        {"CpBayWidth", "FEET", fine, fine, fine,
         {1, {}, {kWidthAboveMaximum}, "30.000000\nFEET"}},
        {"CpNumberTubeRows", nullptr, fine, {1, {}, {kRowsAboveMaximum}, "13"}, fine,
         {1, {}, {kRowsAboveMaximum}, "13"}},
        {"CpTubeLength", "FEET", fine, fine, fine,
         {1, {}, {kLengthAboveMaximum}, "210.000000\nFEET"}},
        {"CpTubeOutsideDiameterFirstService", "INCHES", fine, fine, fine,
         {0, {kDiameter}, {}, ""}},
        {"CpTubeWallThicknessFirstService", "INCHES", {1, {}, {}, "0.000000\nINCHES"}, {1, {}, {}, "0.000000\nINCHES"},
         {1, {}, {}, "0.000000\nINCHES"}, {1, {}, {}, k1e308Fixed + "\nINCHES"}},
        {"CpBareTubeAreaFirstService", "SF", fine, fine, fine,
         {1, {kBareAreaMessage}, {}, k1e308Fixed + "\nSF"}},
        {"HX Overdesign Factor", nullptr, fine, fine, fine,
         {0, {kNoDesign}, {kHighOverdesign}, ""}},
        {"OVERALL HEAT TRANSFER COEFFICIENT", "BTU/H/SF/DEG F", fine,
         fine, fine, {1, {}, {kHighU}, k1e308Fixed + "\nBTU/H/SF/DEG F"}},
        {"OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT", "BTU/H/SF/DEG F", fine, fine, fine, fine},
        {"OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT", "BTU/H/SF/DEG F", fine, fine, fine, fine},
        {"TEMPERATURE CORRECTION FACTOR", nullptr, {1, {}, {}, "0.8"}, {1, {}, {}, "0.8"}, {1, {}, {}, "0.8"},
         {1, {}, {}, "0.8"}},
        {"CpTubePitch", "INCHES", fine, fine, fine, {0, {kPitch}, {}, ""}},
        {"CpFinPitch", nullptr, {1, {}, {}, "11"}, {1, {}, {kTooManyFins}, "11"}, {1, {}, {}, "11"},
         {1, {}, {kTooManyFins}, "11"}},
        {"FIN THICKNESS", "INCHES", {1, {}, {}, "0.020000\nINCHES"}, {1, {}, {}, "0.020000\nINCHES"},
         {1, {}, {}, "0.020000\nINCHES"}, {1, {}, {kFinsTooThick}, "0.024000\nINCHES"}},
        {"CpTubeFinHeight", "INCHES", {1, {}, {}, "0.625000\nINCHES"}, {1, {}, {}, "0.625000\nINCHES"},
         {1, {}, {}, "0.625000\nINCHES"}, {1, {}, {kFinHeightCut}, "0.625000\nINCHES"}},
        {"FIN EFFICIENCY", nullptr, fine, fine, fine, fine},
        {"ASPECT RATIO", nullptr, fine, fine, fine, fine},
        {"CpPowerPerFan", "HP", {1, {}, {}, "0.000000\nHP"}, {1, {}, {}, "0.000000\nHP"}, {1, {}, {}, "0.000000\nHP"},
         {1, {}, {}, k1e308Fixed + "\nHP"}},
        {"TUBE MATERIAL CONDUCTIVITY", "BTU/H/FT/DEG F", {1, {}, {}, "0.000000\nBTU/H/FT/DEG F"},
         {1, {}, {}, "0.000000\nBTU/H/FT/DEG F"}, {1, {}, {}, "0.000000\nBTU/H/FT/DEG F"},
         {1, {}, {}, k1e308Fixed + "\nBTU/H/FT/DEG F"}},
    };
    for (const Row& row : rows) {
        const std::pair<const char*, const Outcome*> inputs[] = {
            {"nan", &row.nan}, {"inf", &row.infinity}, {"-inf", &row.negativeInfinity}, {"1e308", &row.huge}};
        for (const auto& value : inputs) {
            std::string text = value.first;
            if (row.units != nullptr) text += "\n" + std::string(row.units);
            SCOPED_TRACE(std::string(row.key) + " = " + value.first);
            Reset();
            GiveDuty();
            Give(row.key, text);
            if (std::string(row.key) == "CpTubeLength") Give("CpBayWidth", "30\nFEET");
            CallExpecting(*value.second, row.key);
        }
    }
}

// NaN, both infinities and 1e308 in each property of the entering stream,
// given in the property's own units (no conversion arithmetic). NaN and the
// infinities are not finite numbers: the property keeps its built-in default,
// as if the project did not give it. The liquid flow has no default (0), so
// the entering stream then has no flow; every other default lets the sizing
// go through. 1e308 is taken:
//   flows: 1e308 lb/h against 100,000 lb/h out is no mass balance;
//   temperature: a huge mean difference, so the first candidate fits;
//   liquid viscosity: Pr = 1e308 x 1.0629 / 0.3882 overflows to inf while
//     the Reynolds number, about 4e6 x 0.0775 / 1e308, stays a positive
//     normal number, so the tube side adds no resistance and the air side
//     alone sizes the cooler; a conductivity or heat capacity of 1e308 leaves
//     the coefficient finite;
//   pressure, liquid density and the vapour properties: not used for a
//     stream that is liquid at both ends.
TEST_F(BadInputTest, NonFiniteAndHugeStreamProperties) {
    struct Row {
        const char* property;
        const char* units;
        Outcome notFinite, huge;
    };
    const Outcome fine{1, {}, {}, ""};
    const Outcome noFlow{0, {kNoFlow}, {}, ""};
    const Row rows[] = {
        {"LIQUID MASS FLOW", "LB/H", noFlow, {0, {kUnbalanced}, {}, ""}},
        {"VAPOR MASS FLOW", "LB/H", fine, {0, {kUnbalanced}, {}, ""}},
        {"TEMPERATURE", "DEG F", fine, fine},
        {"PRESSURE", "PSI", fine, fine},
        {"LIQUID MASS DENSITY", "PCF", fine, fine},
        {"LIQUID VISCOSITY", "LB/FT/H", fine, fine},
        {"LIQUID CONDUCTIVITY", "BTU/H/FT/DEG F", fine, fine},
        {"LIQUID SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", fine, fine},
        {"VAPOR MASS DENSITY", "PCF", fine, fine},
        {"VAPOR VISCOSITY", "LB/FT/H", fine, fine},
        {"VAPOR CONDUCTIVITY", "BTU/H/FT/DEG F", fine, fine},
        {"VAPOR SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", fine, fine},
    };
    for (const Row& row : rows) {
        const std::pair<double, const Outcome*> inputs[] = {{std::nan(""), &row.notFinite},
                                                            {HUGE_VAL, &row.notFinite},
                                                            {-HUGE_VAL, &row.notFinite},
                                                            {1e308, &row.huge}};
        for (const auto& value : inputs) {
            SCOPED_TRACE(std::string(row.property) + " = " + std::to_string(value.first));
            Reset();
            GiveDuty();
            project.SetStreamProperty("FEED", 3305, row.property, value.first, row.units);
            CallExpecting(*value.second);
        }
    }
}

// Values that are numbers in the text but not finite once converted to the
// engine's units (1e308 M is 3.3e308 ft, beyond the largest double; 1e308
// DEG C is 1.8e308 deg F) or infinite as written. Each is not given: a design
// value is as if the key were not in the lists, a stream property or a
// design criterion keeps the built-in default. So every call must give what
// the same call without that input gives, and no returned number may be
// infinite or NaN after a call that returns 1. `metric` also makes the project a metric one, whose
// widest bay is 29.52 ft instead of 30 ft. A duty that is not given fails
// the call ("The duty must be greater than zero"); everything else sizes.
TEST_F(BadInputTest, NotFiniteAfterConversionIsNotGiven) {
    struct Row {
        const char* name;
        bool metric;
        bool bareArea;  // also give a bare tube area: the bare-area mode
        std::function<void(BadInputTest&)> give;
        bool replacesDuty = false;  // the input takes the place of the fixture's duty
    };
    const auto parameter = [](const char* key, const char* text) {
        return [key, text](BadInputTest& t) { t.Give(key, text); };
    };
    const auto inletProperty = [](const char* property, double value, const char* units) {
        return [property, value, units](BadInputTest& t) {
            t.project.SetStreamProperty("FEED", 3305, property, value, units);
        };
    };
    const auto criterion = [](const char* name, double value, const char* units) {
        return [name, value, units](BadInputTest& t) { t.project.SetCriterion("DHE AIR COOLER", name, value, units); };
    };
    const Row rows[] = {
        {"U inf", false, false, parameter("OVERALL HEAT TRANSFER COEFFICIENT", "inf\nBTU/H/SF/DEG F")},
        {"U inf metric", true, false, parameter("OVERALL HEAT TRANSFER COEFFICIENT", "inf\nW/M2/K")},
        {"width inf", false, false, parameter("CpBayWidth", "inf\nFEET")},
        {"width 1e308 M", true, false, parameter("CpBayWidth", "1e308\nM")},
        {"length 1e308 M", true, false, parameter("CpTubeLength", "1e308\nM")},
        {"width and length 1e308 M", true, false,
         [](BadInputTest& t) {
             t.Give("CpBayWidth", "1e308\nM");
             t.Give("CpTubeLength", "1e308\nM");
         }},
        {"fin height inf", false, false, parameter("CpTubeFinHeight", "inf\nINCHES")},
        {"fin height 1e308 M", true, false, parameter("CpTubeFinHeight", "1e308\nM")},
        {"duty inf", false, false, parameter("DUTY", "inf\nBTU/H"), true},
        {"duty 1e308 MMBTU/H", false, false, parameter("DUTY", "1e308\nMMBTU/H"), true},
        {"duty 1e308 MW", true, false, parameter("DUTY", "1e308\nMW"), true},
        {"bare area 1e308 M2", true, false, parameter("CpBareTubeAreaFirstService", "1e308\nM2")},
        {"inlet temperature inf", false, false, inletProperty("TEMPERATURE", HUGE_VAL, "DEG F")},
        {"inlet temperature 1e308 DEG C", true, false, inletProperty("TEMPERATURE", 1e308, "DEG C")},
        {"bare area, inlet temperature 1e308 DEG C", true, true, inletProperty("TEMPERATURE", 1e308, "DEG C")},
        {"vapour flow 1e308 KG/S", true, false, inletProperty("VAPOR MASS FLOW", 1e308, "KG/S")},
        // 1 cP is 2.42 lb/ft/h: 1e308 cP is beyond the largest double.
        {"liquid viscosity 1e308 CP", true, false, inletProperty("LIQUID VISCOSITY", 1e308, "CP")},
        {"air inlet inf", false, false, criterion("Air Cooler Inlet Temperature", HUGE_VAL, "DEG F")},
        {"air exit 1e308 DEG C", true, false, criterion("Air Cooler Exit Temperature", 1e308, "DEG C")},
        {"air inlet 1e308 K", true, true, criterion("Air Cooler Inlet Temperature", 1e308, "K")},
    };
    struct Seen {
        int result;
        Texts names, values, warnings, errors;
    };
    const auto call = [this](const Row& row, bool withInput) {
        Reset();
        GiveDuty();
        project.SetMetric(row.metric);
        if (row.bareArea) GiveBareArea();
        if (withInput) row.give(*this);
        else if (row.replacesDuty) Remove("DUTY");
        const int result = Call();
        return Seen{result, TextsOf(names), TextsOf(values), TextsOf(warnings), TextsOf(errors)};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Seen without = call(row, false);
        EXPECT_EQ(without.result, row.replacesDuty ? 0 : 1);
        const Seen with = call(row, true);
        EXPECT_EQ(with.result, without.result);
        EXPECT_EQ(with.warnings, without.warnings);
        EXPECT_EQ(with.errors, without.errors);
        if (with.result != 1) continue;  // a failed call leaves the parameter lists as passed
        EXPECT_EQ(with.names, without.names);
        EXPECT_EQ(with.values, without.values);
        for (const std::string& text : with.values) {
            const double number = std::strtod(text.c_str(), nullptr);
            EXPECT_TRUE(std::isfinite(number)) << text;
        }
    }
}

// Texts at and past the 255 bytes of the module's buffers, empty and blank
// texts, non-ASCII bytes and units nobody knows.
//   Stream names: a blank name is a name like any other (the call fails only
//     because no stream has it, or runs when one has); 10,000 bytes is no
//     usable name (the notice, result 0); 255 bytes above 0x7F name a stream.
//   Parameter keys that no rule reads (empty, 10,000 bytes) are ignored.
//   Units of a design value: the host collapses inner white space, so
//     "SQ", 251 blanks and "FT" (255 bytes) still name square feet and give
//     the bare area (the bare-area mode); with one blank more (256 bytes) or
//     as 10,000 bytes the units text cannot be held, and the area is not
//     given (a sizing); so is one with no units, blank units, units nobody
//     knows or the UTF-8 bytes of a superscript two.
//   A value text of 10,000 digits is a number far beyond a double: infinite,
//     and no duty.
//   Units of a stream property: the same 255-byte "DEG ... F" makes the
//     entering temperature 100 deg F (below the outlet and the air outlet:
//     two errors); at 256 or 10,000 bytes, empty, blank, unknown or non-ASCII
//     the value is not taken and the default 368.33 deg F stays.
TEST_F(BadInputTest, LongBlankAndForeignTexts) {
    const std::string blank = "   ";
    const std::string huge(10000, 'N');
    const std::string highBytes(255, '\xE9');
    const auto padded = [](const char* head, std::size_t blanks, const char* tail) {
        return std::string(head) + std::string(blanks, ' ') + tail;
    };
    const Outcome sized{1, {}, {}, ""};
    const Outcome bareArea{1, {kBareAreaMessage}, {}, "250.000000\nSF"};
    const Outcome cooler{0, {kInletBelowOutlet, kInletBelowAirOutlet}, {}, ""};
    const Outcome asPassed{0, hostErrors, hostWarnings, ""};  // a call that fails before the engine runs

    struct Row {
        std::string name;
        std::function<void(BadInputTest&)> arrange;
        Outcome outcome;
        std::string key;  // whose written value text is checked
        std::vector<Notice> notices;
    };
    const std::vector<Row> rows = {
        {"blank inlet name, no such stream", [&](BadInputTest& t) { t.Give("HOT INLET STREAM", blank); },
         asPassed, "", {}},
        {"blank inlet name of a stream",
         [&](BadInputTest& t) {
             t.project.SetStreamProperty(blank.c_str(), 3305, "LIQUID MASS FLOW", 100000.0, "LB/H");
             t.Give("HOT INLET STREAM", blank);
         },
         sized, "", {}},
        {"inlet name of 10,000 bytes", [&](BadInputTest& t) { t.Give("HOT INLET STREAM", huge); }, asPassed, "",
         {kInletNotice}},
        {"outlet name of 10,000 bytes", [&](BadInputTest& t) { t.Give("HOT OUTLET STREAM", huge); }, asPassed, "",
         {kOutletNotice}},
        {"outlet name of 255 bytes above 0x7F",
         [&](BadInputTest& t) {
             t.project.SetStreamProperty(highBytes.c_str(), 3205, "LIQUID MASS FLOW", 100000.0, "LB/H");
             t.Give("HOT OUTLET STREAM", highBytes);
         },
         sized, "", {}},
        {"empty parameter key", [&](BadInputTest& t) { t.Give("", "250\nSF"); }, sized, "", {}},
        {"parameter key of 10,000 bytes", [&](BadInputTest& t) { t.Give(huge, "250\nSF"); }, sized, "", {}},
        {"area units of 255 bytes",
         [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250\n" + padded("SQ", 251, "FT")); },
         bareArea, "CpBareTubeAreaFirstService", {}},
        {"area units of 256 bytes",
         [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250\n" + padded("SQ", 252, "FT")); }, sized,
         "", {}},
        {"area units of 10,000 bytes",
         [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250\n" + padded("SQ", 9996, "FT")); },
         sized, "", {}},
        {"area without units", [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250"); }, sized, "",
         {}},
        {"area with blank units", [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250 \t "); }, sized,
         "", {}},
        {"area in unknown units", [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250\nACRE-FT"); },
         sized, "", {}},
        {"area in non-ASCII units",
         [&](BadInputTest& t) { t.Give("CpBareTubeAreaFirstService", "250 FT\xC2\xB2"); }, sized, "", {}},
        {"duty of 10,000 digits",
         [&](BadInputTest& t) { t.Give("DUTY", "1" + std::string(9999, '0') + "\nBTU/H"); },
         {0, {kNoDuty}, {}, ""}, "", {}},
        {"temperature units of 255 bytes",
         [&](BadInputTest& t) {
             t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, padded("DEG", 251, "F").c_str());
         },
         cooler, "", {}},
        {"temperature units of 256 bytes",
         [&](BadInputTest& t) {
             t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, padded("DEG", 252, "F").c_str());
         },
         sized, "", {}},
        {"temperature units of 10,000 bytes",
         [&](BadInputTest& t) {
             t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, padded("DEG", 9997, "F").c_str());
         },
         sized, "", {}},
        {"temperature without units",
         [&](BadInputTest& t) { t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, ""); }, sized, "",
         {}},
        {"temperature with blank units",
         [&](BadInputTest& t) { t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, blank.c_str()); },
         sized, "", {}},
        {"temperature in unknown units",
         [&](BadInputTest& t) { t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, "DEG X"); }, sized,
         "", {}},
        {"temperature in non-ASCII units",
         [&](BadInputTest& t) { t.project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, "\xC2\xB0" "F"); },
         sized, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        GiveDuty();
        row.arrange(*this);
        CallExpecting(row.outcome, row.key, 1);
        EXPECT_EQ(RecordedNotices(), row.notices);
    }
}

// What is missing altogether. No parameters, or neither stream name: no inlet
// name, the inlet notice, and every list as passed.
// Every design key missing: everything is not given, so there is no duty. A
// project without streams: neither name resolves, result 0 with no message
// and every list as passed.
// A stream known under 3305 and 3105 is read under 3305, the code tried
// first: its 3105 twin, at 100 deg F, would fail two checks.
TEST_F(BadInputTest, MissingKeysAndStreams) {
    struct Row {
        const char* name;
        std::function<void(BadInputTest&)> arrange;
        Outcome outcome;
        std::vector<Notice> notices;
    };
    const Outcome asPassed{0, hostErrors, hostWarnings, ""};
    const Row rows[] = {
        {"no parameters", [](BadInputTest& t) { t.parameters.clear(); }, asPassed, {kInletNotice}},
        {"neither stream name",
         [](BadInputTest& t) {
             t.Remove("HOT INLET STREAM");
             t.Remove("HOT OUTLET STREAM");
         },
         asPassed, {kInletNotice}},
        {"every design key missing", [](BadInputTest& t) { t.Remove("DUTY"); }, {0, {kNoDuty}, {}, ""}, {}},
        {"no streams in the project", [](BadInputTest& t) { t.project = CvxProject(); }, asPassed, {}},
        {"inlet stream under two class codes",
         [](BadInputTest& t) {
             t.project.SetStreamProperty("FEED", 3105, "LIQUID MASS FLOW", 100000.0, "LB/H");
             t.project.SetStreamProperty("FEED", 3105, "TEMPERATURE", 100.0, "DEG F");
         },
         {1, {}, {}, ""}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        GiveDuty();
        row.arrange(*this);
        CallExpecting(row.outcome, "", 1);
        EXPECT_EQ(RecordedNotices(), row.notices);
    }
}

// The sizing that needs all of the 100 bays allowed, with the longest search:
// nothing of the geometry given, so every bay count up to 99 runs the whole
// enumeration. A specified U of 10 BTU/h/ft2/degF makes the capacity of a bay
// U x A x 151.0856 degF (0.8 x 18 / ln 1.1), whatever its share of the flows.
// The largest bay, 29.5 ft wide (ceil(29.5 x 12 x 0.85 / 2.375) = 127 tubes a
// row), 4 rows, working length 209 ft, has A = 4 x 127 x 209 x pi/12 =
// 27795.76 ft2 and carries 4.19954e7 BTU/h. A duty of 4.18e9 BTU/h is then
// 4.2222e7 a bay at 99 bays (too much for any bay) and 4.18e7 at 100, which
// needs A >= 4.18e7 / 1510.856 = 27666.4 ft2: no 29.0 ft bay reaches it
// (125 tubes: at most 27358 ft2), nor 3 rows, nor the working length 208
// (27662.8 ft2); 209 does. So: 100 bays of 29.5 ft, 4 rows, 104.5 ft tubes,
// 4 fans (104.5 / 29.5 = 3.54), and 100 x 27795.76 ft2 in all.
TEST_F(BadInputTest, SizingThatNeedsOneHundredBays) {
    Give("DUTY", "4.18e9\nBTU/H");
    Give("OVERALL HEAT TRANSFER COEFFICIENT", "10\nBTU/H/SF/DEG F");
    CallExpecting({1, {}, {}, ""});
    const Texts written = TextsOf(values);
    ASSERT_EQ(written.size(), 19u);
    EXPECT_EQ(written[1], "100");
    EXPECT_EQ(written[2], "4");
    EXPECT_EQ(written[3], "29.500000\nFEET");
    EXPECT_EQ(written[4], "4");
    EXPECT_EQ(written[5], "104.500000\nFEET");
    const CvxSlot area(written[8].c_str(), VX_SLOT_TYPE_VALUE);
    EXPECT_NEAR(area.Number(), 100 * 27795.7646, 1.0);
    EXPECT_EQ(written[9], "10.000000\nBTU/H/SF/DEG F");
}
