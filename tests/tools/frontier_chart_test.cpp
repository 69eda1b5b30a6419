// The frontier chart: its points placed on their axes, designs at one place
// sharing one label, and the module's design ringed when it is given.
#include "plot/frontier_chart.h"

#include "tools/svg_elements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three frontier points of 1000 to 2000 ft2 and 5 to 50 hp; the least power
// is also the least cost (one label for both), the module's design apart.
tool::FrontierChart Chart() {
    tool::FrontierChart chart;
    chart.caseName = "case.json";
    chart.frontier = {{1000.0, 50.0}, {1500.0, 20.0}, {2000.0, 5.0}};
    chart.marks = {{tool::FrontierMarkKind::kLeastCost, "least cost", {2000.0, 5.0}},
                   {tool::FrontierMarkKind::kLeastArea, "least area", {1000.0, 50.0}},
                   {tool::FrontierMarkKind::kLeastPower, "least power", {2000.0, 5.0}},
                   {tool::FrontierMarkKind::kModule, "module's design", {1800.0, 30.0}}};
    chart.caption = {"The 3 designs", "The module's design meets every limit and is ringed."};
    return chart;
}

TEST(FrontierChart, PlacesThePointsAndNamesEachPlaceOnce) {
    const std::string svg = tool::RenderFrontierChart(Chart());
    const auto points = Elements(svg, "circle", "frontier-point");
    ASSERT_EQ(points.size(), 3u);
    // Across, 1000 to 2000 ft2 spans the plot 110 to 870 px (ticks of 200
    // ft2); up, 0 to 60 hp (50 hp and a tenth of headroom, 55, up to the next
    // tick of 10) over 490 to 90 px: 50 hp at 490 - 50/60 x 400 = 156.67 px.
    EXPECT_NEAR(Attribute(points[0], "cx"), 110.0, 0.01);
    EXPECT_NEAR(Attribute(points[0], "cy"), 490.0 - 50.0 / 60.0 * 400.0, 0.01);
    EXPECT_NEAR(Attribute(points[2], "cx"), 870.0, 0.01);
    const auto labels = Elements(svg, "text", "mark-label");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_NE(svg.find(">least cost, least power</text>"), std::string::npos);
    EXPECT_EQ(Elements(svg, "circle", "module").size(), 1u);
    EXPECT_NE(svg.find("module&apos;s design"), std::string::npos);
    EXPECT_NE(svg.find("Total fan shaft power (hp)"), std::string::npos);
}

// In SI units: the area in m2 (1 ft2 = 0.09290304 m2), the power in kW.
TEST(FrontierChart, SiViewTurnsTheAxesToSquareMetresAndKilowatts) {
    tool::FrontierChart chart = Chart();
    chart.si = true;
    const std::string svg = tool::RenderFrontierChart(chart);
    EXPECT_NE(svg.find("Bare tube area (m\xC2\xB2)"), std::string::npos);
    EXPECT_NE(svg.find("Total fan shaft power (kW)"), std::string::npos);
    // 1000 to 2000 ft2 are 92.9 to 185.8 m2: an axis from 80 to 200 m2 by 20.
    const auto points = Elements(svg, "circle", "frontier-point");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(Attribute(points[0], "cx"), 110.0 + (92.90304 - 80.0) / 120.0 * 760.0, 0.01);
}

}  // namespace
