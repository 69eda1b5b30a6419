// The figures of the report's objects against every view of them: the JSON
// of --report --json holds exactly the figures of each table, in its order;
// every row of the report is a figure of its section, under its label and in
// its units; the exported schema gives each figure's SI units and factor as
// the SI views convert them.
#include "report/advisory_report.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "report/figure_schema.h"
#include "report/rated_report.h"
#include "report/report_table.h"

#include "casefile/record_run.h"

#include "sized_example.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

using sized_example::kExamples;
using sized_example::Sized;
using sized_example::SizeExample;
using sized_example::TwoBaysOf14By40;

// The keys of one exported table, in order.
std::vector<std::string> SchemaKeys(const nlohmann::json& table) {
    std::vector<std::string> keys;
    for (const nlohmann::json& figure : table) keys.push_back(figure.at("key"));
    return keys;
}

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto item = object.begin(); item != object.end(); ++item) keys.push_back(item.key());
    return keys;
}

// A design's "simulation" holds the figures of the module's, a point at each
// of the module's air inlets, and the module's design air inlet and target.
void ExpectSimulationAtModuleInlets(const nlohmann::ordered_json& simulation, const nlohmann::ordered_json& module,
                                    const nlohmann::json& schema) {
    EXPECT_EQ(Keys(simulation), Keys(module));
    ASSERT_EQ(simulation.at("points").size(), module.at("points").size());
    for (std::size_t i = 0; i < module.at("points").size(); ++i) {
        EXPECT_EQ(Keys(simulation.at("points")[i]), SchemaKeys(schema.at("simulation")));
        EXPECT_EQ(simulation.at("points")[i].at("airInletF"), module.at("points")[i].at("airInletF"));
    }
    EXPECT_EQ(simulation.at("designAirInletF"), module.at("designAirInletF"));
    EXPECT_EQ(simulation.at("targetOutletF"), module.at("targetOutletF"));
}

TEST(FigureSchema, TheReportJsonHoldsExactlyTheFiguresOfEachTable) {
    const nlohmann::json schema = nlohmann::json::parse(tool::FigureSchemaJson());
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const Sized sized = SizeExample(example);
        // ordered_json keeps the members in the order the report writes them.
        const nlohmann::ordered_json report =
            nlohmann::ordered_json::parse(tool::RenderReportJson(sized.outcome, sized.record, sized.options));
        EXPECT_EQ(Keys(report.at("rating")), SchemaKeys(schema.at("rating")));
        EXPECT_EQ(Keys(report.at("check")), SchemaKeys(schema.at("check")));
        ASSERT_TRUE(report.at("advisory").is_object()) << "each example has advisory designs";
        EXPECT_EQ(Keys(report.at("quantities")), SchemaKeys(schema.at("quantities")));
        // The hotter days: the points, each of the simulation's figures, then
        // the hottest air and its margin.
        std::vector<std::string> simulation = {"points"};
        for (const std::string& key : SchemaKeys(schema.at("hotterDays"))) simulation.push_back(key);
        EXPECT_EQ(Keys(report.at("simulation")), simulation);
        ASSERT_FALSE(report.at("simulation").at("points").empty());
        for (const nlohmann::ordered_json& point : report.at("simulation").at("points"))
            EXPECT_EQ(Keys(point), SchemaKeys(schema.at("simulation")));
        // Each design's figures, then its quantities and its hotter days, at
        // the module's air inlets.
        std::vector<std::string> design = SchemaKeys(schema.at("advisory"));
        design.insert(design.end(), {"quantities", "simulation"});
        for (const char* name : {"leastCost", "leastArea", "leastPower"}) {
            SCOPED_TRACE(name);
            const nlohmann::ordered_json& d = report.at("advisory").at(name);
            EXPECT_EQ(Keys(d), design);
            EXPECT_EQ(Keys(d.at("quantities")), SchemaKeys(schema.at("quantities")));
            ExpectSimulationAtModuleInlets(d.at("simulation"), report.at("simulation"), schema);
        }
        const nlohmann::ordered_json& frontier = report.at("advisory").at("frontier");
        ASSERT_FALSE(frontier.empty());
        for (const nlohmann::ordered_json& point : frontier) EXPECT_EQ(Keys(point), SchemaKeys(schema.at("frontier")));
        EXPECT_EQ(Keys(report.at("advisory").at("costBasis")), SchemaKeys(schema.at("costBasis")));
        EXPECT_EQ(Keys(report.at("advisory")),
                  (std::vector<std::string>{"leastCost", "leastArea", "leastPower", "frontier", "costBasis"}));
    }
}

