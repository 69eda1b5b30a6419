// A cooler the engineer gives: its "rate" object and --rate's text read, or
// refused naming the key; the given cooler rated as the check rates the
// module's design and as the advisory design rates its candidates; its
// excess area and limit uses worked from their formulas.
#include "report/advisory_report.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/figure_schema.h"
#include "report/rated_report.h"

#include "casefile/record_run.h"
#include "rating/rated_cooler.h"

#include "sized_example.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// A case of one "rate" object: read, or the problem of reading it.
std::string ReadRate(const std::string& rate, rating::GivenCooler& cooler) {
    casefile::Case sizingCase;
    std::string problem;
    if (!casefile::ParseCase("{\"rate\": " + rate + "}", sizingCase, problem)) return problem;
    std::optional<rating::GivenCooler> read;
    if (!tool::ReadCaseRate(sizingCase, read, problem)) return problem;
    EXPECT_TRUE(read.has_value());
    if (read) cooler = *read;
    return "";
}

// The keys every cooler needs, but for its air.
const std::string kShape = R"("bays": 2, "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4)";

struct RateCase {
    std::string rate;
    std::string problem;  // empty: read
};
const RateCase kRateCases[] = {
    {"{" + kShape + R"(, "faceVelocity": 500})", ""},
    {R"({"bays": 0, "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4, "faceVelocity": 500})",
     "rate.bays: expected a whole number from 1 to 100"},
    {R"({"bays": 2.5, "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4, "faceVelocity": 500})",
     "rate.bays: expected a whole number from 1 to 100"},
    {R"({"bays": {"value": 2, "units": "FT"}, "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4,
         "faceVelocity": 500})",
     "rate.bays: a count takes no units, got \"FT\""},
    {R"({"bays": 2, "bayWidth": {"value": 14, "units": "KG/S"}, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4,
         "faceVelocity": 500})",
     "rate.bayWidth: the units \"KG/S\" do not fit"},
    {R"({"bays": 2, "bayWidth": -1, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4, "faceVelocity": 500})",
     "rate.bayWidth: expected a length from 1 ft to 100 ft"},
    // 70 m is 229.66 ft, past 200 ft: the range is tested after the conversion.
    {R"({"bays": 2, "bayWidth": 14, "tubeLength": {"value": 70, "units": "M"}, "tubeRows": 4, "tubePasses": 4,
         "faceVelocity": 500})",
     "rate.tubeLength: expected a length from 1 ft to 200 ft"},
    {R"({"bays": 2, "bayWidth": 14, "tubeLength": 40, "tubePasses": 4, "faceVelocity": 500})",
     "rate: the key \"tubeRows\" is missing"},
    {"{" + kShape + R"(, "faceVelocity": 500, "airFlow": 2142000})", "rate: give faceVelocity or airFlow, not both"},
    {"{" + kShape + "}", "rate: the key \"faceVelocity\" or \"airFlow\" is missing"},
    {R"({"bays": 2, "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 3, "faceVelocity": 500})",
     "rate.tubePasses: 3 passes in 4 rows; the check rates 1 pass, one row per pass, or 2 passes in 4 rows"},
    {"{" + kShape + R"(, "faceVelocity": 2500})", "rate.faceVelocity: expected a speed from 50 ft/min to 2000 ft/min"},
    // 2 bays of 0.85 x 14 x 40 ft take 2 x 2142 lb/h of standard air at 1 ft/min.
    {"{" + kShape + R"(, "airFlow": 4284})",
     "rate.airFlow: a face velocity of 1 ft/min of standard air over the bays; expected from 50 ft/min to 2000 ft/min"},
    {"{" + kShape + R"(, "faceVelocity": {"value": 500, "units": "KG/S"}})", "rate.faceVelocity: the units \"KG/S\" do not fit"},
    {"{" + kShape + R"(, "airFlow": 0})", "rate.airFlow: expected a mass flow above 0"},
    {"{" + kShape + R"(, "faceVelocity": 500, "fansPerBay": 0})", "rate.fansPerBay: expected a whole number from 1 to 20"},
    // What the case-file reader itself refuses: an unknown key, a value of the wrong type, no object.
    {"{" + kShape + R"(, "faceVelocity": 500, "fans": 2})", "rate: unknown key \"fans\""},
    {R"({"bays": "two", "bayWidth": 14, "tubeLength": 40, "tubeRows": 4, "tubePasses": 4, "faceVelocity": 500})",
     "rate.bays: expected a number or an object with \"value\" and \"units\", got a string"},
    {"[2, 14]", "rate: expected an object, got an array"},
};

