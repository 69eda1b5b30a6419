// The engineer's additions to the command-line host: the design report, the
// plan-view sketch, batch arguments, --vary ranges and the progress line.
#include "entry/do_air_cooler_sizing.h"
#include "entry/sizing_call.h"
#include "plot/sweep_chart.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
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
TEST(DesignReport, SiViewShowsEachQuantityInSiUnitsToo) {
    CSizingExpert record = TwoBayRecord();
    record.lmtd = 45.0;
    const std::string report = tool::RenderDesignReport(record, true);
    struct Expected { const char* label; const char* perBay; const char* cooler; const char* units; };
    const Expected kRows[] = {
        {"Bay width", "3.048", "6.096", "m"},                     // 10.000 and 20.000 ft
        {"Duty", "293.0711", "586.1421", "kW"},                   // 1000000 and 2000000 BTU/h
        {"Bare tube area", "278.709", "557.418", "m2"},          // 3000.00 and 6000.00 ft2
        {"Air flow", "6.2999", "12.5998", "kg/s"},               // 22679.6185 and 45359.237 kg/h over 3600 s
        {"Design U", "397.48", "same", "W/m2/K"},                // 70.000 BTU/h/ft2/F
        {"LMTD", "25", "same", "K"},                             // 45.000 F * 5/9
    };
    for (const Expected& row : kRows) {
        SCOPED_TRACE(row.label);
        const std::vector<std::string> columns = ReportColumns(report, row.label);
        ASSERT_GE(columns.size(), 6u) << report;
        EXPECT_EQ(columns[3], row.perBay);
        EXPECT_EQ(columns[4], row.cooler);
        EXPECT_EQ(columns[5], row.units);
    }
    EXPECT_EQ(ReportColumns(report, "Tubes").size(), 2u);  // a count has no units
    EXPECT_EQ(ReportColumns(tool::RenderDesignReport(record), "Duty").size(), 3u);  // no SI unless asked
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

// The report's calls run the module's code path in the process; what they
// return must be what the module returns, and the record they keep the
// design that was returned.
TEST(DesignReport, RecordPathReturnsWhatTheModuleReturns) {
    for (const char* example : {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"}) {
        SCOPED_TRACE(example);
        casefile::Case sizingCase;
        std::string problem;
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR) + "/examples/" + example, sizingCase,
                                           problem))
            << problem;
        const casefile::Outcome viaModule = casefile::RunCase(sizingCase, DoAirCoolerSizing, {});
        SizingCallResult call;
        const casefile::Outcome viaRecord = casefile::RunCase(
            sizingCase,
            [&call](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings, CStrList* errors,
                    int showMessages) {
                call = RunSizingCall(project, names, values, warnings, errors, showMessages);
                return call.result;
            },
            {});
        EXPECT_EQ(casefile::RenderJson(viaRecord), casefile::RenderJson(viaModule));
        ASSERT_TRUE(call.record.has_value());
        ASSERT_EQ(call.record->status, 1);
        EXPECT_EQ(call.result, viaModule.result);
        EXPECT_EQ(viaModule.parameters[1],
                  casefile::TextPair("CpNumberBays", std::to_string(call.record->numberOfBays)));
        EXPECT_EQ(viaModule.parameters[4],
                  casefile::TextPair("CpNumberTubeRows", std::to_string(call.record->tubeRows)));
    }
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
        {R"({"airPressure": {"value": -84, "units": "KPA"}})", "check.airPressure: expected a pressure above 0"},
        {R"({"driveEfficiency": {"value": 0}})", "check.driveEfficiency: expected a fraction above 0 and at most 1"},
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

// --- Sketch ----------------------------------------------------------------

casefile::Outcome SizedOutcome() {
    casefile::Outcome outcome;
    outcome.result = 1;
    outcome.parameters = {
        {"DUTY", "2000000.000000\nBTU/H"}, {"CpNumberBays", "2"}, {"Number of Fans Per Bay", "4"},
        {"CpBayWidth", "10.000000\nFEET"}, {"CpNumberTubeRows", "4"}, {"CpTubeLength", "40.000000\nFEET"},
        {"CpBareTubeAreaFirstService", "6000.000000\nSF"},
        {"OVERALL HEAT TRANSFER COEFFICIENT", "70.500000\nBTU/H/SF/DEG F"},
    };
    return outcome;
}

