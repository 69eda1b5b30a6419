// The report library: the design report of the module's rating and the
// check rating's options read from a case.
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "report/report_table.h"

#include "casefile/case_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- Design report ---------------------------------------------------------

// The columns of the report line that starts with `label`: per bay, cooler,
// and the units when the line has them.
std::vector<std::string> ReportColumns(const std::string& report, const std::string& label) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  " + label + "  ", 0) != 0) continue;
        std::istringstream rest(line.substr(2 + label.size()));
        std::vector<std::string> columns;
        std::string column;
        while (rest >> column) columns.push_back(column);
        return columns;
    }
    return {};
}

// A finished two-bay record, filled by hand. After the bays are combined the
// duty, the flows, the air flow and the bare area are the whole cooler's; the
// tube counts, the other areas, the conductance and the capacity one bay's.
CSizingExpert TwoBayRecord() {
    CSizingExpert r(0);
    r.status = 1;
    r.ratedCandidates = 5;
    r.numberOfBays = 2;
    r.bayWidth = 10.0;
    r.tubeLength = 40.0;
    r.tubeRows = 4;
    r.tubesPerRow = 41;
    r.totalTubes = 164;
    r.duty = 2000000.0;
    r.airFlow = 100000.0;
    r.bareTubeArea = 6000.0;
    r.finnedArea = 60000.0;
    r.insideArea = 2800.0;
    r.conductance = 50000.0;
    r.capacity = 1100000.0;
    r.capacityRatio = 1.1;
    r.overdesignFactor = 1.1;
    r.calculatedU = 70.0;
    r.designU = 70.0;
    r.uLowerLimit = 10.0;
    r.uUpperLimit = 1000.0;
    // Tube side: 150000 lb/h in all, all vapour in, half vapour out.
    r.processFlow = 150000.0;
    r.inlet.vaporFlow = 150000.0;
    r.outlet.vaporFlow = 75000.0;
    r.inlet.vaporViscosity = 0.05;
    r.inlet.liquidViscosity = 9.0;
    r.outlet.liquidViscosity = 2.0;
    r.outlet.vaporViscosity = 0.04;
    r.tubeMassFlux = 300000.0;
    r.tubeInsideDiameter = 0.93;
    return r;
}

TEST(DesignReport, ShowsEachQuantityPerBayAndForTheCooler) {
    const std::string report = tool::RenderDesignReport(TwoBayRecord());
    struct Expected {
        const char* label;
        const char* perBay;
        const char* cooler;
    };
    // Per-bay values multiplied by 2 for the cooler, whole-cooler values
    // divided by 2 for one bay; the bundle is 0.85 of the 10 ft bay.
    const Expected kRows[] = {
        {"Tubes per row", "41", "82"},
        {"Tubes", "164", "328"},
        {"Bay width", "10.000", "20.000"},
        {"Bundle width (0.85 of the bay width)", "8.500", "17.000"},
        {"Tube length", "40.000", "40.000"},
        {"Duty", "1000000", "2000000"},
        {"Air flow", "50000", "100000"},
        {"Bare tube area", "3000.00", "6000.00"},
        {"Finned area", "60000.0", "120000.0"},
        {"Tube inside area", "2800.00", "5600.00"},
        {"Conductance UA", "50000.0", "100000.0"},
        {"Capacity", "1100000", "2200000"},
        // One bay's 50000 lb/h over its 8.5 ft x 40 ft bundle face: 147.06.
        {"Air face mass velocity", "147.1", "same"},
        {"Capacity ratio (capacity / duty)", "1.1000", "same"},
    };
    for (const Expected& row : kRows) {
        SCOPED_TRACE(row.label);
        const std::vector<std::string> columns = ReportColumns(report, row.label);
        ASSERT_GE(columns.size(), 2u) << report;
        EXPECT_EQ(columns[0], row.perBay);
        EXPECT_EQ(columns[1], row.cooler);
    }
}

