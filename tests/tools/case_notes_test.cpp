// Case notes: each way a case can say something the module will not read as
// meant, as a change to the shipped naphtha cooler, with the notes it gives
// and the result the call still returns (the notes change nothing).
#include "notes/case_notes.h"

#include "casefile/case_file.h"
#include "entry/do_air_cooler_sizing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using casefile::Case;

// Tests the notes by loading a shipped example, altering it in memory and comparing what the tool
// then says. The small helpers reach into the loaded case by name, and tables of rows supply the
// changes with the expected texts. The larger tables run each row on a freshly loaded case, first
// through the notes and then through the sizing call, so that both results belong to the same
// altered input. The other tests feed the name, units and line-format functions directly, without
// a case.
Case NaphthaCooler() {
    Case sizingCase;
    std::string error;
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and so compiles only in
    // a function that returns void. The reader's own message goes into the failure text.
    EXPECT_TRUE(casefile::LoadCaseFile(AIRCOOLER_SOURCE_DIR "/examples/naphtha-cooler.json", sizingCase, error))
        << error;
    return sizingCase;
}

Case NaphthaCondenser() {
    Case sizingCase;
    std::string error;
    EXPECT_TRUE(casefile::LoadCaseFile(AIRCOOLER_SOURCE_DIR "/examples/naphtha-condenser.json", sizingCase, error))
        << error;
    return sizingCase;
}

// Gives write access to one property, so that a row can change its units, its value or both. The
// name must be present in that stream, since the search result is dereferenced directly; a row
// that needs an absent property uses RemoveProperty instead. Use the reference at once, before
// properties are added or removed.
casefile::Quantity& Property(Case& c, std::size_t stream, const std::string& name) {
    auto& properties = c.streams[stream].properties;
    return std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == name; })->second;
}

// Takes out every property of that name, and does nothing when there is none, so a row may call it
// without knowing what the example holds.
void RemoveProperty(Case& c, std::size_t stream, const std::string& name) {
    auto& properties = c.streams[stream].properties;
    const auto named = [&](const auto& p) { return p.first == name; };
    // remove_if only moves the kept pairs to the front and returns the new end; the erase is what
    // shortens the list.
    properties.erase(std::remove_if(properties.begin(), properties.end(), named), properties.end());
}

// Gives write access to a parameter's whole text, number and units together, as in "9900000
// BTU/H". Returns the first match, and the name must be present. A row that needs a new parameter,
// or a second one of the same name, appends to the list instead.
std::string& Parameter(Case& c, const std::string& name) {
    const auto named = [&](const auto& p) { return p.first == name; };
    return std::find_if(c.parameters.begin(), c.parameters.end(), named)->second;
}

struct ExpectedNote {
    // Compared whole, unlike the text. It is a std::string because one row builds its path at run
    // time, from 80 repeated letters.
    std::string keyPath;
    const char* text;  // a part of the note's text
};

struct NoteCase {
    // Shown by SCOPED_TRACE when a check in the row fails, so it should tell the rows apart.
    const char* what;
    // Edits a case that was just loaded, so a row may rely on the order of the example's streams,
    // parameters and criteria.
    std::function<void(Case&)> change;
    // An empty list is a check too: the case must then give no note at all.
    std::vector<ExpectedNote> notes;  // all of them, in order
    // The rows expect 1 where the module can fall back on a built-in value or do without the
    // input, and 0 where the duty, the flow or one of the hot streams is missing.
    int result;                       // what the call returns all the same
};

