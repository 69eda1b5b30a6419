// The sketch library: the plan-view sketch of a sized cooler.
#include "sketch/cooler_sketch.h"

#include "casefile/case_file.h"
#include "tools/svg_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

// --- Sketch ----------------------------------------------------------------

casefile::Outcome SizedOutcome() {
    casefile::Outcome outcome;
    outcome.result = 1;
    outcome.parameters = {
        {"DUTY", "2000000.000000\nBTU/H"}, {"CpNumberBays", "2"}, {"Number of Fans Per Bay", "4"},
        {"CpBayWidth", "10.000000\nFEET"}, {"CpNumberTubeRows", "4"}, {"CpTubeLength", "40.000000\nFEET"},
        {"CpBareTubeAreaFirstService", "6000.000000\nSF"},
        {"OVERALL HEAT TRANSFER COEFFICIENT", "70.500000\nBTU/H/SF/DEG F"},
    };
    return outcome;
}

TEST(CoolerSketch, DrawsBaysAndFansToScale) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("two <bays> & fans", SizedOutcome(), design, why)) << why;
    const std::string svg = tool::RenderCoolerSketch(design);

    // Two 10 ft bays side by side and 40 ft tubes in a 580 x 500 plan box:
    // min(580 / 20, 500 / 40) = 12.5 px per ft, so each bay is 125 x 500.
    const std::vector<std::string> bays = Elements(svg, "rect", "bay");
    ASSERT_EQ(bays.size(), 2u);
    for (const std::string& bay : bays) {
        EXPECT_DOUBLE_EQ(Attribute(bay, "width"), 125.0);
        EXPECT_DOUBLE_EQ(Attribute(bay, "height"), 500.0);
    }
    EXPECT_DOUBLE_EQ(Attribute(bays[1], "x") - Attribute(bays[0], "x"), 125.0);

    // Four fans a bay, one per 10 ft of tube, centred on each share: 5, 15,
    // 25 and 35 ft down the 80 px top, at 12.5 px per ft. The fan covers 40 %
    // of the 0.85 x 10 x 10 = 85 ft2 it serves: sqrt(4 x 0.4 x 85 / pi) =
    // 6.580 ft across, radius 3.290 ft = 41.12 px.
    const std::vector<std::string> fans = Elements(svg, "circle", "fan");
    ASSERT_EQ(fans.size(), 8u);
    const double centres[] = {142.5, 267.5, 392.5, 517.5};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(Attribute(fans[i], "cy"), centres[i]);
    EXPECT_NEAR(Attribute(fans[0], "r"), 41.12, 0.01);
    EXPECT_NEAR(tool::SketchFanDiameter(design), 6.580, 0.001);

    EXPECT_NE(svg.find(">40 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">10 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2 bays x 10 ft = 20 ft</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Duty: 2000000 BTU/h</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Bare tube area: 6000.0 ft\xC2\xB2</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Scale: 1 ft = 12.500 px</text>"), std::string::npos);
    // The case name stands escaped in the heading.
    EXPECT_NE(svg.find("two &lt;bays&gt; &amp; fans"), std::string::npos);
}

// The SI view adds the SI values under the title block's rows:
// 2e6 BTU/h = 586.142 kW, 10 ft x 40 ft = 3.048 m x 12.192 m,
// 6000 ft2 = 557.418 m2, 70.5 BTU/h/ft2/F = 400.318 W/m2/K.
TEST(CoolerSketch, SiViewInTheTitleBlock) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("case", SizedOutcome(), design, why)) << why;
    EXPECT_EQ(tool::RenderCoolerSketch(design).find("title-duty-si"), std::string::npos);
    design.si = true;
    const std::string svg = tool::RenderCoolerSketch(design);
    EXPECT_NE(svg.find("id=\"title-duty-si\" x=\"720.00\" y=\"430.00\">= 586.142 kW</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">= 3.048 m x 12.192 m</text>"), std::string::npos);
    EXPECT_NE(svg.find(">= 557.418 m2</text>"), std::string::npos);
    EXPECT_NE(svg.find(">= 400.318 W/m2/K</text>"), std::string::npos);
    // Twelve rows of 26 px and 8 px: the block still ends 20 px above the bottom.
    const std::vector<std::string> block = Elements(svg, "rect", "titleblock");
    ASSERT_EQ(block.size(), 1u);
    EXPECT_DOUBLE_EQ(Attribute(block[0], "y") + Attribute(block[0], "height"), 680.0);
}

// An SI sketch is dimensioned in m: 40 ft = 12.192 m, 10 ft = 3.048 m, two
// bays 6.096 m; 12.5 px a ft is 12.5 / 0.3048 = 41.010 px a m; the fans,
// 6.580 ft, are 2.0056 m across.
TEST(CoolerSketch, SiSketchIsDimensionedInMetres) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("case", SizedOutcome(), design, why)) << why;
    design.si = true;
    const std::string svg = tool::RenderCoolerSketch(design);
    EXPECT_NE(svg.find(">12.192 m</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">3.048 m</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2 bays x 3.048 m = 6.096 m</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Scale: 1 m = 41.010 px</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Fans drawn 2.01 m across: 40 % of</text>"), std::string::npos);
    EXPECT_EQ(svg.find(" ft</text>"), std::string::npos);
}

// The title block names a design U that is the window's midpoint.
TEST(CoolerSketch, FallbackUIsNamed) {
    tool::SketchDesign design;
    std::string why;
    ASSERT_TRUE(tool::DesignFromOutcome("case", SizedOutcome(), design, why)) << why;
    design.overallU = 505.0;
    EXPECT_NE(tool::RenderCoolerSketch(design).find(">U: 505.00 BTU/h/ft\xC2\xB2/\xC2\xB0" "F</text>"),
              std::string::npos);
    design.uFallback = true;
    EXPECT_NE(tool::RenderCoolerSketch(design).find(">U: 505 (fallback) BTU/h/ft\xC2\xB2/\xC2\xB0" "F</text>"),
              std::string::npos);
}

TEST(CoolerSketch, LongCaseNameIsCutBetweenCharacters) {
    tool::SketchDesign design;
    std::string why;
    // 63 ASCII bytes, then the two bytes of U+00B0: byte 64 is the second of
    // them, so the cut comes before the sign and it never stands half drawn.
    const std::string name = std::string(63, 'n') + "\xC2\xB0" + "tail";
    ASSERT_TRUE(tool::DesignFromOutcome(name, SizedOutcome(), design, why));
    const std::string svg = tool::RenderCoolerSketch(design);
    EXPECT_NE(svg.find("plan view: " + std::string(63, 'n') + "...</text>"), std::string::npos);
    EXPECT_EQ(svg.find("tail"), std::string::npos);
}

TEST(CoolerSketch, FanCircleStaysInsideItsShareOfTheBay) {
    // One fan on a 20 ft x 20 ft bay: 40 % of 0.85 x 400 ft2 needs a fan
    // sqrt(4 x 0.4 x 340 / pi) = 13.16 ft across, inside 0.9 x 20 = 18 ft.
    // Eight fans on a 20 ft x 40 ft bay: 5 ft of tube each, so the circle is
    // held to 0.9 x 5 = 4.5 ft although coverage alone would ask 6.58 ft.
    tool::SketchDesign design;
    design.bays = 1;
    design.bayWidth = 20.0;
    design.tubeLength = 20.0;
    design.fansPerBay = 1;
    EXPECT_NEAR(tool::SketchFanDiameter(design), 13.16, 0.01);
    design.tubeLength = 40.0;
    design.fansPerBay = 8;
    EXPECT_DOUBLE_EQ(tool::SketchFanDiameter(design), 4.5);
}

TEST(CoolerSketch, RefusesACallThatSizedNothing) {
    struct Case {
        const char* what;
        int result;
        const char* key;
        const char* text;
    };
    const Case kCases[] = {
        {"result 0", 0, nullptr, nullptr},
        {"no bays", 1, "CpNumberBays", "0"},
        {"no width", 1, "CpBayWidth", "0.000000\nFEET"},
        {"no tube length", 1, "CpTubeLength", "nan\nFEET"},
        {"a text that holds no number", 1, "CpBayWidth", "wide"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        casefile::Outcome outcome = SizedOutcome();
        outcome.result = c.result;
        for (auto& [name, text] : outcome.parameters)
            if (c.key != nullptr && name == c.key) text = c.text;
        tool::SketchDesign design;
        std::string why;
        EXPECT_FALSE(tool::DesignFromOutcome("case", outcome, design, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
