// Sizing calls whose search cannot give a design: no duty, no fit within 100
// bays, a capacity that cannot be computed. Each ends (in bounded time) with
// result 0, the parameter lists as passed, its one error, and no aspect
// warning from a doubled tube length.
//
// The fixture's stream (100,000 lb/h of liquid, 368.33 to 260.33 deg F, air
// 80.33 to 170.33 deg F) passes every process check.
#include "sizing_call_fixture.h"

namespace {

const char* const kNoDuty = "The duty must be greater than zero to size an air cooler";
const char* const kNoDesign = "No practical air cooler design was found with up to 100 bays";
const char* const kNoCapacity = "The capacity of the air cooler could not be computed from the given process data";

}  // namespace

class SearchFaultsTest : public SizingCallTest {
protected:
    // A bay 10 ft wide with 50 ft tubes: an aspect ratio of 5 (5 fans, no
    // warning) in feet, 10 (the aspect warning) if the working length of
    // twice the tube were left in the record.
    void GiveBayAndTubes() {
        Give("CpBayWidth", "10\nFEET");
        Give("CpTubeLength", "50\nFEET");
    }

    // Calls, and checks what every failed search leaves: result 0, the
    // parameter lists as passed, exactly the one error and no warning.
    CSizingExpert CallExpectingOnly(const char* error) {
        CSizingExpert finished(0);
        EXPECT_EQ(Call(0, &finished), 0);
        EXPECT_EQ(TextsOf(names), PassedNames());
        EXPECT_EQ(TextsOf(values), PassedValues());
        EXPECT_EQ(TextsOf(errors), Texts{error});
        EXPECT_EQ(TextsOf(warnings), Texts{});
        EXPECT_EQ(finished.status, 0);
        return finished;
    }
};

// A duty that was not given loads 0 (missing key, a bare number, units that
// cannot be converted, zero): the search refuses it and rates nothing.
TEST_F(SearchFaultsTest, NoDuty) {
    const char* const kDutyTexts[] = {nullptr, "5000000", "5000000\nFURLONGS", "0\nBTU/H"};
    for (const char* text : kDutyTexts) {
        SCOPED_TRACE(text == nullptr ? "missing" : text);
        Reset();
        GiveBayAndTubes();
        if (text != nullptr) Give("DUTY", text);
        const CSizingExpert finished = CallExpectingOnly(kNoDuty);
        EXPECT_EQ(finished.ratedCandidates, 0);
        EXPECT_EQ(finished.tubeLength, 50.0);
        EXPECT_EQ(finished.aspectRatio, 5.0);
    }
}

// 1e12 BTU/h is beyond any cooler of up to 100 bays: the widest, longest,
// 4-row bay of the search (29.5 ft, 127 tubes a row, working length 209 ft)
// has 4 x 127 x 209 x pi/12 = 27796 ft2, and with at most 1000 BTU/h/ft2/degF
// (the top of the window) and 0.8 x 18 / ln(198/180) = 151.1 degF it carries
// at most 4.2e9 BTU/h; 100 of them 4.2e11. With nothing given the whole enumeration is tried at
// each bay count, and the record keeps the last candidate in feet: 29.5 ft
// wide with 104.5 ft tubes (aspect 3.54, 4 fans). With a given bay and tube
// each bay count rates one candidate per row count and the tube stays 50 ft.
TEST_F(SearchFaultsTest, NoDesignWithinOneHundredBays) {
    struct Case { bool givenBay; double bayWidth; double tubeLength; int fans; };
    const Case kCases[] = {{false, 29.5, 104.5, 4}, {true, 10.0, 50.0, 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.givenBay);
        Reset();
        Give("DUTY", "1e12\nBTU/H");
        if (c.givenBay) GiveBayAndTubes();
        const CSizingExpert finished = CallExpectingOnly(kNoDesign);
        EXPECT_EQ(finished.numberOfBays, 100);
        EXPECT_EQ(finished.bayWidth, c.bayWidth);
        EXPECT_EQ(finished.tubeLength, c.tubeLength);
        EXPECT_EQ(finished.fansPerBay, c.fans);
        if (c.givenBay) {
            EXPECT_EQ(finished.ratedCandidates, 100 * 4);
        }
    }
}

// Stream data from which no film coefficient can be computed (a negative
// viscosity: Re^0.8 of a negative Re; a zero conductivity: Pr infinite, and
// h = Nu k = infinity x 0) and no given coefficient: the capacity ratio is not
// a number, the first bay count's enumeration (rows 1 to 4 at the given bay
// and tube) ends the search with the error.
TEST_F(SearchFaultsTest, CapacityNotANumber) {
    struct Case { const char* property; double value; const char* units; };
    const Case kCases[] = {{"LIQUID VISCOSITY", -1.0, "LB/FT/H"}, {"LIQUID CONDUCTIVITY", 0.0, "BTU/H/FT/DEG F"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.property);
        Reset();
        Give("DUTY", "5000000\nBTU/H");
        GiveBayAndTubes();
        project.SetStreamProperty("FEED", 3305, c.property, c.value, c.units);
        project.SetStreamProperty("COOLED", 3105, c.property, c.value, c.units);
        const CSizingExpert finished = CallExpectingOnly(kNoCapacity);
        EXPECT_EQ(finished.numberOfBays, 1);
        EXPECT_EQ(finished.ratedCandidates, 4);
        EXPECT_EQ(finished.tubeLength, 50.0);
        EXPECT_EQ(finished.fansPerBay, 5);
    }
}

// The same data with a given coefficient still sizes: 50 BTU/h/ft2/degF is
// used as it stands. One row of 43 tubes 50 ft long has 43 x 100 x pi/12 =
// 1125.7 ft2 (the rating's doubled length) and carries 50 x 1125.7 x 151.1
// = 8.5e6 BTU/h, enough for 5e6: one bay, one row.
TEST_F(SearchFaultsTest, GivenCoefficientSizesDespiteUnusableData) {
    Give("DUTY", "5000000\nBTU/H");
    Give("OVERALL HEAT TRANSFER COEFFICIENT", "50\nBTU/H/SF/DEG F");
    GiveBayAndTubes();
    project.SetStreamProperty("FEED", 3305, "LIQUID VISCOSITY", -1.0, "LB/FT/H");
    CSizingExpert finished(0);
    EXPECT_EQ(Call(0, &finished), 1);
    EXPECT_EQ(TextsOf(errors), Texts{});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.designU, 50.0);
    EXPECT_EQ(finished.numberOfBays, 1);
    EXPECT_EQ(finished.tubeRows, 1);
    EXPECT_EQ(finished.tubeLength, 50.0);
}
