// The paths of a sizing call: every way it can end, what it leaves in the four
// host lists, the notices it shows, and that it keeps nothing between calls.
#include "sizing_call_fixture.h"

#include <functional>

namespace {

const Notice kInletNotice{"Invalid entry for Hot Inlet stream.", "Sizing"};
const Notice kOutletNotice{"Invalid entry for Hot outlet stream.", "Sizing"};

// 256 bytes: one more than a name buffer holds.
const std::string kLongName(256, 'A');
// 128 two-byte characters (e acute in UTF-8): 128 characters, but 256 bytes.
std::string TwoByteName(int characters) {
    std::string name;
    for (int i = 0; i < characters; ++i) name += "\xC3\xA9";
    return name;
}

}  // namespace

// Every way a call can end before the engine runs: result 0, no record handed
// back, the four lists as passed, and a notice only for a bad stream name,
// only when showMessages is 1.
TEST_F(SizingCallTest, FailuresBeforeTheEngineLeaveTheListsAsPassed) {
    struct FailureCase {
        const char* name;
        std::function<void(SizingCallTest&)> arrange;
        bool withProject;
        const Notice* notice;
    };
    const FailureCase cases[] = {
        {"no project", [](SizingCallTest&) {}, false, nullptr},
        {"project not valid", [](SizingCallTest& t) { t.project.SetValid(false); }, true, nullptr},
        {"inlet name missing", [](SizingCallTest& t) { t.Remove("HOT INLET STREAM"); }, true, &kInletNotice},
        {"inlet name empty", [](SizingCallTest& t) { t.Give("HOT INLET STREAM", ""); }, true, &kInletNotice},
        {"inlet name of 256 bytes", [](SizingCallTest& t) { t.Give("HOT INLET STREAM", kLongName); }, true,
         &kInletNotice},
        {"inlet name of 128 two-byte characters",
         [](SizingCallTest& t) { t.Give("HOT INLET STREAM", TwoByteName(128)); }, true, &kInletNotice},
        {"outlet name missing", [](SizingCallTest& t) { t.Remove("HOT OUTLET STREAM"); }, true, &kOutletNotice},
        {"outlet name of 256 bytes", [](SizingCallTest& t) { t.Give("HOT OUTLET STREAM", kLongName); }, true,
         &kOutletNotice},
        {"both names empty: the inlet is checked first",
         [](SizingCallTest& t) {
             t.Give("HOT INLET STREAM", "");
             t.Give("HOT OUTLET STREAM", "");
         },
         true, &kInletNotice},
        {"inlet stream not in the project", [](SizingCallTest& t) { t.Give("HOT INLET STREAM", "NOWHERE"); }, true,
         nullptr},
        {"outlet stream not in the project", [](SizingCallTest& t) { t.Give("HOT OUTLET STREAM", "NOWHERE"); },
         true, nullptr},
        {"outlet stream known under another class code only",
         [](SizingCallTest& t) {
             t.project.AddStream("STEAM", 2205);
             t.Give("HOT OUTLET STREAM", "STEAM");
         },
         true, nullptr},
        {"configuration object not valid", [](SizingCallTest& t) { t.project.SetConfigurationValid(false); }, true,
         nullptr},
    };
    for (const FailureCase& c : cases) {
        for (const int showMessages : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", showMessages " + std::to_string(showMessages));
            Reset();
            c.arrange(*this);
            testing::internal::CaptureStderr();
            EXPECT_EQ(Call(showMessages, nullptr, c.withProject), 0);
            EXPECT_FALSE(recordHandedBack);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ExpectListsAsPassed();
            std::vector<Notice> expected;
            if (c.notice != nullptr && showMessages == 1) expected.push_back(*c.notice);
            EXPECT_EQ(RecordedNotices(), expected);
        }
    }
}

