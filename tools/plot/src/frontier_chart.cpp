#include "plot/frontier_chart.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "common/svg_document.h"

#include <algorithm>
#include <limits>

namespace tool {
namespace {

constexpr PlotBox kPlot;
constexpr double kPointRadius = 3.5;
// The half width of the markers of the named designs.
constexpr double kMarkHalfWidth = 7.0;

// The chart's own classes, after those of every chart (OpenChart).
const char* const kStyle =
    "    .frontier-line { fill: none; stroke: #1f5fa8; stroke-width: 2; }\n"
    "    .frontier-point { fill: #1f5fa8; }\n"
    "    .least-cost { fill: #2e8b57; stroke: #1a1a1a; stroke-width: 1; }\n"
    "    .least-area { fill: #b03a2e; stroke: #1a1a1a; stroke-width: 1; }\n"
    "    .least-power { fill: #d08a00; stroke: #1a1a1a; stroke-width: 1; }\n"
    "    .module { fill: none; stroke: #6b2fa0; stroke-width: 2.5; }\n"
    "    .mark-label { font-weight: bold; }\n";

const char* MarkClass(FrontierMarkKind kind) {
    switch (kind) {
    case FrontierMarkKind::kLeastCost: return "least-cost";
    case FrontierMarkKind::kLeastArea: return "least-area";
    case FrontierMarkKind::kLeastPower: return "least-power";
    default: return "module";
    }
}

// A marker centred on (x, y): a diamond for the least cost, a square for the
// least area, a triangle for the least power, a ring for the module's design.
void Marker(SvgDocument& svg, FrontierMarkKind kind, double x, double y) {
    const double h = kMarkHalfWidth;
    const std::string cls = MarkClass(kind);
    switch (kind) {
    case FrontierMarkKind::kLeastCost:
        svg.Raw("  <polygon class=\"" + cls + "\" points=\"" + PlotPoint(x, y - h) + " " + PlotPoint(x + h, y) + " " +
                PlotPoint(x, y + h) + " " + PlotPoint(x - h, y) + "\"/>\n");
        break;
    case FrontierMarkKind::kLeastArea: svg.Rect(x - h + 1.5, y - h + 1.5, 2.0 * h - 3.0, 2.0 * h - 3.0, "least-area"); break;
    case FrontierMarkKind::kLeastPower:
        svg.Raw("  <polygon class=\"" + cls + "\" points=\"" + PlotPoint(x, y - h) + " " + PlotPoint(x + h, y + h) + " " +
                PlotPoint(x - h, y + h) + "\"/>\n");
        break;
    default: svg.Circle(x, y, h + 2.0, "module");
    }
}

}  // namespace

std::string RenderFrontierChart(const FrontierChart& chart) {
    // The figures in the chart's units: ft2 and hp, or m2 and kW.
    const auto inUnits = [&](FrontierChartPoint p) {
        casefile::SiValue si;
        if (chart.si && casefile::ToSi(p.bareArea, "ft2", si)) p.bareArea = si.value;
        if (chart.si && casefile::ToSi(p.totalFanPower, "hp", si)) p.totalFanPower = si.value;
        return p;
    };
    double smallestArea = std::numeric_limits<double>::infinity();
    double largestArea = 0.0;
    double largestPower = 0.0;
    const auto widen = [&](const FrontierChartPoint& p) {
        smallestArea = std::min(smallestArea, p.bareArea);
        largestArea = std::max(largestArea, p.bareArea);
        largestPower = std::max(largestPower, p.totalFanPower);
    };
    std::vector<FrontierChartPoint> frontier;
    for (const FrontierChartPoint& p : chart.frontier) frontier.push_back(inUnits(p));
    std::vector<FrontierMark> marks = chart.marks;
    for (FrontierMark& mark : marks) mark.at = inUnits(mark.at);
    for (const FrontierChartPoint& p : frontier) widen(p);
    for (const FrontierMark& mark : marks) widen(mark.at);
    const Axis area = Spanning(std::min(smallestArea, largestArea), largestArea);
    // A tenth of headroom above the highest power, for its label.
    const Axis power = FromZero(largestPower * 1.1, false);
    const auto x = [&](double value) { return Place(value, area, kPlot.left, kPlot.right); };
    const auto y = [&](double value) { return Place(value, power, kPlot.bottom, kPlot.top); };

    SvgDocument svg;
    OpenFramedChart(svg, kStyle,
                    {"Fan power against bare tube area: the advisory designs' frontier", chart.caseName,
                     chart.si ? "Bare tube area (m\xC2\xB2)" : "Bare tube area (ft\xC2\xB2)",
                     chart.si ? "Total fan shaft power (kW)" : "Total fan shaft power (hp)"},
                    area, power, kPlot);

    std::string run;
    for (const FrontierChartPoint& p : frontier)
        run += (run.empty() ? "" : " ") + PlotPoint(x(p.bareArea), y(p.totalFanPower));
    if (!run.empty()) svg.Polyline(run, "frontier-line");
    for (const FrontierChartPoint& p : frontier) svg.Circle(x(p.bareArea), y(p.totalFanPower), kPointRadius, "frontier-point");

    // The named designs, each label once per place: designs at the same
    // place (the least cost may be the least power) share it.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const FrontierMark& mark = marks[i];
        Marker(svg, mark.kind, x(mark.at.bareArea), y(mark.at.totalFanPower));
        bool labelled = false;
        std::string label = mark.name;
        for (std::size_t j = 0; j < marks.size(); ++j) {
            const bool samePlace = marks[j].at.bareArea == mark.at.bareArea &&
                                   marks[j].at.totalFanPower == mark.at.totalFanPower;
            if (!samePlace || j == i) continue;
            if (j < i) labelled = true;
            else label += ", " + marks[j].name;
        }
        if (labelled) continue;
        // Above and right of the marker, where a frontier falling to the
        // right leaves the plot empty; below and left of it (as empty) near
        // the right of the frame.
        const double at = x(mark.at.bareArea);
        const bool left = at > kPlot.right - 160.0;
        svg.Text(left ? at - 12.0 : at + 12.0, y(mark.at.totalFanPower) + (left ? 22.0 : -10.0), "mark-label", "",
                 label, left ? " text-anchor=\"end\"" : "");
    }
    for (std::size_t line = 0; line < chart.caption.size(); ++line)
        svg.Text(30.0, kChartHeight - 40.0 + 20.0 * line, "case", line == 0 ? "caption" : "", chart.caption[line]);
    svg.Raw("</svg>\n");
    return svg.Document();
}

}  // namespace tool
