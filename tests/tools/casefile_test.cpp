// The case-file library: reading case files (and refusing bad ones with a
// message that names the problem), building the host's project and lists for
// one call, and the three renderings of the outcome.
#include "casefile/case_file.h"
#include "casefile/list_texts.h"
#include "entry/do_air_cooler_sizing.h"
#include "host/cvx_census.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

using casefile::Case;
using casefile::Outcome;
using casefile::ParseCase;

// Every malformed case names its problem; the expected text is the start of
// the message or, for JSON syntax errors, the part that locates the error.
struct MalformedCase {
    const char* text;
    const char* expected;
};
const MalformedCase kMalformed[] = {
    {"", "invalid JSON: parse error at line 1, column 1"},
    {"{\"metric\": true,\n \"streams\": [}", "invalid JSON: parse error at line 2, column 14"},
    {"{} {}", "invalid JSON: parse error at line 1, column 4"},
    {"[1, 2]", "the case: expected an object, got an array"},
    {"{\"metrik\": true}", "the case: unknown key \"metrik\""},
    {"{\"metric\": 1}", "metric: expected true or false, got the number 1"},
    {"{\"applyFlag\": \"yes\"}", "applyFlag: expected true or false, got a string"},
    {"{\"showMessages\": 1.5}", "showMessages: expected a whole number from -2147483648 to 2147483647"},
    {"{\"showMessages\": 2147483648}", "showMessages: expected a whole number"},
    {"{\"showMessages\": -2147483649}", "showMessages: expected a whole number"},
    {"{\"project\": true}", "project: expected an object or null, got a boolean"},
    {"{\"project\": {\"valid\": true, \"configuration\": true}}", "project: unknown key \"configuration\""},
    {"{\"project\": {\"config\": null}}", "project.config: expected true or false, got null"},
    {"{\"streams\": {}}", "streams: expected an array of streams, got an object"},
    {"{\"streams\": [{\"name\": 7}]}", "streams[0].name: expected a string, got the number 7"},
    {"{\"streams\": [{}, {\"class\": -1}]}", "streams[1].class: expected a whole number from 0 to 4294967295"},
    {"{\"streams\": [{\"class\": 4294967296}]}", "streams[0].class: expected a whole number"},
    {"{\"streams\": [{\"class\": 3305.0}]}", "streams[0].class: expected a whole number"},
    {"{\"streams\": [{\"temperature\": 250}]}", "streams[0]: unknown key \"temperature\""},
    {"{\"streams\": [{\"properties\": {\"TEMPERATURE\": 250}}]}",
     "streams[0].properties.TEMPERATURE: expected an object with \"value\" and \"units\""},
    {"{\"streams\": [{\"properties\": {\"TEMPERATURE\": {\"units\": \"DEG F\"}}}]}",
     "streams[0].properties.TEMPERATURE: the key \"value\" is missing"},
    {"{\"streams\": [{\"properties\": {\"TEMPERATURE\": {\"value\": \"250\"}}}]}",
     "streams[0].properties.TEMPERATURE.value: expected a number, got a string"},
    {"{\"streams\": [{\"properties\": {\"TEMPERATURE\": {\"value\": 250, \"unit\": \"DEG F\"}}}]}",
     "streams[0].properties.TEMPERATURE: unknown key \"unit\""},
    {"{\"criteria\": {\"DHE AIR COOLER\": {\"Air Cooler Inlet Temperature\": 90}}}",
     "criteria.DHE AIR COOLER.Air Cooler Inlet Temperature: expected an object"},
    {"{\"criteria\": [\"DHE AIR COOLER\"]}", "criteria: expected an object of categories, got an array"},
    {"{\"parameters\": \"DUTY\"}", "parameters: expected an array of [name, text] pairs or an object"},
    {"{\"parameters\": [[\"DUTY\"]]}", "parameters[0]: expected a [name, text] pair, got an array"},
    {"{\"parameters\": [[\"DUTY\", \"1\", \"2\"]]}", "parameters[0]: expected a [name, text] pair"},
    {"{\"parameters\": [[\"DUTY\", 2000000]]}", "parameters[0][1]: expected a string, got the number 2000000"},
    {"{\"parameters\": {\"DUTY\": 5}}", "parameters.DUTY: expected a string, got the number 5"},
    {"{\"parameters\": [[\"A\\u0000B\", \"x\"]]}", "parameters[0][0]: a text may not hold a NUL character"},
    {"{\"warnings\": \"x\"}", "warnings: expected an array of strings, got a string"},
    {"{\"errors\": [\"a\", 1]}", "errors[1]: expected a string, got the number 1"},
    // A JSON object may not name a key twice: one of the two would be lost.
    {"{\"metric\": true, \"metric\": false}", "the case: the key \"metric\" occurs twice"},
    {"{\"parameters\": {\"DUTY\": \"1\", \"DUTY\": \"2\"}}", "parameters: the key \"DUTY\" occurs twice"},
    {"{\"streams\": [{}, {\"properties\": {\"A\": {\"value\": 1}, \"A\": {\"value\": 2}}}]}",
     "streams[1].properties: the key \"A\" occurs twice"},
};

