// The command line's progress line of a batch.
#include "command_line/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Progress, QuietForTheFirstSecondAndWhenNotATerminal) {
    double now = 100.0;
    std::string shown;
    const auto clock = [&] { return now; };
    const auto writer = [&](const std::string& text) { shown += text; };

    tool::Progress progress(3, true, clock, writer);
    now = 100.9;
    progress.Done(1, "a.json");
    EXPECT_EQ(shown, "");  // under a second: nothing
    now = 101.2;
    progress.Done(2, "b.json");
    EXPECT_EQ(shown, "\raircooler-size: 2/3 b.json");
    now = 101.25;  // within a tenth of a second, but the last case is always shown
    progress.Done(3, "c.json");
    EXPECT_EQ(shown, "\raircooler-size: 2/3 b.json\raircooler-size: 3/3 c.json");
    progress.Finish();
    EXPECT_EQ(shown.substr(shown.rfind('\r', shown.size() - 2)), "\r" + std::string(26, ' ') + "\r");

    shown.clear();
    tool::Progress quiet(3, false, clock, writer);  // standard error is not a terminal
    now = 200.0;
    quiet.Done(3, "c.json");
    quiet.Finish();
    tool::Progress single(1, true, clock, writer);  // one case is no batch
    now = 300.0;
    single.Done(1, "a.json");
    EXPECT_EQ(shown, "");
}

// The progress line is written to a terminal: a case file's name must not
// reach it with its escape sequences.
TEST(Progress, ControlBytesOfTheNameAreEscaped) {
    double now = 0.0;
    std::string shown;
    tool::Progress progress(2, true, [&] { return now; }, [&](const std::string& text) { shown += text; });
    now = 2.0;
    progress.Done(1, "a\x1b[2Jb.json");
    EXPECT_EQ(shown, "\raircooler-size: 1/2 a\\x1b[2Jb.json");
}

}  // namespace
