// The study library: --vary ranges, the study's CSV, the batch arguments and
// the ordered batch on threads.
#include "study/batch_study.h"
#include "study/ordered_batch.h"

#include "casefile/case_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// --- --vary ------------------------------------------------------------------

TEST(VaryRange, ReadsParametersCriteriaAndUnits) {
    // One VaryRange is reused for the four options here, so a parse has to overwrite what the one
    // before it left: category goes from "DHE AIR COOLER" to "OTHER", and units from "DEG C" to
    // the empty text.
    tool::VaryRange varied;
    std::string problem;
    ASSERT_TRUE(tool::ParseVaryOption("DUTY=8e6:12e6:1e6", varied, problem)) << problem;
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kParameter);
    EXPECT_EQ(varied.name, "DUTY");
    EXPECT_FALSE(varied.unitsGiven);
    // The bounds can be compared exactly, because 8e6, 12e6 and 1e6 are whole numbers that a
    // double holds without rounding.
    EXPECT_EQ(varied.from, 8e6);
    EXPECT_EQ(varied.to, 12e6);
    EXPECT_EQ(varied.step, 1e6);

    // A criterion named without a category gets "DHE AIR COOLER". The brackets are taken off the
    // name and go to units, while text keeps everything before the "=" as it was typed.
    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Inlet Temperature[DEG C]=25:40:5", varied, problem));
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kCriterion);
    EXPECT_EQ(varied.category, "DHE AIR COOLER");
    EXPECT_EQ(varied.name, "Air Cooler Inlet Temperature");
    EXPECT_TRUE(varied.unitsGiven);
    EXPECT_EQ(varied.units, "DEG C");
    EXPECT_EQ(varied.text, "criterion:Air Cooler Inlet Temperature[DEG C]");

    ASSERT_TRUE(tool::ParseVaryOption("criterion:OTHER/Limit=1:2:1", varied, problem));
    EXPECT_EQ(varied.category, "OTHER");
    EXPECT_EQ(varied.name, "Limit");
    // Empty brackets differ from no brackets: unitsGiven is true with an empty units text, which
    // says that the input has no units. Plain "DUTY" above leaves unitsGiven false, so its units
    // are still to be found in the case.
    ASSERT_TRUE(tool::ParseVaryOption("CpNumberTubeRows[]=1:4:1", varied, problem));
    EXPECT_TRUE(varied.unitsGiven);
    EXPECT_EQ(varied.units, "");
}

// Each row pairs an option with a fragment of its message. The fragment is searched for, not
// compared whole, so the wording around it may change without breaking the test.
TEST(VaryRange, RefusesBadRangesWithTheReason) {
    struct Bad {
        const char* option;
        const char* problem;
    };
    // The rows near the numeric limits need their arithmetic kept. 0 to 10000 by 1 is 10001
    // values, as both ends count, one more than the 10000 accepted in the next test. From -1e308
    // to 1e308 is a span of 2e308, above the largest double of about 1.8e308. 1 to
    // 1.00000000000001 by 1e-17 is about 1000 steps, well under the limit, but doubles just above
    // 1 lie about 2.2e-16 apart, so 1 + 1e-17 is 1 again.
    const Bad kBad[] = {
        {"DUTY", "expected NAME=FROM:TO:STEP"},
        {"=1:2:1", "expected NAME=FROM:TO:STEP"},
        {"DUTY=1:2", "is not FROM:TO:STEP"},
        {"DUTY=1:2:3:4", "is not FROM:TO:STEP"},
        {"DUTY=a:2:1", "FROM \"a\" is not a finite number"},
        {"DUTY=1:2x:1", "TO \"2x\" is not a finite number"},
        {"DUTY=1:2:inf", "STEP \"inf\" is not a finite number"},
        {"DUTY=1:2:nan", "STEP \"nan\" is not a finite number"},
        {"DUTY=1:2:0", "STEP must not be 0"},
        {"DUTY=10:1:1", "leads away from 1"},
        {"DUTY=1:10:-1", "leads away from 10"},
        {"DUTY=0:10000:1", "more than 10000 values"},  // 10001 values
        {"DUTY=-1e308:1e308:1e-300", "cannot be counted"},
        // Doubles near 1e16 are 2 apart: 1e16 + 0.5 is 1e16 again, and the
        // 2001 values would hold each number about four times.
        {"DUTY=1e16:10000000000001000:0.5", "values 1 and 2 are the same number, 1e+16"},
        {"DUTY=1:1.00000000000001:1e-17", "values 1 and 2 are the same number, 1"},
        {"DUTY]=1:2:1", "closes a [UNITS]"},
        {"[BTU/H]=1:2:1", "the NAME is empty"},
        {"criterion:=1:2:1", "the NAME is empty"},
    };
    for (const Bad& bad : kBad) {
        SCOPED_TRACE(bad.option);
        // Both objects are made anew for each row, so a message left by an earlier row cannot
        // satisfy the search of a later one.
        tool::VaryRange varied;
        std::string problem;
        EXPECT_FALSE(tool::ParseVaryOption(bad.option, varied, problem));
        EXPECT_NE(problem.find(bad.problem), std::string::npos) << problem;
    }
}

