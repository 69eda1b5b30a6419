// The case-file library: reading case files (and refusing bad ones with a
// message that names the problem), building the host's project and lists for
// one call, and the three renderings of the outcome.
#include "casefile/case_file.h"
#include "casefile/list_texts.h"
#include "entry/do_air_cooler_sizing.h"
#include "study/batch_study.h"
#include "host/cvx_census.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

using casefile::Case;
using casefile::Outcome;
using casefile::ParseCase;

// Every malformed case names its problem: its message starts with the row's
// expected text. The table is a data file that the Python package's tests read
// too, so the two hosts of the reader are held to the same messages.
TEST(CaseFile, MalformedCasesNameTheProblem) {
    const std::string tablePath = AIRCOOLER_SOURCE_DIR "/tests/tools/cases/malformed-cases.json";
    std::ifstream tableFile(tablePath);
    ASSERT_TRUE(tableFile) << tablePath;
    const nlohmann::json table = nlohmann::json::parse(tableFile);
    ASSERT_FALSE(table.at("cases").empty());
    for (const nlohmann::json& row : table.at("cases")) {
        const std::string text = row.at("text").get<std::string>();
        const std::string expected = row.at("expected").get<std::string>();
        SCOPED_TRACE(text);
        Case read;
        read.metric = true;  // must stay as it was
        std::string error;
        EXPECT_FALSE(ParseCase(text, read, error));
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_TRUE(read.metric);
    }
}