// The other side of the name limit: 255 bytes fit, in one- and two-byte
// characters alike, and reach the engine whole.
TEST_F(SizingCallTest, StreamNamesOf255BytesAreUsed) {
    const std::string oneByte(255, 'B');
    const std::string twoByte = TwoByteName(127) + "x";  // 127 * 2 + 1 = 255 bytes
    project.SetStreamProperty(oneByte.c_str(), 3305, "LIQUID MASS FLOW", 100000.0, "LB/H");
    project.SetStreamProperty(twoByte.c_str(), 3305, "LIQUID MASS FLOW", 100000.0, "LB/H");
    Give("HOT INLET STREAM", oneByte);
    Give("HOT OUTLET STREAM", twoByte);
    GiveBareArea();
    testing::internal::CaptureStderr();  // the bare-area message is printed
    const CSizingExpert finished = CallForRecord(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(finished.inletStreamName), oneByte);
    EXPECT_EQ(std::string(finished.outletStreamName), twoByte);
    EXPECT_TRUE(RecordedNotices().empty());
}

// A run in the bare-area mode with passing checks ends with status 1 and the
// bare-area message as its only error: the message lists are replaced, the
// parameter lists rewritten, and the result is 1 for the area of 250 ft2.
TEST_F(SizingCallTest, BareAreaRunRewritesTheParameterLists) {
    GiveBareArea();
    EXPECT_EQ(Call(), 1);
    EXPECT_EQ(TextsOf(warnings), Texts{});
    EXPECT_EQ(TextsOf(errors), Texts{kBareAreaMessage});
    const Texts resultNames = TextsOf(names);
    ASSERT_EQ(resultNames.size(), 19u);
    EXPECT_EQ(resultNames.front(), "DUTY");
    EXPECT_EQ(resultNames.back(), "LMTD");
    EXPECT_EQ(TextsOf(values)[8], "250.000000\nSF");
    EXPECT_TRUE(RecordedNotices().empty());
}

// Needs the process checks: the failed checks end a sizing-mode run with status
// 0. The message lists hold exactly the engine's messages, the host's own texts
// are gone, and the parameter lists stay as passed.
TEST_F(SizingCallTest, FailedRunHandsBackOnlyTheMessages) {
    FailTheChecks();
    CSizingExpert finished(0);
    EXPECT_EQ(Call(0, &finished), 0);
    // The engine ran: its record comes back, with the status it ended with.
    EXPECT_TRUE(recordHandedBack);
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(TextsOf(finished.errors), TextsOf(errors));
    EXPECT_EQ(TextsOf(names), PassedNames());
    EXPECT_EQ(TextsOf(values), PassedValues());
    EXPECT_EQ(TextsOf(warnings), Texts{});
    EXPECT_EQ(TextsOf(errors),
              (Texts{"Process fluid inlet temperature cannot be less than the process fluid outlet temperature",
                     "Process fluid inlet temperature cannot be less than or equal to the air outlet temperature"}));
}

// The bare-area mode returns the temperature difference the checks led to:
// with the default temperatures the hot end is 368.33 - 170.33 = 198 deg F and
// the cold end 260.33 - 80.33 = 180 deg F, so LMTD = 18 / ln(1.1) = 188.857056
// deg F; the correction factor, not given, is 0.8.
TEST_F(SizingCallTest, BareAreaRunReturnsTheTemperatureDifference) {
    GiveBareArea();
    EXPECT_EQ(Call(), 1);
    const Texts resultValues = TextsOf(values);
    ASSERT_EQ(resultValues.size(), 19u);
    EXPECT_EQ(resultValues[10], "0.8");                // TEMPERATURE CORRECTION FACTOR
    EXPECT_EQ(resultValues[18], "188.857056\nDEG F");  // LMTD
}

// A bare-area run whose checks fail: the checks' errors stand alone (the
// bare-area message follows passing checks only), the status goes back to 1
// and the loaded design comes back with the result 1 of its 250 ft2.
TEST_F(SizingCallTest, BareAreaRunWithFailedChecksReturnsTheirErrors) {
    GiveBareArea();
    FailTheChecks();
    EXPECT_EQ(Call(), 1);
    EXPECT_EQ(TextsOf(warnings), Texts{});
    EXPECT_EQ(TextsOf(errors),
              (Texts{"Process fluid inlet temperature cannot be less than the process fluid outlet temperature",
                     "Process fluid inlet temperature cannot be less than or equal to the air outlet temperature"}));
    const Texts resultValues = TextsOf(values);
    ASSERT_EQ(resultValues.size(), 19u);
    EXPECT_EQ(resultValues[8], "250.000000\nSF");
}

