// Writing the tool's output files: a new file, a file replaced whole, and
// the targets that must be refused without being touched (a symbolic link
// and the file it names, a FIFO that would block, a folder, no name at all).
#include "common/safe_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SafeFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("safe-file-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The folder holds only what the test put there: no temporary file is
    // left behind, whatever the outcome.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                      std::filesystem::directory_iterator()));
    }

    std::filesystem::path folder_;
};

TEST_F(SafeFile, WritesANewFileAndReplacesARegularOneWhole) {
    const std::filesystem::path target = folder_ / "sketch.svg";
    std::string problem;
    ASSERT_TRUE(tool::WriteFileSafely(target.string(), "<svg>first</svg>", problem)) << problem;
    EXPECT_EQ(Contents(target), "<svg>first</svg>");

    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(tool::WriteFileSafely(target.string(), "<svg/>", problem)) << problem;
    EXPECT_EQ(Contents(target), "<svg/>");  // shorter: nothing of the old contents is left
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFile, RefusesTargetsThatAreNotRegularFiles) {
    const std::filesystem::path victim = folder_ / "victim.txt";
    { std::ofstream(victim) << "keep me"; }
    const std::filesystem::path link = folder_ / "link.svg";
    std::filesystem::create_symlink(victim, link);
    const std::filesystem::path dangling = folder_ / "dangling.svg";
    std::filesystem::create_symlink(folder_ / "nowhere.txt", dangling);
    const std::filesystem::path fifo = folder_ / "pipe.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path subfolder = folder_ / "folder.svg";
    std::filesystem::create_directory(subfolder);

    struct Refused {
        std::string path;
        const char* problem;
    };
    const Refused kRefused[] = {
        {link.string(), "it is a symbolic link"},
        {dangling.string(), "it is a symbolic link"},  // would create the file it names
        {fifo.string(), "it is not a regular file"},
        {subfolder.string(), "it is not a regular file"},
        {"", "the file name is empty"},
    };
    for (const Refused& row : kRefused) {
        SCOPED_TRACE(row.path);
        std::string problem;
        EXPECT_FALSE(tool::WriteFileSafely(row.path, "<svg/>", problem));
        EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "nowhere.txt"));
    EXPECT_EQ(Entries(), 5u);  // victim, two links, the FIFO and the folder: no temporary file
}

}  // namespace
