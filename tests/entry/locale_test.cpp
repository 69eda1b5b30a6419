// A sizing call gives the same four lists, byte for byte, whatever locale the
// host process runs in. A locale that writes a decimal comma (German) would
// show at once in code that read or wrote numbers through it: "1.1" read by
// strtod in de_DE stops at the point, and "%f" there writes "12,000000".
//
// The scripts generate de_DE.UTF-8 and set AIRCOOLER_REQUIRE_DECIMAL_COMMA_LOCALE=1:
// the test then fails when the locale cannot be set. Without the variable it
// is skipped on a machine that lacks the locale.
#include "sizing_call_fixture.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <stdexcept>

namespace {

const char* const kDecimalCommaLocale = "de_DE.UTF-8";

// Sets the C and C++ global locales to the German one; false when the
// machine does not have it or it does not write a decimal comma.
bool SetDecimalCommaLocale() {
    try {
        std::locale::global(std::locale(kDecimalCommaLocale));
    } catch (const std::runtime_error&) {
        return false;
    }
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

void RestoreClassicLocale() { std::locale::global(std::locale::classic()); }

bool LocaleRequired() {
    const char* required = std::getenv("AIRCOOLER_REQUIRE_DECIMAL_COMMA_LOCALE");
    return required != nullptr && std::strcmp(required, "1") == 0;
}

struct Lists {
    int result;
    Texts names, values, warnings, errors;
    bool operator==(const Lists& other) const {
        return result == other.result && names == other.names && values == other.values &&
               warnings == other.warnings && errors == other.errors;
    }
};

}  // namespace

class LocaleTest : public SizingCallTest {
protected:
    void TearDown() override {
        RestoreClassicLocale();
        SizingCallTest::TearDown();
    }

    Lists CallAndTake() {
        const int result = Call();
        return {result, TextsOf(names), TextsOf(values), TextsOf(warnings), TextsOf(errors)};
    }
};

// Two calls with decimal fractions in every kind of text that crosses the
// boundary: design values with and without units, a converted unit
// (0.0254 m to the inch), a stream value and a criterion in other units, a
// warning (the overdesign factor above 2) and an error (the bare-area
// message). Run once in the classic locale and once in German.
TEST_F(LocaleTest, DecimalCommaLocaleChangesNoResult) {
    const auto arrange = [this](bool bareArea) {
        Reset();
        Give("DUTY", "2500000.5\nBTU/H");
        Give("CpTubeOutsideDiameterFirstService", "0.0254\nM");
        Give("CpTubePitch", "2.5\nINCHES");
        Give("FIN THICKNESS", "0.0195\nINCHES");
        Give("TEMPERATURE CORRECTION FACTOR", "0.95");
        Give("HX Overdesign Factor", "2.25");
        Give("FIN EFFICIENCY", "0.875");
        if (bareArea) Give("CpBareTubeAreaFirstService", "1250.75\nSF");
        project.SetStreamProperty("FEED", 3305, "LIQUID VISCOSITY", 0.28, "CP");
        project.SetCriterion("DHE AIR COOLER", "Air Cooler Inlet Temperature", 32.5, "DEG C");
    };

    Lists classic[2];
    for (const bool bareArea : {false, true}) {
        arrange(bareArea);
        classic[bareArea] = CallAndTake();
    }
    // The classic results hold decimal points, so a comma would show.
    ASSERT_EQ(classic[0].result, 1);
    ASSERT_EQ(classic[0].values.size(), 19u);
    EXPECT_EQ(classic[0].warnings,
              Texts{"Specified heat exchnager overdesign factor is greater than 2.0, and looks high!"});
    EXPECT_EQ(classic[1].values[8], "1250.750000\nSF");
    EXPECT_EQ(classic[1].values[10], "0.95");

    if (!SetDecimalCommaLocale()) {
        RestoreClassicLocale();
        if (LocaleRequired()) FAIL() << kDecimalCommaLocale << " with a decimal comma cannot be set, but is required";
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    }
    for (const bool bareArea : {false, true}) {
        SCOPED_TRACE(bareArea ? "bare-area mode" : "sizing");
        arrange(bareArea);
        EXPECT_TRUE(CallAndTake() == classic[bareArea]);
    }
}