TEST(RatedCooler, BadRateValuesAreCaseFileErrorsNamingTheKey) {
    for (const RateCase& c : kRateCases) {
        SCOPED_TRACE(c.rate);
        rating::GivenCooler cooler;
        EXPECT_EQ(ReadRate(c.rate, cooler), c.problem);
    }
}

// Units converted by their exact definitions: 2.54 m/s / (0.3048 / 60) = 500
// ft/min; 270 kg/s x 3600 / 0.45359237 = 2142915.5 lb/h; 4.267 m / 0.3048.
TEST(RatedCooler, ValuesAreReadInTheirUnits) {
    rating::GivenCooler cooler;
    ASSERT_EQ(ReadRate(R"({"bays": 2, "bayWidth": {"value": 4.267, "units": "m"}, "tubeLength": 40, "tubeRows": 4,
                          "tubePasses": 4, "faceVelocity": {"value": 2.54, "units": "M/S"}, "fansPerBay": 3})",
                       cooler),
              "");
    EXPECT_EQ(cooler.bays, 2);
    EXPECT_NEAR(cooler.bayWidth, 4.267 / 0.3048, 1e-12);
    EXPECT_DOUBLE_EQ(cooler.tubeLength, 40.0);
    EXPECT_EQ(cooler.tubeRows, 4);
    EXPECT_EQ(cooler.tubePasses, 4);
    EXPECT_NEAR(cooler.faceVelocity, 500.0, 1e-9);
    EXPECT_EQ(cooler.airFlow, 0.0);
    EXPECT_EQ(cooler.fansPerBay, 3);
    ASSERT_EQ(ReadRate("{" + kShape + R"(, "airFlow": {"value": 270, "units": "KG/S"}})", cooler), "");
    EXPECT_NEAR(cooler.airFlow, 270.0 * 3600.0 / 0.45359237, 1e-6);
    EXPECT_EQ(cooler.faceVelocity, 0.0);
    EXPECT_EQ(cooler.fansPerBay, 0);
}

struct RateTextCase {
    const char* text;
    const char* problem;  // empty: read
};
const RateTextCase kRateTexts[] = {
    {"bays=2,bayWidth=14ft,tubeLength=40ft,tubeRows=4,tubePasses=4,faceVelocity=500", ""},
    {"bays=2,bayWidth=4.2672 m,tubeLength=12.192m,tubeRows=4,tubePasses=4,faceVelocity=2.54m/s", ""},
    {"bays=two,bayWidth=14ft", "--rate bays: expected a number, got \"two\""},
    {"bays=2,bays=3", "--rate bays: given twice"},
    {"bay=2", "--rate: unknown key \"bay\""},
    {"bays", "--rate: expected KEY=VALUE, got \"bays\""},
    {"", "--rate: expected KEY=VALUE, got \"\""},
    {"bays=2,bayWidth=14kg,tubeLength=40,tubeRows=4,tubePasses=4,faceVelocity=500",
     "--rate bayWidth: the units \"kg\" do not fit"},
    {"bays=2,bayWidth=14,tubeLength=40,tubePasses=4,faceVelocity=500", "--rate: the key \"tubeRows\" is missing"},
    {"bays=2,bayWidth=14,tubeLength=40,tubeRows=4,tubePasses=2,faceVelocity=500", ""},
    {"bays=2,bayWidth=14,tubeLength=40,tubeRows=5,tubePasses=2,faceVelocity=500",
     "--rate tubePasses: 2 passes in 5 rows; the check rates 1 pass, one row per pass, or 2 passes in 4 rows"},
};

