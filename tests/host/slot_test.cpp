// Value texts: what is valid, what is a number, the number and its units text.
#include "host/cvx_census.h"
#include "host/cvx_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SlotCase {
    const char* text;
    bool valid;
    bool number;
    double value;  // compared only when `number`; NaN matches NaN
    const char* units;
};

const SlotCase kSlotCases[] = {
    // Empty and blank texts are not valid.
    {"", false, false, 0.0, ""},
    {"   ", false, false, 0.0, ""},
    {" \t\r\n ", false, false, 0.0, ""},
    // Bare numbers in every decimal shape.
    {"12", true, true, 12.0, ""},
    {"0", true, true, 0.0, ""},
    {".5", true, true, 0.5, ""},
    {"1.", true, true, 1.0, ""},
    {"0.1", true, true, 0.1, ""},
    {"  -0.25  ", true, true, -0.25, ""},
    {"2.5E+3", true, true, 2500.0, ""},
    // Numbers with units after white space or a line break, both trimmed.
    {" 12.5 \n FT ", true, true, 12.5, "FT"},
    {"2000000.000000\nBTU/H", true, true, 2000000.0, "BTU/H"},
    {"2000000.000000\r\nBTU/H\r\n", true, true, 2000000.0, "BTU/H"},
    {"-3e2 PSI", true, true, -300.0, "PSI"},
    {"+7 IN", true, true, 7.0, "IN"},
    {"12 DEG  F ", true, true, 12.0, "DEG  F"},  // inner spacing is the units service's business
    // Units glued to the number start right after it.
    {"12ft", true, true, 12.0, "ft"},
    {"1e", true, true, 1.0, "e"},           // an exponent needs digits, so "e" is units
    {"4E-1M", true, true, 0.4, "M"},
    {"12\xB0" "F", true, true, 12.0, "\xB0" "F"},  // a Latin-1 degree sign
    // nan and inf words, any case, with a sign.
    {"nan", true, true, kNaN, ""},
    {"NaN FT", true, true, kNaN, "FT"},
    {"inf DEG F", true, true, kInf, "DEG F"},
    {"-Infinity", true, true, -kInf, ""},
    {"+INF\nLB/H", true, true, kInf, "LB/H"},
    // Out of range of a double: overflow to an infinity, underflow to zero.
    {"1e999", true, true, kInf, ""},
    {"-1e999 PSI", true, true, -kInf, "PSI"},
    {"1e-999", true, true, 0.0, ""},
    {"0.000e99999999999999999999", true, true, 0.0, ""},
    // Valid texts that hold no number.
    {"abc", true, false, 0.0, ""},
    {"FEED STREAM", true, false, 0.0, ""},
    {".", true, false, 0.0, ""},
    {"-", true, false, 0.0, ""},
    {"+ 5", true, false, 0.0, ""},
    {"e5", true, false, 0.0, ""},
    {"12,5 FT", true, false, 0.0, ""},  // a decimal comma is never read as 12
    {"1.2.3", true, false, 0.0, ""},
    {"12/3", true, false, 0.0, ""},
    {"inflow", true, false, 0.0, ""},
    {"nano", true, false, 0.0, ""},
    {"0x1p3", true, true, 0.0, "x1p3"},  // decimal only: 0, then glued units
};

TEST(Slot, GrammarTable) {
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const CvxSlot slot(c.text, VX_SLOT_TYPE_VALUE);
        EXPECT_EQ(slot.IsValid() != 0, c.valid);
        EXPECT_EQ(slot.IsNumber() != 0, c.number);
        if (c.number) {
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(slot.Number()));
            } else {
                EXPECT_EQ(slot.Number(), c.value);
                EXPECT_EQ(std::signbit(slot.Number()), std::signbit(c.value));
            }
        }
        EXPECT_STREQ(slot.Units(), c.units);
        EXPECT_EQ(slot.HasUnits() != 0, c.units[0] != '\0');
    }
}

TEST(Slot, NullTextIsNotValid) {
    const CvxSlot slot(nullptr, VX_SLOT_TYPE_VALUE);
    EXPECT_EQ(slot.IsValid(), 0);
    EXPECT_EQ(slot.IsNumber(), 0);
    EXPECT_EQ(slot.HasUnits(), 0);
    EXPECT_STREQ(slot.Units(), "");
}

// A units text longer than any host buffer is kept whole; the caller decides.
TEST(Slot, LongUnitsTextKeptWhole) {
    const std::string units(300, 'X');
    const std::string text = "5 " + units;
    const CvxSlot slot(text.c_str(), VX_SLOT_TYPE_VALUE);
    EXPECT_EQ(slot.IsNumber(), 1);
    EXPECT_EQ(slot.Number(), 5.0);
    EXPECT_EQ(std::string(slot.Units()), units);
}

TEST(Slot, CensusCountsLiveSlots) {
    const int before = CvxLiveObjectCount().slots;
    {
        const CvxSlot a("1 FT", VX_SLOT_TYPE_VALUE);
        const CvxSlot b("", VX_SLOT_TYPE_VALUE);
        EXPECT_EQ(CvxLiveObjectCount().slots, before + 2);
    }
    EXPECT_EQ(CvxLiveObjectCount().slots, before);
}

}  // namespace