// A sizing whose checks fail sizes nothing, yet the aspect step still runs on
// the loaded 10 ft bay and 95 ft tubes: 95 / 10 = 9.5, above 9, so 8 fans and
// the aspect warning stand beside the errors while the parameter lists stay
// as passed.
TEST_F(SizingCallTest, FailedSizingStillWarnsOfTheLoadedAspectRatio) {
    Give("CpBayWidth", "10\nFEET");
    Give("CpTubeLength", "95\nFEET");
    FailTheChecks();
    CSizingExpert finished(0);
    EXPECT_EQ(Call(0, &finished), 0);
    EXPECT_EQ(TextsOf(names), PassedNames());
    EXPECT_EQ(TextsOf(values), PassedValues());
    EXPECT_EQ(TextsOf(warnings),
              Texts{"Aspect ratio of the air cooler has exceeded its limit. Try a lower tube length or higher bay width."});
    EXPECT_EQ(TextsOf(errors).size(), 2u);
    EXPECT_DOUBLE_EQ(finished.aspectRatio, 9.5);
    EXPECT_EQ(finished.fansPerBay, 8);
}

// showMessages 1 prints every engine message through the host; any other
// value prints nothing, and the call otherwise comes out the same.
TEST_F(SizingCallTest, OnlyShowMessagesOnePrints) {
    GiveBareArea();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Call(1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kBareAreaMessage) + "\n");
    const Texts namesWithOne = TextsOf(names), valuesWithOne = TextsOf(values), errorsWithOne = TextsOf(errors);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Call(2), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(TextsOf(names), namesWithOne);
    EXPECT_EQ(TextsOf(values), valuesWithOne);
    EXPECT_EQ(TextsOf(errors), errorsWithOne);
}

// Fields that a bare-area run never writes come back as 0: no bay width or
// tube length, so no fans per bay; no rating, so no design coefficient; failed
// checks, so no mean temperature difference. The driver then sets the status
// back to 1 and the 19 results are written with these zeros.
TEST_F(SizingCallTest, UnwrittenResultsComeBackAsZero) {
    GiveBareArea();
    FailTheChecks();
    CSizingExpert finished(0);
    EXPECT_EQ(Call(0, &finished), 1);
    EXPECT_EQ(finished.fansPerBay, 0);
    EXPECT_EQ(finished.designU, 0.0);
    EXPECT_EQ(finished.lmtd, 0.0);
    const Texts resultValues = TextsOf(values);
    ASSERT_EQ(resultValues.size(), 19u);
    EXPECT_EQ(resultValues[2], "0");                              // Number of Fans Per Bay
    EXPECT_EQ(resultValues[9], "0.000000\nBTU/H/SF/DEG F");       // OVERALL HEAT TRANSFER COEFFICIENT
    EXPECT_EQ(resultValues[18], "0.000000\nDEG F");               // LMTD
}

// The second call starts again from the built-in defaults and a new record:
// nothing of the first call's duty, air temperature or messages is left.
TEST_F(SizingCallTest, TwoCallsShareNothing) {
    GiveBareArea();
    Give("DUTY", "2000000\nBTU/H");
    project.SetCriterion("DHE AIR COOLER", "Air Cooler Inlet Temperature", 90.0, "DEG F");
    const CSizingExpert first = CallForRecord();
    EXPECT_EQ(first.duty, 2000000.0);
    EXPECT_EQ(first.airInlet.temperature, 90.0);

    Reset();  // the same project without the criterion, and no duty
    GiveBareArea();
    const CSizingExpert again = CallForRecord();
    EXPECT_EQ(again.duty, 0.0);
    EXPECT_EQ(again.airInlet.temperature, 80.33);
    EXPECT_EQ(TextsOf(again.errors), Texts{kBareAreaMessage});
}