TEST(RatedCooler, RateTextsAreReadOrRefusedNamingTheKey) {
    for (const RateTextCase& c : kRateTexts) {
        SCOPED_TRACE(c.text);
        tool::RateValues values;
        rating::GivenCooler cooler;
        std::string problem;
        const bool read =
            tool::ParseRateText(c.text, values, problem) && tool::ReadGivenCooler(values, "--rate ", cooler, problem);
        EXPECT_EQ(read ? "" : problem, c.problem);
        if (!read) continue;
        // Both readable texts give 2 bays of 14 ft by 40 ft at 500 ft/min
        // (4.2672 m = 14 ft, 12.192 m = 40 ft, 2.54 m/s = 500 ft/min).
        EXPECT_EQ(cooler.bays, 2);
        EXPECT_NEAR(cooler.bayWidth, 14.0, 1e-12);
        EXPECT_NEAR(cooler.tubeLength, 40.0, 1e-12);
        EXPECT_NEAR(cooler.faceVelocity, 500.0, 1e-9);
    }
}

using sized_example::kExamples;
using sized_example::Sized;
using sized_example::ModuleDesignGiven;
using sized_example::SizeExample;
using sized_example::TwoBaysOf14By40;

// The module's own design given back to rate, its air as the check's air
// flow: every check figure is the check's of the module's design (the air
// outlet is worked out again from that flow, so to rounding), and so are its
// findings, but for those that compare the cooler with what the module
// reported of its own design (a given cooler is not the module's).
TEST(RatedCooler, TheModulesDesignRatedIsItsCheck) {
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const Sized sized = SizeExample(example);
        const rating::CheckResult module =
            rating::RateCheck(tool::CheckInputFromRecord(*sized.record, sized.options));
        const rating::GivenCooler given = ModuleDesignGiven(sized);
        const tool::RatedView view = tool::RateGiven(sized.record, sized.options, given);
        ASSERT_EQ(view.why, "");
        const nlohmann::json rated = nlohmann::json::parse(FiguresJson(tool::CheckFigures(), view.rated.cooler.check));
        const nlohmann::json check = nlohmann::json::parse(FiguresJson(tool::CheckFigures(), module));
        const std::set<std::string> kOfTheModule = {"area-basis", "design-u-fallback", "correction-factor"};
        for (auto figure = check.begin(); figure != check.end(); ++figure) {
            SCOPED_TRACE(figure.key());
            const nlohmann::json& value = rated.at(figure.key());
            if (figure.key() == "moduleBareAreaFt2") {
                EXPECT_TRUE(value.is_null());
            } else if (figure->is_number_float()) {
                EXPECT_NEAR(value.get<double>(), figure->get<double>(), 1e-9 * std::fabs(figure->get<double>()));
            } else if (figure.key() == "findings") {
                std::vector<std::string> expected, got;
                for (const nlohmann::json& finding : *figure) {
                    if (!kOfTheModule.count(finding.at("code"))) expected.push_back(finding.at("code"));
                }
                for (const nlohmann::json& finding : value) got.push_back(finding.at("code"));
                EXPECT_EQ(got, expected);
            } else {
                EXPECT_EQ(value, *figure);
            }
        }
        EXPECT_NEAR(view.rated.cooler.check.capacityRatio, module.capacityRatio, 1e-12 * module.capacityRatio);
    }
}

// A cooler other than the module's (2 bays of 14 x 40 ft, 4 rows in 4
// passes at 500 ft/min) is not compared with the module's own figures: the
// module's 1245 ft2 of bare area, its design U and its F are not the given
// cooler's, which once drew "area-basis" (the module reporting one area and
// "the returned tubes" another).
TEST(RatedCooler, AGivenCoolerIsNotComparedWithTheModulesFigures) {
    const Sized sized = SizeExample("naphtha-cooler.json");
    const rating::GivenCooler given = TwoBaysOf14By40();
    const tool::RatedView view = tool::RateGiven(sized.record, sized.options, given);
    ASSERT_EQ(view.why, "");
    const rating::CheckResult& check = view.rated.cooler.check;
    // Tubes a row: ceil(0.85 W / pitch) = ceil(0.85 x 168 in / 2.5 in) = ceil(57.12) = 58; the bare area
    // 2 bays x 58 tubes x 4 rows x pi x 1 in x 40 ft.
    EXPECT_NEAR(check.bareArea, 2 * 58 * 4 * 40.0 * 3.14159265358979 / 12.0, 0.5);
    for (const rating::Finding& finding : check.findings) {
        EXPECT_NE(finding.code, "area-basis") << finding.text;
        EXPECT_NE(finding.code, "design-u-fallback") << finding.text;
        EXPECT_NE(finding.code, "correction-factor") << finding.text;
    }
    EXPECT_TRUE(std::isnan(check.moduleBareArea));
}

