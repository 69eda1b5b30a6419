// The case reader's limits: no file, however small or odd, may make it take
// time or memory beyond a small multiple of its size, block, or quote a
// megabyte back in its message. Each row is timed (CPU seconds) and its peak
// memory bounded through getrusage.
#include "casefile/case_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// Bounds of every row: far above what the reader needs (a few milliseconds
// and a few megabytes; the 100,000 keys about 0.1 s and 20 MB of document in
// an optimised build) and far below what the quadratic or unbounded readings
// took (42 s, 2.9 GB, bad_alloc). A build without optimisation, with the
// sanitizers, runs about ten times slower, and gets ten times the time.
#if defined(__OPTIMIZE__)
constexpr double kMostCpuSeconds = 1.0;
#else
constexpr double kMostCpuSeconds = 10.0;
#endif
constexpr long kMostPeakGrowthKiB = 256 * 1024;
// A message quotes at most 80 bytes of the file, plus its own words.
constexpr std::size_t kLongestMessage = 300;

// AddressSanitizer keeps freed memory in quarantine and adds its shadow and
// red zones, so a peak measured under it says nothing of the reader's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPeakMeasured = false;
#else
constexpr bool kPeakMeasured = true;
#endif
#else
constexpr bool kPeakMeasured = true;
#endif

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// `count` parameters as an object: {"parameters": {"k0": "v", "k1": "v", ...}},
// with "k0" once more at the end when `repeatFirst`.
std::string ManyKeys(std::size_t count, bool repeatFirst) {
    std::string text = "{\"parameters\": {";
    for (std::size_t i = 0; i < count; ++i) text += (i > 0 ? ", \"k" : "\"k") + std::to_string(i) + "\": \"v\"";
    if (repeatFirst) text += ", \"k0\": \"v\"";
    return text + "}}";
}

// A folder of its own for the files the rows make, removed at the end.
class CaseReaderLimits : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("case-reader-limits-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string PathOf(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(CaseReaderLimits, RefusedInBoundedTimeAndMemory) {
    // A FIFO that nobody writes: opening it for reading would block for ever.
    const std::string fifo = PathOf("case.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 65 MiB, sparse: no disk is used, but the size is beyond the limit.
    const std::string large = PathOf("large.json");
    { std::ofstream(large) << "{}"; }
    std::filesystem::resize_file(large, std::uintmax_t{65} << 20);
    const std::string longNumber = "1" + std::string(1000000, '0');

    struct Row {
        const char* name;
        std::function<bool(casefile::Case&, std::string&)> read;
        std::string expected;  // the message, or its start when it ends in "*"
    };
    const auto text = [](std::string caseText) {
        return [caseText](casefile::Case& read, std::string& error) {
            return casefile::ParseCase(caseText, read, error);
        };
    };
    const auto file = [](std::string path) {
        return [path](casefile::Case& read, std::string& error) { return casefile::LoadCaseFile(path, read, error); };
    };
    const Row rows[] = {
        // 100,000 open arrays (100 KB): the 65th bracket is refused, before
        // the parser builds any of them.
        {"deep arrays", text(std::string(100000, '[')), "nesting deeper than 64 levels at line 1, column 65"},
        // {"a":{"a":... : five bytes a level, so the 65th brace is at column 321.
        {"deep objects", text(Repeat("{\"a\":", 100000)), "nesting deeper than 64 levels at line 1, column 321"},
        // The case and 63 arrays are 64 levels: read, then refused as not a text.
        {"64 levels", text("{\"warnings\": " + std::string(63, '[') + std::string(63, ']') + "}"),
         "warnings[0]: expected a string, got an array"},
        {"100,000 keys, one twice", text(ManyKeys(100000, true)), "parameters: the key \"k0\" occurs twice"},
        {"content after a NUL", text(std::string("{\"metric\": true}\n\0junk", 23)),
         "unexpected content after the case at line 2, column 1"},
        {"a million-digit number",
         text("{\"streams\": [{\"properties\": {\"T\": {\"value\": " + longNumber + "}}}]}"),
         "invalid JSON: number overflow parsing '" + longNumber.substr(0, 80) + "...'"},
        {"a megabyte string never closed", text("{\"metric\": \"" + std::string(1000000, 'x')),
         "invalid JSON: *"},
        {"a megabyte key", text("{\"parameters\": {\"" + std::string(1000000, 'k') + "\": 5}}"),
         "parameters." + std::string(80, 'k') + "...: expected a string, got the number 5"},
        {"/dev/zero", file("/dev/zero"), "cannot read the file (it is a character device)"},
        {"a FIFO", file(fifo), "cannot read the file (it is a FIFO)"},
        {"65 MiB", file(large), "cannot read the file (it is larger than 64 MiB)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double cpuBefore = CpuSeconds();
        const long peakBefore = PeakKiB();
        casefile::Case read;
        std::string error;
        EXPECT_FALSE(row.read(read, error));
        EXPECT_LT(CpuSeconds() - cpuBefore, kMostCpuSeconds);
        EXPECT_LT(PeakKiB() - peakBefore, kMostPeakGrowthKiB);
        ASSERT_LE(error.size(), kLongestMessage) << error.substr(0, kLongestMessage);
        if (!row.expected.empty() && row.expected.back() == '*') {
            EXPECT_EQ(error.rfind(row.expected.substr(0, row.expected.size() - 1), 0), 0u) << error;
        } else {
            EXPECT_EQ(error, row.expected);
        }
    }
}

// The same 100,000 keys without the repeat are a case: every pair is kept, in
// file order, within the same bounds.
TEST_F(CaseReaderLimits, HundredThousandKeysAreReadInBoundedTime) {
    const std::string caseText = ManyKeys(100000, false);
    const double cpuBefore = CpuSeconds();
    const long peakBefore = PeakKiB();
    casefile::Case read;
    std::string error;
    ASSERT_TRUE(casefile::ParseCase(caseText, read, error)) << error;
    EXPECT_LT(CpuSeconds() - cpuBefore, kMostCpuSeconds);
    EXPECT_LT(PeakKiB() - peakBefore, kMostPeakGrowthKiB);
    ASSERT_EQ(read.parameters.size(), 100000u);
    EXPECT_EQ(read.parameters.front().first, "k0");
    EXPECT_EQ(read.parameters.back().first, "k99999");
}

// A FIFO swapped in under the case file's name while it is read, again and
// again: no read may block. The reads run in a child process that an alarm
// ends, so that a read that blocks fails the test instead of hanging it.
TEST_F(CaseReaderLimits, FifoSwappedInUnderTheNameNeverBlocks) {
    constexpr int kReads = 20000;
    constexpr unsigned kMostSeconds = 20;
    const std::string target = PathOf("case.json");
    const std::string regular = PathOf("regular.tmp");
    const std::string fifo = PathOf("fifo.tmp");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(kMostSeconds);
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            while (!done) {
                { std::ofstream(regular) << "{}"; }
                std::rename(regular.c_str(), target.c_str());
                mkfifo(fifo.c_str(), 0600);
                std::rename(fifo.c_str(), target.c_str());
            }
        });
        for (int i = 0; i < kReads; ++i) {
            casefile::Case read;
            std::string error;
            casefile::LoadCaseFile(target, read, error);
        }
        done = true;
        swapper.join();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "a read blocked" : "the reads failed");
}