// The rows of the table of one report section (between its heading and
// `end`, the first line after it): each row's label and its units, read at
// the units column of a table of `columns` value columns.
std::vector<std::pair<std::string, std::string>> Rows(const std::string& report, std::size_t columns,
                                                      const std::string& end) {
    std::vector<std::pair<std::string, std::string>> rows;
    const std::size_t unitsAt = tool::ReportTable::LabelWidth(columns) + columns * tool::ReportTable::kColumnWidth + 2;
    const std::size_t heading = report.find("\n  Quantity ");
    const std::size_t last = report.find("\n" + end, heading);
    EXPECT_NE(heading, std::string::npos);
    EXPECT_NE(last, std::string::npos) << end;
    std::size_t at = report.find('\n', heading + 1) + 1;
    while (at <= last) {
        const std::size_t next = report.find('\n', at);
        const std::string line = report.substr(at, next - at);
        at = next + 1;
        if (line.rfind("      ", 0) == 0) continue;  // a row's note
        rows.emplace_back(line.substr(2, line.find("  ", 2) - 2), line.size() > unitsAt ? line.substr(unitsAt) : "");
    }
    return rows;
}

// Every row names a figure of its table by the figure's label (a qualifier
// may follow it in brackets) and shows it in the figure's units; no figure
// has two rows.
void ExpectRowsAreFigures(const nlohmann::json& table, const std::vector<std::pair<std::string, std::string>>& rows) {
    std::set<std::string> shown;
    for (const auto& [label, units] : rows) {
        SCOPED_TRACE(label);
        const nlohmann::json* found = nullptr;
        for (const nlohmann::json& figure : table) {
            const std::string name = figure.at("label");
            if (label == name || label.rfind(name + " (", 0) == 0) found = &figure;
        }
        ASSERT_NE(found, nullptr) << "a row of a figure the table lacks";
        EXPECT_EQ(units, found->at("units").get<std::string>());
        EXPECT_TRUE(shown.insert(found->at("key")).second) << "two rows of one figure";
    }
}

TEST(FigureSchema, EveryRowOfTheReportIsAFigureInItsUnits) {
    const nlohmann::json schema = nlohmann::json::parse(tool::FigureSchemaJson());
    const Sized sized = SizeExample("naphtha-cooler.json");
    const std::vector<std::pair<std::string, std::string>> rating =
        Rows(tool::RenderDesignReport(sized.record), 2, "  The areas and the conductance");
    const std::vector<std::pair<std::string, std::string>> check =
        Rows(tool::RenderCheckReport(sized.record, sized.options), 3, "  Findings:");
    const std::vector<std::pair<std::string, std::string>> advisory =
        Rows(tool::RenderAdvisoryReport(tool::Advise(sized.record, sized.options)), 4, "  Use of each limit");
    // Every row read: the module's rating has 25 quantities, the check 35,
    // the advisory table 21 (each design figure but the limits' uses).
    EXPECT_EQ(rating.size(), 25u);
    EXPECT_EQ(check.size(), 35u);
    EXPECT_EQ(advisory.size(), 21u);
    ExpectRowsAreFigures(schema.at("rating"), rating);
    ExpectRowsAreFigures(schema.at("check"), check);
    ExpectRowsAreFigures(schema.at("advisory"), advisory);
    // The quantities' tables, after the check's findings and after the
    // advisory designs' limits: one row for every figure.
    const std::string checkReport = tool::RenderCheckReport(sized.record, sized.options);
    const std::string advisoryReport = tool::RenderAdvisoryReport(tool::Advise(sized.record, sized.options));
    const auto quantities = [](const std::string& report, std::size_t columns) {
        return Rows(report.substr(report.find("  Priced quantities")), columns, "  Prices:");
    };
    for (const auto& rows : {quantities(checkReport, 1), quantities(advisoryReport, 4)}) {
        EXPECT_EQ(rows.size(), schema.at("quantities").size());
        ExpectRowsAreFigures(schema.at("quantities"), rows);
    }
}

