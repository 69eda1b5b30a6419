// The hotter days of a cooler as an SVG chart: the process outlet
// temperature up against the air inlet temperature across, one line per
// design, the target outlet (the case's) as a dashed line across the plot
// and the design's air inlet as a dotted line up; a point capped at the
// largest admissible duty is ringed. In deg F, or in K with `si`.
#pragma once

#include <string>
#include <vector>

namespace tool {

struct HotterDaysPoint {
    double airInletF = 0.0;
    double processOutletF = 0.0;
    bool capped = false;
};

struct HotterDaysLine {
    std::string name;  // as the legend names the design ("module's design")
    std::vector<HotterDaysPoint> points;
};

struct HotterDaysChart {
    std::string caseName;
    bool si = false;
    double targetOutletF = 0.0;
    double designAirInletF = 0.0;
    std::vector<HotterDaysLine> lines;
};

// The SVG document; each line's points in any order of their air inlets.
std::string RenderHotterDaysChart(const HotterDaysChart& chart);

}  // namespace tool