// A case given as events (a host's own objects) is read by the same reader:
// the events of a text, as nlohmann-json's parser meets them, give what
// ParseCase gives for the text, the case or the message, for every text of
// the shared malformed table that is JSON and for every shipped case file.
struct EventsOfText {
    casefile::CaseEvents& events;
    bool null() { return events.Null(); }
    bool boolean(bool value) { return events.Boolean(value); }
    bool number_integer(std::int64_t value) { return events.Integer(value); }
    bool number_unsigned(std::uint64_t value) { return events.Unsigned(value); }
    bool number_float(double value, const std::string&) { return events.Number(value); }
    bool string(std::string& value) { return events.Text(value); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return events.StartObject(); }
    bool end_object() { return events.EndObject(); }
    bool start_array(std::size_t) { return events.StartArray(); }
    bool end_array() { return events.EndArray(); }
    bool key(std::string& name) { return events.Key(name); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Everything a case holds, as one text.
std::string Contents(const Case& read) {
    nlohmann::ordered_json all = {read.metric, read.applyFlag, read.showMessages, read.hasProject,
                                  read.projectValid, read.configurationValid, read.parameters, read.warnings,
                                  read.errors};
    for (const casefile::Stream& stream : read.streams) {
        all.push_back({stream.name, stream.classCode});
        for (const auto& [name, quantity] : stream.properties) all.push_back({name, quantity.value, quantity.units});
    }
    for (const casefile::Criterion& criterion : read.criteria) {
        all.push_back({criterion.category, criterion.name, criterion.quantity.value, criterion.quantity.units});
    }
    for (const auto& [name, quantity] : read.check) all.push_back({name, quantity.value, quantity.units});
    return all.dump();
}

TEST(CaseEvents, ReadAsTheTextThatGivesThem) {
    std::vector<std::string> texts;
    std::ifstream tableFile(AIRCOOLER_SOURCE_DIR "/tests/tools/cases/malformed-cases.json");
    const nlohmann::json table = nlohmann::json::parse(tableFile);
    for (const nlohmann::json& row : table.at("cases")) texts.push_back(row.at("text"));
    for (const char* folder : {"/examples", "/tests/tools/cases"}) {
        for (const auto& file : std::filesystem::directory_iterator(AIRCOOLER_SOURCE_DIR + std::string(folder))) {
            if (file.path().extension() != ".json") continue;
            std::ifstream in(file.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Texts and keys whose lengths take one, two and three bytes as the
    // events record them (below 128, below 16384, beyond).
    texts.push_back("{\"warnings\": [\"" + std::string(127, 'a') + "\", \"" + std::string(128, 'b') + "\", \"" +
                    std::string(16384, 'c') + "\"], \"parameters\": [[\"" + std::string(300, 'K') + "\", \"1\"]], \"" +
                    std::string(20000, 'k') + "\": 1}");
    std::size_t compared = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 200));
        casefile::CaseEvents events;
        EventsOfText forward{events};
        // Texts that are no JSON, or nested too deep (refused before they
        // are parsed, with a line and column), give no events to compare.
        Case fromText;
        std::string error;
        const bool read = ParseCase(text, fromText, error);
        if (!nlohmann::json::accept(text) || error.rfind("nesting deeper", 0) == 0) continue;
        nlohmann::json::sax_parse(text, &forward);
        Case fromEvents;
        std::string eventsError;
        EXPECT_EQ(events.Read(fromEvents, eventsError), read);
        EXPECT_EQ(eventsError, error);
        EXPECT_EQ(Contents(fromEvents), Contents(fromText));
        ++compared;
    }
    EXPECT_GT(compared, 10u);
}

// What only events can carry stops the reading where it comes, with the key
// path of where it stands; so do nesting one level too deep and a case of
// more than 64 MiB. The event that stops returns false, and so does any
// event after it, which changes nothing.
TEST(CaseEvents, StopWhereTheReadingStops) {
    using Feed = bool (*)(casefile::CaseEvents&);
    struct StopCase {
        const char* what;
        Feed feed;  // the events; the value of the last one
        std::string message;
    };
    const StopCase kStops[] = {
        {"a number that is not finite",
         [](casefile::CaseEvents& e) {
             return e.StartObject() && e.Key("streams") && e.StartArray() && e.StartObject() &&
                    e.Key("properties") && e.StartObject() && e.Key("T") && e.StartObject() && e.Key("value") &&
                    e.Number(-HUGE_VAL);
         },
         "streams[0].properties.T.value: the number -inf is not finite"},
        {"a number beyond a double",
         [](casefile::CaseEvents& e) { return e.StartObject() && e.Key("showMessages") && e.NumberOutOfRange("-1e999"); },
         "showMessages: the number -1e999 is out of range"},
        {"a value of no JSON type, after a fault of the format",
         [](casefile::CaseEvents& e) {
             return e.StartObject() && e.Key("metrik") && e.Boolean(true) && e.Key("warnings") && e.StartArray() &&
                    e.Text("a") && e.NotAValue("expected a JSON value, got set");
         },
         "warnings[1]: expected a JSON value, got set"},
        {"a key of no JSON type",
         [](casefile::CaseEvents& e) {
             return e.StartObject() && e.Key("parameters") && e.StartObject() && e.Key("DUTY") && e.Text("1") &&
                    e.NotAKey("a key must be a string, got int 1");
         },
         "parameters: a key must be a string, got int 1"},
        {"the 65th level",
         [](casefile::CaseEvents& e) {
             bool going = e.StartObject();
             for (int level = 2; going && level <= 65; ++level) going = e.Key("a") && e.StartObject();
             return going;
         },
         "a" + Repeat(".a", 63) + ": nesting deeper than 64 levels"},
        {"a case of more than 64 MiB",
         [](casefile::CaseEvents& e) {
             // {"warnings": ["...", "..."]} with two texts of 32 MiB
             const std::string half(casefile::kLargestCase / 2, 'x');
             return e.StartObject() && e.Key("warnings") && e.StartArray() && e.Text(half) && e.Text(half);
         },
         "the case: larger than 64 MiB as a case text"},
    };
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.what);
        casefile::CaseEvents events;
        const bool last = c.feed(events);
        EXPECT_FALSE(last);
        EXPECT_FALSE(events.EndObject());
        Case read;
        std::string error;
        EXPECT_FALSE(events.Read(read, error));
        EXPECT_EQ(error, c.message);
    }
    casefile::CaseEvents unfinished;
    EXPECT_TRUE(unfinished.StartObject() && unfinished.Key("project") && unfinished.StartObject());
    Case read;
    std::string error;
    EXPECT_FALSE(unfinished.Read(read, error));
    EXPECT_EQ(error, "the case: its events end before its last array or object is closed");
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

// The columns of results, by their position in the header and the row.
std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) cells.emplace_back();
        else if (c != '\n') cells.back() += c;
    }
    return cells;
}