const NoteCase kNoteCases[] = {
    {"unknown units of a stream property", [](Case& c) { Property(c, 0, "TEMPERATURE").units = "DEG FF"; },
     {{"streams[0].properties.TEMPERATURE",
       "the units text \"DEG FF\" is not known to the host; the module keeps its built-in 368.33 DEG F"}},
     1},
    {"kinematic viscosity", [](Case& c) { Property(c, 1, "LIQUID VISCOSITY").units = "cSt"; },
     {{"streams[1].properties.LIQUID VISCOSITY", "\"cSt\" is not known to the host; the module keeps its built-in "
                                                 "0.5295 LB/FT/H"}},
     1},
    {"a property without units", [](Case& c) { Property(c, 0, "LIQUID MASS DENSITY").units = ""; },
     {{"streams[0].properties.LIQUID MASS DENSITY", "no units text; the module keeps its built-in 54.9 PCF"}}, 1},
    {"a criterion in C", [](Case& c) { c.criteria[0].quantity.units = "C"; },
     {{"criteria.DHE AIR COOLER.Air Cooler Inlet Temperature",
       "\"C\" is not known to the host; the module keeps its built-in 80.33 DEG F"}},
     1},
    {"a criterion of the wrong kind", [](Case& c) { c.criteria[1].quantity.units = "PSI"; },
     {{"criteria.DHE AIR COOLER.Air Cooler Exit Temperature", "names a pressure, not a temperature (DEG F)"}},
     1},  // 250 -> 130 deg F against air 95 -> 170.33 deg F: both ends stay apart in counterflow
    {"a decimal comma", [](Case& c) { c.parameters.emplace_back("CpBayWidth", "12,5 M"); },
     {{"parameters.CpBayWidth", "the value text \"12,5 M\" holds no number that the host reads; the module takes "
                                "it as not given (0)"}},
     1},
    {"a per cent sign", [](Case& c) { Parameter(c, "HX Overdesign Factor") = "110%"; },
     {{"parameters.HX Overdesign Factor", "holds no number that the host reads; the module takes it as not given (1)"}},
     1},
    {"a duty without units", [](Case& c) { Parameter(c, "DUTY") = "9900000"; },
     {{"parameters.DUTY", "no units text; the module takes it as not given (0); without a duty the module sizes "
                          "nothing and the call returns 0; give it as, e.g., \"9900000 BTU/H\""}},
     0},
    {"no duty", [](Case& c) { c.parameters.erase(c.parameters.begin() + 2); },
     {{"parameters.DUTY", "not given; without a duty the module sizes nothing and the call returns 0; give the heat "
                          "to remove, e.g. \"9900000 BTU/H\""}},
     0},
    {"an empty duty", [](Case& c) { Parameter(c, "DUTY") = ""; },
     {{"parameters.DUTY", "not given; without a duty the module sizes nothing and the call returns 0"}}, 0},
    {"a duty in a mass flow unit", [](Case& c) { Parameter(c, "DUTY") = "9900000 KG/H"; },
     {{"parameters.DUTY", "the units text \"KG/H\" names a mass flow, not a heat rate (BTU/H)"}}, 0},
    {"units longer than the module keeps", [](Case& c) { Parameter(c, "DUTY") = "9900000 " + std::string(256, 'B'); },
     {{"parameters.DUTY", "the units text is longer than 255 bytes, more than the module keeps; the module takes it "
                          "as not given (0)"}},
     0},
    // "DEG F" and 251 spaces: the host would read it as DEG F, but the module
    // keeps no units text longer than 255 bytes and falls back.
    {"a stream property's units longer than the module keeps",
     [](Case& c) { Property(c, 0, "TEMPERATURE").units = "DEG F" + std::string(251, ' '); },
     {{"streams[0].properties.TEMPERATURE", "the units text is longer than 255 bytes, more than the module keeps; "
                                            "the module keeps its built-in 368.33 DEG F"}},
     1},
    {"a criterion's units longer than the module keeps",
     [](Case& c) { c.criteria[0].quantity.units = "DEG F" + std::string(251, ' '); },
     {{"criteria.DHE AIR COOLER.Air Cooler Inlet Temperature",
       "the units text is longer than 255 bytes, more than the module keeps; the module keeps its built-in 80.33 "
       "DEG F"}},
     1},
    {"a negative duty", [](Case& c) { Parameter(c, "DUTY") = "-5\nBTU/H"; },
     {{"parameters.DUTY", "the value -5 is not a positive number; the module takes it as not given (0)"}}, 0},
    {"half a bay", [](Case& c) { c.parameters.emplace_back("CpNumberBays", "0.5"); },
     {{"parameters.CpNumberBays", "the count 0.5 truncates to 0; the module takes it as not given (0)"}}, 1},
    {"a misspelt parameter", [](Case& c) { c.parameters.emplace_back("CpTubeLenght", "30 FEET"); },
     {{"parameters.CpTubeLenght", "the module does not read this parameter, so it is ignored; did you mean "
                                  "CpTubeLength?"}},
     1},
    {"a parameter in the wrong case", [](Case& c) { c.parameters.emplace_back("cptubelength", "30 FEET"); },
     {{"parameters.cptubelength", "did you mean CpTubeLength?"}}, 1},
    {"a parameter the module never reads", [](Case& c) { c.parameters.emplace_back("PAINT COLOUR", "GREEN"); },
     {{"parameters.PAINT COLOUR", "the module does not read this parameter, so it is ignored"}}, 1},
    {"a very long name and value", [](Case& c) { c.parameters.emplace_back(std::string(100000, 'X'), "1"); },
     {{"parameters." + std::string(80, 'X') + "...", "the module does not read this parameter, so it is ignored"}},
     1},
    {"a parameter given twice", [](Case& c) { c.parameters.emplace_back("DUTY", "1\nBTU/H"); },
     {{"parameters.DUTY", "given again; the module reads only the first \"DUTY\", so this one is ignored"}}, 1},
    {"a misspelt stream-name key", [](Case& c) { c.parameters[0].first = "HOT INLET STRAEM"; },
     {{"parameters.HOT INLET STRAEM", "did you mean HOT INLET STREAM?"},
      {"parameters", "no \"HOT INLET STREAM\" is given; the module cannot find the hot stream and the call returns 0"}},
     0},
    {"a stream the case does not hold", [](Case& c) { c.parameters[1].second = "NAPHTHA TO TANK"; },
     {{"parameters.HOT OUTLET STREAM", "the case holds no stream \"NAPHTHA TO TANK\" of class 3305, 3105, 3005 or "
                                       "3205; the module cannot find it and the call returns 0"}},
     0},
    {"a misspelt stream name", [](Case& c) { c.parameters[1].second = "NAPHTA TO STORAGE"; },
     {{"parameters.HOT OUTLET STREAM", "the call returns 0; did you mean NAPHTHA TO STORAGE?"}}, 0},
    {"a stream under a class code the module does not try", [](Case& c) { c.streams[0].classCode = 3306; },
     {{"parameters.HOT INLET STREAM", "the case holds no stream \"NAPHTHA TO AIR COOLER\" of class 3305, 3105, 3005 "
                                      "or 3205; the module cannot find it and the call returns 0; it holds it under "
                                      "class 3306, which the module does not try"}},
     0},
    {"a misspelt property", [](Case& c) {
         RemoveProperty(c, 0, "TEMPERATURE");
         c.streams[0].properties.emplace_back("TEMPERATUR", casefile::Quantity{250.0, "DEG F"});
     },
     {{"streams[0].properties.TEMPERATUR", "did you mean TEMPERATURE?"},
      {"streams[0].properties.TEMPERATURE", "not given; the module uses its built-in 368.33 DEG F"}},
     1},
    {"a liquid property left out", [](Case& c) { RemoveProperty(c, 0, "LIQUID CONDUCTIVITY"); },
     {{"streams[0].properties.LIQUID CONDUCTIVITY", "not given; the module uses its built-in 0.3882 BTU/H/FT/DEG F"}},
     1},
    {"no flow at the inlet", [](Case& c) {
         RemoveProperty(c, 0, "LIQUID MASS FLOW");
         RemoveProperty(c, 0, "VAPOR MASS FLOW");
     },
     {{"streams[0].properties", "neither LIQUID MASS FLOW nor VAPOR MASS FLOW is given; the module takes no flow "
                                "(0 LB/H), and without a flow at both ends it sizes nothing: the call returns 0"}},
     0},
    {"a criterion left out", [](Case& c) { c.criteria.erase(c.criteria.begin()); },
     {{"criteria.DHE AIR COOLER.Air Cooler Inlet Temperature", "not given; the module uses its built-in 80.33 DEG F"}},
     1},
    {"a misspelt criterion", [](Case& c) { c.criteria[0].name = "Air Cooler Inlet Temprature"; },
     {{"criteria.DHE AIR COOLER.Air Cooler Inlet Temprature", "did you mean Air Cooler Inlet Temperature?"},
      {"criteria.DHE AIR COOLER.Air Cooler Inlet Temperature", "not given"}},
     1},
    // A number that is infinite in the module's units is taken as not given,
    // or leaves the built-in value (1e308 deg C is 1.8e308 + 32 deg F, beyond
    // the largest double, about 1.797e308).
    {"an infinite U",
     [](Case& c) { c.parameters.emplace_back("OVERALL HEAT TRANSFER COEFFICIENT", "inf BTU/H/SF/DEG F"); },
     {{"parameters.OVERALL HEAT TRANSFER COEFFICIENT",
       "is not a finite number in BTU/H/SF/DEG F; the module takes it as not given (0)"}},
     1},
    {"a width infinite in feet", [](Case& c) { c.parameters.emplace_back("CpBayWidth", "1e308\nM"); },
     {{"parameters.CpBayWidth", "the value 1e+308 M is not a finite number in FEET; the module takes it as not given"}},
     1},
    {"an infinite factor", [](Case& c) { Parameter(c, "HX Overdesign Factor") = "inf"; },
     {{"parameters.HX Overdesign Factor", "not a finite number; the module takes it as not given (1)"}}, 1},
    {"a stream temperature infinite in deg F",
     [](Case& c) { Property(c, 0, "TEMPERATURE") = {1e308, "DEG C"}; },
     {{"streams[0].properties.TEMPERATURE",
       "is not a finite number in DEG F; the module keeps its built-in 368.33 DEG F"}},
     1},
    {"a criterion infinite in deg F", [](Case& c) { c.criteria[0].quantity = {1e308, "DEG C"}; },
     {{"criteria.DHE AIR COOLER.Air Cooler Inlet Temperature",
       "is not a finite number in DEG F; the module keeps its built-in 80.33 DEG F"}},
     1},
    // Units that the host does not know end with the text it most likely means.
    {"a conductivity in W/m.K", [](Case& c) { Property(c, 1, "LIQUID CONDUCTIVITY") = {0.118, "W/m.K"}; },
     {{"streams[1].properties.LIQUID CONDUCTIVITY",
       "the units text \"W/m.K\" is not known to the host; the module keeps its built-in 0.3965 BTU/H/FT/DEG F; "
       "did you mean \"W/M/K\"?"}},
     1},
    {"a tube conductivity in W/m.K", [](Case& c) { Parameter(c, "TUBE MATERIAL CONDUCTIVITY") = "45 W/m.K"; },
     {{"parameters.TUBE MATERIAL CONDUCTIVITY", "takes it as not given (0); did you mean \"W/M/K\"?"}}, 1},
    // The duty against the streams: 150000 lb/h of liquid at a mean heat
    // capacity of (0.58 + 0.52) / 2 = 0.55 BTU/lb/F falling 250 -> 130 F
    // gives up 150000 * 0.55 * 120 = 9900000 BTU/h = 2901404 W.
    {"a duty in W meant in kW", [](Case& c) { Parameter(c, "DUTY") = "2900\nW"; },
     {{"parameters.DUTY", "the duty 2900 W is about 1/1000 of the heat that the streams give up, 2901000 W (each "
                          "phase's flow times its heat capacity times the fall in temperature); the module sizes "
                          "the cooler for the duty as given; did you mean \"2900 KW\"?"}},
     1},
    // 9900000 / (2900000 * 3.41214) = 1.0005: watts typed as BTU/h.
    {"a duty in BTU/H meant in W", [](Case& c) { Parameter(c, "DUTY") = "2900000\nBTU/H"; },
     {{"parameters.DUTY", "is about 1/3.4 of the heat that the streams give up, 9900000 BTU/H (each phase's flow "
                          "times its heat capacity times the fall in temperature); the module sizes the cooler for "
                          "the duty as given; did you mean \"2900000 W\"?"}},
     1},
    {"a duty a zero too many", [](Case& c) { Parameter(c, "DUTY") = "29000\nKW"; },
     {{"parameters.DUTY", "the duty 29000 KW is about 10 times the heat that the streams give up, 2901 KW (each "
                          "phase's flow times its heat capacity times the fall in temperature); the module sizes "
                          "the cooler for the duty as given; did you mean \"2900 KW\"?"}},
     1},
    {"a duty in BTU/H meant in MMBTU/H", [](Case& c) { Parameter(c, "DUTY") = "9.9\nBTU/H"; },
     {{"parameters.DUTY", "is about 1/1000000 of the heat that the streams give up, 9900000 BTU/H (each phase's flow "
                          "times its heat capacity times the fall in temperature); the module sizes the cooler for "
                          "the duty as given; did you mean \"9.9 MMBTU/H\"?"}},
     1},
    // 4000000 BTU/h is 1/2.5 of it: within a factor of 3, no note.
    {"a duty within a factor of 3", [](Case& c) { Parameter(c, "DUTY") = "4000000\nBTU/H"; }, {}, 1},
    // Without a heat capacity at the outlet the streams tell nothing.
    {"a duty the streams cannot bound", [](Case& c) {
         Parameter(c, "DUTY") = "2900\nW";
         RemoveProperty(c, 1, "LIQUID SPECIFIC HEAT CAPACITY");
     },
     {{"streams[1].properties.LIQUID SPECIFIC HEAT CAPACITY", "not given"}}, 1},
    // Hints in the case's unit system, of the size the text means.
    {"a thermal megawatt", [](Case& c) { Parameter(c, "DUTY") = "2.9 MW(th)"; },
     {{"parameters.DUTY", "the units text \"MW(th)\" is not known to the host; the module takes it as not given (0); "
                          "without a duty the module sizes nothing and the call returns 0; did you mean \"MW\"?"}},
     0},
    {"a duty in GW", [](Case& c) { Parameter(c, "DUTY") = "0.0029 GW"; },
     {{"parameters.DUTY", "the call returns 0; give it as, e.g., \"2.9 MW\""}}, 0},
    // 10440 MJ/h / 3.6 = 2900 kW.
    {"a duty in MJ/h", [](Case& c) { Parameter(c, "DUTY") = "10440 MJ/hr"; },
     {{"parameters.DUTY", "the call returns 0; give it as, e.g., \"2900 KW\""}}, 0},
    {"a bare duty in a metric case, in kW by the streams", [](Case& c) {
         c.metric = true;
         Parameter(c, "DUTY") = "2900";
     },
     {{"parameters.DUTY", "no units text; the module takes it as not given (0); without a duty the module sizes "
                          "nothing and the call returns 0; give it as, e.g., \"2900 KW\""}},
     0},
    {"a bare duty in a metric case, in W by the streams", [](Case& c) {
         c.metric = true;
         Parameter(c, "DUTY") = "2900000";
     },
     {{"parameters.DUTY", "give it as, e.g., \"2900000 W\""}}, 0},
    {"a bare tube diameter in a metric case", [](Case& c) {
         c.metric = true;
         Parameter(c, "CpTubeOutsideDiameterFirstService") = "25.4";
     },
     {{"parameters.CpTubeOutsideDiameterFirstService", "give it as, e.g., \"25.4 MM\""}}, 1},
    // Left out on purpose, or in units the host knows: nothing to note.
    {"the geometry left to the search", [](Case& c) { c.parameters.emplace_back("CpBayWidth", ""); }, {}, 1},
    {"the pressure left out (the sizing does not use it)", [](Case& c) { RemoveProperty(c, 1, "PRESSURE"); }, {}, 1},
    {"HR and DEGF spellings", [](Case& c) {
         Property(c, 0, "LIQUID MASS FLOW").units = "lb/hr";
         Property(c, 0, "TEMPERATURE").units = "degF";
         Parameter(c, "DUTY") = "9900000 BTU/HR";
     },
     {}, 1},
};

