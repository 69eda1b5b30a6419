// The hotter days of the designs beside the module's: a rated cooler that is
// the module's design simulates as the module's design does; each advisory
// design, which carries max(1, overdesign factor) times the duty at the
// design's air, carries its whole duty there and keeps it up to air at least
// as hot as the design's.
#include "report/advisory_report.h"
#include "report/check_report.h"
#include "report/rated_report.h"
#include "report/simulation_report.h"

#include "rating/generated_services.h"
#include "sized_example.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using sized_example::kExamples;
using sized_example::Sized;
using sized_example::ModuleDesignGiven;
using sized_example::SizeExample;

// The module's own design given back to rate, its air as the check's air
// flow (one bay in each example, so the flow per bay is the whole flow, to
// the bit): the same cooler at the same air inlets, so the same points and
// the same hottest air, byte for byte in the report's JSON.
TEST(DesignSimulation, ARatedCoolerThatIsTheModulesDesignSimulatesAsIt) {
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const Sized sized = SizeExample(example);
        ASSERT_EQ(sized.record->numberOfBays, 1);
        const rating::GivenCooler given = ModuleDesignGiven(sized);
        const nlohmann::json report = nlohmann::json::parse(
            tool::RenderReportJson(sized.outcome, sized.record, sized.options, tool::AdvisoryPart::kLeftOut, given));
        ASSERT_TRUE(report.at("rated").is_object());
        ASSERT_TRUE(report.at("simulation").is_object());
        EXPECT_EQ(report.at("rated").at("simulation").dump(), report.at("simulation").dump());
        EXPECT_FALSE(report.at("simulation").at("hottestAirInletF").is_null());
    }
}

// An acceptable advisory design has a check capacity of at least
// max(1, factor) x Q >= Q at the design's air inlet with the case's own ends
// (phi = 1). The capacity less phi Q falls with phi, so the root is at
// phi >= 1, unless the largest admissible phi comes first (capped); and the
// capacity at phi = 1 falls as the air warms, so the hottest air for the
// duty is at or above the design's. Within the bisections' widths (1e-12 in
// phi, 1e-9 F) and the rounding of the air outlet's heat balance.
void ExpectTheDutyCarriedAtTheDesignsAir(const rating::Simulation& days) {
    ASSERT_FALSE(days.points.empty());
    const rating::SimulationPoint& design = days.points.front();
    ASSERT_EQ(design.airInletTemperature, days.designAirInletTemperature);
    EXPECT_TRUE(design.capped || design.dutyFraction >= 1.0 - 1e-9) << design.dutyFraction;
    ASSERT_TRUE(days.hottestAirInlet.has_value());
    EXPECT_GE(*days.hottestAirInlet, days.designAirInletTemperature - 1e-6);
    EXPECT_GE(days.margin, -1e-6);
}

TEST(DesignSimulation, EachAdvisoryDesignCarriesItsDutyAtTheDesignsAir) {
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        const Sized sized = SizeExample(example);
        const tool::Advice advice = tool::Advise(sized.record, sized.options);
        for (const char* name : {"leastCost", "leastArea", "leastPower"}) {
            SCOPED_TRACE(name);
            const rating::AdvisoryDesign* design = tool::AdvisoryDesignNamed(advice, name);
            ASSERT_NE(design, nullptr);
            ExpectTheDutyCarriedAtTheDesignsAir(tool::CandidateHotterDays(design->design, advice.input.design));
        }
        EXPECT_EQ(tool::AdvisoryDesignNamed(advice, "module"), nullptr);
    }
}

// The same of generated services of every kind, overdesign factors from 0.9
// to 1.25 among them, on the small grid.
TEST(DesignSimulation, EachAdvisoryDesignOfGeneratedServicesCarriesItsDutyAtTheDesignsAir) {
    const std::vector<rating::AdvisoryInput> inputs = services::Drawn({20270103, services::kEveryKind, {}, 2});
    int found = 0;
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        SCOPED_TRACE(n);
        const rating::AdvisoryResult result = rating::SearchAdvisoryDesign(inputs[n], services::SmallGrid());
        if (!result.found) continue;
        ++found;
        for (const rating::AdvisoryDesign* design : {&result.leastCost, &result.leastArea, &result.leastPower})
            ExpectTheDutyCarriedAtTheDesignsAir(tool::CandidateHotterDays(design->design, inputs[n].design));
    }
    EXPECT_GE(found, 4);  // most draws have a design; the test must not pass on none
}

}  // namespace