// With the SI view every quantity with English units also shows its SI
// values, to as many significant digits as the English value shows:
// 1 ft = 0.3048 m, 1 BTU/h = 0.29307107017 W, 1 ft2 = 0.09290304 m2,
// 1 BTU/h/ft2/F = 5.6782633411 W/m2/K, a difference of 1 F = 5/9 K.
// One unit system per view: the SI view gives each figure in SI units alone.
TEST(DesignReport, SiViewShowsEachQuantityInSiUnitsOnly) {
    CSizingExpert record = TwoBayRecord();
    record.lmtd = 45.0;
    const std::string report = tool::RenderDesignReport(record, true);
    struct Expected { const char* label; const char* perBay; const char* cooler; const char* units; };
    const Expected kRows[] = {
        {"Bay width", "3.048", "6.096", "m"},                     // 10.000 and 20.000 ft
        {"Duty", "293.071", "586.142", "kW"},                     // 1000000 and 2000000 BTU/h, to 6 digits
        {"Bare tube area", "278.709", "557.418", "m2"},          // 3000.00 and 6000.00 ft2
        {"Air flow", "6.2999", "12.5998", "kg/s"},               // 22679.6185 and 45359.237 kg/h over 3600 s
        {"Design U", "397.48", "same", "W/m2/K"},                // 70.000 BTU/h/ft2/F
        {"LMTD", "25", "same", "K"},                             // 45.000 F * 5/9
    };
    for (const Expected& row : kRows) {
        SCOPED_TRACE(row.label);
        const std::vector<std::string> columns = ReportColumns(report, row.label);
        ASSERT_EQ(columns.size(), 3u) << report;
        EXPECT_EQ(columns[0], row.perBay);
        EXPECT_EQ(columns[1], row.cooler);
        EXPECT_EQ(columns[2], row.units);
    }
    EXPECT_EQ(ReportColumns(report, "Tubes").size(), 2u);  // a count has no units
    // The heading's sizes in SI, to at least three digits: 10 ft = 3.048 m, 40 ft = 12.192 m.
    EXPECT_NE(report.find("\n  2 bays of 3.05 m by 12.2 m, 4 tube rows, "), std::string::npos) << report;
    EXPECT_EQ(report.find(" ft"), std::string::npos) << report;
    EXPECT_EQ(ReportColumns(tool::RenderDesignReport(record), "Duty").size(), 3u);  // no SI unless asked
}

// A line longer than 100 characters breaks at the last space that keeps it
// within and parts no number from its units; further lines indent two more.
TEST(ReportLines, LongLinesAreWrappedAtWords) {
    const std::string word9 = "abcdefgh ";  // nine characters with its space
    std::string eleven;                       // 4 + 11 x 9 = 103 characters
    for (int i = 0; i < 11; ++i) eleven += word9;
    eleven.pop_back();
    struct WrapCase { std::string text; std::string expected; };
    const WrapCase kWraps[] = {
        {"  short\n", "  short\n"},
        {std::string(100, 'x'), std::string(100, 'x')},                 // 100 is still one line
        {std::string(120, 'x'), std::string(120, 'x')},                 // one word stays whole
        {"    " + eleven + "\nnext\n",                                  // breaks before the eleventh word
         "    " + eleven.substr(0, 10 * 9 - 1) + "\n      abcdefgh\nnext\n"},
        // 94 characters then "12.5 m2": the break comes before the number, not after it.
        {"  " + std::string(91, 'a') + " 12.5 m2", "  " + std::string(91, 'a') + "\n    12.5 m2"},
    };
    for (const WrapCase& c : kWraps) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tool::WrappedLines(c.text), c.expected);
    }
}

// A check text in SI units: its figures, and the erosional rule's constant
// for a density in kg/m3, 100 x 0.3048 x sqrt(0.45359237 / 0.3048^3) = 121.99.
TEST(CheckReport, TextsInSiGiveTheErosionalRuleInSiToo) {
    EXPECT_EQ(tool::CheckTextInSi("The inlet tube velocity of 16.00 ft/s is above the erosional 15.36 ft/s "
                                  "(100 / sqrt(rho_in))."),
              "The inlet tube velocity of 4.877 m/s is above the erosional 4.682 m/s "
              "(122 / sqrt(rho_in), rho_in in kg/m3).");  // 16 and 15.36 x 0.3048
    EXPECT_EQ(tool::CheckTextInSi("Each bay has 6 fans, more than 3."), "Each bay has 6 fans, more than 3.");
}