// Takes the notes first and then runs the same altered case, which ties what a note claims about
// the result to what the call returns.
TEST(CaseNotes, EachFindingWithWhatTheModuleDoesInstead) {
    for (const NoteCase& c : kNoteCases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each row, so that one row's change cannot reach the next.
        Case sizingCase = NaphthaCooler();
        c.change(sizingCase);
        const std::vector<tool::CaseNote> notes = tool::CaseNotes(sizingCase);
        std::string all;
        // Gathers the notes as printed lines, so that a wrong count shows which note is extra or
        // absent.
        for (const tool::CaseNote& note : notes) all += tool::NoteLine("case", note) + "\n";
        // Does not stop the test: the notes that are there are still compared, and the later rows
        // still run.
        EXPECT_EQ(notes.size(), c.notes.size()) << all;
        // Runs to the shorter of the two lists, so that a wrong count cannot lead to an index past
        // the end of either.
        for (std::size_t i = 0; i < std::min(notes.size(), c.notes.size()); ++i) {
            EXPECT_EQ(notes[i].keyPath, c.notes[i].keyPath);
            // Looks for the expected text anywhere in the note, so a row may quote just the part
            // that matters to it.
            EXPECT_NE(notes[i].text.find(c.notes[i].text), std::string::npos) << notes[i].text;
        }
        EXPECT_EQ(casefile::RunCase(sizingCase, DoAirCoolerSizing, {}).result, c.result);
    }
}