double Attribute(const std::string& element, const std::string& name) {
    const std::regex pattern(" " + name + "=\"([-0-9.]+)\"");
    std::smatch match;
    if (!std::regex_search(element, match, pattern)) return NAN;
    return std::stod(match[1]);
}

std::vector<std::string> Elements(const std::string& svg, const std::string& tag, const std::string& cls) {
    std::vector<std::string> found;
    const std::regex pattern("<" + tag + " class=\"" + cls + "\"[^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

TEST(CoolerSketch, DrawsBaysAndFansToScale) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("two <bays> & fans", SizedOutcome(), design, why)) << why;
    const std::string svg = tool::RenderCoolerSketch(design);

    // Two 10 ft bays side by side and 40 ft tubes in a 580 x 500 plan box:
    // min(580 / 20, 500 / 40) = 12.5 px per ft, so each bay is 125 x 500.
    const std::vector<std::string> bays = Elements(svg, "rect", "bay");
    ASSERT_EQ(bays.size(), 2u);
    for (const std::string& bay : bays) {
        EXPECT_DOUBLE_EQ(Attribute(bay, "width"), 125.0);
        EXPECT_DOUBLE_EQ(Attribute(bay, "height"), 500.0);
    }
    EXPECT_DOUBLE_EQ(Attribute(bays[1], "x") - Attribute(bays[0], "x"), 125.0);

    // Four fans a bay, one per 10 ft of tube, centred on each share: 5, 15,
    // 25 and 35 ft down the 80 px top, at 12.5 px per ft. The fan covers 40 %
    // of the 0.85 x 10 x 10 = 85 ft2 it serves: sqrt(4 x 0.4 x 85 / pi) =
    // 6.580 ft across, radius 3.290 ft = 41.12 px.
    const std::vector<std::string> fans = Elements(svg, "circle", "fan");
    ASSERT_EQ(fans.size(), 8u);
    const double centres[] = {142.5, 267.5, 392.5, 517.5};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(Attribute(fans[i], "cy"), centres[i]);
    EXPECT_NEAR(Attribute(fans[0], "r"), 41.12, 0.01);
    EXPECT_NEAR(tool::SketchFanDiameter(design), 6.580, 0.001);

    EXPECT_NE(svg.find(">40 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">10 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2 bays x 10 ft = 20 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Duty: 2000000 BTU/h</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Bare tube area: 6000.0 ft\xC2\xB2</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Scale: 1 ft = 12.500 px</text>"), std::string::npos);
    // The case name stands escaped in the heading.
    EXPECT_NE(svg.find("two &lt;bays&gt; &amp; fans"), std::string::npos);
}

// The SI view adds the SI values under the title block's rows:
// 2e6 BTU/h = 586.142 kW, 10 ft x 40 ft = 3.048 m x 12.192 m,
// 6000 ft2 = 557.418 m2, 70.5 BTU/h/ft2/F = 400.318 W/m2/K.
TEST(CoolerSketch, SiViewInTheTitleBlock) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("case", SizedOutcome(), design, why)) << why;
    EXPECT_EQ(tool::RenderCoolerSketch(design).find("title-duty-si"), std::string::npos);
    design.si = true;
    const std::string svg = tool::RenderCoolerSketch(design);
    EXPECT_NE(svg.find("id=\"title-duty-si\" x=\"720.00\" y=\"430.00\">= 586.142 kW</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">= 3.048 m x 12.192 m</text>"), std::string::npos);
    EXPECT_NE(svg.find(">= 557.418 m2</text>"), std::string::npos);
    EXPECT_NE(svg.find(">= 400.318 W/m2/K</text>"), std::string::npos);
    // Twelve rows of 26 px and 8 px: the block still ends 20 px above the bottom.
    const std::vector<std::string> block = Elements(svg, "rect", "titleblock");
    ASSERT_EQ(block.size(), 1u);
    EXPECT_DOUBLE_EQ(Attribute(block[0], "y") + Attribute(block[0], "height"), 680.0);
}

TEST(CoolerSketch, LongCaseNameIsCutBetweenCharacters) {
    tool::SketchDesign design;
    std::string why;
    // 63 ASCII bytes, then the two bytes of U+00B0: byte 64 is the second of
    // them, so the cut comes before the sign and it never stands half drawn.
    const std::string name = std::string(63, 'n') + "\xC2\xB0" + "tail";
    ASSERT_TRUE(tool::DesignFromOutcome(name, SizedOutcome(), design, why));
    const std::string svg = tool::RenderCoolerSketch(design);
    EXPECT_NE(svg.find("plan view: " + std::string(63, 'n') + "...</text>"), std::string::npos);
    EXPECT_EQ(svg.find("tail"), std::string::npos);
}

TEST(CoolerSketch, FanCircleStaysInsideItsShareOfTheBay) {
    // One fan on a 20 ft x 20 ft bay: 40 % of 0.85 x 400 ft2 needs a fan
    // sqrt(4 x 0.4 x 340 / pi) = 13.16 ft across, inside 0.9 x 20 = 18 ft.
    // Eight fans on a 20 ft x 40 ft bay: 5 ft of tube each, so the circle is
    // held to 0.9 x 5 = 4.5 ft although coverage alone would ask 6.58 ft.
    tool::SketchDesign design;
    design.bays = 1;
    design.bayWidth = 20.0;
    design.tubeLength = 20.0;
    design.fansPerBay = 1;
    EXPECT_NEAR(tool::SketchFanDiameter(design), 13.16, 0.01);
    design.tubeLength = 40.0;
    design.fansPerBay = 8;
    EXPECT_DOUBLE_EQ(tool::SketchFanDiameter(design), 4.5);
}

TEST(CoolerSketch, RefusesACallThatSizedNothing) {
    struct Case {
        const char* what;
        int result;
        const char* key;
        const char* text;
    };
    const Case kCases[] = {
        {"result 0", 0, nullptr, nullptr},
        {"no bays", 1, "CpNumberBays", "0"},
        {"no width", 1, "CpBayWidth", "0.000000\nFEET"},
        {"no tube length", 1, "CpTubeLength", "nan\nFEET"},
        {"a text that holds no number", 1, "CpBayWidth", "wide"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        casefile::Outcome outcome = SizedOutcome();
        outcome.result = c.result;
        for (auto& [name, text] : outcome.parameters)
            if (c.key != nullptr && name == c.key) text = c.text;
        tool::SketchDesign design;
        std::string why;
        EXPECT_FALSE(tool::DesignFromOutcome("case", outcome, design, why));
        EXPECT_FALSE(why.empty());
    }
}

// --- --vary ------------------------------------------------------------------

TEST(VaryRange, ReadsParametersCriteriaAndUnits) {
    tool::VaryRange varied;
    std::string problem;
    ASSERT_TRUE(tool::ParseVaryOption("DUTY=8e6:12e6:1e6", varied, problem)) << problem;
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kParameter);
    EXPECT_EQ(varied.name, "DUTY");
    EXPECT_FALSE(varied.unitsGiven);
    EXPECT_EQ(varied.from, 8e6);
    EXPECT_EQ(varied.to, 12e6);
    EXPECT_EQ(varied.step, 1e6);

    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Inlet Temperature[DEG C]=25:40:5", varied, problem));
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kCriterion);
    EXPECT_EQ(varied.category, "DHE AIR COOLER");
    EXPECT_EQ(varied.name, "Air Cooler Inlet Temperature");
    EXPECT_TRUE(varied.unitsGiven);
    EXPECT_EQ(varied.units, "DEG C");
    EXPECT_EQ(varied.text, "criterion:Air Cooler Inlet Temperature[DEG C]");

    ASSERT_TRUE(tool::ParseVaryOption("criterion:OTHER/Limit=1:2:1", varied, problem));
    EXPECT_EQ(varied.category, "OTHER");
    EXPECT_EQ(varied.name, "Limit");
    ASSERT_TRUE(tool::ParseVaryOption("CpNumberTubeRows[]=1:4:1", varied, problem));
    EXPECT_TRUE(varied.unitsGiven);
    EXPECT_EQ(varied.units, "");
}

TEST(VaryRange, RefusesBadRangesWithTheReason) {
    struct Bad {
        const char* option;
        const char* problem;
    };
    const Bad kBad[] = {
        {"DUTY", "expected NAME=FROM:TO:STEP"},
        {"=1:2:1", "expected NAME=FROM:TO:STEP"},
        {"DUTY=1:2", "is not FROM:TO:STEP"},
        {"DUTY=1:2:3:4", "is not FROM:TO:STEP"},
        {"DUTY=a:2:1", "FROM \"a\" is not a finite number"},
        {"DUTY=1:2x:1", "TO \"2x\" is not a finite number"},
        {"DUTY=1:2:inf", "STEP \"inf\" is not a finite number"},
        {"DUTY=1:2:nan", "STEP \"nan\" is not a finite number"},
        {"DUTY=1:2:0", "STEP must not be 0"},
        {"DUTY=10:1:1", "leads away from 1"},
        {"DUTY=1:10:-1", "leads away from 10"},
        {"DUTY=0:10000:1", "more than 10000 values"},  // 10001 values
        {"DUTY=-1e308:1e308:1e-300", "cannot be counted"},
        // Doubles near 1e16 are 2 apart: 1e16 + 0.5 is 1e16 again, and the
        // 2001 values would hold each number about four times.
        {"DUTY=1e16:10000000000001000:0.5", "values 1 and 2 are the same number, 1e+16"},
        {"DUTY=1:1.00000000000001:1e-17", "values 1 and 2 are the same number, 1"},
        {"DUTY]=1:2:1", "closes a [UNITS]"},
        {"[BTU/H]=1:2:1", "the NAME is empty"},
        {"criterion:=1:2:1", "the NAME is empty"},
    };
    for (const Bad& bad : kBad) {
        SCOPED_TRACE(bad.option);
        tool::VaryRange varied;
        std::string problem;
        EXPECT_FALSE(tool::ParseVaryOption(bad.option, varied, problem));
        EXPECT_NE(problem.find(bad.problem), std::string::npos) << problem;
    }
}

TEST(VaryRange, ValuesAreFromPlusIStepWithoutDrift) {
    tool::VaryRange varied;
    std::string problem;
    // 0 to 1 by 0.1: (1 - 0) / 0.1 is 10 only up to rounding; 1 is included.
    ASSERT_TRUE(tool::ParseVaryOption("X[]=0:1:0.1", varied, problem));
    const std::vector<double> values = tool::VaryValues(varied);
    ASSERT_EQ(values.size(), 11u);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 0.0 + static_cast<double>(i) * 0.1);
    // A running sum would give 0.30000000000000004 at i = 3 and drift on; the
    // text is the decimal the user meant.
    EXPECT_EQ(tool::VaryNumberText(values[3]), "0.3");
    EXPECT_EQ(tool::VaryNumberText(values[10]), "1");

    struct Range {
        const char* option;
        std::size_t count;
        double last;
    };
    const Range kRanges[] = {
        {"X=100:80:-5", 5, 80.0},
        {"X=1:1:1", 1, 1.0},
        {"X=1:1:-1", 1, 1.0},
        {"X=0:10:3", 4, 9.0},  // 10 is not on the grid: the last value is 9
        {"X=0:9999:1", 10000, 9999.0},
    };
    for (const Range& range : kRanges) {
        SCOPED_TRACE(range.option);
        ASSERT_TRUE(tool::ParseVaryOption(range.option, varied, problem)) << problem;
        const std::vector<double> got = tool::VaryValues(varied);
        ASSERT_EQ(got.size(), range.count);
        EXPECT_EQ(got.back(), range.last);
    }
}