TEST(DesignReport, TubeReynoldsNumbersUseThePhaseOfEachEnd) {
    const std::string report = tool::RenderDesignReport(TwoBayRecord());
    // Re = G Di / mu with G = 300000 lb/h/ft2 and Di = 0.93 / 12 = 0.0775 ft:
    // the all-vapour inlet on the vapour's 0.05 lb/ft/h gives 465000; the
    // two-phase outlet takes the whole flux as liquid, 2.0 lb/ft/h: 11625.
    EXPECT_NE(report.find("vapour, Reynolds number 465000, inside the range of Dittus-Boelter"), std::string::npos)
        << report;
    EXPECT_NE(report.find("two-phase, Reynolds number 11625, inside the range"), std::string::npos) << report;
}

// The design report names the basis of the design U, and the check rating
// flags the window's midpoint (design-u-fallback) exactly where the module
// took it.
TEST(DesignReport, NamesTheBasisOfTheDesignCoefficient) {
    struct Case {
        double specifiedU;
        double calculatedU;
        const char* basis;
        bool fallback;
    };
    const Case kCases[] = {
        {80.0, 70.0, "the given overall coefficient", false},
        {80.0, 1200.0, "the given overall coefficient", false},  // a given U is used wherever the calculated one lies
        {0.0, 10.0, "the calculated coefficient", false},        // the window's ends are inside it
        {0.0, 1000.0, "the calculated coefficient", false},
        {0.0, 1200.0, "the midpoint of the 10 to 1000 window", true},
        {0.0, 9.99, "the midpoint of the 10 to 1000 window", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.calculatedU);
        CSizingExpert record = TwoBayRecord();
        record.specifiedU = c.specifiedU;
        record.calculatedU = c.calculatedU;
        EXPECT_NE(tool::RenderDesignReport(record).find(c.basis), std::string::npos);
        EXPECT_EQ(tool::DesignUIsFallback(record), c.fallback);
        const std::string check = tool::RenderCheckReport(record, rating::CheckOptions());
        EXPECT_EQ(check.find("design-u-fallback:") != std::string::npos, c.fallback) << check;
    }
}

TEST(DesignReport, SaysWhyNoDesignWasRated) {
    const std::optional<CSizingExpert> notRun;
    CSizingExpert failed = TwoBayRecord();
    failed.status = 0;
    CSizingExpert bareArea = TwoBayRecord();
    bareArea.ratedCandidates = 0;
    EXPECT_NE(tool::RenderDesignReport(notRun).find("ended before the sizing ran"), std::string::npos);
    EXPECT_NE(tool::RenderDesignReport(failed).find("ended with errors"), std::string::npos);
    EXPECT_NE(tool::RenderDesignReport(bareArea).find("bare tube area given"), std::string::npos);
    EXPECT_EQ(tool::RenderDesignReport(failed).find("Tubes per row"), std::string::npos);
}

// --- Check rating options --------------------------------------------------

casefile::Case CaseWithCheck(const std::string& checkJson) {
    casefile::Case sizingCase;
    std::string problem;
    EXPECT_TRUE(casefile::ParseCase("{\"check\": " + checkJson + "}", sizingCase, problem)) << problem;
    return sizingCase;
}

// Options in other units come to the English units of the rating:
// 0.000176 m2 K/W x 5.678263 = 0.00099937 h ft2 F/BTU; 205 W/m/K / 1.7307347
// = 118.4469 BTU/h/ft/F; 0.05 mm / 25.4 = 0.0019685 in. Left out: defaults.
TEST(CheckOptions, ReadInTheirUnits) {
    rating::CheckOptions options;
    std::string problem;
    ASSERT_TRUE(tool::ReadCheckOptions(
        CaseWithCheck(R"({"tubeFouling": {"value": 0.000176, "units": "m2*K/W"},
                          "finConductivity": {"value": 205, "units": "W/M/K"},
                          "tubeRoughness": {"value": 0.05, "units": "MM"}, "fanEfficiency": {"value": 0.7}})"),
        options, problem))
        << problem;
    EXPECT_NEAR(options.tubeFouling, 0.00099937, 1e-8);
    EXPECT_NEAR(options.finConductivity, 118.4469, 1e-4);
    EXPECT_NEAR(options.tubeRoughness, 0.0019685, 1e-7);
    EXPECT_DOUBLE_EQ(options.fanEfficiency, 0.7);
    EXPECT_DOUBLE_EQ(options.airFouling, 0.0);
    EXPECT_TRUE(std::isnan(options.allowedTubePressureDrop));  // left to the streams' pressures
    EXPECT_DOUBLE_EQ(options.airPressure, 101325.0);
}