TEST(CaseFile, MalformedCasesNameTheProblem) {
    for (const MalformedCase& row : kMalformed) {
        SCOPED_TRACE(row.text);
        Case read;
        read.metric = true;  // must stay as it was
        std::string error;
        EXPECT_FALSE(ParseCase(row.text, read, error));
        if (std::strncmp(row.expected, "invalid JSON", 12) == 0) {
            EXPECT_EQ(error.rfind("invalid JSON: parse error", 0), 0u) << error;
            EXPECT_NE(error.find(row.expected + std::strlen("invalid JSON: parse error")), std::string::npos)
                << error;
        } else {
            EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
        }
        EXPECT_TRUE(read.metric);
    }
}

TEST(CaseFile, EmptyCaseHasTheDefaults) {
    Case read;
    std::string error;
    ASSERT_TRUE(ParseCase("{}", read, error)) << error;
    EXPECT_FALSE(read.metric);
    EXPECT_FALSE(read.applyFlag);
    EXPECT_EQ(read.showMessages, 0);
    EXPECT_TRUE(read.hasProject);
    EXPECT_TRUE(read.projectValid);
    EXPECT_TRUE(read.configurationValid);
    EXPECT_TRUE(read.streams.empty());
    EXPECT_TRUE(read.criteria.empty());
    EXPECT_TRUE(read.parameters.empty());
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_TRUE(read.errors.empty());
}

TEST(CaseFile, EveryKeyIsRead) {
    const std::string name300(300, 'S');  // longer than the host's 255: handed over unchanged
    const std::string text = R"({"metric": true, "applyFlag": true, "showMessages": -2,
        "project": {"valid": false, "config": false},
        "streams": [{"name": ")" + name300 + R"(", "class": 3205,
                     "properties": {"TEMPERATURE": {"value": -10, "units": "DEG F"},
                                    "PRESSURE": {"value": 2.5e-3},
                                    "LIQUID MASS DENSITY": {"value": 45, "units": ""},
                                    "VAPOR MASS FLOW": {"value": 1e-400, "units": "LB/H"}}},
                    {"name": "B"}],
        "criteria": {"DHE AIR COOLER": {"Air Cooler Inlet Temperature": {"value": 90, "units": "DEG F"},
                                        "Air Cooler Exit Temperature": {"value": 150.5, "units": "DEG F"}}},
        "parameters": {"Z LAST": "1", "HOT INLET STREAM": "FEED", "DUTY": "2000000\nBTU/H"},
        "warnings": ["w1", "w2"], "errors": ["e1"]})";
    Case read;
    std::string error;
    ASSERT_TRUE(ParseCase(text, read, error)) << error;
    EXPECT_TRUE(read.metric);
    EXPECT_TRUE(read.applyFlag);
    EXPECT_EQ(read.showMessages, -2);
    EXPECT_TRUE(read.hasProject);
    EXPECT_FALSE(read.projectValid);
    EXPECT_FALSE(read.configurationValid);

    ASSERT_EQ(read.streams.size(), 2u);
    EXPECT_EQ(read.streams[0].name, name300);
    EXPECT_EQ(read.streams[0].classCode, 3205u);
    const auto& properties = read.streams[0].properties;
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties[0].first, "TEMPERATURE");
    EXPECT_EQ(properties[0].second.value, -10.0);
    EXPECT_EQ(properties[0].second.units, "DEG F");
    EXPECT_EQ(properties[1].first, "PRESSURE");
    EXPECT_EQ(properties[1].second.value, 0.0025);  // the double nearest to 2.5e-3, as a literal gives it
    EXPECT_EQ(properties[1].second.units, "");       // no "units": empty
    EXPECT_EQ(properties[2].second.units, "");       // "units": "" : empty
    EXPECT_EQ(properties[3].second.value, 0.0);      // below the smallest double: 0
    EXPECT_EQ(read.streams[1].name, "B");
    EXPECT_EQ(read.streams[1].classCode, 3305u);     // the first class code the module tries
    EXPECT_TRUE(read.streams[1].properties.empty());

    ASSERT_EQ(read.criteria.size(), 2u);
    EXPECT_EQ(read.criteria[1].category, "DHE AIR COOLER");
    EXPECT_EQ(read.criteria[1].name, "Air Cooler Exit Temperature");
    EXPECT_EQ(read.criteria[1].quantity.value, 150.5);
    EXPECT_EQ(read.criteria[1].quantity.units, "DEG F");

    // The object form keeps the order of the file, not the order of the names.
    const std::vector<casefile::TextPair> parameters = {
        {"Z LAST", "1"}, {"HOT INLET STREAM", "FEED"}, {"DUTY", "2000000\nBTU/H"}};
    EXPECT_EQ(read.parameters, parameters);
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(read.errors, (std::vector<std::string>{"e1"}));
}