TEST(Render, CsvHeaderNamesTheUnitsOfEachColumn) {
    const std::vector<casefile::ResultColumn> columns = tool::ModuleResultColumns();
    const std::vector<std::string> header = CsvCells(casefile::CsvHeader(columns, "case", false));
    ASSERT_EQ(header.size(), 2u + 19u + 2u);
    EXPECT_EQ(header[0], "case");
    EXPECT_EQ(header[1], "result");
    EXPECT_EQ(header[2], "DUTY [BTU/H]");
    EXPECT_EQ(header[3], "CpNumberBays");
    EXPECT_EQ(header[5], "CpBayWidth [FEET]");
    EXPECT_EQ(header[11], "OVERALL HEAT TRANSFER COEFFICIENT [BTU/H/SF/DEG F]");
    EXPECT_EQ(header[20], "LMTD [DEG F]");
    EXPECT_EQ(header[21], "warnings");
    EXPECT_EQ(header[22], "errors");
    EXPECT_EQ(casefile::CsvHeader(columns, "DUTY [MMBTU/H]", true).rfind("DUTY [MMBTU/H],result,", 0), 0u);
    const std::vector<std::string> counted = CsvCells(casefile::CsvHeader(columns, "case", true));
    ASSERT_EQ(counted.size(), 25u);
    EXPECT_EQ(counted[23], "warning count");
    EXPECT_EQ(counted[24], "error count");
}

// A cell holds the number of the value text in the column's units, or
// nothing when the text gives no such number.
TEST(Render, CsvCellsAreNumbersInTheColumnsUnits) {
    struct CellCase { const char* key; const char* text; double expected; bool empty; };
    const CellCase kCells[] = {
        {"DUTY", "9900000.000000\nBTU/H", 9900000.0, false},
        {"DUTY", "9.9 MMBTU/HR", 9900000.0, false},     // 9.9e6 BTU/h by definition
        {"CpBayWidth", "16.500000\nFEET", 16.5, false},
        {"CpBayWidth", "3.048 M", 10.0, false},          // 3.048 / 0.3048
        {"CpTubeLength", "120 IN", 10.0, false},         // 120 / 12
        {"LMTD", "65.5\nDEG F", 65.5, false},
        {"CpNumberBays", "3", 3.0, false},
        {"CpFinPitch", "10 FPI", 10.0, false},           // a count: its units play no part
        {"ASPECT RATIO", "5.857142857142857", 5.857142857142857, false},
        {"DUTY", "2,000,000\nBTU/H", 0.0, true},         // no number
        {"CpBayWidth", "10", 0.0, true},                 // no units
        {"CpBayWidth", "10 FURLONG", 0.0, true},         // units the host does not know
        {"CpBayWidth", "10 SF", 0.0, true},              // units of another kind
        {"CpBayWidth", "nan FEET", 0.0, true},
        {"CpBayWidth", "", 0.0, true},
    };
    const std::vector<casefile::ResultColumn> columns = tool::ModuleResultColumns();
    const std::vector<std::string> header = CsvCells(casefile::CsvHeader(columns, "case", false));
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        Outcome outcome;
        outcome.parameters = {{c.key, c.text}, {c.key, "99 FEET"}};  // the first entry of a name counts
        const std::vector<std::string> row = CsvCells(casefile::RenderCsvRow(columns, "x.json", outcome, false));
        ASSERT_EQ(row.size(), header.size());
        const std::size_t column = static_cast<std::size_t>(
            std::find_if(header.begin(), header.end(),
                         [&](const std::string& h) { return h.rfind(c.key, 0) == 0; }) - header.begin());
        ASSERT_LT(column, header.size());
        if (c.empty) {
            EXPECT_EQ(row[column], "");
            continue;
        }
        double cell = 0.0;
        const char* const end = row[column].data() + row[column].size();
        const std::from_chars_result read = std::from_chars(row[column].data(), end, cell);
        EXPECT_TRUE(read.ec == std::errc() && read.ptr == end) << row[column];
        EXPECT_NEAR(cell, c.expected, 1e-12 * c.expected);
    }
}