// The new spellings size the case exactly as the table's texts do.
TEST(CaseNotes, SpellingsThatTheHostKnowsSizeTheSameDesign) {
    Case respelled = NaphthaCooler();
    // Visits the first stream only. The units are compared as a whole text, so a compound such as
    // BTU/LB/DEG F keeps its spelling although it contains DEG F.
    for (auto& [name, quantity] : respelled.streams[0].properties) {
        if (quantity.units == "LB/H") quantity.units = "lb/hr";
        if (quantity.units == "DEG F") quantity.units = "degF";
    }
    // The numbers here and on the next line have to be the example's own. Only the spelling of the
    // units may differ, or the two designs would not be comparable.
    Parameter(respelled, "DUTY") = "9900000\nBTU/HR";
    Parameter(respelled, "TUBE MATERIAL CONDUCTIVITY") = "26\nBTU/HR/FT/DEGF";
    // Comparing the rendered JSON covers everything the rendering shows of the outcome, not just
    // the returned result.
    const std::string expected = casefile::RenderJson(casefile::RunCase(NaphthaCooler(), DoAirCoolerSizing, {}));
    EXPECT_EQ(casefile::RenderJson(casefile::RunCase(respelled, DoAirCoolerSizing, {})), expected);
}

// A phase's properties are noted only at an end where it flows: vapour given
// at the inlet of a liquid cooler is asked for its properties there, each
// with the built-in value of the inlet, and not at the outlet.
TEST(CaseNotes, PhasePropertiesOnlyWhereThePhaseFlows) {
    Case sizingCase = NaphthaCooler();
    Property(sizingCase, 0, "VAPOR MASS FLOW").value = 1000.0;
    const std::vector<tool::CaseNote> notes = tool::CaseNotes(sizingCase);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].keyPath, "streams[0].properties.VAPOR MASS DENSITY");
    EXPECT_EQ(notes[0].text, "not given; the module uses its built-in 0.373 PCF");
    EXPECT_EQ(notes[3].keyPath, "streams[0].properties.VAPOR SPECIFIC HEAT CAPACITY");
    EXPECT_EQ(notes[3].text, "not given; the module uses its built-in 0.6449 BTU/LB/DEG F");

    // A total condenser: an all-vapour inlet needs no liquid properties, an
    // all-liquid outlet no vapour ones.
    Case condenser = NaphthaCondenser();
    for (const char* name : {"LIQUID MASS DENSITY", "LIQUID VISCOSITY", "LIQUID CONDUCTIVITY",
                             "LIQUID SPECIFIC HEAT CAPACITY"})
        RemoveProperty(condenser, 0, name);
    for (const char* name : {"VAPOR MASS DENSITY", "VAPOR VISCOSITY", "VAPOR CONDUCTIVITY",
                             "VAPOR SPECIFIC HEAT CAPACITY"})
        RemoveProperty(condenser, 1, name);
    EXPECT_TRUE(tool::CaseNotes(condenser).empty());
    const std::string expected = casefile::RenderJson(casefile::RunCase(NaphthaCondenser(), DoAirCoolerSizing, {}));
    EXPECT_EQ(casefile::RenderJson(casefile::RunCase(condenser, DoAirCoolerSizing, {})), expected);

    // Flows that balance within the module's 0.1 % leave an all-vapour inlet
    // of 60000 lb/h against a mean flow of 60030 lb/h: a vapour fraction of
    // 0.9995, which the module rates as a two-phase mixture, with the liquid
    // properties of the inlet.
    Property(condenser, 1, "LIQUID MASS FLOW").value = 60060.0;
    const std::vector<tool::CaseNote> twoPhase = tool::CaseNotes(condenser);
    ASSERT_EQ(twoPhase.size(), 4u);
    EXPECT_EQ(twoPhase[0].keyPath, "streams[0].properties.LIQUID MASS DENSITY");
}

