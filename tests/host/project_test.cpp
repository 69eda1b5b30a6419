// The in-memory project: streams and their properties, the configuration
// object, the design criteria behind it, the units keys and the census.
#include "host/cvx_census.h"
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks an in-memory project and the objects that read from it. Streams find properties through
// the project they are given, by name and class code. The criteria call takes no project at all:
// it reads through whichever valid configuration object is alive, so the lifetime of a
// configuration decides what a read returns. That state and the census counts are shared across
// tests, so a configuration must end within its test, and counts are compared with a value taken
// at the start.
constexpr unsigned kConfigClass = 2105;
const char* const kCategory = "DHE AIR COOLER";
const char* const kInletAir = "Air Cooler Inlet Temperature";

// A project with one stream under 3105 and one under both 3305 and 3205.
class ProjectTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so properties that a test adds to the project
    // do not reach the next one.
    void SetUp() override {
        project.AddStream("FEED", 3105);
        project.SetStreamProperty("FEED", 3105, "TEMPERATURE", 368.33, "DEG F");
        project.SetStreamProperty("FEED", 3105, "PRESSURE", 169.88, "");
        project.SetStreamProperty("PRODUCT", 3305, "TEMPERATURE", 120.0, "DEG C");  // added on the way
        project.AddStream("PRODUCT", 3205);
    }
    CvxProject project;
};

TEST_F(ProjectTest, StreamValidOnlyUnderItsExactNameAndClass) {
    struct StreamCase { const char* name; unsigned classCode; bool valid; };
    // The "feed" and "FEED " rows show that the lookup neither folds case nor trims blanks.
    const StreamCase kStreams[] = {
        {"FEED", 3105, true},   {"FEED", 3305, false},    {"feed", 3105, false},  {"FEED ", 3105, false},
        {"PRODUCT", 3305, true}, {"PRODUCT", 3205, true}, {"PRODUCT", 3005, false}, {"", 3105, false},
        {nullptr, 3105, false},
    };
    for (const StreamCase& c : kStreams) {
        // Building a std::string from a null pointer is undefined, so the null row needs a
        // substitute text here.
        SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " " + std::to_string(c.classCode));
        const CvxStream stream(c.name, c.classCode, project, 0);
        EXPECT_EQ(stream.IsValid() != 0, c.valid);
    }
}

TEST_F(ProjectTest, PropertyReadGivesValueAndUnits) {
    CvxStream stream("FEED", 3105, project, 0);
    double value = 0.0;
    char units[256] = "stale";
    EXPECT_NE(stream.GetValueWithInheritance("TEMPERATURE", value, units, nullptr), 0);
    EXPECT_EQ(value, 368.33);
    EXPECT_STREQ(units, "DEG F");
    // A property stored without units gives its value and an empty text.
    EXPECT_NE(stream.GetValueWithInheritance("PRESSURE", value, units, nullptr), 0);
    EXPECT_EQ(value, 169.88);
    // The buffer still holds "DEG F" from the read before, so an empty text here proves that the
    // call cleared it.
    EXPECT_STREQ(units, "");
    // Without a units buffer the value still comes.
    EXPECT_NE(stream.GetValueWithInheritance("TEMPERATURE", value, nullptr, nullptr), 0);
    EXPECT_EQ(value, 368.33);
}

TEST_F(ProjectTest, PropertyMissingLeavesValueAndEmptiesUnits) {
    CvxStream stream("FEED", 3105, project, 0);
    // FEED exists only under 3105, yet a stream object for 3305 can still be built and asked. Its
    // row fails although TEMPERATURE is stored for the same name under the other class.
    CvxStream elsewhere("FEED", 3305, project, 0);
    struct MissingCase { CvxStream* stream; const char* property; };
    const MissingCase kMissing[] = {
        {&stream, "VAPOR MASS FLOW"}, {&stream, "temperature"}, {&stream, nullptr}, {&elsewhere, "TEMPERATURE"},
    };
    for (const MissingCase& c : kMissing) {
        SCOPED_TRACE(c.property ? c.property : "(null)");
        // The two outputs behave differently on a miss: the number keeps what the caller put
        // there, while the units text is emptied. Both are preset in each round so that one row
        // cannot hide another's write.
        double value = -7.0;
        char units[256] = "stale";
        EXPECT_EQ(c.stream->GetValueWithInheritance(c.property, value, units, nullptr), 0);
        EXPECT_EQ(value, -7.0);
        EXPECT_STREQ(units, "");
    }
}