// A rated cooler's JSON: the rated figures of the schema, then its check's
// figures, each limit's use by the limits' names and its quantities.
TEST(FigureSchema, TheRatedCoolerHoldsExactlyItsFigures) {
    const nlohmann::json schema = nlohmann::json::parse(tool::FigureSchemaJson());
    const Sized sized = SizeExample("naphtha-cooler.json");
    const rating::GivenCooler given = TwoBaysOf14By40();
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(
        tool::RenderReportJson(sized.outcome, sized.record, sized.options, tool::AdvisoryPart::kLeftOut, given));
    const nlohmann::ordered_json& rated = report.at("rated");
    std::vector<std::string> keys = SchemaKeys(schema.at("rated"));
    keys.insert(keys.end(), {"check", "limitUse", "quantities", "simulation"});
    EXPECT_EQ(Keys(rated), keys);
    ExpectSimulationAtModuleInlets(rated.at("simulation"), report.at("simulation"), schema);
    EXPECT_EQ(Keys(rated.at("check")), SchemaKeys(schema.at("check")));
    EXPECT_EQ(Keys(rated.at("quantities")), SchemaKeys(schema.at("quantities")));
    std::vector<std::string> limits;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit)
        limits.push_back(rating::AdvisoryLimitName(static_cast<rating::AdvisoryLimit>(limit)));
    EXPECT_EQ(Keys(rated.at("limitUse")), limits);
    // "rated" comes after the module's check, quantities and hotter days.
    const std::vector<std::string> top = Keys(report);
    EXPECT_EQ(std::vector<std::string>(top.end() - 5, top.end()),
              (std::vector<std::string>{"rating", "check", "quantities", "simulation", "rated"}));
    // The section's rows are figures of the rated cooler or of its check.
    nlohmann::json both = schema.at("rated");
    for (const nlohmann::json& figure : schema.at("check")) both.push_back(figure);
    const std::vector<std::pair<std::string, std::string>> rows =
        Rows(tool::RenderRatedReport(tool::RateGiven(sized.record, sized.options, given)), 2, "  Excess area");
    EXPECT_EQ(rows.size(), 31u);  // 7 of the cooler, 24 of its check
    ExpectRowsAreFigures(both, rows);
}

// The SI form of each figure's units, from the exact definitions:
// 1 ft = 0.3048 m, 1 in = 25.4 mm, 1 lb = 0.45359237 kg, 1 hp = 745.69987158227022 W,
// 1 BTU = 1055.05585262 J (so 1 BTU/h = 0.29307107017 W), 1 psi = 6.894757293168 kPa,
// a difference of 1 F = 5/9 K, 1 cP = 1 mPa s; Pa and bare numbers have no SI view.
TEST(FigureSchema, TheExportGivesEachFiguresSiUnitsAndFactor) {
    struct Si { const char* units; double factor; };
    const std::map<std::string, Si> kSi = {
        {"ft", {"m", 0.3048}},
        {"in", {"mm", 25.4}},
        {"ft2", {"m2", 0.3048 * 0.3048}},
        {"ft/min", {"m/s", 0.3048 / 60.0}},
        {"ft/s", {"m/s", 0.3048}},
        {"lb/h", {"kg/s", 0.45359237 / 3600.0}},
        {"lb/h/ft2", {"kg/s/m2", 0.45359237 / 3600.0 / (0.3048 * 0.3048)}},
        {"hp", {"kW", 0.74569987158227022}},
        {"BTU/h", {"kW", 1055.05585262 / 3600.0 / 1e3}},
        {"BTU/h/F", {"W/K", 1055.05585262 / 3600.0 * 9.0 / 5.0}},
        {"BTU/h/ft2/F", {"W/m2/K", 1055.05585262 / 3600.0 / (0.3048 * 0.3048) * 9.0 / 5.0}},
        {"h ft2 F/BTU", {"m2 K/W", 0.3048 * 0.3048 * 5.0 / 9.0 / (1055.05585262 / 3600.0)}},
        {"psi", {"kPa", 6.894757293168}},
        {"F", {"K", 5.0 / 9.0}},
        {"cP", {"mPa s", 1.0}},
        {"lb", {"kg", 0.45359237}},
        {"lb/ft3", {"kg/m3", 0.45359237 / (0.3048 * 0.3048 * 0.3048)}},
        {"1/ft2", {"1/m2", 1.0 / (0.3048 * 0.3048)}},
    };
    // Units already SI, or none an SI view would change.
    const std::set<std::string> kLeft = {"", "Pa", "kW", "dB", "1/kW", "1/kWh", "%"};
    const nlohmann::json schema = nlohmann::json::parse(tool::FigureSchemaJson());
    EXPECT_EQ(schema.size(), 9u);
    for (const char* table :
         {"rating", "check", "advisory", "frontier", "quantities", "costBasis", "rated", "simulation", "hotterDays"}) {
        for (const nlohmann::json& figure : schema.at(table)) {
            SCOPED_TRACE(std::string(table) + "." + figure.at("key").get<std::string>());
            const std::string units = figure.at("units");
            const auto si = kSi.find(units);
            if (si == kSi.end()) {
                EXPECT_TRUE(kLeft.count(units)) << units;
                EXPECT_TRUE(figure.at("siUnits").is_null() && figure.at("siFactor").is_null());
                continue;
            }
            EXPECT_EQ(figure.at("siUnits").get<std::string>(), si->second.units);
            EXPECT_NEAR(figure.at("siFactor").get<double>(), si->second.factor, 1e-12 * si->second.factor);
            // SI = English x factor + offset: 0 F on its scale is 459.67 x 5/9 = 255.372 K.
            const double offset = figure.at("onScale").get<bool>() ? 459.67 * 5.0 / 9.0 : 0.0;
            EXPECT_NEAR(figure.at("siOffset").get<double>(), offset, 1e-12);
        }
    }
}