TEST(Render, CsvRowQuotesTextsAndJoinsMessages) {
    const std::vector<casefile::ResultColumn> columns = {{"DUTY", "BTU/H"}, {"CpNumberBays", ""}, {"LMTD", "DEG F"}};
    EXPECT_EQ(casefile::CsvHeader(columns, "my,case", false),
              "\"my,case\",result,DUTY [BTU/H],CpNumberBays,LMTD [DEG F],warnings,errors\n");
    Outcome outcome;
    outcome.result = 0;
    outcome.warnings = {"w1", "w2, again"};
    outcome.errors = {"say \"hot\"\nnow"};
    outcome.parameters = {{"CpNumberBays", "3"}};
    EXPECT_EQ(casefile::RenderCsvRow(columns, "my,case.json", outcome, false),
              "\"my,case.json\",0,,3,,\"w1 | w2, again\",\"say \"\"hot\"\" now\"\n");
    EXPECT_EQ(casefile::RenderCsvRow(columns, "a.json", outcome, true),
              "a.json,0,,3,,\"w1 | w2, again\",\"say \"\"hot\"\" now\",2,1\n");
    // Further columns (the check rating's) come last, before the line feed.
    EXPECT_EQ(casefile::RenderCsvRow(columns, "a.json", outcome, false, ",0.95,low"),
              "a.json,0,,3,,\"w1 | w2, again\",\"say \"\"hot\"\" now\",0.95,low\n");
    EXPECT_EQ(casefile::CsvHeader(columns, "case", true, ",check"),
              "case,result,DUTY [BTU/H],CpNumberBays,LMTD [DEG F],warnings,errors,warning count,error count,check\n");
}

// SI views of the module's English units, worked out from the definitions:
// 1 BTU/h = 1055.05585262 / 3600 W, 1 ft = 0.3048 m, 1 in = 25.4 mm,
// 1 hp = 745.69987158227022 W, a difference of 1 deg F = 5/9 K.
TEST(SiView, ConvertsTheModulesEnglishUnits) {
    struct SiCase { double value; const char* units; double expected; const char* si; };
    const SiCase kSi[] = {
        {9.9e6, "BTU/H", 2901.403594705, "kW"},              // 9.9e6 * 0.29307107017222 / 1000
        {16.5, "FEET", 5.0292, "m"},                          // 16.5 * 0.3048
        {0.083, "INCHES", 2.1082, "mm"},                      // 0.083 * 25.4
        {2490.235777, "SF", 231.3504740000621, "m2"},          // * 0.3048^2
        {74.701378, "BTU/H/SF/DEG F", 424.17409622806156, "W/m2/K"},  // * 0.29307107 / 0.09290304 * 1.8
        {26.0, "BTU/H/FT/DEG F", 44.99910132565616, "W/m/K"},  // * 0.29307107 / 0.3048 * 1.8
        {25.0, "HP", 18.642496789556755, "kW"},               // * 0.74569987158227022
        {65.494616, "DEG F", 36.38589777777778, "K"},          // a difference: * 5/9
        {65.494616, "F", 36.38589777777778, "K"},
        {502189.0, "lb/h", 63.27474963831389, "kg/s"},         // * 0.45359237 / 3600
        {205148.4, "BTU/h/F", 108221.5100378144, "W/K"},       // * 0.29307107 * 1.8
        {1.0, "ft2", 0.09290304, "m2"},
    };
    for (const SiCase& c : kSi) {
        SCOPED_TRACE(c.units);
        casefile::SiValue si;
        ASSERT_TRUE(casefile::ToSi(c.value, c.units, si));
        EXPECT_NEAR(si.value, c.expected, 1e-12 * c.expected);
        EXPECT_STREQ(si.units, c.si);
    }
    casefile::SiValue si;
    for (const char* other : {"", "M", "KW", "W/M2/K", "DEG C", "feet", "BTU/HR"})
        EXPECT_FALSE(casefile::ToSi(1.0, other, si)) << other;

    EXPECT_EQ(casefile::SiText("9900000.000000\nBTU/H"), "2901.4 kW");
    EXPECT_EQ(casefile::SiText("2490.235777\nSF"), "231.35 m2");
    EXPECT_EQ(casefile::SiText("3.5e7\nBTU/H"), "10257.5 kW");
    EXPECT_EQ(casefile::SiText("1e10\nBTU/H"), "2930711 kW");  // whole from a million up
    EXPECT_EQ(casefile::SiText("4"), "");
    EXPECT_EQ(casefile::SiText("10 M"), "");
    EXPECT_EQ(casefile::SiNumberText(-0.0), "0");
}