// 255 characters and the terminator fill the 256-character buffer; one more
// cannot be handed over, so the property reports no value.
TEST_F(ProjectTest, UnitsTextMustFitTheBuffer) {
    const std::string fits(255, 'U');
    const std::string tooLong(256, 'U');
    project.SetStreamProperty("FEED", 3105, "FITS", 1.0, fits.c_str());
    project.SetStreamProperty("FEED", 3105, "TOO LONG", 2.0, tooLong.c_str());
    CvxStream stream("FEED", 3105, project, 0);

    // A guard byte after the buffer shows that nothing is written past it.
    char units[257];
    // The fill leaves no terminator anywhere, so one found later was written by the call. For FITS
    // it belongs at units[255], just before the guard at units[256].
    std::memset(units, 'G', sizeof units);
    double value = 0.0;
    EXPECT_NE(stream.GetValueWithInheritance("FITS", value, units, nullptr), 0);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(std::string(units), fits);
    EXPECT_EQ(units[256], 'G');

    // Filling again removes the first result, so the empty text and the intact guard below belong
    // to the second call.
    std::memset(units, 'G', sizeof units);
    value = 0.0;
    EXPECT_EQ(stream.GetValueWithInheritance("TOO LONG", value, units, nullptr), 0);
    // The stored 2.0 is withheld too: a units text that does not fit fails the whole read, not
    // just its text.
    EXPECT_EQ(value, 0.0);
    EXPECT_STREQ(units, "");
    EXPECT_EQ(units[256], 'G');
}