// A condenser's duty is bounded: below by the sensible heat, (30000 lb/h of
// vapour * 0.46 + 30000 lb/h of liquid * 0.6 BTU/lb/F, the mean flows) * (200
// - 190 F) = 318000 BTU/h; above by that and water's latent heat, 2500.9
// kJ/kg = 1075.2 BTU/lb, for the 60000 lb/h condensed: 64.83 MMBTU/h.
TEST(CaseNotes, ACondensersDutyAgainstTheBoundsOfItsStreams) {
    struct DutyCase {
        const char* duty;
        const char* note;  // "" for none
    };
    const DutyCase kDuties[] = {
        {"8.4\nMMBTU/H", ""},
        {"0.4\nMMBTU/H", ""},   // above the sensible heat: latent heat of 0.7 BTU/lb is possible
        {"8.4\nKW",  // 28662 BTU/h; 318000 BTU/h = 93.2 kW; many texts fit bounds this wide: no guess
         "the duty 8.4 KW is about 1/11 of the least heat that the streams give up, 93.2 KW (their sensible heat "
         "alone, without the latent heat of the vapour that condenses); the module sizes the cooler for the duty as "
         "given"},
        {"8400\nMMBTU/H",  // 8400 / 64.83 = 130; 8400 kW = 28.7 MMBTU/h is the one text within the bounds
         "the duty 8400 MMBTU/H is about 130 times the most heat that the streams can give up, 64.83 MMBTU/H (their "
         "sensible heat and, for every pound that changes phase, the latent heat of water, the largest of common "
         "fluids); the module sizes the cooler for the duty as given; did you mean \"8400 KW\"?"},
    };
    for (const DutyCase& c : kDuties) {
        SCOPED_TRACE(c.duty);
        Case condenser = NaphthaCondenser();
        Parameter(condenser, "DUTY") = c.duty;
        const std::vector<tool::CaseNote> notes = tool::CaseNotes(condenser);
        if (c.note[0] == '\0') {
            EXPECT_TRUE(notes.empty());
            continue;
        }
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].keyPath, "parameters.DUTY");
        EXPECT_EQ(notes[0].text, c.note);
    }
}