TEST(VaryRange, ValuesAreFromPlusIStepWithoutDrift) {
    tool::VaryRange varied;
    std::string problem;
    // 0 to 1 by 0.1: (1 - 0) / 0.1 is 10 only up to rounding; 1 is included.
    ASSERT_TRUE(tool::ParseVaryOption("X[]=0:1:0.1", varied, problem));
    const std::vector<double> values = tool::VaryValues(varied);
    ASSERT_EQ(values.size(), 11u);
    // Exact equality holds because the expected value is computed by the same product of index and
    // step. Values built by repeated addition would round differently at some indexes and fail
    // here.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 0.0 + static_cast<double>(i) * 0.1);
    // A running sum would give 0.30000000000000004 at i = 3 and drift on; the
    // text is the decimal the user meant.
    EXPECT_EQ(tool::VaryNumberText(values[3]), "0.3");
    // 10 * 0.1 rounds to exactly 1 in a double, so the last value is the TO of the range and its
    // text has no decimal point.
    EXPECT_EQ(tool::VaryNumberText(values[10]), "1");

    struct Range {
        const char* option;
        std::size_t count;
        double last;
    };
    // The count is the number of whole steps plus one: (80 - 100) / -5 = 4 steps give 5 values,
    // and 10 / 3 holds 3 whole steps, giving 0, 3, 6 and 9. When FROM equals TO there is one
    // value, whichever way STEP points. The last row is the largest count accepted.
    const Range kRanges[] = {
        {"X=100:80:-5", 5, 80.0},
        {"X=1:1:1", 1, 1.0},
        {"X=1:1:-1", 1, 1.0},
        {"X=0:10:3", 4, 9.0},  // 10 is not on the grid: the last value is 9
        {"X=0:9999:1", 10000, 9999.0},
    };
    for (const Range& range : kRanges) {
        SCOPED_TRACE(range.option);
        ASSERT_TRUE(tool::ParseVaryOption(range.option, varied, problem)) << problem;
        const std::vector<double> got = tool::VaryValues(varied);
        // The size is asserted before back() is called, since back() on an empty vector is
        // undefined; every row expects at least one value.
        ASSERT_EQ(got.size(), range.count);
        EXPECT_EQ(got.back(), range.last);
    }
}

