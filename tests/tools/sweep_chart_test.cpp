// The plot library: the sweep chart of a --vary study.
#include "plot/sweep_chart.h"

#include "casefile/case_file.h"
#include "tools/svg_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

// --- Sweep chart ----------------------------------------------------------------

casefile::Outcome SweepOutcome(double area, int bays) {
    casefile::Outcome outcome;
    outcome.result = 1;
    outcome.parameters = {{"CpNumberBays", std::to_string(bays)},
                          {"CpBareTubeAreaFirstService", std::to_string(area) + "\nSF"}};
    return outcome;
}

// Values 0 to 40 across 110 to 870 px (19 px a unit); areas up to 500 ft2 on
// an axis of 0 to 500 from 490 to 90 px (0.8 px a ft2); up to 3 bays on an
// axis of 0 to 4 (100 px a bay). The failed call at 10 is a gap, crossed on
// both lines; the value at 30 has the fallback U and is ringed.
TEST(SweepChart, PlacesTheSeriesOnTheirAxesWithGaps) {
    tool::SweepChart chart{"cooler <1>.json", "Duty", "MMBTU/H", false, {}};
    casefile::Outcome failed;
    failed.result = 0;
    // Given out of order: the chart sorts them by value.
    chart.points = {tool::SweepPointOf(30.0, SweepOutcome(400.0, 2), true),
                    tool::SweepPointOf(0.0, SweepOutcome(100.0, 1)), tool::SweepPointOf(10.0, failed, true),
                    tool::SweepPointOf(20.0, SweepOutcome(300.0, 2)), tool::SweepPointOf(40.0, SweepOutcome(500.0, 3))};
    EXPECT_FALSE(chart.points[2].sized);
    EXPECT_FALSE(chart.points[2].uFallback);  // a call that sized nothing has no design U
    const std::string svg = tool::RenderSweepChart(chart);

    const std::vector<std::string> areas = Elements(svg, "circle", "area-point");
    ASSERT_EQ(areas.size(), 4u);
    const double expectedX[] = {110.0, 490.0, 680.0, 870.0};   // 0, 20, 30, 40
    const double expectedY[] = {410.0, 250.0, 170.0, 90.0};    // 100, 300, 400, 500 ft2
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_DOUBLE_EQ(Attribute(areas[i], "cx"), expectedX[i]);
        EXPECT_DOUBLE_EQ(Attribute(areas[i], "cy"), expectedY[i]);
    }
    const std::vector<std::string> bays = Elements(svg, "rect", "bays-point");
    ASSERT_EQ(bays.size(), 4u);
    EXPECT_DOUBLE_EQ(Attribute(bays[0], "y") + 4.0, 390.0);  // 1 bay
    EXPECT_DOUBLE_EQ(Attribute(bays[3], "y") + 4.0, 190.0);  // 3 bays

    // The gap at 10 (300 px) breaks both lines into a run before and one after.
    const std::vector<std::string> gaps = Elements(svg, "line", "gap");
    ASSERT_EQ(gaps.size(), 2u);  // the gap and the legend's sample
    EXPECT_DOUBLE_EQ(Attribute(gaps[0], "x1"), 300.0);
    EXPECT_EQ(Elements(svg, "polyline", "area-line").size(), 2u);
    EXPECT_EQ(Elements(svg, "polyline", "bays-line").size(), 2u);
    EXPECT_NE(svg.find("points=\"490.00,250.00 680.00,170.00 870.00,90.00\""), std::string::npos);
    // Crossed where each line would pass, half way between its neighbours:
    // the area at (410 + 250) / 2 = 330 px, the bays at (390 + 290) / 2 = 340.
    const std::vector<std::string> areaCross = Elements(svg, "line", "area-failed");
    const std::vector<std::string> baysCross = Elements(svg, "line", "bays-failed");
    ASSERT_EQ(areaCross.size(), 2u);
    ASSERT_EQ(baysCross.size(), 4u);  // and the legend's sample
    EXPECT_DOUBLE_EQ(Attribute(areaCross[0], "x1"), 294.0);
    EXPECT_DOUBLE_EQ(Attribute(areaCross[0], "y1"), 324.0);
    EXPECT_DOUBLE_EQ(Attribute(baysCross[0], "y1"), 334.0);

    // The fallback U at 30: a ring around both of its points, named in the legend.
    const std::vector<std::string> rings = Elements(svg, "circle", "fallback");
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_DOUBLE_EQ(Attribute(rings[0], "cx"), 680.0);
    EXPECT_DOUBLE_EQ(Attribute(rings[0], "cy"), 170.0);
    EXPECT_DOUBLE_EQ(Attribute(rings[1], "cy"), 290.0);  // 2 bays
    EXPECT_NE(svg.find(">design U 505 (fallback)</text>"), std::string::npos);

    EXPECT_NE(svg.find(">Bare tube area and number of bays over duty</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Duty (MMBTU/H)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">cooler &lt;1&gt;.json</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Bare tube area (ft\xC2\xB2)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Number of bays</text>"), std::string::npos);
}

// Without a fallback U the legend does not name it; a failed value with no
// sized value beside it is crossed on the axis.
TEST(SweepChart, FailedValueAloneIsCrossedOnTheAxis) {
    casefile::Outcome failed;
    failed.result = 0;
    tool::SweepChart chart{"case.json", "Tube length", "FEET", false, {tool::SweepPointOf(30.0, failed)}};
    const std::string svg = tool::RenderSweepChart(chart);
    const std::vector<std::string> cross = Elements(svg, "line", "area-failed");
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_DOUBLE_EQ(Attribute(cross[0], "y1"), 484.0);  // 490 px, the axis, less the cross's half width
    EXPECT_TRUE(Elements(svg, "circle", "fallback").empty());
    EXPECT_EQ(svg.find("legend-fallback"), std::string::npos);
}

// An SI chart gives the area in m2: 500 ft2 = 500 x 0.09290304 = 46.45152 m2
// on an axis of 0 to 50 (a step of 10), so 100 ft2 = 9.290304 m2 stands at
// 490 - 9.290304 / 50 x 400 = 415.68 px.
TEST(SweepChart, SiChartGivesTheAreaInSquareMetres) {
    tool::SweepChart chart{"case.json", "Air cooler inlet temperature", "DEG C", true,
                           {tool::SweepPointOf(20.0, SweepOutcome(100.0, 1)),
                            tool::SweepPointOf(40.0, SweepOutcome(500.0, 3))}};
    const std::string svg = tool::RenderSweepChart(chart);
    const std::vector<std::string> areas = Elements(svg, "circle", "area-point");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(Attribute(areas[0], "cy"), 415.68, 0.005);
    EXPECT_NEAR(Attribute(areas[1], "cy"), 118.39, 0.005);  // 490 - 46.45152 / 50 x 400
    EXPECT_NE(svg.find(">Bare tube area (m\xC2\xB2)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">50</text>"), std::string::npos);  // the top tick
    EXPECT_NE(svg.find(">Air cooler inlet temperature (DEG C)</text>"), std::string::npos);
}

}  // namespace
