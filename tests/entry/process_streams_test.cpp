// Finding the hot stream at both ends of the cooler, its twelve values with
// their built-in defaults, and the design air temperatures.
#include "sizing_call_fixture.h"

#include <iterator>

namespace {

struct StreamValue {
    const char* property;
    double StreamState::*field;
    double inletDefault;
    double outletDefault;
};

// The built-in values of the two ends, property by property.
const StreamValue kStreamValues[] = {
    {"LIQUID MASS FLOW", &StreamState::liquidFlow, 0.0, 0.0},
    {"VAPOR MASS FLOW", &StreamState::vaporFlow, 0.0, 0.0},
    {"TEMPERATURE", &StreamState::temperature, 368.33, 260.33},
    {"PRESSURE", &StreamState::pressure, 169.88, 35.824},
    {"LIQUID MASS DENSITY", &StreamState::liquidDensity, 54.9, 58.526},
    {"LIQUID VISCOSITY", &StreamState::liquidViscosity, 0.3562, 0.5295},
    {"LIQUID CONDUCTIVITY", &StreamState::liquidConductivity, 0.3882, 0.3965},
    {"LIQUID SPECIFIC HEAT CAPACITY", &StreamState::liquidHeatCapacity, 1.0629, 1.0128},
    {"VAPOR MASS DENSITY", &StreamState::vaporDensity, 0.373, 0.08553},
    {"VAPOR VISCOSITY", &StreamState::vaporViscosity, 0.03837, 0.03283},
    {"VAPOR CONDUCTIVITY", &StreamState::vaporConductivity, 0.021166, 0.01625},
    {"VAPOR SPECIFIC HEAT CAPACITY", &StreamState::vaporHeatCapacity, 0.6449, 0.5159},
};

}  // namespace

// Streams whose project holds no property at all: every value of both ends and
// both air temperatures are the built-in ones, and the two ends differ.
TEST_F(SizingCallTest, StreamsWithoutPropertiesKeepTheDefaults) {
    project = CvxProject();
    project.AddStream("FEED", 3305);
    project.AddStream("COOLED", 3105);
    GiveBareArea();
    const CSizingExpert finished = CallForRecord();
    for (const StreamValue& v : kStreamValues) {
        SCOPED_TRACE(v.property);
        EXPECT_EQ(finished.inlet.*v.field, v.inletDefault);
        EXPECT_EQ(finished.outlet.*v.field, v.outletDefault);
    }
    EXPECT_EQ(finished.airInlet.temperature, 80.33);
    EXPECT_EQ(finished.airOutlet.temperature, 170.33);
}

// Every property is read under its own name into its own field, converted to
// the engine's units: each is given as 2 in a unit that converts by 1.
TEST_F(SizingCallTest, EveryPropertyReachesItsField) {
    const char* const englishUnits[] = {"LB/H",   "LB/H",    "DEG F",          "PSI",
                                        "PCF",    "LB/FT/H", "BTU/H/FT/DEG F", "BTU/LB/DEG F",
                                        "LB/FT3", "LB/FT/H", "BTU/H/FT/DEG F", "BTU/LB/DEG F"};
    double value = 1.0;
    for (std::size_t i = 0; i < std::size(kStreamValues); ++i) {
        value += 1.0;  // 2, 3, ... so that a value read into the wrong field shows
        project.SetStreamProperty("FEED", 3305, kStreamValues[i].property, value, englishUnits[i]);
        project.SetStreamProperty("COOLED", 3105, kStreamValues[i].property, value + 100.0, englishUnits[i]);
    }
    GiveBareArea();
    const CSizingExpert finished = CallForRecord();
    value = 1.0;
    for (const StreamValue& v : kStreamValues) {
        SCOPED_TRACE(v.property);
        value += 1.0;
        EXPECT_EQ(finished.inlet.*v.field, value);
        EXPECT_EQ(finished.outlet.*v.field, value + 100.0);
    }
}