TEST_F(ProjectTest, HeapStreamFromThePoolIsCountedAndFreed) {
    const int before = CvxLiveObjectCount().streams;
    // The 0 in parentheses goes to operator new as an extra argument; the constructor gets its own
    // 0 at the end.
    CvxStream* stream = new (0) CvxStream("FEED", 3105, project, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(CvxLiveObjectCount().streams, before + 1);
    EXPECT_NE(stream->IsValid(), 0);
    // Deleting through the base pointer needs a virtual destructor; the count below falls back
    // only if the stream's own part is destroyed too.
    CvxBase* asBase = stream;
    delete asBase;  // the virtual deleting destructor
    EXPECT_EQ(CvxLiveObjectCount().streams, before);
}

TEST(ProjectConfig, ValidOnlyForAValidProjectAndClass2105) {
    struct ConfigCase { bool projectValid; bool configurationValid; unsigned classCode; bool valid; };
    // The first row is the valid baseline and each later row changes one thing in it, so each
    // condition is shown to be necessary by itself.
    const ConfigCase kConfigs[] = {
        {true, true, kConfigClass, true},
        {false, true, kConfigClass, false},
        {true, false, kConfigClass, false},
        {true, true, 2106, false},
        {true, true, 0, false},
    };
    for (const ConfigCase& c : kConfigs) {
        // The flags print as digits: the second row is traced as "01 2105".
        SCOPED_TRACE(std::to_string(c.projectValid) + std::to_string(c.configurationValid) + " " +
                     std::to_string(c.classCode));
        CvxProject project;
        project.SetValid(c.projectValid);
        project.SetConfigurationValid(c.configurationValid);
        const CvxProjectConfig config(project, c.classCode, nullptr, 0);
        EXPECT_EQ(config.IsValid() != 0, c.valid);
    }
}

// 30 deg C = 30 * 9/5 + 32 = 86 deg F; 25 deg C = 77 deg F.
TEST(Criteria, ReadThroughTheLiveConfigurationOnly) {
    CvxProject project;
    project.SetCriterion(kCategory, kInletAir, 30.0, "DEG C");
    project.SetCriterion(kCategory, "No Units", 5.0, "");
    project.SetCriterion(kCategory, "Odd Units", 5.0, "FURLONG");
    project.SetCriterion(kCategory, "A Length", 5.0, "FT");

    // 80.33 stands for a caller's default. It differs from the stored 30 and the converted 86, so
    // any write on a failed read would show.
    double value = 80.33;
    EXPECT_EQ(qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F"), 0);  // no live configuration
    EXPECT_EQ(value, 80.33);
    {
        // This object is alive but its class makes it not valid, so being alive is not enough to
        // make the criteria readable.
        const CvxProjectConfig notValid(project, 2106, nullptr, 0);
        EXPECT_EQ(qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F"), 0);
        EXPECT_EQ(value, 80.33);
    }
    {
        const CvxProjectConfig config(project, kConfigClass, nullptr, 0);
        ASSERT_NE(config.IsValid(), 0);
        EXPECT_EQ(qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F"), 1);
        // The conversion does arithmetic, so the result is compared within a small tolerance.
        EXPECT_NEAR(value, 86.0, 1e-12);

        struct Untouched { const char* category; const char* name; const char* toUnits; };
        const Untouched kUntouched[] = {
            {kCategory, "Air Cooler Exit Temperature", "DEG F"},  // not held
            {"DHE HEAT EXCHANGER", kInletAir, "DEG F"},            // other category
            {kCategory, "No Units", "DEG F"},
            {kCategory, "Odd Units", "DEG F"},
            {kCategory, "A Length", "DEG F"},                      // incompatible
            {kCategory, kInletAir, "BOGUS"},
            {nullptr, kInletAir, "DEG F"},
            {kCategory, nullptr, "DEG F"},
            {kCategory, kInletAir, nullptr},
        };
        for (const Untouched& c : kUntouched) {
            SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " in " + (c.toUnits ? c.toUnits : "(null)"));
            // Set again for each row, so a write in one row cannot pass into the next.
            double untouched = 170.33;
            EXPECT_EQ(qrt_get_and_adjust_criteria_n(c.category, c.name, &untouched, c.toUnits), 0);
            EXPECT_EQ(untouched, 170.33);
        }
        EXPECT_EQ(qrt_get_and_adjust_criteria_n(kCategory, kInletAir, nullptr, "DEG F"), 0);
    }
    // The successful read left 86 here; without this reset the last check could not tell a failed
    // read from an untouched default.
    value = 80.33;
    EXPECT_EQ(qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F"), 0);  // configuration gone
    EXPECT_EQ(value, 80.33);
}

// The newest live configuration wins; ending one in any order restores the
// one before it and never leaves a dead one registered.
TEST(Criteria, NestedConfigurationsRestoreInAnyOrder) {
    // The two projects give different answers for one criterion, so a read tells who served it: 77
    // for first, 86 for second, -1 for none.
    CvxProject first;
    first.SetCriterion(kCategory, kInletAir, 25.0, "DEG C");  // 77 deg F
    CvxProject second;
    second.SetCriterion(kCategory, kInletAir, 86.0, "DEG F");

    // The status is ignored on purpose: a failed read leaves the -1.0 in place, and that is what
    // gets returned.
    auto read = [] {
        double value = -1.0;
        qrt_get_and_adjust_criteria_n(kCategory, kInletAir, &value, "DEG F");
        return value;
    };
    // Heap objects can be ended in either order; local variables would always end in reverse order
    // of creation.
    auto* outer = new (0) CvxProjectConfig(first, kConfigClass, nullptr, 0);
    EXPECT_NEAR(read(), 77.0, 1e-12);
    auto* inner = new (0) CvxProjectConfig(second, kConfigClass, nullptr, 0);
    // Exact, unlike the 77 above: the criterion is stored in DEG F and asked for in DEG F, so the
    // value is copied without arithmetic.
    EXPECT_EQ(read(), 86.0);
    {
        // Built on first, so if it did register, the read would give 77 instead of 86.
        const CvxProjectConfig notValid(first, 0, nullptr, 0);  // never registers
        EXPECT_EQ(read(), 86.0);
    }
    delete outer;  // out of order: the inner one stays live
    EXPECT_EQ(read(), 86.0);
    // With outer already gone, nothing may be restored here. Going back to the configuration that
    // preceded inner would read a destroyed object.
    delete inner;
    EXPECT_EQ(read(), -1.0);

    outer = new (0) CvxProjectConfig(first, kConfigClass, nullptr, 0);
    inner = new (0) CvxProjectConfig(second, kConfigClass, nullptr, 0);
    delete inner;  // in order: back to the outer one
    EXPECT_NEAR(read(), 77.0, 1e-12);
    delete outer;
    EXPECT_EQ(read(), -1.0);
}

TEST(ProjectUnits, MetricOnlyForTheMetricKey) {
    struct KeyCase { const char* first; int metric; };
    // METRICS and METRI show that the whole key is compared, not a prefix, while case is ignored.
    const KeyCase kKeys[] = {
        {"METRIC", 1}, {"metric", 1}, {"Metric", 1}, {"ENGLISH", 0}, {"METRICS", 0}, {"METRI", 0}, {"", 0},
        {nullptr, 0},
    };
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.first ? c.first : "(null)");
        // -1 is neither answer, so the rows that expect 0 also prove that the call writes its
        // output.
        int metric = -1;
        CvxHubLib::GetProjectUnits(c.first, "DEFAULT", metric);
        EXPECT_EQ(metric, c.metric);
    }
    CvxProject project;
    EXPECT_STREQ(project.FirstUnitsKey(), "ENGLISH");
    EXPECT_STREQ(project.SecondUnitsKey(), "DEFAULT");
    project.SetMetric(true);
    EXPECT_STREQ(project.FirstUnitsKey(), "METRIC");
    int metric = 0;
    // The project's own keys are fed back in, which ties the text it hands out to the text this
    // call recognizes. Starting from 0 means the 1 must come from the call.
    CvxHubLib::GetProjectUnits(project.FirstUnitsKey(), project.SecondUnitsKey(), metric);
    EXPECT_EQ(metric, 1);
}

// Every kind of object that the module makes is counted while alive, and the
// counts return to where they started when the objects end.
TEST(Census, BackToTheStartAfterObjectsEnd) {
    const CvxLiveObjects start = CvxLiveObjectCount();
    {
        CvxProject project;
        project.AddStream("FEED", 3305);
        CStrList names;
        CStrList values;
        const CvxStrListPair pair(names, values);
        const CvxString text("FEED");
        const CvxSlot slot("1 FT", VX_SLOT_TYPE_VALUE);
        const CvxStream stream("FEED", 3305, project, 0);
        const CvxStream missing("NONE", 3305, project, 0);
        const CvxProjectConfig config(project, kConfigClass, nullptr, 0);
        const CvxProjectConfig notValid(project, 1, nullptr, 0);

        const CvxLiveObjects alive = CvxLiveObjectCount();
        // The count includes the stream that was not found, and the next one includes the
        // configuration of class 1: objects are counted because they exist, not because they are
        // valid.
        EXPECT_EQ(alive.streams, start.streams + 2);
        EXPECT_EQ(alive.configurations, start.configurations + 2);
        EXPECT_EQ(alive.slots, start.slots + 1);
        EXPECT_EQ(alive.strings, start.strings + 1);
        EXPECT_EQ(alive.listPairs, start.listPairs + 1);
        // Only names and values count as lists; the pair built on them raises its own count and
        // adds no list.
        EXPECT_EQ(alive.lists, start.lists + 2);
    }
    // Compares the whole set of counts at once, after the closing brace has ended every object of
    // the block.
    EXPECT_EQ(CvxLiveObjectCount(), start);
}

}  // namespace