TEST(CaseFile, NullProjectAndParameterPairsWithRepeatedNames) {
    Case read;
    std::string error;
    ASSERT_TRUE(ParseCase(R"({"project": null, "parameters": [["DUTY", "1"], ["DUTY", "2"]]})", read, error))
        << error;
    EXPECT_FALSE(read.hasProject);
    // As pairs a name may repeat; both are passed, in order.
    const std::vector<casefile::TextPair> parameters = {{"DUTY", "1"}, {"DUTY", "2"}};
    EXPECT_EQ(read.parameters, parameters);
}

TEST(CaseFile, UnreadableFilesNameTheReason) {
    Case read;
    std::string error;
    EXPECT_FALSE(casefile::LoadCaseFile(AIRCOOLER_SOURCE_DIR "/tests/tools/cases/no-such-case.json", read, error));
    EXPECT_EQ(error.rfind("cannot open the file", 0), 0u) << error;
    EXPECT_FALSE(casefile::LoadCaseFile(AIRCOOLER_SOURCE_DIR "/tests/tools/cases", read, error));
    EXPECT_EQ(error.rfind("cannot read the file", 0), 0u) << error;
}

// A stand-in for DoAirCoolerSizing that records what the host hands it and
// then answers like a sizing that went through.
struct SeenByCall {
    bool projectGiven = false;
    bool projectValid = false;
    std::string unitsSystem;
    bool configurationValid = false;
    bool inletStreamUnderItsCode = false;
    bool inletStreamUnderAnotherCode = true;
    double inletTemperature = 0.0;
    std::string inletTemperatureUnits;
    bool emptyUnitsKept = false;
    double airInlet = 0.0;
    std::vector<std::string> names, values, warnings, errors;
    int showMessages = -1;
    bool applyFlag = false;
};
SeenByCall seen;

using casefile::TextsOf;

