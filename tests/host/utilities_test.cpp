// Rounding and number texts of the utility library, and their independence
// from the process locale.
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// Messages of calls on several threads at once each stay one line: standard
// error, sent to a file, holds every message whole, each on its own line.
TEST(Message, ThreadsNeverMergeLines) {
    constexpr int kThreads = 16;
    constexpr int kMessagesEach = 2000;
    const auto message = [](int thread, int i) {
        return "thread " + std::to_string(thread) + " message " + std::to_string(i) + " " + std::string(40, 'x');
    };
    char path[] = "/tmp/m-printf-XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(dup2(capture, STDERR_FILENO), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &message] {
            for (int i = 0; i < kMessagesEach; ++i) m_printf(message(t, i).c_str());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(capture);

    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kMessagesEach; ++i) expected.insert(message(t, i));
    }
    std::ifstream captured(path);
    std::set<std::string> lines;
    int merged = 0;
    for (std::string line; std::getline(captured, line);) {
        if (expected.count(line) == 0) ++merged;
        lines.insert(line);
    }
    std::remove(path);
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(lines, expected);
}

// A thread's keeper takes the messages shown on that thread alone, each
// without its line feed, a pair joined by ": "; once it is cleared the
// thread writes again.
TEST(Message, KeeperTakesTheMessagesOfItsThreadOnly) {
    const CvxMessageKeeper keep = [](const char* text, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    };
    std::vector<std::string> kept;
    std::vector<std::string> keptElsewhere;
    set_thread_message_keeper(keep, &kept);
    EXPECT_EQ(m_printf("first"), 1);
    EXPECT_EQ(m_printf_pair("Sizing", "second"), 1);
    std::thread other([&] {
        set_thread_message_keeper(keep, &keptElsewhere);
        m_printf("on another thread");
        set_thread_message_keeper(nullptr, nullptr);
    });
    other.join();
    set_thread_message_keeper(nullptr, nullptr);
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "Sizing: second"}));
    EXPECT_EQ(keptElsewhere, std::vector<std::string>{"on another thread"});
}

}  // namespace