// An absolute temperature converts on its scale, T K = (T F + 459.67) x 5/9;
// a difference of the same units as a difference.
TEST(SiView, ConvertsATemperatureOnItsScale) {
    struct TemperatureCase { double fahrenheit; double kelvin; };
    const TemperatureCase kTemperatures[] = {
        {140.0, 333.15},        // the advisory air outlet that once read 77.78 K
        {32.0, 273.15},         // water freezes
        {212.0, 373.15},        // and boils
        {-459.67, 0.0},         // absolute zero
        {-40.0, 233.15},        // where the two scales meet in deg C
    };
    for (const TemperatureCase& c : kTemperatures) {
        SCOPED_TRACE(c.fahrenheit);
        for (const char* units : {"F", "DEG F"}) {
            casefile::SiValue si;
            ASSERT_TRUE(casefile::ToSi(c.fahrenheit, units, si, true));
            EXPECT_NEAR(si.value, c.kelvin, 1e-9);
            EXPECT_STREQ(si.units, "K");
            ASSERT_TRUE(casefile::ToSi(c.fahrenheit, units, si));
            EXPECT_NEAR(si.value, c.fahrenheit * 5.0 / 9.0, 1e-9);  // as a difference
        }
    }
    casefile::SiValue si;
    ASSERT_TRUE(casefile::ToSi(10.0, "ft", si, true));  // on a scale only what has one
    EXPECT_DOUBLE_EQ(si.value, 3.048);
}

// A number's text in SI units to the digits it shows (at least three), a
// temperature on its scale to one decimal more; the numbers of a sentence followed by
// units in SI, its other words as they are.
TEST(SiView, WritesNumbersAndSentencesInSiUnits) {
    struct LikeCase { const char* english; const char* units; bool onScale; const char* si; };
    const LikeCase kLike[] = {
        {"15.36", "ft/s", false, "4.682"},    // 15.36 x 0.3048 = 4.681728
        {"834", "ft/min", false, "4.24"},     // 834 x 0.00508 = 4.23672
        {"10965216", "BTU/h", false, "3213.59"},  // at most six digits: 3213.5876 kW
        {"140.0", "F", true, "333.15"},
        {"159.9", "F", true, "344.21"},       // (159.9 + 459.67) x 5/9 = 344.2056
        {"140", "DEG F", true, "333.2"},
        {"-459.67", "F", true, "0.000"},
        {"65.495", "F", false, "36.386"},     // a difference, 36.38611
        {"same", "ft", false, "same"},
        {"", "ft", false, ""},
        {"12", "furlong", false, "12"},
    };
    for (const LikeCase& c : kLike) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(casefile::SiLike(c.english, c.units, c.onScale), c.si);
    }
    struct SentenceCase { const char* english; const char* si; };
    const SentenceCase kSentences[] = {
        {"1 bay of 7 ft by 41 ft, 4 tube rows, 1 in tubes at 2.5 in pitch, 0.625 in fins at 10 per inch",
         "1 bay of 2.13 m by 12.5 m, 4 tube rows, 25.4 mm tubes at 63.5 mm pitch, 15.9 mm fins at 10 per inch"},
        {"The cooler carries 6248234 BTU/h, 0.631 of its duty of 9900000 BTU/h.",
         "The cooler carries 1831.18 kW, 0.631 of its duty of 2901.4 kW."},  // x 0.29307107017 / 1000, 6 digits
        {"air out at 140.0 F against the process inlet at 250.0 F",
         "air out at 333.15 K against the process inlet at 394.26 K"},  // (250 + 459.67) x 5/9 = 394.2611
        {"fins of 118 BTU/h/ft/F; 5 BTU/h/ft2/F and 0.001 h ft2 F/BTU",
         "fins of 204 W/m/K; 28.4 W/m2/K and 0.000176 m2 K/W"},  // x 1.7307, x 5.6783, x 0.17611
        {"-40 F, 3 fans, F 0.878, 240.4 Pa, rho_in 3 in", "233.2 K, 3 fans, F 0.878, 240.4 Pa, rho_in 76.2 mm"},
        {"from 10 ftx to 2 ft.", "from 10 ftx to 0.61 m."},
    };
    for (const SentenceCase& c : kSentences) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(casefile::SiSentence(c.english), c.si);
    }
}