// All the notes of a case in one pass: a stream name that the module cannot
// find does not hide the notes of the stream it most likely means, nor those
// of the criteria.
TEST(CaseNotes, AllTheNotesAtOnce) {
    Case sizingCase = NaphthaCooler();
    sizingCase.parameters[0].second = "NAPHTA TO AIR COOLER";
    Property(sizingCase, 0, "TEMPERATURE").units = "C";
    RemoveProperty(sizingCase, 1, "LIQUID VISCOSITY");
    sizingCase.criteria.erase(sizingCase.criteria.begin());
    const std::vector<tool::CaseNote> notes = tool::CaseNotes(sizingCase);
    const std::vector<std::string> expected = {
        "parameters.HOT INLET STREAM", "streams[0].properties.TEMPERATURE",
        "streams[1].properties.LIQUID VISCOSITY", "criteria.DHE AIR COOLER.Air Cooler Inlet Temperature"};
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].keyPath, expected[i]);
    EXPECT_NE(notes[0].text.find("did you mean NAPHTHA TO AIR COOLER?"), std::string::npos);
}

// A case of thousands of names that the module does not read (a body of the
// web page padded with 20,000 of them answered with 100 MB of notes): the
// first 100 are noted with their suggestions, the rest in one note that
// counts them, at the key path of the first not noted.
TEST(CaseNotes, UnreadNamesNotedOneByOneAtMostAHundredTimes) {
    struct Unread { std::size_t parameters, properties, notedOneByOne; const char* summary; std::string summaryPath; };
    const Unread kCounts[] = {
        {100, 0, 100, nullptr, ""},
        {101, 0, 100, "1 more name that the module does not read, from here on, is ignored too", "parameters.P100"},
        {60, 60, 100, "20 more names that the module does not read, from here on, are ignored too",
         "streams[0].properties.Q40"},
        {20000, 0, 100, "19900 more names", "parameters.P100"},
    };
    for (const Unread& c : kCounts) {
        SCOPED_TRACE(c.parameters + c.properties);
        Case sizingCase = NaphthaCooler();
        for (std::size_t i = 0; i < c.parameters; ++i) sizingCase.parameters.push_back({"P" + std::to_string(i), "1"});
        for (std::size_t i = 0; i < c.properties; ++i)
            sizingCase.streams[0].properties.push_back({"Q" + std::to_string(i), {1.0, "K"}});
        const std::vector<tool::CaseNote> notes = tool::CaseNotes(sizingCase);
        const auto unread = [](const tool::CaseNote& note) {
            return note.text.find("the module does not read this") == 0;
        };
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(notes.begin(), notes.end(), unread)), c.notedOneByOne);
        ASSERT_FALSE(notes.empty());
        if (c.summary == nullptr) {
            EXPECT_TRUE(unread(notes.back()));
            continue;
        }
        EXPECT_EQ(notes.back().keyPath, c.summaryPath);
        EXPECT_EQ(notes.back().text.find(c.summary), 0u) << notes.back().text;
    }
}

TEST(CaseNotes, TheShippedExamplesGiveNone) {
    for (const char* name : {"naphtha-cooler.json", "gas-aftercooler.json", "naphtha-condenser.json"}) {
        SCOPED_TRACE(name);
        Case sizingCase;
        std::string error;
        // ASSERT, because an empty case after a failed load would say nothing about the example. A
        // failure ends the test, and the files after it in the list are not tried.
        ASSERT_TRUE(casefile::LoadCaseFile(std::string(AIRCOOLER_SOURCE_DIR "/examples/") + name, sizingCase, error));
        EXPECT_TRUE(tool::CaseNotes(sizingCase).empty());
    }
}