TEST(VaryRange, SetsTheInputKeepingItsUnits) {
    // The same case is carried through all the steps below, so each ApplyVary works on what the
    // earlier ones left, and the order of the steps matters.
    casefile::Case sizingCase;
    // A parameter's text is its number, a newline and its units, or the number alone where it has
    // no units. DUTY stands twice, with different units, to show which of the two pairs is
    // changed.
    sizingCase.parameters = {{"DUTY", "9900000\nBTU/H"}, {"CpNumberTubeRows", "4"}, {"DUTY", "1\nW"}};
    sizingCase.criteria = {{"DHE AIR COOLER", "Air Cooler Inlet Temperature", {95.0, "DEG F"}}};
    tool::VaryRange varied;
    std::string problem;
    std::string shown;

    ASSERT_TRUE(tool::ParseVaryOption("DUTY=8e6:9e6:1e6", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 8e6, sizingCase, shown, problem)) << problem;
    EXPECT_EQ(sizingCase.parameters[0].second, "8000000\nBTU/H");  // the first pair is the host's
    EXPECT_EQ(sizingCase.parameters[2].second, "1\nW");
    // The shown text joins number and units with a space, where the case's own text has a newline.
    EXPECT_EQ(shown, "8000000 BTU/H");

    ASSERT_TRUE(tool::ParseVaryOption("DUTY[MMBTU/H]=8:9:1", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 8.5, sizingCase, shown, problem));
    // Units named in the option replace those of the case, and the number is written as given, not
    // converted: 8.5 stands beside MMBTU/H where 8000000 stood beside BTU/H.
    EXPECT_EQ(sizingCase.parameters[0].second, "8.5\nMMBTU/H");

    ASSERT_TRUE(tool::ParseVaryOption("CpNumberTubeRows=1:4:1", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 3.0, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.parameters[1].second, "3");
    EXPECT_EQ(shown, "3");

    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Inlet Temperature=80:110:5", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 85.0, sizingCase, shown, problem));
    // A criterion holds its value as a number with separate units, so only the value changes here
    // and "DEG F" stays from the case.
    EXPECT_EQ(sizingCase.criteria[0].quantity.value, 85.0);
    EXPECT_EQ(sizingCase.criteria[0].quantity.units, "DEG F");
    EXPECT_EQ(shown, "85 DEG F");

    // Inputs that the case does not give need their units named.
    ASSERT_TRUE(tool::ParseVaryOption("CpTubeLength=20:30:5", varied, problem));
    // The refusal is tested before the accepted call below, because that call adds CpTubeLength to
    // the case and the name would then no longer be missing.
    EXPECT_FALSE(tool::ApplyVary(varied, 20.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("the case has no parameter \"CpTubeLength\""), std::string::npos);
    ASSERT_TRUE(tool::ParseVaryOption("CpTubeLength[FEET]=20:30:5", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 25.0, sizingCase, shown, problem));
    EXPECT_EQ(sizingCase.parameters.back(), casefile::TextPair("CpTubeLength", "25\nFEET"));
    ASSERT_TRUE(tool::ParseVaryOption("criterion:Air Cooler Exit Temperature=130:150:10", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 130.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("no criterion \"Air Cooler Exit Temperature\""), std::string::npos);
}

// A count, a plain number or a factor that the case lacks is added as a bare
// number; "CpNumberBays=1:3:1" was refused for want of "[]".
TEST(VaryRange, AddsABareNumberInputThatTheCaseLacks) {
    struct BareCase { const char* option; const char* key; double value; const char* text; };
    const BareCase kBare[] = {
        {"CpNumberBays=1:3:1", "CpNumberBays", 2.0, "2"},             // a count
        {"ASPECT RATIO=1:2:0.5", "ASPECT RATIO", 1.5, "1.5"},         // a plain number
        {"HX Overdesign Factor=1:1.2:0.1", "HX Overdesign Factor", 1.1, "1.1"},  // a factor
    };
    for (const BareCase& c : kBare) {
        SCOPED_TRACE(c.option);
        // A new case holding DUTY alone is made for each row, so the varied name is missing from
        // it and the added pair must be the last one.
        casefile::Case sizingCase;
        sizingCase.parameters = {{"DUTY", "9900000\nBTU/H"}};
        tool::VaryRange varied;
        std::string problem;
        std::string shown;
        ASSERT_TRUE(tool::ParseVaryOption(c.option, varied, problem)) << problem;
        ASSERT_TRUE(tool::ApplyVary(varied, c.value, sizingCase, shown, problem)) << problem;
        EXPECT_EQ(sizingCase.parameters.back(), casefile::TextPair(c.key, c.text));
        EXPECT_EQ(shown, c.text);
    }
}

}  // namespace

namespace casefile {
// This has to stand in casefile, not in the unnamed namespace: comparing vectors of pairs calls it
// from inside the standard library, which finds it through the namespace of Quantity. That is why
// the unnamed namespace is closed and opened again around it. Values are compared exactly, and
// units as text, so equal temperatures in different units are not equal here.
bool operator==(const Quantity& a, const Quantity& b) { return a.value == b.value && a.units == b.units; }
}  // namespace casefile

namespace {

// A stream property is varied in the stream the module reads under the name
// (the first class code tried), and nowhere else.
TEST(VaryRange, StreamPropertyChangesThatStreamOnly) {
    casefile::Case sizingCase;
    // FEED stands twice under different class codes, and PRODUCT shares the code 3305, so neither
    // the name nor the code alone picks out the right stream. The temperatures 250, 251 and 130
    // all differ, so a change made in the wrong place shows.
    sizingCase.streams = {{"FEED", 3105, {{"TEMPERATURE", {250.0, "DEG F"}}}},
                          {"FEED", 3305, {{"TEMPERATURE", {251.0, "DEG F"}}, {"PRESSURE", {85.0, "PSIA"}}}},
                          {"PRODUCT", 3305, {{"TEMPERATURE", {130.0, "DEG F"}}}}};
    // The copy is taken before ApplyVary changes the case. The expected case is this copy with one
    // property altered, so the comparisons also catch a change to the PRESSURE beside it or to
    // another stream.
    const casefile::Case original = sizingCase;
    tool::VaryRange varied;
    std::string problem;
    std::string shown;
    ASSERT_TRUE(tool::ParseVaryOption("stream:FEED/TEMPERATURE=300:400:10", varied, problem)) << problem;
    EXPECT_EQ(varied.target, tool::VaryRange::Target::kStreamProperty);
    EXPECT_EQ(varied.stream, "FEED");
    EXPECT_EQ(varied.name, "TEMPERATURE");
    ASSERT_TRUE(tool::ApplyVary(varied, 310.0, sizingCase, shown, problem)) << problem;
    EXPECT_EQ(shown, "310 DEG F");
    casefile::Case expected = original;
    expected.streams[1].properties[0].second = {310.0, "DEG F"};  // 3305 is tried before 3105
    EXPECT_EQ(sizingCase.streams[0].properties, expected.streams[0].properties);
    EXPECT_EQ(sizingCase.streams[1].properties, expected.streams[1].properties);
    EXPECT_EQ(sizingCase.streams[2].properties, expected.streams[2].properties);

    // A stream name may hold "/": the property is after the last one.
    ASSERT_TRUE(tool::ParseVaryOption("stream:A/B/VAPOR MASS FLOW[KG/H]=1:2:1", varied, problem));
    EXPECT_EQ(varied.stream, "A/B");
    EXPECT_EQ(varied.name, "VAPOR MASS FLOW");
    // A property the stream lacks is added with the named units, and needs them.
    ASSERT_TRUE(tool::ParseVaryOption("stream:PRODUCT/PRESSURE[PSIA]=70:80:10", varied, problem));
    ASSERT_TRUE(tool::ApplyVary(varied, 70.0, sizingCase, shown, problem)) << problem;
    // The extra parentheses are needed: the preprocessor would otherwise take the comma between
    // the template arguments as the end of a macro argument.
    EXPECT_EQ(sizingCase.streams[2].properties.back(),
              (std::pair<std::string, casefile::Quantity>("PRESSURE", {70.0, "PSIA"})));
    ASSERT_TRUE(tool::ParseVaryOption("stream:PRODUCT/LIQUID VISCOSITY=1:2:1", varied, problem));
    EXPECT_FALSE(tool::ApplyVary(varied, 1.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("has no property \"LIQUID VISCOSITY\""), std::string::npos) << problem;
    // A stream the case does not hold cannot be made up.
    ASSERT_TRUE(tool::ParseVaryOption("stream:FEEDS/TEMPERATURE[DEG F]=1:2:1", varied, problem));
    // The option names its units, so missing units cannot be the reason for the refusal; the
    // stream name is.
    EXPECT_FALSE(tool::ApplyVary(varied, 1.0, sizingCase, shown, problem));
    EXPECT_NE(problem.find("holds no stream \"FEEDS\""), std::string::npos) << problem;
    // Both parts must be there: the first option has no "/" and so no stream name, the second has
    // an empty one. These fail while parsing, before any case is looked at.
    for (const char* bad : {"stream:TEMPERATURE=1:2:1", "stream:/TEMPERATURE=1:2:1"}) {
        EXPECT_FALSE(tool::ParseVaryOption(bad, varied, problem)) << bad;
        EXPECT_NE(problem.find("expected stream:NAME/PROPERTY"), std::string::npos) << problem;
    }
}

// Varying a name that the module does not read would change nothing.
TEST(VaryRange, NamesThatTheModuleDoesNotReadAreRefused) {
    struct NameCase { const char* option; const char* problem; };
    // A null problem marks an option that must be accepted. Letter case counts, as "duty" is
    // refused with a hint at DUTY, and a units text must be one the host knows: "BTU/HR" passes
    // and "BTU/HOUR" does not.
    const NameCase kNames[] = {
        {"CpTubeLenght[FEET]=20:40:10", "does not read a parameter \"CpTubeLenght\"; did you mean CpTubeLength?"},
        {"duty=1:2:1", "did you mean DUTY?"},
        {"WIDTH[FEET]=1:2:1", "does not read a parameter \"WIDTH\""},
        {"stream:FEED/TEMPRATURE=1:2:1", "does not read a stream property \"TEMPRATURE\"; did you mean TEMPERATURE?"},
        {"DUTY[BTU/HOUR]=1:2:1", "the units text \"BTU/HOUR\" is not known to the host"},
        {"criterion:Air Cooler Inlet Temperature[C]=1:2:1", "the units text \"C\" is not known"},
        {"DUTY[BTU/HR]=1:2:1", nullptr},
        {"CpNumberBays[]=1:2:1", nullptr},
        {"DUTY=1:2:1", nullptr},
        {"HOT INLET STREAM[]=1:2:1", nullptr},
        {"stream:FEED/LIQUID MASS FLOW=1:2:1", nullptr},
        {"criterion:Air Cooler Inlet Temprature=1:2:1",
         "does not read a criterion \"Air Cooler Inlet Temprature\"; did you mean Air Cooler Inlet Temperature?"},
        {"criterion:OTHER/Air Cooler Inlet Temperature=1:2:1",
         "criterion \"Air Cooler Inlet Temperature\" of \"OTHER\"; it reads criteria of \"DHE AIR COOLER\" only"},
        {"criterion:Air Cooler Exit Temperature=1:2:1", nullptr},
        {"criterion:DHE AIR COOLER/Air Cooler Inlet Temperature=1:2:1", nullptr},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.option);
        tool::VaryRange varied;
        std::string problem;
        // Every row parses, the refused ones too. ParseVaryOption judges the form of an option,
        // and CheckVaryName then judges its name and units.
        ASSERT_TRUE(tool::ParseVaryOption(c.option, varied, problem)) << problem;
        EXPECT_EQ(tool::CheckVaryName(varied, problem), c.problem == nullptr);
        // Accepted rows have no fragment to look for, and a null pointer must not reach find(),
        // where it would be undefined.
        if (c.problem != nullptr) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// The varied value's column: its number, headed by the input and its units.
TEST(StudyCsv, VariedColumnHeadingNamesTheUnits) {
    casefile::Case sizingCase;
    sizingCase.parameters = {{"DUTY", "9900000\nBTU/H"}, {"CpNumberTubeRows", "4"}};
    sizingCase.streams = {{"FEED", 3305, {{"TEMPERATURE", {250.0, "DEG F"}}}}};
    struct HeadingCase { const char* option; const char* heading; };
    // Units named in the option win over those of the case: DUTY is headed BTU/H from its
    // parameter, but MMBTU/H when the option says so. An input without units gets no brackets,
    // whether the case shows that or the option's "[]" does. The case holds no criteria, so DEG C
    // in the last row can come from the option alone.
    const HeadingCase kHeadings[] = {
        {"DUTY=8e6:9e6:1e6", "DUTY [BTU/H]"},
        {"DUTY[MMBTU/H]=8:9:1", "DUTY [MMBTU/H]"},
        {"CpNumberTubeRows=1:4:1", "CpNumberTubeRows"},
        {"CpTubeLength[]=1:4:1", "CpTubeLength"},
        {"stream:FEED/TEMPERATURE=200:300:50", "stream:FEED/TEMPERATURE [DEG F]"},
        {"criterion:Air Cooler Inlet Temperature[DEG C]=25:40:5", "criterion:Air Cooler Inlet Temperature [DEG C]"},
    };
    for (const HeadingCase& c : kHeadings) {
        SCOPED_TRACE(c.option);
        tool::VaryRange varied;
        std::string problem;
        ASSERT_TRUE(tool::ParseVaryOption(c.option, varied, problem)) << problem;
        EXPECT_EQ(tool::VaryColumnHeading(varied, sizingCase), c.heading);
    }
}

// --- Batch arguments and progress ----------------------------------------------

class CaseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of this fixture's tests apart. The seed can be the
        // same in two runs, so whatever an interrupted run left under the same name is removed
        // before the folder is filled.
        root_ = std::filesystem::temp_directory_path() /
                ("aircooler-batch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "cases" / "nested");
        std::filesystem::create_directories(root_ / "empty");
        // b.json is written before a.json, so the sorted order that the tests expect is not simply
        // the order of creation. notes.txt and nested/c.json are there to be left out: one has
        // another extension, the other lies a level deeper.
        for (const char* name : {"cases/b.json", "cases/a.json", "cases/notes.txt", "cases/nested/c.json"})
            std::ofstream(root_ / name) << "{}";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string Path(const char* relative) const { return (root_ / relative).string(); }
    std::filesystem::path root_;
};

TEST_F(CaseFolder, FolderAndPatternStandForTheirCaseFilesInOrder) {
    std::vector<std::string> files;
    std::vector<std::string> skipped;
    std::string problem;
    // The three arguments are expanded one after another and their files appended in that order. A
    // file named by two arguments stays twice: a.json and b.json come once from the folder and
    // once from the pattern, whose "?" stands for a single character.
    ASSERT_TRUE(tool::ExpandCaseArguments({Path("cases"), Path("cases/?.json"), Path("missing.json")}, files,
                                          skipped, problem))
        << problem;
    // notes.txt and the nested folder are passed over without a report, since their names do not
    // end in .json. Only entries that look like case files are worth a word to the user.
    EXPECT_TRUE(skipped.empty());
    const std::vector<std::string> expected = {Path("cases/a.json"), Path("cases/b.json"), Path("cases/a.json"),
                                               Path("cases/b.json"), Path("missing.json")};
    EXPECT_EQ(files, expected);  // a plain name is left for the reader to refuse
}

// A folder or pattern that yields nothing is an error, unlike the missing plain name above,
// because no name would be left for the reader to refuse.
TEST_F(CaseFolder, EmptyFolderAndUnmatchedPatternAreErrors) {
    std::vector<std::string> files;
    std::vector<std::string> skipped;
    std::string problem;
    EXPECT_FALSE(tool::ExpandCaseArguments({Path("empty")}, files, skipped, problem));
    EXPECT_NE(problem.find("the folder holds no .json case file"), std::string::npos);
    EXPECT_FALSE(tool::ExpandCaseArguments({Path("cases/*.yaml")}, files, skipped, problem));
    EXPECT_NE(problem.find("no case file matches the pattern"), std::string::npos);
}

// Entries named *.json that are no file were skipped without a word (the
// pattern form hands each to the reader, which refuses it).
TEST_F(CaseFolder, EachEntryThatIsNoFileIsReportedSkipped) {
    namespace fs = std::filesystem;
    // gone.json is never created, so this link leads nowhere, and the next one names itself. The
    // link to a.json does reach a file and is therefore taken as a case, under its own name.
    fs::create_symlink(root_ / "cases" / "gone.json", root_ / "cases" / "broken.json");
    fs::create_symlink(root_ / "cases" / "loop.json", root_ / "cases" / "loop.json");
    fs::create_symlink(root_ / "cases" / "a.json", root_ / "cases" / "linked.json");
    // A FIFO has to be told by its type: opening one for reading in the usual way waits until
    // something opens it for writing, so a reader could hang on it.
    ASSERT_EQ(mkfifo(Path("cases/pipe.json").c_str(), 0600), 0);
    fs::create_directories(root_ / "cases" / "folder.json");
    std::vector<std::string> files;
    std::vector<std::string> skipped;
    std::string problem;
    ASSERT_TRUE(tool::ExpandCaseArguments({Path("cases")}, files, skipped, problem)) << problem;
    EXPECT_EQ(files, (std::vector<std::string>{Path("cases/a.json"), Path("cases/b.json"), Path("cases/linked.json")}));
    // The skipped entries come sorted by path, not in the order in which they were made above: the
    // folder is created last but reported second.
    const std::vector<std::string> expected = {
        Path("cases/broken.json") + ": skipped: a symbolic link to nothing",
        Path("cases/folder.json") + ": skipped: a folder (folders are not searched)",
        Path("cases/loop.json") + ": skipped: a loop of symbolic links",
        Path("cases/pipe.json") + ": skipped: a FIFO, not a file",
    };
    EXPECT_EQ(skipped, expected);
}

// --- the ordered batch ----------------------------------------------------------

// The group of each item of a batch (0 or 1, as the applyFlag of its case).
struct GroupPattern {
    // groupOf is a plain function pointer, so the lambdas in the table must not capture anything.
    const char* name;
    int (*groupOf)(std::size_t);
};
// The patterns range from no change of group to a change at every item. "one in ten" puts 7, 17,
// 27 and so on in group 1; "blocks of 50" puts 0 to 49 in group 0, 50 to 99 in group 1 and 100 to
// 149 in group 0 again. "the last only" is tied to the batch of 300 items: if that size changes,
// 299 must change with it.
const GroupPattern kGroupPatterns[] = {
    {"one group", [](std::size_t) { return 0; }},
    {"alternating", [](std::size_t i) { return static_cast<int>(i % 2); }},
    {"one in ten", [](std::size_t i) { return static_cast<int>(i % 10 == 7); }},
    {"blocks of 50", [](std::size_t i) { return static_cast<int>(i / 50 % 2); }},
    {"the last only", [](std::size_t i) { return static_cast<int>(i == 299); }},
};

// What the batch did, as the work and emit functions saw it.
struct BatchLog {
    // The counters are atomic because work updates them from several threads at once. entered
    // starts at -1, which is no group, so work that runs before the first enter is counted as
    // wrongGroup.
    std::atomic<int> running[2] = {0, 0};
    std::atomic<int> entered{-1};       // the group last entered
    std::atomic<int> overlaps{0};       // work of both groups at once
    std::atomic<int> wrongGroup{0};     // work run while another group was entered
    std::atomic<int> enteredWhileRunning{0};
    // This vector has no lock, so the log relies on the batch never making two emit calls at once.
    std::vector<std::size_t> emitted;
};

// Runs one batch with functions that record in log what they see, and leaves the judging to the
// tests. The batch is told to stop once stopAfter results are emitted; a value above total lets it
// run to its end.
void RunLoggedBatch(std::size_t total, unsigned threads, int (*groupOf)(std::size_t), BatchLog& log,
                    std::size_t stopAfter) {
    const auto enter = [&](int group) {
        // A group may be entered only when no work of either group is still running, so both
        // counts must be 0 here.
        if (log.running[0] + log.running[1] != 0) ++log.enteredWhileRunning;
        log.entered = group;
    };
    const auto work = [&](std::size_t i) {
        const int group = groupOf(i);
        // The item counts itself as running before it checks anything and takes itself off last.
        // The check for the other group comes after the loop, so work of that group which started
        // meanwhile and is still running is seen.
        ++log.running[group];
        if (log.entered != group) ++log.wrongGroup;
        // Long enough that the threads overlap.
        volatile double sum = 0.0;
        // sum is volatile so that the compiler has to carry out the loop, though nothing uses the
        // result.
        for (int k = 0; k < 2000; ++k) sum = sum + k;
        if (log.running[1 - group] != 0) ++log.overlaps;
        --log.running[group];
        // The result is tied to its index, item 7 giving 21, so emit notices a result handed over
        // with the wrong item.
        return i * 3;
    };
    const auto emit = [&](std::size_t i, std::size_t result) {
        EXPECT_EQ(result, i * 3);
        log.emitted.push_back(i);
        // The result is recorded before the answer is given, so the refused one is in the log too:
        // with stopAfter 40 the 40th call finds a size of 40 and returns false.
        return log.emitted.size() < stopAfter;
    };
    // The functions hold log and the arguments by reference, and the tests read log straight
    // after, so this call must not return while work is still running.
    tool::RunGroupsInOrder<std::size_t>(total, threads, groupOf, enter, work, emit);
}

TEST(OrderedBatch, GroupsNeverRunTogetherAndResultsComeInOrder) {
    for (const GroupPattern& pattern : kGroupPatterns) {
        for (const unsigned threads : {1u, 3u, 8u}) {
            // 0 and 1 items leave most or all of the threads without work: the batch must still
            // end, with nothing emitted for 0 and index 0 alone for 1.
            for (const std::size_t total : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
                SCOPED_TRACE(std::string(pattern.name) + ", " + std::to_string(threads) + " threads, " +
                             std::to_string(total) + " items");
                BatchLog log;
                // At most total results are emitted, so a limit of total + 1 is never reached and
                // emit never refuses.
                RunLoggedBatch(total, threads, pattern.groupOf, log, total + 1);
                std::vector<std::size_t> expected(total);
                for (std::size_t i = 0; i < total; ++i) expected[i] = i;
                EXPECT_EQ(log.emitted, expected);
                EXPECT_EQ(log.overlaps, 0);
                EXPECT_EQ(log.wrongGroup, 0);
                EXPECT_EQ(log.enteredWhileRunning, 0);
            }
        }
    }
}

TEST(OrderedBatch, AnEmitThatRefusesStopsTheBatch) {
    for (const GroupPattern& pattern : kGroupPatterns) {
        for (const unsigned threads : {1u, 8u}) {
            SCOPED_TRACE(std::string(pattern.name) + ", " + std::to_string(threads) + " threads");
            BatchLog log;
            RunLoggedBatch(300, threads, pattern.groupOf, log, 40);  // the 40th result refused
            // One more emit after the refusal would make the size 41. Items 0 to 39 are the ones
            // emitted; how many later items were already worked on by other threads is not
            // checked.
            ASSERT_EQ(log.emitted.size(), 40u);
            EXPECT_EQ(log.emitted.back(), 39u);
            EXPECT_EQ(log.overlaps, 0);
        }
    }
}

}  // namespace