// The pressures: 0.5 bar = 7.2519 psi of tube-side drop; 1 inch of water
// (0.0360912 psi) = 248.84 Pa; 84 kPa of air; the drive efficiency bare.
TEST(CheckOptions, PressuresReadInTheirUnits) {
    rating::CheckOptions options;
    std::string problem;
    ASSERT_TRUE(tool::ReadCheckOptions(
        CaseWithCheck(R"({"allowedTubePressureDrop": {"value": 0.5, "units": "BAR"},
                          "allowedAirPressureDrop": {"value": 0.0360912, "units": "PSI"},
                          "airPressure": {"value": 84, "units": "KPA"}, "driveEfficiency": {"value": 0.9}})"),
        options, problem))
        << problem;
    EXPECT_NEAR(options.allowedTubePressureDrop, 7.25189, 1e-5);
    EXPECT_NEAR(options.allowedAirPressureDrop, 248.84, 0.01);
    EXPECT_NEAR(options.airPressure, 84000.0, 1e-9);
    EXPECT_DOUBLE_EQ(options.driveEfficiency, 0.9);
}

// The prices and quantity figures: 1076.391 per m2 = 100 per ft2 (1 ft2 =
// 0.09290304 m2); 4474.2 per hp = 4474.2 / 0.7456999 = 6000.0 per kW; 3.6576
// m of bundle = 12 ft; 8000 kg/m3 / 16.018463 = 499.4236 lb/ft3; 60.96 m/s =
// 12000 ft/min (1 ft/min = 0.00508 m/s); the bare numbers as given. Left
// out: the power evaluation, worked out from the energy price (NaN here).
TEST(CheckOptions, PricesAndQuantityFiguresReadInTheirUnits) {
    rating::CheckOptions options;
    std::string problem;
    ASSERT_TRUE(tool::ReadCheckOptions(
        CaseWithCheck(R"({"areaCost": {"value": 1076.391, "units": "1/M2"}, "fanCost": {"value": 15000},
                          "energyPrice": {"value": 0.08, "units": "1/kWh"}, "operatingHours": {"value": 8760},
                          "interestRate": {"value": 0}, "evaluationYears": {"value": 20},
                          "maxBundleWidth": {"value": 3.6576, "units": "M"},
                          "tubeDensity": {"value": 8000, "units": "KG/M3"},
                          "fanTipSpeed": {"value": 60.96, "units": "M/S"}})"),
        options, problem))
        << problem;
    EXPECT_NEAR(options.areaCost, 100.0, 1e-4);
    EXPECT_DOUBLE_EQ(options.fanCost, 15000.0);
    EXPECT_DOUBLE_EQ(options.bayCost, 30000.0);
    EXPECT_DOUBLE_EQ(options.energyPrice, 0.08);
    EXPECT_DOUBLE_EQ(options.operatingHours, 8760.0);
    EXPECT_DOUBLE_EQ(options.interestRate, 0.0);
    EXPECT_DOUBLE_EQ(options.evaluationYears, 20.0);
    EXPECT_NEAR(options.maxBundleWidth, 12.0, 1e-12);
    EXPECT_NEAR(options.tubeDensity, 499.4236, 1e-4);
    EXPECT_NEAR(options.fanTipSpeed, 12000.0, 1e-9);
    EXPECT_TRUE(std::isnan(options.powerEvaluation));

    ASSERT_TRUE(tool::ReadCheckOptions(CaseWithCheck(R"({"powerEvaluation": {"value": 4474.2, "units": "1/HP"}})"),
                                       options, problem))
        << problem;
    EXPECT_NEAR(options.powerEvaluation, 6000.0, 0.01);
}