// The names engineers write for what the module reads, each with the name
// that the note suggests: by spelling first, else by the meaning of its words.
TEST(CaseNotes, NaturalNamesGetTheNameTheyMean) {
    // The parameter and property names come from the tool's own lists, so a row is judged against
    // all the names the tool offers. The two criteria are written out here.
    const std::vector<std::string> parameters = tool::ParameterKeys();
    const std::vector<std::string> properties = tool::StreamPropertyNames();
    const std::vector<std::string> criteria = {"Air Cooler Inlet Temperature", "Air Cooler Exit Temperature"};
    struct NameCase {
        const char* name;
        // A reference to one of the three lists above, which must outlive the table; no row holds
        // a copy.
        const std::vector<std::string>& known;
        // The complete suggestion, with its leading "; ", since it is joined to the end of a note.
        // Empty means that nothing is suggested.
        const char* suggestion;
    };
    // A name that fits two known ones gets both: "SPECIFIC HEAT" lacks the phase, so the liquid
    // and the vapour name are joined by "or". "Vapour" and "Gas" both lead to VAPOR, and "Outlet"
    // leads to Exit for a criterion.
    const NameCase kNames[] = {
        {"VAPOR DENSITY", properties, "; did you mean VAPOR MASS DENSITY?"},
        {"Vapour Density", properties, "; did you mean VAPOR MASS DENSITY?"},
        {"VAPOUR SPECIFIC HEAT", properties, "; did you mean VAPOR SPECIFIC HEAT CAPACITY?"},
        {"LIQUID DENSITY", properties, "; did you mean LIQUID MASS DENSITY?"},
        {"Liquid Cp", properties, "; did you mean LIQUID SPECIFIC HEAT CAPACITY?"},
        {"liquid thermal conductivity", properties, "; did you mean LIQUID CONDUCTIVITY?"},
        {"SPECIFIC HEAT", properties,
         "; did you mean LIQUID SPECIFIC HEAT CAPACITY or VAPOR SPECIFIC HEAT CAPACITY?"},
        {"Gas Flow Rate", properties, "; did you mean VAPOR MASS FLOW?"},
        {"TEMP", properties, "; did you mean TEMPERATURE?"},
        {"LIQUID", properties, ""},  // six properties: too many to choose from
        {"Air Cooler Outlet Temperature", criteria, "; did you mean Air Cooler Exit Temperature?"},
        {"Air Outlet Temp", criteria, "; did you mean Air Cooler Exit Temperature?"},
        {"Air Cooler Entry Temperature", criteria, "; did you mean Air Cooler Inlet Temperature?"},
        {"NUMBER OF BAYS", parameters, "; did you mean CpNumberBays?"},
        {"Tube Rows", parameters, "; did you mean CpNumberTubeRows?"},
        {"Tube OD", parameters, "; did you mean CpTubeOutsideDiameterFirstService?"},
        {"Overdesign", parameters, "; did you mean HX Overdesign Factor?"},
        {"U", parameters, "; did you mean OVERALL HEAT TRANSFER COEFFICIENT?"},
        {"FINS PER INCH", parameters, "; did you mean CpFinPitch?"},
        {"Fan Power", parameters, "; did you mean CpPowerPerFan?"},
        {"HEAT DUTY", parameters, "; did you mean DUTY?"},
        {"Outlet Stream", parameters, "; did you mean HOT OUTLET STREAM?"},
        {"CpTubeLenght", parameters, "; did you mean CpTubeLength?"},
        {"PAINT COLOUR", parameters, ""},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool::DidYouMean(c.name, c.known), c.suggestion);
    }
}

// Units texts as engineers write them, each with the host's text it means;
// a gauge pressure and a kinematic viscosity, which the host cannot read as
// they are, are told so.
TEST(CaseNotes, NaturalUnitsGetTheHostsText) {
    struct UnitsCase {
        const char* written;
        // The inner quotes belong to the match. They make "\"BAR\"" fit only the complete units
        // text BAR, and not the start of a longer one.
        const char* suggestion;  // a part of it
    };
    // The signs outside ASCII are given as UTF-8 bytes. Where a C or an F follows the degree sign
    // the literal is split in two, because both are hexadecimal digits and would be read as part
    // of the escape \xB0. A K needs no split.
    const UnitsCase kUnits[] = {
        {"\xC2\xB0" "C", "\"DEG C\""},          // the degree sign
        {"C", "\"DEG C\""},
        {"\xC2\xB0" "F", "\"DEG F\""},
        {"W/m.K", "\"W/M/K\""},
        {"W/mK", "\"W/M/K\""},
        {"W/(m\xC2\xB7K)", "\"W/M/K\""},          // a middle dot
        {"W/m/\xC2\xB0" "C", "\"W/M/K\""},        // a degree Celsius of difference is a kelvin
        {"W/m\xC2\xB2K", "\"W/M2/K\""},           // a superscript two
        {"kJ/kg.K", "\"KJ/KG/K\""},
        {"kJ/kg\xC2\xB0" "C", "\"KJ/KG/K\""},
        {"Btu/lb.F", "\"BTU/LB/DEG F\""},
        {"Btu/hr.ft.\xC2\xB0" "F", "\"BTU/H/FT/DEG F\""},
        {"kg/m\xC2\xB3", "\"KG/M3\""},
        {"kg/hour", "\"KG/H\""},
        {"lbs/hr", "\"LB/H\""},
        {"mPa.s", "\"MPA*S\""},
        {"bara", "\"BAR\""},
        {"BARG", "absolute pressures only, not gauge: give it in \"BAR\""},
        {"bar(g)", "not gauge: give it in \"BAR\""},
        {"psig", "not gauge: give it in \"PSIA\""},
        {"cSt", "a kinematic viscosity, which the host does not convert: give the dynamic viscosity in \"CP\""},
    };
    for (const UnitsCase& c : kUnits) {
        SCOPED_TRACE(c.written);
        EXPECT_NE(tool::UnitsSuggestion(c.written).find(c.suggestion), std::string::npos)
            << tool::UnitsSuggestion(c.written);
    }
    // Checked for equality with the empty text, apart from the table above: a search for an empty
    // part succeeds in every text and would prove nothing. "W/" stands for a quotient with no
    // divisor.
    for (const char* unknown : {"furlongs", "M3/H", "", "W/"}) EXPECT_EQ(tool::UnitsSuggestion(unknown), "") << unknown;
}