// The least-area advisory design given to rate by its face velocity, its
// fans left out: the same fans, air and check figures, to the bit, as the
// advisory design counts and rates them.
TEST(RatedCooler, AnAdvisoryDesignRatedIsTheAdvisorysCandidate) {
    const Sized sized = SizeExample("naphtha-cooler.json");
    const tool::Advice advice = tool::Advise(sized.record, sized.options);
    ASSERT_TRUE(advice.result.found);
    const rating::AdvisoryCandidate& least = advice.result.leastArea.design;
    rating::GivenCooler given;
    given.bays = least.bays;
    given.bayWidth = least.bayWidth;
    given.tubeLength = least.tubeLength;
    given.tubeRows = least.tubeRows;
    given.tubePasses = least.tubePasses;
    given.faceVelocity = least.faceVelocity;
    const tool::RatedView view = tool::RateGiven(sized.record, sized.options, given);
    ASSERT_EQ(view.why, "");
    const rating::AdvisoryCandidate& rated = view.rated.cooler;
    EXPECT_EQ(rated.fansPerBay, least.fansPerBay);
    EXPECT_EQ(rated.airFlow, least.airFlow);
    EXPECT_EQ(rated.airOutletTemperature, least.airOutletTemperature);
    EXPECT_EQ(rated.areaKey, least.areaKey);
    EXPECT_EQ(rated.failedLimits, least.failedLimits);
    rating::CheckResult figures = rated.check;
    figures.findings.clear();  // the search rates its candidates without them
    EXPECT_EQ(FiguresJson(tool::CheckFigures(), figures), FiguresJson(tool::CheckFigures(), least.check));
    EXPECT_EQ(view.rated.holdingLimit, rating::HoldingLimit(rating::LimitUsesOf(rating::LimitFiguresOf(
                                           least, rating::SharedLimitFigures(advice.input)))));
}

// The fewest fans, at least 2, whose diameter at 40 % coverage,
// d = sqrt(4 x 0.40 x 0.85 W L / (pi n)), is within the width W:
//   14 x 40 ft: face 476 ft2, d(2) = 11.01 ft <= 14: 2 fans;
//   4 x 40 ft: face 136 ft2, d(4) = 4.16 ft > 4, d(5) = 3.72 ft: 5 fans;
//   8 x 30 ft: face 204 ft2, d(2) = 7.21 ft <= 8: 2 fans;
//   6 x 30 ft: face 153 ft2, d(2) = 6.24 > 6, d(3) = 5.10: 3 fans.
TEST(RatedCooler, FansLeftOutAreTheFewestThatFitTheWidth) {
    struct FansCase { double width, length; int fans; };
    const FansCase kFans[] = {{14.0, 40.0, 2}, {4.0, 40.0, 5}, {8.0, 30.0, 2}, {6.0, 30.0, 3}};
    for (const FansCase& c : kFans) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(rating::FewestFansPerBay(c.width, c.length), c.fans);
    }
}

// Excess area = (capacity ratio / max(1, overdesign factor) - 1) x 100.
TEST(RatedCooler, ExcessAreaIsTheCapacityOverWhatTheFactorAsks) {
    struct ExcessCase { double ratio, factor, percent; };
    const ExcessCase kExcess[] = {
        {1.32, 1.1, 20.0},    // 1.32 / 1.1 = 1.2
        {0.9, 0.8, -10.0},    // a factor below 1 asks for the duty itself
        {1.5, 1.0, 50.0},
        {1.1, 1.1, 0.0},
        {0.55, 1.1, -50.0},   // half the area missing
    };
    for (const ExcessCase& c : kExcess) {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(rating::ExcessAreaPercent(c.ratio, c.factor), c.percent, 1e-12);
    }
}