// Files of 64 MiB, each with its shape wrong from the start: each is refused
// as soon as the reader can tell, and reading or refusing it keeps nothing of
// the values past the fault, so that none peaks near what a document of it
// would take (1.6 GB for the 64 MiB of empty objects). Each file is read in a
// child process, whose own peak is measured (not under AddressSanitizer).
TEST_F(CaseReaderLimits, SixtyFourMebibyteShapesPeakBelowHalfAGibibyte) {
    // Where the peak is not measured, smaller files show the messages as well.
    constexpr std::size_t kFileBytes = kPeakMeasured ? (std::size_t{64} << 20) - 64 : std::size_t{4} << 20;
    constexpr long kMostPeakKiB = 512 * 1024;
    // The case's text: `head`, then copies of `piece` (made from their
    // index), as many as fit, then `tail`; made only when its row is read.
    const auto shape = [&](std::string head, std::function<std::string(std::size_t)> piece, std::string tail) {
        return [=] {
            std::string text = head;
            text.reserve(kFileBytes);
            for (std::size_t i = 0;; ++i) {
                const std::string next = (i > 0 ? "," : "") + piece(i);
                if (text.size() + next.size() + tail.size() > kFileBytes) break;
                text += next;
            }
            return text + tail;
        };
    };
    const auto same = [](const char* piece) { return [piece](std::size_t) { return std::string(piece); }; };
    struct Row {
        const char* name;
        std::function<std::string()> text;
        const char* expected;
    };
    const Row rows[] = {
        {"empty objects as warnings", shape("{\"warnings\": [", same("{}"), "]}"),
         "warnings[0]: expected a string, got an object"},
        {"arrays as streams", shape("{\"streams\": [", same("[]"), "]}"), "streams[0]: expected an object, got an array"},
        {"pairs of nothing", shape("{\"parameters\": [", same("[]"), "]}"),
         "parameters[0]: expected a [name, text] pair, got an array"},
        {"streams after an unknown key",
         shape("{\"streams\": [", same("{\"properties\": {\"T\": {\"value\": 1, \"unit\": \"F\"}}}"), "]}"),
         "streams[0].properties.T: unknown key \"unit\""},
        {"a million keys under an unknown key",
         shape("{\"extra\": {", [](std::size_t i) { return "\"k" + std::to_string(i) + "\": [0]"; }, "}}"),
         "the case: unknown key \"extra\""},
        {"texts after an unknown key", shape("{\"extra\": 1, \"warnings\": [", same("\"x\""), "]}"),
         "the case: unknown key \"extra\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = PathOf("shape.json");
        // Written and let go before the child starts, so that its peak is the reader's.
        { std::ofstream(path, std::ios::binary) << row.text(); }
        ASSERT_LE(std::filesystem::file_size(path), std::uintmax_t{64} << 20);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            casefile::Case read;
            std::string error;
            const bool accepted = casefile::LoadCaseFile(path, read, error);
            const std::string said = accepted ? std::string("accepted") : error;
            const ssize_t written = write(pipeEnds[1], said.data(), said.size());
            _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
        }
        close(pipeEnds[1]);
        std::string said;
        char block[512];
        for (ssize_t count; (count = read(pipeEnds[0], block, sizeof block)) > 0;)
            said.append(block, static_cast<std::size_t>(count));
        close(pipeEnds[0]);
        int status = 0;
        rusage usage{};
        ASSERT_EQ(wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(said, row.expected);
        if (kPeakMeasured) {
            EXPECT_LT(usage.ru_maxrss, kMostPeakKiB) << "peak " << usage.ru_maxrss / 1024 << " MiB";
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