// The table shows the notes, and a call that returned 0 without an error
// says why on the line after the result.
TEST(CaseNotes, TableShowsTheNotesAndWhyNothingWasSized) {
    struct TableCase {
        const char* what;
        std::function<void(Case&)> change;
        // Searched for anywhere in the table. The first row runs on into "Warnings:", which also
        // pins the order of the two sections.
        const char* notes;  // the table's Notes section
        // Only the start of the line is compared, so a row may stop before the end of the
        // sentence.
        const char* why;    // its last line, or "" for none
    };
    // In the rows with a null or invalid project or configuration the notes stay "none" while the
    // reason still appears, so the reason does not depend on there being a note.
    const TableCase kTables[] = {
        {"a sized case", [](Case&) {}, "Notes:\n  none\nWarnings:", ""},
        {"a misspelt outlet stream", [](Case& c) { c.parameters[1].second = "NAPHTHA TO TANK"; },
         "Notes:\n  parameters.HOT OUTLET STREAM: the case holds no stream \"NAPHTHA TO TANK\"",
         "Why: parameters.HOT OUTLET STREAM: the case holds no stream \"NAPHTHA TO TANK\" of class 3305, 3105, 3005 "
         "or 3205; the module cannot find it and the call returns 0\n"},
        {"a null project", [](Case& c) { c.hasProject = false; }, "Notes:\n  none\n",
         "Why: the case passes no project (\"project\": null); the call returns 0 before it reads anything\n"},
        {"a project that is not valid", [](Case& c) { c.projectValid = false; }, "Notes:\n  none\n",
         "Why: the project is not valid"},
        {"no configuration", [](Case& c) { c.configurationValid = false; }, "Notes:\n  none\n",
         "Why: the project's configuration object is not valid"},
        // The module's error says why: no line of the tool's own.
        {"no duty", [](Case& c) { c.parameters.erase(c.parameters.begin() + 2); }, "Notes:\n  parameters.DUTY: ", ""},
    };
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.what);
        Case sizingCase = NaphthaCooler();
        c.change(sizingCase);
        // Run before the table's notes are made, since those take the outcome as well as the case.
        const casefile::Outcome outcome = casefile::RunCase(sizingCase, DoAirCoolerSizing, {});
        const casefile::TableNotes notes = tool::TableNotesOf(sizingCase, tool::CaseNotes(sizingCase), outcome);
        const std::string table = casefile::RenderTable("case.json", outcome, false, &notes);
        EXPECT_NE(table.find(c.notes), std::string::npos) << table;
        // The line breaks at both ends make this match a whole line, so that "Result: 1" cannot
        // match the start of a longer number.
        const std::string result = "\nResult: " + std::to_string(outcome.result) + "\n";
        // Searches from the end, because the reason is expected after the last result line.
        const std::size_t after = table.rfind(result);
        // ASSERT, because the substr below adds to this position and needs a real one.
        ASSERT_NE(after, std::string::npos) << table;
        const std::string last = table.substr(after + result.size());
        // A separate branch, because every text starts with the empty text: the comparison by
        // prefix would pass even if a reason were printed where none belongs.
        if (c.why[0] == '\0') EXPECT_EQ(last, "") << table;
        else EXPECT_EQ(last.rfind(c.why, 0), 0u) << table;
    }
}

// Pins the limit of the spelling match on a short list of its own, so that new parameter names in
// the tool cannot change the answers.
TEST(CaseNotes, ClosestNameWithinTwoEditsOrEqualButForCase) {
    const std::vector<std::string> known = {"CpTubeLength", "CpTubePitch", "DUTY"};
    struct NameCase { const char* name; const char* closest; };
    // The rows stand on both sides of the limit. "UTYX" becomes DUTY by adding D and dropping X,
    // two edits, and is matched; "D" needs three letters added and "CpTubeLen" lacks three, so
    // neither is. "CPTUBELENGTH" differs in more than two letters but only by case, which is not
    // counted.
    const NameCase kNames[] = {
        {"CpTubeLenght", "CpTubeLength"}, {"CPTUBELENGTH", "CpTubeLength"}, {"duty", "DUTY"}, {"DUT", "DUTY"},
        {"DUTYY", "DUTY"}, {"UTYX", "DUTY"}, {"D", ""}, {"CpTubeLen", ""}, {"", ""},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool::ClosestName(c.name, known), c.closest);
    }
    // The line has the file's name first, then the word note, the key path and the text, parted by
    // colons.
    EXPECT_EQ(tool::NoteLine("cooler.json", {"parameters.DUTY", "text"}), "cooler.json: note: parameters.DUTY: text");
    // Control characters in a path or a text are written out as \x and two hexadecimal digits: the
    // escape byte becomes \x1b and the line break \x0a. So a name from the case file cannot send
    // the terminal a command, and a note stays on one line.
    EXPECT_EQ(tool::NoteLine("c.json", {"parameters.A\x1b[2J", "t\nu"}), "c.json: note: parameters.A\\x1b[2J: t\\x0au");
}

}  // namespace