// A metric case's table: each result with English units, and its SI value
// beside it, which is the English number times the factor of its units.
TEST(SiView, TableOfAMetricCaseShowsEachResultInSi) {
    Case sizingCase;
    std::string error;
    ASSERT_TRUE(casefile::LoadCaseFile(AIRCOOLER_SOURCE_DIR "/examples/gas-aftercooler.json", sizingCase, error));
    ASSERT_TRUE(sizingCase.metric);
    const Outcome outcome = casefile::RunCase(sizingCase, DoAirCoolerSizing, casefile::CallOptions());
    ASSERT_EQ(outcome.result, 1);
    const std::string table = casefile::RenderTable("gas.json", outcome, true);
    EXPECT_NE(table.find("  Parameter "), std::string::npos);
    struct Factor { const char* units; double factor; const char* si; };
    const Factor kFactors[] = {
        {"BTU/H", 1055.05585262 / 3600 / 1000, "kW"}, {"FEET", 0.3048, "m"}, {"INCHES", 25.4, "mm"},
        {"SF", 0.09290304, "m2"}, {"BTU/H/SF/DEG F", 5.678263341113488, "W/m2/K"},
        {"BTU/H/FT/DEG F", 1.7307346663713906, "W/m/K"}, {"HP", 0.74569987158227022, "kW"},
        {"DEG F", 5.0 / 9.0, "K"},
    };
    std::size_t converted = 0;
    for (const auto& [name, text] : outcome.parameters) {
        SCOPED_TRACE(name);
        const std::size_t lineFeed = text.find('\n');
        const std::string line = table.substr(table.find("  " + name + " "));
        const std::string row = line.substr(0, line.find('\n'));
        if (lineFeed == std::string::npos) {
            EXPECT_EQ(row.find_last_not_of(' '), row.size() - 1);  // no SI column for counts and ratios
            EXPECT_EQ(row.substr(row.rfind(' ') + 1), text);
            continue;
        }
        const std::string units = text.substr(lineFeed + 1);
        const Factor* factor = nullptr;
        for (const Factor& f : kFactors)
            if (units == f.units) factor = &f;
        ASSERT_NE(factor, nullptr) << units;
        const double english = std::stod(text.substr(0, lineFeed));
        const std::size_t siUnits = row.rfind(' ');
        EXPECT_EQ(row.substr(siUnits + 1), factor->si);
        const std::size_t siNumber = row.rfind(' ', siUnits - 1);
        const double si = std::stod(row.substr(siNumber + 1, siUnits - siNumber - 1));
        EXPECT_NEAR(si, english * factor->factor, 5e-6 * english * factor->factor);  // six digits shown
        ++converted;
    }
    EXPECT_EQ(converted, 13u);  // the 19 results less four counts and two ratios
    EXPECT_EQ(casefile::RenderTable("gas.json", outcome).find(" kW"), std::string::npos);
}

