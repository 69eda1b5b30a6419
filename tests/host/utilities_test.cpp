// Rounding and number texts of the utility library, and their independence
// from the process locale.
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(CompilerRound, NearestWholeHalvesAwayFromZero) {
    struct RoundCase { double value; double expected; };
    const RoundCase kRounds[] = {
        {2.5, 3.0},  {-2.5, -3.0}, {0.5, 1.0},  {-0.5, -1.0}, {3.5, 4.0},  // halves away from zero, never to even
        {2.4, 2.0},  {2.6, 3.0},   {-2.6, -3.0}, {7.0, 7.0},
        {0.49999999999999994, 0.0},  // the double just below 0.5; adding 0.5 first would give 1
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole, adding 0.5 would round up
    };
    for (const RoundCase& c : kRounds) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(compiler_round(c.value), c.expected);
    }
}

// The shortest text that reads back to the same double; of a fixed and an
// exponent form the shorter one, the fixed one on a tie.
const struct { double value; const char* text; } kTexts[] = {
    {0.1, "0.1"},      {3.0, "3"},          {1e300, "1e+300"}, {-0.5, "-0.5"},
    {12.0, "12"},      {1.0 / 3.0, "0.3333333333333333"},  // 16 digits identify the double nearest 1/3
    {0.0, "0"},        {2.75, "2.75"},
    {2000000.0, "2e+06"},        // 5 characters against 7 of "2000000"
    {1234567.0, "1234567"},      // 7 characters against 12 of "1.234567e+06"
    {100000.0, "1e+05"},         // 5 against 6
    {10000.0, "10000"},          // a tie of 5: the fixed form
};

TEST(FloatToString, ShortestRoundTrip) {
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.text);
        char buffer[256];
        const int length = compiler_float_to_string(c.value, buffer);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
        double back = 0.0;
        std::from_chars(buffer, buffer + length, back);
        EXPECT_EQ(back, c.value);
    }
}

// Sets a locale whose decimal separator is a comma, if the machine has one.
bool SetDecimalCommaLocale() {
    const char* const kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                       "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"};
    for (const char* name : kCandidates) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            return true;
        }
    }
    std::setlocale(LC_ALL, "C");
    return false;
}

TEST(Locale, DecimalCommaLocaleChangesNothing) {
    if (!SetDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char buffer[256];
    compiler_float_to_string(2.75, buffer);
    const std::string written = buffer;
    const CvxSlot point("12.5 FT", VX_SLOT_TYPE_VALUE);
    const CvxSlot comma("12,5 FT", VX_SLOT_TYPE_VALUE);
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(written, "2.75");
    EXPECT_EQ(point.IsNumber(), 1);
    EXPECT_EQ(point.Number(), 12.5);
    EXPECT_STREQ(point.Units(), "FT");
    EXPECT_EQ(comma.IsNumber(), 0);
}

}  // namespace