TEST(VaryRange, SetsTheInputKeepingItsUnits) {
    casefile::Case sizingCase;
    sizingCase.parameters = {{"DUTY", "9900000\nBTU/H"}, {"CpNumberTubeRows", "4"}, {"DUTY", "1\nW"}};
    sizingCase.criteria = {{"DHE AIR COOLER", "Air Cooler Inlet Temperature", {95.0, "DEG F"}}};
    tool::VaryRange varied;
    std::string problem;
    std::string shown;

    ASSERT_TRUE(tool::ParseVaryOption("DUTY=8e6:9e6:1e6", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 8e6, sizingCase, shown, problem)) << problem;
    EXPECT_EQ(sizingCase.parameters[0].second, "8000000\nBTU/H");  // the first pair is the host's
    EXPECT_EQ(sizingCase.parameters[2].second, "1\nW");
    EXPECT_EQ(shown, "8000000 BTU/H");

    ASSERT_TRUE(tool::ParseVaryOption("DUTY[MMBTU/H]=8:9:1", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 8.5, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.parameters[0].second, "8.5\nMMBTU/H");

    ASSERT_TRUE(tool::ParseVaryOption("CpNumberTubeRows=1:4:1", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 3.0, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.parameters[1].second, "3");
    EXPECT_EQ(shown, "3");

    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Inlet Temperature=80:110:5", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 85.0, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.criteria[0].quantity.value, 85.0);
    EXPECT_EQ(sizingCase.criteria[0].quantity.units, "DEG F");
    EXPECT_EQ(shown, "85 DEG F");

    // Inputs that the case does not give need their units named.
    ASSERT_TRUE(tool::ParseVaryOption("CpTubeLength=20:30:5", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 20.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("the case has no parameter \"CpTubeLength\""), std::string::npos);
    ASSERT_TRUE(tool::ParseVaryOption("CpTubeLength[FEET]=20:30:5", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 25.0, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.parameters.back(), casefile::TextPair("CpTubeLength", "25\nFEET"));
    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Exit Temperature=130:150:10", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 130.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("no criterion \"Air Cooler Exit Temperature\""), std::string::npos);
}

}  // namespace

namespace casefile {
bool operator==(const Quantity& a, const Quantity& b) { return a.value == b.value && a.units == b.units; }
}  // namespace casefile

namespace {

// A stream property is varied in the stream the module reads under the name
// (the first class code tried), and nowhere else.
TEST(VaryRange, StreamPropertyChangesThatStreamOnly) {
    casefile::Case sizingCase;
    sizingCase.streams = {{"FEED", 3105, {{"TEMPERATURE", {250.0, "DEG F"}}}},
                          {"FEED", 3305, {{"TEMPERATURE", {251.0, "DEG F"}}, {"PRESSURE", {85.0, "PSIA"}}}},
                          {"PRODUCT", 3305, {{"TEMPERATURE", {130.0, "DEG F"}}}}};
    const casefile::Case original = sizingCase;
    tool::VaryRange varied;
    std::string problem;
    std::string shown;
    ASSERT_TRUE(tool::ParseVaryOption("stream:FEED/TEMPERATURE=300:400:10", varied, problem)) << problem;
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kStreamProperty);
    EXPECT_EQ(varied.stream, "FEED");
    EXPECT_EQ(varied.name, "TEMPERATURE");
    ASSERT_TRUE(tool::ApplyVary(varied, 310.0, sizingCase, shown, problem)) << problem;
    EXPECT_EQ(shown, "310 DEG F");
    casefile::Case expected = original;
    expected.streams[1].properties[0].second = {310.0, "DEG F"};  // 3305 is tried before 3105
    EXPECT_EQ(sizingCase.streams[0].properties, expected.streams[0].properties);
    EXPECT_EQ(sizingCase.streams[1].properties, expected.streams[1].properties);
    EXPECT_EQ(sizingCase.streams[2].properties, expected.streams[2].properties);

    // A stream name may hold "/": the property is after the last one.
    ASSERT_TRUE(tool::ParseVaryOption("stream:A/B/VAPOR MASS FLOW[KG/H]=1:2:1", varied, problem));
    EXPECT_EQ(varied.stream, "A/B");
    EXPECT_EQ(varied.name, "VAPOR MASS FLOW");
    // A property the stream lacks is added with the named units, and needs them.
    ASSERT_TRUE(tool::ParseVaryOption("stream:PRODUCT/PRESSURE[PSIA]=70:80:10", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 70.0, sizingCase, shown, problem)) << problem;
    EXPECT_EQ(sizingCase.streams[2].properties.back(),
              (std::pair<std::string, casefile::Quantity>("PRESSURE", {70.0, "PSIA"})));
    ASSERT_TRUE(tool::ParseVaryOption("stream:PRODUCT/LIQUID VISCOSITY=1:2:1", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 1.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("has no property \"LIQUID VISCOSITY\""), std::string::npos) << problem;
    // A stream the case does not hold cannot be made up.
    ASSERT_TRUE(tool::ParseVaryOption("stream:FEEDS/TEMPERATURE[DEG F]=1:2:1", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 1.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("holds no stream \"FEEDS\""), std::string::npos) << problem;
    for (const char* bad : {"stream:TEMPERATURE=1:2:1", "stream:/TEMPERATURE=1:2:1"}) {
        EXPECT_FALSE(tool::ParseVaryOption(bad, varied, problem)) << bad;
        EXPECT_NE(problem.find("expected stream:NAME/PROPERTY"), std::string::npos) << problem;
    }
}

// Varying a name that the module does not read would change nothing.
TEST(VaryRange, NamesThatTheModuleDoesNotReadAreRefused) {
    struct NameCase { const char* option; const char* problem; };
    const NameCase kNames[] = {
        {"CpTubeLenght[FEET]=20:40:10", "does not read a parameter \"CpTubeLenght\"; did you mean CpTubeLength?"},
        {"duty=1:2:1", "did you mean DUTY?"},
        {"WIDTH[FEET]=1:2:1", "does not read a parameter \"WIDTH\""},
        {"stream:FEED/TEMPRATURE=1:2:1", "does not read a stream property \"TEMPRATURE\"; did you mean TEMPERATURE?"},
        {"DUTY[BTU/HOUR]=1:2:1", "the units text \"BTU/HOUR\" is not known to the host"},
        {"criterion:Air Cooler Inlet Temperature[C]=1:2:1", "the units text \"C\" is not known"},
        {"DUTY[BTU/HR]=1:2:1", nullptr},
        {"CpNumberBays[]=1:2:1", nullptr},
        {"DUTY=1:2:1", nullptr},
        {"HOT INLET STREAM[]=1:2:1", nullptr},
        {"stream:FEED/LIQUID MASS FLOW=1:2:1", nullptr},
        {"criterion:Air Cooler Inlet Temprature=1:2:1",
         "does not read a criterion \"Air Cooler Inlet Temprature\"; did you mean Air Cooler Inlet Temperature?"},
        {"criterion:OTHER/Air Cooler Inlet Temperature=1:2:1",
         "criterion \"Air Cooler Inlet Temperature\" of \"OTHER\"; it reads criteria of \"DHE AIR COOLER\" only"},
        {"criterion:Air Cooler Exit Temperature=1:2:1", nullptr},
        {"criterion:DHE AIR COOLER/Air Cooler Inlet Temperature=1:2:1", nullptr},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.option);
        tool::VaryRange varied;
        std::string problem;
        ASSERT_TRUE(tool::ParseVaryOption(c.option, varied, problem)) << problem;
        EXPECT_EQ(tool::CheckVaryName(varied, problem), c.problem == nullptr);
        if (c.problem != nullptr) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// The varied value's column: its number, headed by the input and its units.
TEST(StudyCsv, VariedColumnHeadingNamesTheUnits) {
    casefile::Case sizingCase;
    sizingCase.parameters = {{"DUTY", "9900000\nBTU/H"}, {"CpNumberTubeRows", "4"}};
    sizingCase.streams = {{"FEED", 3305, {{"TEMPERATURE", {250.0, "DEG F"}}}}};
    struct HeadingCase { const char* option; const char* heading; };
    const HeadingCase kHeadings[] = {
        {"DUTY=8e6:9e6:1e6", "DUTY [BTU/H]"},
        {"DUTY[MMBTU/H]=8:9:1", "DUTY [MMBTU/H]"},
        {"CpNumberTubeRows=1:4:1", "CpNumberTubeRows"},
        {"CpTubeLength[]=1:4:1", "CpTubeLength"},
        {"stream:FEED/TEMPERATURE=200:300:50", "stream:FEED/TEMPERATURE [DEG F]"},
        {"criterion:Air Cooler Inlet Temperature[DEG C]=25:40:5", "criterion:Air Cooler Inlet Temperature [DEG C]"},
    };
    for (const HeadingCase& c : kHeadings) {
        SCOPED_TRACE(c.option);
        tool::VaryRange varied;
        std::string problem;
        ASSERT_TRUE(tool::ParseVaryOption(c.option, varied, problem)) << problem;
        EXPECT_EQ(tool::VaryColumnHeading(varied, sizingCase), c.heading);
    }
}

// --- Sweep chart ----------------------------------------------------------------

casefile::Outcome SweepOutcome(double area, int bays) {
    casefile::Outcome outcome;
    outcome.result = 1;
    outcome.parameters = {{"CpNumberBays", std::to_string(bays)},
                          {"CpBareTubeAreaFirstService", std::to_string(area) + "\nSF"}};
    return outcome;
}

// Values 0 to 40 across 110 to 870 px (19 px a unit); areas up to 500 ft2 on
// an axis of 0 to 500 from 490 to 90 px (0.8 px a ft2); up to 3 bays on an
// axis of 0 to 4 (100 px a bay). The failed call at 10 is a gap.
TEST(SweepChart, PlacesTheSeriesOnTheirAxesWithGaps) {
    tool::SweepChart chart{"cooler <1>.json", "DUTY [MMBTU/H]", {}};
    casefile::Outcome failed;
    failed.result = 0;
    // Given out of order: the chart sorts them by value.
    chart.points = {tool::SweepPointOf(30.0, SweepOutcome(400.0, 2)), tool::SweepPointOf(0.0, SweepOutcome(100.0, 1)),
                    tool::SweepPointOf(10.0, failed), tool::SweepPointOf(20.0, SweepOutcome(300.0, 2)),
                    tool::SweepPointOf(40.0, SweepOutcome(500.0, 3))};
    EXPECT_FALSE(chart.points[2].sized);
    const std::string svg = tool::RenderSweepChart(chart);

    const std::vector<std::string> areas = Elements(svg, "circle", "area-point");
    ASSERT_EQ(areas.size(), 4u);
    const double expectedX[] = {110.0, 490.0, 680.0, 870.0};   // 0, 20, 30, 40
    const double expectedY[] = {410.0, 250.0, 170.0, 90.0};    // 100, 300, 400, 500 ft2
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_DOUBLE_EQ(Attribute(areas[i], "cx"), expectedX[i]);
        EXPECT_DOUBLE_EQ(Attribute(areas[i], "cy"), expectedY[i]);
    }
    const std::vector<std::string> bays = Elements(svg, "rect", "bays-point");
    ASSERT_EQ(bays.size(), 4u);
    EXPECT_DOUBLE_EQ(Attribute(bays[0], "y") + 4.0, 390.0);  // 1 bay
    EXPECT_DOUBLE_EQ(Attribute(bays[3], "y") + 4.0, 190.0);  // 3 bays

    // The gap at 10 (300 px) breaks both lines into a run before and one after.
    const std::vector<std::string> gaps = Elements(svg, "line", "gap");
    ASSERT_EQ(gaps.size(), 2u);  // the gap and the legend's sample
    EXPECT_DOUBLE_EQ(Attribute(gaps[0], "x1"), 300.0);
    EXPECT_EQ(Elements(svg, "polyline", "area-line").size(), 2u);
    EXPECT_EQ(Elements(svg, "polyline", "bays-line").size(), 2u);
    EXPECT_NE(svg.find("points=\"490.00,250.00 680.00,170.00 870.00,90.00\""), std::string::npos);

    EXPECT_NE(svg.find(">Bare tube area and bays over DUTY [MMBTU/H]</text>"), std::string::npos);
    EXPECT_NE(svg.find(">cooler &lt;1&gt;.json</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Bare tube area (ft\xC2\xB2)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Number of bays</text>"), std::string::npos);
}

// --- Batch arguments and progress ----------------------------------------------

class CaseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("aircooler-batch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "cases" / "nested");
        std::filesystem::create_directories(root_ / "empty");
        for (const char* name : {"cases/b.json", "cases/a.json", "cases/notes.txt", "cases/nested/c.json"})
            std::ofstream(root_ / name) << "{}";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string Path(const char* relative) const { return (root_ / relative).string(); }
    std::filesystem::path root_;
};

TEST_F(CaseFolder, FolderAndPatternStandForTheirCaseFilesInOrder) {
    std::vector<std::string> files;
    std::string problem;
    ASSERT_TRUE(tool::ExpandCaseArguments({Path("cases"), Path("cases/?.json"), Path("missing.json")}, files,
                                          problem))
        << problem;
    const std::vector<std::string> expected = {Path("cases/a.json"), Path("cases/b.json"), Path("cases/a.json"),
                                               Path("cases/b.json"), Path("missing.json")};
    EXPECT_EQ(files, expected);  // a plain name is left for the reader to refuse
}

TEST_F(CaseFolder, EmptyFolderAndUnmatchedPatternAreErrors) {
    std::vector<std::string> files;
    std::string problem;
    EXPECT_FALSE(tool::ExpandCaseArguments({Path("empty")}, files, problem));
    EXPECT_NE(problem.find("the folder holds no .json case file"), std::string::npos);
    EXPECT_FALSE(tool::ExpandCaseArguments({Path("cases/*.yaml")}, files, problem));
    EXPECT_NE(problem.find("no case file matches the pattern"), std::string::npos);
}

TEST(Progress, QuietForTheFirstSecondAndWhenNotATerminal) {
    double now = 100.0;
    std::string shown;
    const auto clock = [&] { return now; };
    const auto writer = [&](const std::string& text) { shown += text; };

    tool::Progress progress(3, true, clock, writer);
    now = 100.9;
    progress.Done(1, "a.json");
    EXPECT_EQ(shown, "");  // under a second: nothing
    now = 101.2;
    progress.Done(2, "b.json");
    EXPECT_EQ(shown, "\raircooler-size: 2/3 b.json");
    now = 101.25;  // within a tenth of a second, but the last case is always shown
    progress.Done(3, "c.json");
    EXPECT_EQ(shown, "\raircooler-size: 2/3 b.json\raircooler-size: 3/3 c.json");
    progress.Finish();
    EXPECT_EQ(shown.substr(shown.rfind('\r', shown.size() - 2)), "\r" + std::string(26, ' ') + "\r");

    shown.clear();
    tool::Progress quiet(3, false, clock, writer);  // standard error is not a terminal
    now = 200.0;
    quiet.Done(3, "c.json");
    quiet.Finish();
    tool::Progress single(1, true, clock, writer);  // one case is no batch
    now = 300.0;
    single.Done(1, "a.json");
    EXPECT_EQ(shown, "");
}

// The progress line is written to a terminal: a case file's name must not
// reach it with its escape sequences.
TEST(Progress, ControlBytesOfTheNameAreEscaped) {
    double now = 0.0;
    std::string shown;
    tool::Progress progress(2, true, [&] { return now; }, [&](const std::string& text) { shown += text; });
    now = 2.0;
    progress.Done(1, "a\x1b[2Jb.json");
    EXPECT_EQ(shown, "\raircooler-size: 1/2 a\\x1b[2Jb.json");
}

}  // namespace