int RecordingSizing(CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings, CStrList* errors,
                    int showMessages) {
    seen = SeenByCall();
    seen.projectGiven = project != nullptr;
    if (project != nullptr) {
        seen.projectValid = project->IsValid() != 0;
        seen.unitsSystem = project->FirstUnitsKey();
        seen.configurationValid = project->ConfigurationValid();
        seen.inletStreamUnderItsCode = project->HasStream("FEED", 3105);
        seen.inletStreamUnderAnotherCode = project->HasStream("FEED", 3305);
        if (const CvxPropertyValue* t = project->FindStreamProperty("FEED", 3105, "TEMPERATURE")) {
            seen.inletTemperature = t->value;
            seen.inletTemperatureUnits = t->units;
        }
        const CvxPropertyValue* density = project->FindStreamProperty("FEED", 3105, "LIQUID MASS DENSITY");
        seen.emptyUnitsKept = density != nullptr && density->units.empty();
        if (const CvxPropertyValue* air =
                project->FindCriterion("DHE AIR COOLER", "Air Cooler Inlet Temperature"))
            seen.airInlet = air->value;
    }
    seen.names = TextsOf(*names);
    seen.values = TextsOf(*values);
    seen.warnings = TextsOf(*warnings);
    seen.errors = TextsOf(*errors);
    seen.showMessages = showMessages;
    seen.applyFlag = applyFlag;

    names->RemoveAll();
    values->RemoveAll();
    names->AppendText("DUTY", 0);
    values->AppendText("2000000.000000\nBTU/H", 0);
    warnings->RemoveAll();
    warnings->AppendText("engine warning", 0);
    errors->RemoveAll();
    return 1;
}

const char kRecordedCase[] = R"({"metric": true, "showMessages": 2,
    "streams": [{"name": "FEED", "class": 3105,
                 "properties": {"TEMPERATURE": {"value": 368.33, "units": "DEG F"},
                                "LIQUID MASS DENSITY": {"value": 45}}}],
    "criteria": {"DHE AIR COOLER": {"Air Cooler Inlet Temperature": {"value": 90, "units": "DEG F"}}},
    "parameters": [["HOT INLET STREAM", "FEED"], ["DUTY", "2000000\nBTU/H"]],
    "warnings": ["host warning"], "errors": ["host error 1", "host error 2"]})";

TEST(RunCase, BuildsTheProjectAndListsAndReadsThemBack) {
    Case sizingCase;
    std::string error;
    ASSERT_TRUE(ParseCase(kRecordedCase, sizingCase, error)) << error;
    const Outcome outcome = casefile::RunCase(sizingCase, RecordingSizing, casefile::CallOptions());

    EXPECT_TRUE(seen.projectGiven);
    EXPECT_TRUE(seen.projectValid);
    EXPECT_EQ(seen.unitsSystem, "METRIC");
    EXPECT_TRUE(seen.configurationValid);
    EXPECT_TRUE(seen.inletStreamUnderItsCode);
    EXPECT_FALSE(seen.inletStreamUnderAnotherCode);
    EXPECT_EQ(seen.inletTemperature, 368.33);
    EXPECT_EQ(seen.inletTemperatureUnits, "DEG F");
    EXPECT_TRUE(seen.emptyUnitsKept);
    EXPECT_EQ(seen.airInlet, 90.0);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"HOT INLET STREAM", "DUTY"}));
    EXPECT_EQ(seen.values, (std::vector<std::string>{"FEED", "2000000\nBTU/H"}));
    EXPECT_EQ(seen.warnings, (std::vector<std::string>{"host warning"}));
    EXPECT_EQ(seen.errors, (std::vector<std::string>{"host error 1", "host error 2"}));
    EXPECT_EQ(seen.showMessages, 2);

    // The outcome is the lists as the sizing left them.
    EXPECT_EQ(outcome.result, 1);
    const std::vector<casefile::TextPair> parameters = {{"DUTY", "2000000.000000\nBTU/H"}};
    EXPECT_EQ(outcome.parameters, parameters);
    EXPECT_EQ(outcome.warnings, (std::vector<std::string>{"engine warning"}));
    EXPECT_TRUE(outcome.errors.empty());
}

TEST(RunCase, NullAndInvalidProjects) {
    Case sizingCase;
    std::string error;
    ASSERT_TRUE(ParseCase(R"({"project": null})", sizingCase, error)) << error;
    casefile::RunCase(sizingCase, RecordingSizing, casefile::CallOptions());
    EXPECT_FALSE(seen.projectGiven);

    ASSERT_TRUE(ParseCase(R"({"project": {"valid": false, "config": false}})", sizingCase, error)) << error;
    casefile::RunCase(sizingCase, RecordingSizing, casefile::CallOptions());
    EXPECT_TRUE(seen.projectGiven);
    EXPECT_FALSE(seen.projectValid);
    EXPECT_FALSE(seen.configurationValid);
    EXPECT_EQ(seen.unitsSystem, "ENGLISH");
}