// A file name may hold any byte but "/" and NUL: its control bytes are
// written as \xHH, so that the name cannot clear the screen or end a CSV row.
TEST(Render, ControlBytesOfTheCaseNameAreEscaped) {
    const std::string name = "a\x1b[2J\tb\r\nc\x7f\xc3\xa9.json";
    const std::string shown = "a\\x1b[2J\\x09b\\x0d\\x0ac\\x7f\xc3\xa9.json";  // UTF-8 "é" stays
    EXPECT_EQ(casefile::PrintableName(name), shown);
    Outcome outcome;
    EXPECT_EQ(casefile::RenderTable(name, outcome).rfind(shown + "\n", 0), 0u);
    EXPECT_EQ(casefile::RenderCsvRow(tool::ModuleResultColumns(), name, outcome, false).rfind(shown + ",0,", 0), 0u);
}

// A quoted text keeps at most its first N bytes and never ends inside a
// UTF-8 sequence: "é" is C3 A9, "€" is E2 82 AC.
TEST(Render, LongTextsAreCutBeforeACharacter) {
    const struct {
        std::string text;
        std::size_t most;
        std::string cut;
    } cases[] = {
        {"abcd", 4, "abcd"},                  // fits
        {"abcde", 4, "abcd..."},              // ASCII: cut at the byte
        {"abc\xc3\xa9", 4, "abc..."},         // the cut would split "é"
        {"ab\xe2\x82\xac", 4, "ab..."},       // the cut would split "€"
        {"abc\xe2\x82\xac", 4, "abc..."},     // it starts at the cut
    };
    for (const auto& c : cases) EXPECT_EQ(casefile::CutText(c.text, c.most), c.cut) << c.text;
    // The reader's messages quote a key the same way (80 bytes at most).
    Case read;
    std::string error;
    const std::string key = std::string(79, 'k') + "\xc3\xa9";
    EXPECT_FALSE(ParseCase("{\"" + key + "\": 1}", read, error));
    EXPECT_NE(error.find("\"" + std::string(79, 'k') + "...\""), std::string::npos) << error;
}

// The shipped examples run through the module itself. Their sized numbers
// belong to the engine's tests; here the outcome has the form of the call's
// contract, and the call leaves no host object alive.
TEST(Examples, RunThroughTheModule) {
    for (const char* name : {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"}) {
        SCOPED_TRACE(name);
        Case sizingCase;
        std::string error;
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR "/examples/") + name, sizingCase, error))
            << error;
        const CvxLiveObjects before = CvxLiveObjectCount();
        const Outcome outcome = casefile::RunCase(sizingCase, DoAirCoolerSizing, casefile::CallOptions());
        const std::vector<casefile::ResultColumn> columns = tool::ModuleResultColumns();
        EXPECT_EQ(CvxLiveObjectCount(), before);
        if (outcome.result == 1) {
            ASSERT_EQ(outcome.parameters.size(), 19u);
            for (std::size_t i = 0; i < 19; ++i) {
                // The CSV's column units are the ones the module writes.
                const casefile::ResultColumn& column = columns[i];
                EXPECT_EQ(outcome.parameters[i].first, column.key);
                const std::string& text = outcome.parameters[i].second;
                const std::size_t lineFeed = text.find('\n');
                EXPECT_EQ(lineFeed == std::string::npos ? std::string() : text.substr(lineFeed + 1), column.units);
            }
            // Every result cell of the CSV row reads as a number.
            const std::vector<std::string> row = CsvCells(casefile::RenderCsvRow(columns, name, outcome, false));
            for (std::size_t i = 2; i < 2 + 19; ++i) {
                double value = 0.0;
                const char* const end = row[i].data() + row[i].size();
                const std::from_chars_result read = std::from_chars(row[i].data(), end, value);
                EXPECT_TRUE(!row[i].empty() && read.ec == std::errc() && read.ptr == end) << i << ": " << row[i];
            }
        } else {
            EXPECT_EQ(outcome.parameters, sizingCase.parameters);
        }
    }
}

}  // namespace
