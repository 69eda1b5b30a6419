// What goes back to the host after the engine has run: the message lists
// always, the 19 results in their order and text forms when the status is not
// 0, and the call's result.
#include "../../entry/src/results.h"

#include "sizing_call_fixture.h"

#include <cfloat>
#include <charconv>

namespace {

// A finished sizing with a distinct value in every reported field.
CSizingExpert SizedRecord() {
    CSizingExpert record(0);
    record.status = 1;
    record.duty = 2000000.0;
    record.numberOfBays = 3;
    record.fansPerBay = 4;
    record.bayWidth = 12.0;
    record.tubeRows = 5;
    record.tubeLength = 40.0;
    record.tubeOutsideDiameter = 1.0;
    record.tubeWallThickness = 0.083;
    record.bareTubeArea = 2500.5;
    record.designU = 5.5;
    record.specifiedU = 9.0;  // the given coefficient is not what goes back
    record.correctionFactor = 0.9;
    record.tubePitch = 2.5;
    record.finsPerInch = 10;
    record.finThickness = 0.016;
    record.finHeight = 0.625;
    record.aspectRatio = 3.25;
    record.powerPerFan = 15.0;
    record.tubeConductivity = 26.0;
    record.lmtd = 54.61;
    record.warnings.AppendText("engine warning", 0);
    record.errors.AppendText("engine error 1", 0);
    record.errors.AppendText("engine error 2", 0);
    return record;
}

struct HostLists {
    CStrList names, values, warnings, errors;
    HostLists() {
        Fill(names, {"HOT INLET STREAM", "DUTY"});
        Fill(values, {"FEED", "2\nMMBTU/H"});
        Fill(warnings, {"host warning"});
        Fill(errors, {"host error"});
    }
    int HandBack(const CSizingExpert& record) { return HandBackResults(record, names, values, warnings, errors); }
};

}  // namespace

// The 19 results in order: values with units as "%f\n%s" writes them (six
// decimals, a line feed, the units), the others as the host's shortest number
// text, counts widened to double (3 bays: "3").
TEST(Results, NineteenResultsInOrderAndForm) {
    HostLists host;
    EXPECT_EQ(host.HandBack(SizedRecord()), 1);
    EXPECT_EQ(TextsOf(host.names),
              (Texts{"DUTY", "CpNumberBays", "Number of Fans Per Bay", "CpBayWidth", "CpNumberTubeRows",
                     "CpTubeLength", "CpTubeOutsideDiameterFirstService", "CpTubeWallThicknessFirstService",
                     "CpBareTubeAreaFirstService", "OVERALL HEAT TRANSFER COEFFICIENT",
                     "TEMPERATURE CORRECTION FACTOR", "CpTubePitch", "CpFinPitch", "FIN THICKNESS",
                     "CpTubeFinHeight", "ASPECT RATIO", "CpPowerPerFan", "TUBE MATERIAL CONDUCTIVITY", "LMTD"}));
    EXPECT_EQ(TextsOf(host.values),
              (Texts{"2000000.000000\nBTU/H", "3", "4", "12.000000\nFEET", "5", "40.000000\nFEET",
                     "1.000000\nINCHES", "0.083000\nINCHES", "2500.500000\nSF", "5.500000\nBTU/H/SF/DEG F", "0.9",
                     "2.500000\nINCHES", "10", "0.016000\nINCHES", "0.625000\nINCHES", "3.25", "15.000000\nHP",
                     "26.000000\nBTU/H/FT/DEG F", "54.610000\nDEG F"}));
    EXPECT_EQ(TextsOf(host.warnings), Texts{"engine warning"});
    EXPECT_EQ(TextsOf(host.errors), (Texts{"engine error 1", "engine error 2"}));
}

// Status 0: the messages are replaced, even by empty lists, and the parameter
// lists stay as the host passed them.
TEST(Results, FailedRunReturnsOnlyTheMessages) {
    HostLists host;
    CSizingExpert record = SizedRecord();
    record.status = 0;
    record.warnings.RemoveAll();
    EXPECT_EQ(host.HandBack(record), 0);
    EXPECT_EQ(TextsOf(host.names), (Texts{"HOT INLET STREAM", "DUTY"}));
    EXPECT_EQ(TextsOf(host.values), (Texts{"FEED", "2\nMMBTU/H"}));
    EXPECT_EQ(TextsOf(host.warnings), Texts{});
    EXPECT_EQ(TextsOf(host.errors), (Texts{"engine error 1", "engine error 2"}));
}

// The result is 1 only for a bare tube area above 0; the results are written
// either way.
TEST(Results, ResultFollowsTheBareTubeArea) {
    for (const double area : {0.0, -1.0}) {
        SCOPED_TRACE(area);
        HostLists host;
        CSizingExpert record = SizedRecord();
        record.bareTubeArea = area;
        EXPECT_EQ(host.HandBack(record), 0);
        EXPECT_EQ(host.names.GetCount(), 19);
        EXPECT_EQ(host.values.GetCount(), 19);
    }
}

// Fixed-point texts as "%f" writes them in the "C" locale.
TEST(Results, ValueTextWithUnitsIsFixedWithSixDecimals) {
    struct TextCase {
        double value;
        const char* expected;
    };
    const TextCase cases[] = {
        {12.0, "12.000000\nFEET"},
        {0.1234567, "0.123457\nFEET"},  // the seventh decimal 7 rounds the sixth up
        {-0.5, "-0.500000\nFEET"},
        {2.5e-7, "0.000000\nFEET"},
        {0.0, "0.000000\nFEET"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ValueTextWithUnits(c.value, "FEET"), c.expected);
    }
}

// The largest double has 309 digits before the point: its text of 309 + 7
// characters and the units is written whole, never cut at 255.
TEST(Results, LongestFixedTextIsWrittenWhole) {
    for (const double value : {DBL_MAX, -DBL_MAX, 1e300}) {
        SCOPED_TRACE(value);
        const std::string text = ValueTextWithUnits(value, "BTU/H");
        const std::size_t point = text.find('.');
        ASSERT_NE(point, std::string::npos);
        const std::size_t digits = point - (value < 0 ? 1 : 0);
        EXPECT_EQ(digits, value == 1e300 ? 301u : 309u);  // floor(log10(value)) + 1
        EXPECT_EQ(text.substr(point), ".000000\nBTU/H");
        double readBack = 0.0;
        std::from_chars(text.data(), text.data() + point, readBack);
        EXPECT_EQ(readBack, value);
    }
}

// Through a whole call: a duty of 1e300 BTU/h in the bare-area mode comes back
// unchanged, as 301 digits, the point, six zeros and the units.
TEST_F(SizingCallTest, HugeDutyComesBackInFull) {
    GiveBareArea();
    Give("DUTY", "1e300\nBTU/H");
    EXPECT_EQ(Call(), 1);
    const std::string duty = TextsOf(values).at(0);
    EXPECT_EQ(duty.size(), 301u + 7u + 1u + 5u);
    EXPECT_EQ(duty.substr(301), ".000000\nBTU/H");
    double readBack = 0.0;
    std::from_chars(duty.data(), duty.data() + 301, readBack);
    EXPECT_EQ(readBack, 1e300);
}