// The message flag: --show-messages passes 1, else the case's own value.
// applyFlag: set for the call by either the command line or the case, and
// the host's value before the call is back afterwards.
struct FlagCase {
    int caseShowMessages;
    bool optionShowMessages;
    int passed;
    bool caseApply;
    bool optionApply;
    bool applied;
};
const FlagCase kFlags[] = {
    {0, false, 0, false, false, false},
    {2, false, 2, true, false, true},
    {2, true, 1, false, true, true},
    {0, true, 1, true, true, true},
};

TEST(RunCase, MessageAndApplyFlags) {
    for (const FlagCase& row : kFlags) {
        SCOPED_TRACE(row.caseShowMessages);
        Case sizingCase;
        sizingCase.showMessages = row.caseShowMessages;
        sizingCase.applyFlag = row.caseApply;
        casefile::CallOptions options;
        options.showMessages = row.optionShowMessages;
        options.apply = row.optionApply;
        applyFlag = false;
        casefile::RunCase(sizingCase, RecordingSizing, options);
        EXPECT_EQ(seen.showMessages, row.passed);
        EXPECT_EQ(seen.applyFlag, row.applied);
        EXPECT_FALSE(applyFlag);
    }
}

// The JSON line, byte for byte. Strings follow RFC 8259: quote, backslash and
// the control characters escaped (the short forms where JSON has one, else
// \u00XX); valid UTF-8 as it stands. A byte that starts no valid UTF-8
// sequence is an 8-bit code of the host's texts: \u00XX of that code, so the
// line is still valid JSON.
TEST(Render, JsonLineByteForByte) {
    Outcome outcome;
    outcome.result = 0;
    outcome.parameters = {{"DUTY", "2000000.000000\nBTU/H"}, {"NAME \"Q\"", "back\\slash\ttab\r\x01"}};
    outcome.warnings = {"100 \xC2\xB0" "F",       // U+00B0 in UTF-8: unchanged
                        "100 \xB0" "F",           // a lone 8-bit degree sign
                        "cut \xE2\x82",           // a sequence cut short
                        "\xED\xA0\x80",           // an encoded surrogate is not UTF-8
                        "\xC0\xAF"};              // an overlong form is not UTF-8
    outcome.errors = {};
    const std::string expected =
        "{\"result\": 0, \"parameters\": [[\"DUTY\", \"2000000.000000\\nBTU/H\"], "
        "[\"NAME \\\"Q\\\"\", \"back\\\\slash\\ttab\\r\\u0001\"]], "
        "\"warnings\": [\"100 \xC2\xB0" "F\", \"100 \\u00b0F\", \"cut \\u00e2\\u0082\", "
        "\"\\u00ed\\u00a0\\u0080\", \"\\u00c0\\u00af\"], \"errors\": []}\n";
    EXPECT_EQ(casefile::RenderJson(outcome), expected);

    // And it reads back as JSON with the texts intact.
    const nlohmann::json back = nlohmann::json::parse(casefile::RenderJson(outcome));
    EXPECT_EQ(back["parameters"][1][1].get<std::string>(), "back\\slash\ttab\r\x01");
    EXPECT_EQ(back["warnings"][0].get<std::string>(), "100 \xC2\xB0" "F");
}

TEST(Render, JsonOfEmptyLists) {
    EXPECT_EQ(casefile::RenderJson(Outcome()),
              "{\"result\": 0, \"parameters\": [], \"warnings\": [], \"errors\": []}\n");
}

TEST(Render, TableInColumns) {
    Outcome outcome;
    outcome.result = 1;
    outcome.parameters = {{"DUTY", "2000000.000000\nBTU/H"}, {"CpNumberBays", "3"}};
    outcome.warnings = {"a warning"};
    // Name column: the longest name (12, "CpNumberBays") and two spaces; value
    // column: the longest value ("2000000.000000", 14) and two spaces.
    const std::string expected =
        "case.json\n"
        "  Parameter     Value           Units\n"
        "  DUTY          2000000.000000  BTU/H\n"
        "  CpNumberBays  3\n"
        "Warnings:\n"
        "  a warning\n"
        "Errors:\n"
        "  none\n"
        "Result: 1\n";
    EXPECT_EQ(casefile::RenderTable("case.json", outcome), expected);
}

