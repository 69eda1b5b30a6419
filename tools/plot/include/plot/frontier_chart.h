// The chart of --svg --frontier as an SVG drawing: the total fan power
// (up, hp or kW) against the bare tube area (across, ft2 or m2) of every
// design of the advisory design's area-power frontier, a point each joined
// in ascending area, the named designs marked on it (least cost, least area,
// least power, and the module's own when it meets every limit), and a
// caption below the plot.
#pragma once

#include "plot/chart_axes.h"

#include <string>
#include <vector>

namespace tool {

// A design as the chart places it.
struct FrontierChartPoint {
    double bareArea = 0.0;       // ft2, whole cooler
    double totalFanPower = 0.0;  // hp, whole cooler
};

// A design marked and named ("least cost"); `kind` picks its marker.
enum class FrontierMarkKind { kLeastCost, kLeastArea, kLeastPower, kModule };
struct FrontierMark {
    FrontierMarkKind kind = FrontierMarkKind::kLeastCost;
    std::string name;
    FrontierChartPoint at;
};

struct FrontierChart {
    std::string caseName;
    bool si = false;  // the area in m2, the power in kW
    std::vector<FrontierChartPoint> frontier;  // in ascending area
    std::vector<FrontierMark> marks;
    std::vector<std::string> caption;  // under the plot, a line each (two fit)
};

// The SVG document: one circle of the class "frontier-point" for each
// frontier point; marks at the same place share one label.
std::string RenderFrontierChart(const FrontierChart& chart);

}  // namespace tool