// A supplied value replaces the default whatever its sign, once it comes with
// a units text that fits the buffer; without one the default stays.
TEST_F(SizingCallTest, SuppliedValuesNeedAUnitsText) {
    struct PropertyCase {
        const char* property;
        double value;
        std::string units;
        double StreamState::*field;
        double expected;
    };
    const PropertyCase cases[] = {
        {"TEMPERATURE", -10.0, "DEG F", &StreamState::temperature, -10.0},
        {"TEMPERATURE", 100.0, "DEG C", &StreamState::temperature, 212.0},  // 100 * 9/5 + 32
        {"TEMPERATURE", 250.0, "", &StreamState::temperature, 368.33},
        // "DEG F" with 251 inner blanks is 255 bytes and still DEG F; with 252 it does not fit
        {"TEMPERATURE", 250.0, "DEG" + std::string(251, ' ') + "F", &StreamState::temperature, 250.0},
        {"TEMPERATURE", 250.0, "DEG" + std::string(252, ' ') + "F", &StreamState::temperature, 368.33},
        {"VAPOR MASS FLOW", 0.0, "LB/H", &StreamState::vaporFlow, 0.0},
        {"PRESSURE", 0.0, "PSI", &StreamState::pressure, 0.0},
        {"LIQUID MASS DENSITY", -1.0, "PCF", &StreamState::liquidDensity, -1.0},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " in \"" + c.units.substr(0, 10) + "\" (" +
                     std::to_string(c.units.size()) + " bytes)");
        Reset();
        GiveBareArea();
        project.SetStreamProperty("FEED", 3305, c.property, c.value, c.units.c_str());
        const CSizingExpert finished = CallForRecord();
        EXPECT_NEAR(finished.inlet.*c.field, c.expected, 1e-12);
    }
}

// The class codes are tried in the order 3305, 3105, 3005, 3205; the first
// under which the project knows the name is read.
TEST_F(SizingCallTest, StreamsAreResolvedInClassCodeOrder) {
    struct ResolutionCase {
        std::vector<unsigned> codes;  // the codes the project knows "HOT" under
        double expectedTemperature;   // the TEMPERATURE there is 300 + code / 1000
    };
    const ResolutionCase cases[] = {
        {{3205}, 303.205},
        {{3105, 3305}, 303.305},
        {{3205, 3005}, 303.005},
        {{3205, 3105, 3005}, 303.105},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        Reset();
        GiveBareArea();
        for (const unsigned code : c.codes)
            project.SetStreamProperty("HOT", code, "TEMPERATURE", 300.0 + code / 1000.0, "DEG F");
        Give("HOT INLET STREAM", "HOT");
        Give("HOT OUTLET STREAM", "HOT");
        const CSizingExpert finished = CallForRecord();
        EXPECT_DOUBLE_EQ(finished.inlet.temperature, c.expectedTemperature);
        EXPECT_DOUBLE_EQ(finished.outlet.temperature, c.expectedTemperature);
    }
}

// The air temperatures come from the design criteria, in deg F; a criterion
// that is missing leaves its default.
TEST_F(SizingCallTest, AirTemperaturesComeFromTheDesignCriteria) {
    GiveBareArea();
    project.SetCriterion("DHE AIR COOLER", "Air Cooler Inlet Temperature", 30.0, "DEG C");  // 30 * 9/5 + 32 = 86
    CSizingExpert finished = CallForRecord();
    EXPECT_NEAR(finished.airInlet.temperature, 86.0, 1e-12);
    EXPECT_EQ(finished.airOutlet.temperature, 170.33);

    project.SetCriterion("DHE AIR COOLER", "Air Cooler Exit Temperature", 150.0, "DEG F");
    project.SetCriterion("OTHER EQUIPMENT", "Air Cooler Inlet Temperature", 40.0, "DEG F");
    finished = CallForRecord();
    EXPECT_NEAR(finished.airInlet.temperature, 86.0, 1e-12);
    EXPECT_EQ(finished.airOutlet.temperature, 150.0);
}