// A result is looked up as the host's GetValue reads it: the first pair of
// that name, exactly; none when no pair has it.
TEST(Render, ResultTextOfTheFirstPairOfItsName) {
    Outcome outcome;
    outcome.parameters = {{"DUTY", "1\nBTU/H"}, {"CpNumberBays", "2"}, {"DUTY", "3\nBTU/H"}, {"duty", "4"}};
    const struct {
        const char* key;
        const char* text;  // null: none
    } cases[] = {{"DUTY", "1\nBTU/H"}, {"CpNumberBays", "2"}, {"LMTD", nullptr}, {"Duty", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string* text = casefile::ResultText(outcome, c.key);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, c.text);
        }
    }
}

TEST(Render, CsvHeaderAndRow) {
    const std::string header = casefile::CsvHeader();
    EXPECT_EQ(header.rfind("case,result,DUTY,CpNumberBays,Number of Fans Per Bay,", 0), 0u);
    const std::string tail = ",TUBE MATERIAL CONDUCTIVITY,LMTD,warnings,errors\n";
    ASSERT_GT(header.size(), tail.size());
    EXPECT_EQ(header.substr(header.size() - tail.size()), tail);

    Outcome outcome;
    outcome.result = 0;
    outcome.parameters = {{"CpNumberBays", "3"},
                          {"DUTY", "2,000,000\nBTU/H"},  // comma: quoted
                          {"DUTY", "ignored"},           // the first entry of a name counts
                          {"LMTD", "say \"hot\""}};
    outcome.warnings = {"w1", "w2"};
    outcome.errors = {"e1"};
    // 19 result cells: DUTY, bays, then 16 empty cells, then LMTD.
    const std::string expected = "\"my,case.json\",0,\"2,000,000 BTU/H\",3" + std::string(16, ',') +
                                 ",\"say \"\"hot\"\"\",w1 | w2,e1\n";
    EXPECT_EQ(casefile::RenderCsvRow("my,case.json", outcome), expected);
}

// The shipped examples run through the module itself. Their sized numbers
// belong to the engine's tests; here the outcome has the form of the call's
// contract, and the call leaves no host object alive.
// A file name may hold any byte but "/" and NUL: its control bytes are
// written as \xHH, so that the name cannot clear the screen or end a CSV row.
TEST(Render, ControlBytesOfTheCaseNameAreEscaped) {
    const std::string name = "a\x1b[2J\tb\r\nc\x7f\xc3\xa9.json";
    const std::string shown = "a\\x1b[2J\\x09b\\x0d\\x0ac\\x7f\xc3\xa9.json";  // UTF-8 "é" stays
    EXPECT_EQ(casefile::PrintableName(name), shown);
    Outcome outcome;
    EXPECT_EQ(casefile::RenderTable(name, outcome).rfind(shown + "\n", 0), 0u);
    EXPECT_EQ(casefile::RenderCsvRow(name, outcome).rfind(shown + ",0,", 0), 0u);
}

TEST(Examples, RunThroughTheModule) {
    for (const char* name : {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"}) {
        SCOPED_TRACE(name);
        Case sizingCase;
        std::string error;
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR "/examples/") + name, sizingCase, error))
            << error;
        const CvxLiveObjects before = CvxLiveObjectCount();
        const Outcome outcome = casefile::RunCase(sizingCase, DoAirCoolerSizing, casefile::CallOptions());
        EXPECT_EQ(CvxLiveObjectCount(), before);
        if (outcome.result == 1) {
            ASSERT_EQ(outcome.parameters.size(), 19u);
            for (std::size_t i = 0; i < 19; ++i) EXPECT_EQ(outcome.parameters[i].first, casefile::kResultKeys[i]);
        } else {
            EXPECT_EQ(outcome.parameters, sizingCase.parameters);
        }
    }
}

}  // namespace
