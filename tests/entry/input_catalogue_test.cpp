// The catalogue of inputs that tools check a case against: it names what the
// module reads, with the rules, units and built-in values of the module's own
// reading tables.
#include "entry/input_catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entries are checked by position, eight of the 21, so a key inserted or moved in the middle of
// the list fails here even when its own rule and units are right.
TEST(InputCatalogue, DesignKeysWithTheirRulesAndUnits) {
    const std::vector<entry::DesignInput> inputs = entry::DesignInputs();
    // Stops the test on a short list, since the table below indexes up to 20.
    ASSERT_EQ(inputs.size(), 21u);
    struct KeyCase { std::size_t index; const char* key; entry::DesignRule rule; const char* units; double notGiven; };
    const KeyCase kKeys[] = {
        {0, "DUTY", entry::DesignRule::kConverted, "BTU/H", 0.0},
        {1, "CpNumberBays", entry::DesignRule::kCount, nullptr, 0.0},
        {4, "CpTubeLength", entry::DesignRule::kConverted, "FEET", 0.0},
        {8, "HX Overdesign Factor", entry::DesignRule::kFactor, nullptr, 1.0},
        {12, "TEMPERATURE CORRECTION FACTOR", entry::DesignRule::kPlain, nullptr, 0.0},
        {14, "CpFinPitch", entry::DesignRule::kCount, nullptr, 0.0},
        {19, "CpPowerPerFan", entry::DesignRule::kConverted, "HP", 0.0},
        {20, "TUBE MATERIAL CONDUCTIVITY", entry::DesignRule::kConverted, "BTU/H/FT/DEG F", 0.0},
    };
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.key);
        const entry::DesignInput& input = inputs[c.index];
        EXPECT_STREQ(input.key, c.key);
        EXPECT_EQ(input.rule, c.rule);
        // In this table only converted keys name target units; for a count, factor or plain key
        // the pointer itself must be null.
        if (c.units == nullptr) EXPECT_EQ(input.targetUnits, nullptr);
        else EXPECT_STREQ(input.targetUnits, c.units);
        EXPECT_EQ(input.notGiven, c.notGiven);
    }
    // Wrapping the constant in a string compares the characters, not addresses.
    EXPECT_EQ(std::string(entry::kHotInletStreamKey), "HOT INLET STREAM");
    EXPECT_EQ(std::string(entry::kHotOutletStreamKey), "HOT OUTLET STREAM");
}

TEST(InputCatalogue, StreamPropertiesClassCodesAndAirTemperatures) {
    const std::vector<entry::StreamInput> properties = entry::StreamInputs();
    ASSERT_EQ(properties.size(), 12u);
    EXPECT_STREQ(properties[0].name, "LIQUID MASS FLOW");
    EXPECT_STREQ(properties[0].units, "LB/H");
    EXPECT_EQ(properties[0].inletDefault, 0.0);
    EXPECT_STREQ(properties[2].name, "TEMPERATURE");
    EXPECT_STREQ(properties[2].units, "DEG F");
    EXPECT_EQ(properties[2].inletDefault, 368.33);
    // The two ends have different defaults, 368.33 in and 260.33 out, so swapped columns would
    // show.
    EXPECT_EQ(properties[2].outletDefault, 260.33);
    EXPECT_STREQ(properties[11].name, "VAPOR SPECIFIC HEAT CAPACITY");
    EXPECT_EQ(properties[11].outletDefault, 0.5159);

    // The order counts, because the first code under which the project knows a name wins: a stream
    // known under both 3105 and 3305 is read under 3305.
    EXPECT_EQ(entry::StreamClassCodes(), (std::vector<unsigned>{3305u, 3105u, 3005u, 3205u}));

    const std::vector<entry::CriterionInput> air = entry::AirTemperatureCriteria();
    ASSERT_EQ(air.size(), 2u);
    EXPECT_STREQ(air[0].category, "DHE AIR COOLER");
    EXPECT_STREQ(air[0].name, "Air Cooler Inlet Temperature");
    EXPECT_STREQ(air[0].units, "DEG F");
    // This and the 170.33 below are also what a sizing call loads when the project holds no
    // criteria, so the catalogue and the call must change together.
    EXPECT_EQ(air[0].defaultValue, 80.33);
    EXPECT_STREQ(air[1].name, "Air Cooler Exit Temperature");
    EXPECT_EQ(air[1].defaultValue, 170.33);
}

}  // namespace