TEST(CheckOptions, RefusesUnitsAndValuesThatDoNotFit) {
    const struct {
        const char* check;
        const char* problem;
    } cases[] = {
        {R"({"airFouling": {"value": 0.001, "units": "W/M2/K"}})", "check.airFouling: the units \"W/M2/K\" do not fit"},
        {R"({"airFouling": {"value": -0.001}})", "check.airFouling: expected a fouling resistance of at least 0"},
        {R"({"finConductivity": {"value": 100, "units": "FT"}})", "check.finConductivity: the units \"FT\" do not fit"},
        {R"({"finConductivity": {"value": 0}})", "check.finConductivity: expected a conductivity above 0"},
        {R"({"fanEfficiency": {"value": 65, "units": "%"}})", "check.fanEfficiency: the units \"%\" do not fit"},
        {R"({"fanEfficiency": {"value": 1.5}})", "check.fanEfficiency: expected a fraction above 0 and at most 1"},
        {R"({"tubeFouling": {"value": -1, "units": "H*M2*C/KCAL"}})",
         "check.tubeFouling: expected a fouling resistance of at least 0"},
        // Finite as written, infinite once converted.
        {R"({"airFouling": {"value": 1e308, "units": "M2*K/W"}})",
         "check.airFouling: expected a fouling resistance of at least 0"},
        {R"({"tubeRoughness": {"value": 1e308, "units": "M"}})", "check.tubeRoughness: expected a roughness of at least 0"},
        {R"({"allowedAirPressureDrop": {"value": 1e308, "units": "PSI"}})",
         "check.allowedAirPressureDrop: expected a pressure drop above 0"},
        {R"({"allowedTubePressureDrop": {"value": 0, "units": "BAR"}})",
         "check.allowedTubePressureDrop: expected a pressure drop above 0"},
        {R"({"allowedTubePressureDrop": {"value": 1, "units": "FT"}})",
         "check.allowedTubePressureDrop: the units \"FT\" do not fit"},
        {R"({"airPressure": {"value": -84, "units": "KPA"}})", "check.airPressure: expected a pressure of at least 1000 Pa"},
        // The least positive double: the air's density 0 and NaN figures.
        {R"({"airPressure": {"value": 5e-324}})", "check.airPressure: expected a pressure of at least 1000 Pa"},
        {R"({"airPressure": {"value": 0.999, "units": "KPA"}})",
         "check.airPressure: expected a pressure of at least 1000 Pa"},
        {R"({"driveEfficiency": {"value": 0}})", "check.driveEfficiency: expected a fraction above 0 and at most 1"},
        {R"({"areaCost": {"value": -1}})", "check.areaCost: expected a cost of at least 0"},
        {R"({"areaCost": {"value": 100, "units": "FT2"}})", "check.areaCost: the units \"FT2\" do not fit"},
        {R"({"areaCost": {"value": 100, "units": "1/FT"}})", "check.areaCost: the units \"1/FT\" do not fit"},
        {R"({"fanCost": {"value": -0.5}})", "check.fanCost: expected a cost of at least 0"},
        {R"({"bayCost": {"value": 1, "units": "USD"}})", "check.bayCost: the units \"USD\" do not fit"},
        {R"({"powerEvaluation": {"value": -1, "units": "1/KW"}})", "check.powerEvaluation: expected a cost of at least 0"},
        {R"({"energyPrice": {"value": 0.1, "units": "1/KW"}})", "check.energyPrice: the units \"1/KW\" do not fit"},
        {R"({"energyPrice": {"value": -0.1}})", "check.energyPrice: expected a price of at least 0"},
        {R"({"operatingHours": {"value": 0}})", "check.operatingHours: expected a number of hours above 0 and at most 8784"},
        {R"({"operatingHours": {"value": 8785}})",
         "check.operatingHours: expected a number of hours above 0 and at most 8784"},
        {R"({"interestRate": {"value": -0.01}})", "check.interestRate: expected a rate of at least 0"},
        {R"({"evaluationYears": {"value": 0}})", "check.evaluationYears: expected a number of years above 0"},
        {R"({"maxBundleWidth": {"value": 0, "units": "M"}})", "check.maxBundleWidth: expected a width above 0"},
        {R"({"tubeDensity": {"value": 7850, "units": "PSI"}})", "check.tubeDensity: the units \"PSI\" do not fit"},
        {R"({"finDensity": {"value": -2700, "units": "KG/M3"}})", "check.finDensity: expected a density above 0"},
        {R"({"fanTipSpeed": {"value": 0}})", "check.fanTipSpeed: expected a speed above 0"},
        {R"({"fanTipSpeed": {"value": 50, "units": "KM/H"}})", "check.fanTipSpeed: the units \"KM/H\" do not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        casefile::Case sizingCase;
        std::string problem;
        ASSERT_TRUE(casefile::ParseCase(std::string("{\"check\": ") + c.check + "}", sizingCase, problem)) << problem;
        rating::CheckOptions options;
        EXPECT_FALSE(tool::ReadCheckOptions(sizingCase, options, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace

namespace {

// The air inlets of the hotter days, in temperature units: 35 C and 40 C are
// 95 F and 104 F, 308.15 K is 95 F; none named: the rating's deg F.
TEST(CheckOptions, SimulatedAirInletsReadInTheirUnits) {
    struct Given { const char* check; std::vector<double> expected; };
    const Given kGiven[] = {
        {R"({"simulateAirInlet": {"value": [35, 40], "units": "DEG C"}})", {95.0, 104.0}},
        {R"({"simulateAirInlet": {"value": [308.15], "units": "K"}})", {95.0}},
        {R"({"simulateAirInlet": {"value": [100, 90.5]}})", {100.0, 90.5}},
        {R"({"fanEfficiency": {"value": 0.7}})", {}},
    };
    for (const Given& c : kGiven) {
        SCOPED_TRACE(c.check);
        rating::CheckOptions options;
        std::string problem;
        ASSERT_TRUE(tool::ReadCheckOptions(CaseWithCheck(c.check), options, problem)) << problem;
        ASSERT_EQ(options.simulateAirInlet.count, static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(options.simulateAirInlet.temperatures[i], c.expected[i], 1e-9);
    }
}

// A bad list is a case-file error that names the key: refused by the reader
// of the format (its shape) or by the options' reader (its units and values).
TEST(CheckOptions, BadSimulatedAirInletsAreRefusedNamingTheKey) {
    struct Bad { const char* check; const char* problem; };
    const Bad kBad[] = {
        {R"({"simulateAirInlet": {"value": 95}})",
         "check.simulateAirInlet.value: expected an array of numbers, got the number 95"},
        {R"({"simulateAirInlet": {"value": [95, "hot"]}})",
         "check.simulateAirInlet.value[1]: expected a number, got a string"},
        {R"({"simulateAirInlet": {"units": "F"}})", "check.simulateAirInlet: the key \"value\" is missing"},
        {R"({"simulateAirInlet": {"value": [95, 104], "units": "PSI"}})",
         "check.simulateAirInlet: the units \"PSI\" do not fit"},
        {R"({"simulateAirInlet": {"value": []}})",
         "check.simulateAirInlet: expected 1 to 12 temperatures above absolute zero"},
        {R"({"simulateAirInlet": {"value": [95, -280], "units": "DEG C"}})",
         "check.simulateAirInlet: expected 1 to 12 temperatures above absolute zero"},
        {R"({"simulateAirInlet": {"value": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]}})",
         "check.simulateAirInlet: expected 1 to 12 temperatures above absolute zero"},
    };
    for (const Bad& c : kBad) {
        SCOPED_TRACE(c.check);
        casefile::Case sizingCase;
        std::string problem;
        rating::CheckOptions options;
        const bool read = casefile::ParseCase(std::string("{\"check\": ") + c.check + "}", sizingCase, problem) &&
                          tool::ReadCheckOptions(sizingCase, options, problem);
        EXPECT_FALSE(read);
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