// No line of a report section, in English or SI units, is longer than 100
// characters: the tables fit and the findings and notes are wrapped.
TEST(FigureSchema, EveryReportLineFitsInAHundredCharacters) {
    for (const char* example : kExamples) {
        const Sized sized = SizeExample(example);
        const tool::Advice advice = tool::Advise(sized.record, sized.options);
        for (const bool si : {false, true}) {
            SCOPED_TRACE(std::string(example) + (si ? " in SI" : ""));
            std::istringstream lines(tool::RenderDesignReport(sized.record, si) +
                                     tool::RenderCheckReport(sized.record, sized.options, si) +
                                     tool::RenderAdvisoryReport(advice, si) +
                                     tool::RenderRatedReport(
                                         tool::RateGiven(sized.record, sized.options, TwoBaysOf14By40()), si));
            int count = 0;
            for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 100u) << line;
            EXPECT_GT(count, 100);
        }
    }
}

// The numbers of a report row (not "same" nor a blank), after its label.
std::vector<double> RowNumbers(const std::string& report, const std::string& label) {
    const std::size_t at = report.find("\n  " + label + "  ");
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos) return {};
    std::istringstream line(report.substr(at + 3 + label.size(), report.find('\n', at + 1) - at - 3 - label.size()));
    std::vector<double> numbers;
    for (std::string word; line >> word;) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') numbers.push_back(value);
    }
    return numbers;
}

// Every temperature figure (units F) of every table, in the English and in
// the SI report of each example: a temperature on its scale in K as
// (T + 459.67) x 5/9 (140 F is 333.15 K), a difference as F x 5/9; each
// within the rounding of the two texts.
TEST(FigureSchema, EveryTemperatureOfTheReportConvertsOnItsScaleOrAsADifference) {
    int onScale = 0;
    int differences = 0;
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const Sized sized = SizeExample(example);
        const tool::Advice advice = tool::Advise(sized.record, sized.options);
        struct View { const nlohmann::json& table; std::string english; std::string si; };
        const nlohmann::json schema = nlohmann::json::parse(tool::FigureSchemaJson());
        const View kViews[] = {
            {schema.at("rating"), tool::RenderDesignReport(sized.record), tool::RenderDesignReport(sized.record, true)},
            {schema.at("check"), tool::RenderCheckReport(sized.record, sized.options),
             tool::RenderCheckReport(sized.record, sized.options, true)},
            {schema.at("advisory"), tool::RenderAdvisoryReport(advice), tool::RenderAdvisoryReport(advice, true)},
        };
        for (const View& view : kViews) {
            for (const nlohmann::json& figure : view.table) {
                if (figure.at("units") != "F") continue;
                const std::string label = figure.at("label");
                SCOPED_TRACE(label);
                const bool scale = figure.at("onScale").get<bool>();
                const std::vector<double> english = RowNumbers(view.english, label);
                const std::vector<double> si = RowNumbers(view.si, label);
                ASSERT_EQ(english.size(), si.size());
                ASSERT_FALSE(english.empty());
                for (std::size_t i = 0; i < english.size(); ++i) {
                    const double expected = (english[i] + (scale ? 459.67 : 0.0)) * 5.0 / 9.0;
                    EXPECT_NEAR(si[i], expected, 0.03) << view.si;  // a tenth of F and the K text's last digit
                }
                const std::size_t row = view.si.find("\n  " + label + "  ");
                EXPECT_EQ(view.si.substr(view.si.find('\n', row + 1) - 3, 3), "  K");
                (scale ? onScale : differences) += 1;
            }
        }
    }
    EXPECT_GT(onScale, 0);
    EXPECT_GT(differences, 0);
}

}  // namespace