// The naphtha cooler's tube and fin given as 2 bays of 14 ft by 40 ft, 4
// rows in 4 passes, 500 ft/min: 2 fans (above), 2 x 500 x 0.85 x 14 x 40 x
// 0.075 x 60 = 2142000 lb/h of air; each limit's use from the check's
// figures and the case's bounds (duty 9.9e6 BTU/h x 1.1, 10 psi, 250 Pa,
// F at least 0.8, at most 3 fans), the excess area from the capacity
// ratio, and the limit that holds it the highest use but the fans'.
TEST(RatedCooler, TheUsesOfTheLimitsAndTheExcessAreaWorkedForOneCooler) {
    const Sized sized = SizeExample("naphtha-cooler.json");
    const rating::GivenCooler given = TwoBaysOf14By40();
    const tool::RatedView view = tool::RateGiven(sized.record, sized.options, given);
    ASSERT_EQ(view.why, "");
    const nlohmann::json rated = nlohmann::json::parse(tool::RatedJsonMembers(view).substr(std::string(", \"rated\": ").size()));
    const nlohmann::json& check = rated.at("check");
    EXPECT_EQ(rated.at("fansPerBay"), 2);
    EXPECT_DOUBLE_EQ(rated.at("airFlowLbH").get<double>(), 2142000.0);
    EXPECT_DOUBLE_EQ(check.at("airFlowLbH").get<double>(), 2142000.0);
    const double capacity = check.at("capacityBtuH");
    const double ratio = check.at("capacityRatio");
    EXPECT_NEAR(ratio, capacity / 9.9e6, 1e-12 * ratio);
    EXPECT_NEAR(rated.at("excessAreaPercent").get<double>(), (ratio / 1.1 - 1.0) * 100.0, 1e-9);
    const nlohmann::json& use = rated.at("limitUse");
    const double uses[] = {
        9.9e6 * 1.1 / capacity,
        check.at("tubePressureDropPsi").get<double>() / 10.0,
        check.at("inletTubeVelocityFtS").get<double>() / check.at("erosionalVelocityFtS").get<double>(),
        check.at("airPressureDropPa").get<double>() / 250.0,
        0.8 / check.at("correctionFactor").get<double>(),
    };
    const char* const names[] = {"capacity", "tube-pressure-drop", "tube-velocity", "air-pressure-drop",
                                 "correction-factor"};
    int holding = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NEAR(use.at(names[i]).get<double>(), uses[i], 1e-12 * uses[i]);
        if (uses[i] > uses[holding]) holding = i;
    }
    EXPECT_NEAR(use.at("fans").get<double>(), 2.0 / 3.0, 1e-15);
    EXPECT_EQ(rated.at("bindingLimit"), names[holding]);
    // The priced quantities are those of the given cooler: 2 bays, 2 x 2 fans.
    EXPECT_EQ(rated.at("quantities").at("numberOfBays"), 2);
    EXPECT_EQ(rated.at("quantities").at("fansTotal"), 4);
}

// A record without a design rates nothing, and says why.
TEST(RatedCooler, NoDesignRatesNothing) {
    rating::GivenCooler given;
    given.bays = 1;
    const tool::RatedView view = tool::RateGiven(tool::CallRecord(), rating::CheckOptions(), given);
    EXPECT_NE(view.why, "");
    const std::string members = tool::RatedJsonMembers(view);
    EXPECT_EQ(members.rfind(", \"rated\": null, \"ratedNote\": \"No cooler was rated: ", 0), 0u) << members;
}

// A cooler rated against the module's design and check that the advisory
// search of the record holds is the cooler rated against them read afresh:
// the same report and JSON, with a design and without one.
TEST(RatedCooler, RatedWithTheSearchsModuleCheckAsWithItsOwn) {
    const Sized sized = SizeExample("naphtha-cooler.json");
    const rating::GivenCooler given = TwoBaysOf14By40();
    const tool::RatedView own = tool::RateGiven(sized.record, sized.options, given);
    const tool::RatedView passed = tool::RateGiven(sized.record, tool::Advise(sized.record, sized.options), given);
    ASSERT_EQ(passed.why, "");
    EXPECT_EQ(tool::RatedJsonMembers(passed), tool::RatedJsonMembers(own));
    EXPECT_EQ(tool::RenderRatedReport(passed), tool::RenderRatedReport(own));
    const tool::CallRecord none;
    const tool::RatedView nothing = tool::RateGiven(none, tool::Advise(none, rating::CheckOptions()), given);
    EXPECT_EQ(tool::RatedJsonMembers(nothing),
              tool::RatedJsonMembers(tool::RateGiven(none, rating::CheckOptions(), given)));
}

}  // namespace
