#include "plot/sweep_chart.h"

#include "common/number_text.h"
#include "common/svg_document.h"
#include "plot/chart_axes.h"

#include <algorithm>
#include <cmath>

namespace tool {
namespace {

// The plot area, inside the axes.
constexpr PlotBox kPlot;
constexpr double kPlotLeft = kPlot.left;
constexpr double kPlotRight = kPlot.right;
constexpr double kPlotTop = kPlot.top;
constexpr double kPlotBottom = kPlot.bottom;

// A study of one value: the axis spans it by this much on either side.
constexpr double kSingleValueHalfSpan = 0.5;

constexpr double kPointRadius = 4.0;
// Half the width of the cross that marks a value sized nothing, and the
// radius of the ring around a point whose design U is the fallback.
constexpr double kCrossHalfWidth = 6.0;
constexpr double kFallbackRingRadius = 8.0;

// The chart's own classes, after those of every chart (OpenChart).
const char* const kStyle =
    "    .area-line { fill: none; stroke: #1f5fa8; stroke-width: 2.5; }\n"
    "    .area-point { fill: #1f5fa8; }\n"
    "    .bays-line { fill: none; stroke: #b03a2e; stroke-width: 2; stroke-dasharray: 6 3; }\n"
    "    .bays-point { fill: #b03a2e; }\n"
    "    .gap { stroke: #6b6b6b; stroke-width: 1.5; stroke-dasharray: 2 4; }\n"
    "    .area-failed { stroke: #1f5fa8; stroke-width: 2.5; }\n"
    "    .bays-failed { stroke: #b03a2e; stroke-width: 2.5; }\n"
    "    .fallback { fill: none; stroke: #d08a00; stroke-width: 2; }\n"
    "    .area-axis { fill: #1f5fa8; }\n"
    "    .bays-axis { fill: #b03a2e; }\n";


// A cross centred on (x, y), for a value that sized nothing.
void Cross(SvgDocument& svg, double x, double y, const char* cls) {
    svg.Line(x - kCrossHalfWidth, y - kCrossHalfWidth, x + kCrossHalfWidth, y + kCrossHalfWidth, cls);
    svg.Line(x - kCrossHalfWidth, y + kCrossHalfWidth, x + kCrossHalfWidth, y - kCrossHalfWidth, cls);
}

// Where a line would pass at points[at], a value that sized nothing: between
// the sized values on either side, level with the one there is, or on the
// axis when none is. `height` gives a sized point's height in px.
template <typename Height>
double HeightAcrossGap(const std::vector<SweepPoint>& points, std::size_t at, Height height) {
    const SweepPoint* before = nullptr;
    const SweepPoint* after = nullptr;
    for (std::size_t i = at; i-- > 0;) {
        if (points[i].sized) {
            before = &points[i];
            break;
        }
    }
    for (std::size_t i = at + 1; i < points.size(); ++i) {
        if (points[i].sized) {
            after = &points[i];
            break;
        }
    }
    if (before == nullptr && after == nullptr) return kPlotBottom;
    if (before == nullptr || after == nullptr) return height(before != nullptr ? *before : *after);
    const double share = (points[at].value - before->value) / (after->value - before->value);
    return height(*before) + share * (height(*after) - height(*before));
}

// The varied input in plain words, with its units in brackets.
std::string AcrossTitle(const SweepChart& chart) {
    return chart.variedUnits.empty() ? chart.variedName : chart.variedName + " (" + chart.variedUnits + ")";
}

// "Air cooler inlet temperature" as it reads inside a sentence.
std::string InSentence(std::string name) {
    if (name.size() > 1 && name[0] >= 'A' && name[0] <= 'Z' && !(name[1] >= 'A' && name[1] <= 'Z'))
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

}  // namespace

SweepPoint SweepPointOf(double value, const casefile::Outcome& outcome, bool uFallback) {
    SweepPoint point;
    point.value = value;
    if (outcome.result != 1) return point;
    const std::string* area = casefile::ResultText(outcome, "CpBareTubeAreaFirstService");
    const std::string* baysText = casefile::ResultText(outcome, "CpNumberBays");
    double bays = 0.0;
    std::string units;
    point.sized = area != nullptr && baysText != nullptr && ReadLeadingNumber(*area, point.bareTubeArea, units) &&
                  std::isfinite(point.bareTubeArea) && ReadLeadingNumber(*baysText, bays, units) && bays >= 0.0;
    point.bays = point.sized ? static_cast<int>(bays) : 0;
    point.uFallback = point.sized && uFallback;
    return point;
}

std::string RenderSweepChart(const SweepChart& chart) {
    std::vector<SweepPoint> points = chart.points;
    std::stable_sort(points.begin(), points.end(),
                     [](const SweepPoint& a, const SweepPoint& b) { return a.value < b.value; });
    // The area in the chart's units: ft2, or m2.
    casefile::SiValue areaSi;
    for (SweepPoint& point : points) {
        if (chart.si && casefile::ToSi(point.bareTubeArea, "ft2", areaSi)) point.bareTubeArea = areaSi.value;
    }

    Axis across;
    if (!points.empty()) {
        across.low = points.front().value;
        across.high = points.back().value;
    }
    if (!(across.high > across.low)) {
        across.low -= kSingleValueHalfSpan;
        across.high += kSingleValueHalfSpan;
    }
    across.step = NiceStep(across.high - across.low);
    double largestArea = 0.0;
    int mostBays = 0;
    for (const SweepPoint& point : points) {
        if (!point.sized) continue;
        largestArea = std::max(largestArea, point.bareTubeArea);
        mostBays = std::max(mostBays, point.bays);
    }
    const Axis area = FromZero(largestArea, false);
    const Axis bays = FromZero(mostBays + 1, true);  // a bay of headroom, off the frame
    const auto x = [&](double value) { return Place(value, across, kPlotLeft, kPlotRight); };

    SvgDocument svg;
    OpenChart(svg, kStyle);
    svg.Text(30.0, 32.0, "heading", "title",
             "Bare tube area and number of bays over " + InSentence(chart.variedName));
    svg.Text(30.0, 54.0, "case", "case", chart.caseName);

    // Ticks and grid: across at the nice steps inside the range, up at the
    // area's steps, with the bays' own steps on the right.
    const double firstTick = std::ceil(across.low / across.step - 1e-9) * across.step;
    TicksAcross(svg, across, kPlot, firstTick);
    TicksUp(svg, area, kPlot, "area-axis");
    for (double tick = 0.0; tick <= bays.high + 1e-9; tick += bays.step) {
        const double y = Place(tick, bays, kPlotBottom, kPlotTop);
        svg.Line(kPlotRight, y, kPlotRight + 6.0, y, "tick");
        svg.Text(kPlotRight + 10.0, y + 4.0, "bays-axis", "", TickText(tick));
    }
    svg.Rect(kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop, "frame");

    // Axis titles with their units.
    const double middleUp = (kPlotTop + kPlotBottom) / 2.0;
    svg.Text((kPlotLeft + kPlotRight) / 2.0, kPlotBottom + 50.0, "axis-title", "axis-across", AcrossTitle(chart),
             " text-anchor=\"middle\"");
    svg.Text(40.0, middleUp, "area-axis", "axis-area",
             chart.si ? "Bare tube area (m\xC2\xB2)" : "Bare tube area (ft\xC2\xB2)",
             " text-anchor=\"middle\" transform=\"rotate(-90 40.00 " + SvgCoordinate(middleUp) + ")\"");
    svg.Text(940.0, middleUp, "bays-axis", "axis-bays", "Number of bays",
             " text-anchor=\"middle\" transform=\"rotate(90 940.00 " + SvgCoordinate(middleUp) + ")\"");

    // The two series, each line broken where a call sized nothing.
    std::string areaRun;
    std::string baysRun;
    const auto endRuns = [&]() {
        if (!areaRun.empty()) svg.Polyline(areaRun, "area-line");
        if (!baysRun.empty()) svg.Polyline(baysRun, "bays-line");
        areaRun.clear();
        baysRun.clear();
    };
    for (const SweepPoint& point : points) {
        if (!point.sized) {
            endRuns();
            svg.Line(x(point.value), kPlotTop, x(point.value), kPlotBottom, "gap");
            continue;
        }
        const double areaY = Place(point.bareTubeArea, area, kPlotBottom, kPlotTop);
        const double baysY = Place(point.bays, bays, kPlotBottom, kPlotTop);
        areaRun += (areaRun.empty() ? "" : " ") + PlotPoint(x(point.value), areaY);
        baysRun += (baysRun.empty() ? "" : " ") + PlotPoint(x(point.value), baysY);
    }
    endRuns();
    const auto areaHeight = [&](const SweepPoint& point) {
        return Place(point.bareTubeArea, area, kPlotBottom, kPlotTop);
    };
    const auto baysHeight = [&](const SweepPoint& point) { return Place(point.bays, bays, kPlotBottom, kPlotTop); };
    bool anyFallback = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SweepPoint& point = points[i];
        if (!point.sized) {
            // Crossed on both lines, where each would pass.
            Cross(svg, x(point.value), HeightAcrossGap(points, i, areaHeight), "area-failed");
            Cross(svg, x(point.value), HeightAcrossGap(points, i, baysHeight), "bays-failed");
            continue;
        }
        svg.Circle(x(point.value), areaHeight(point), kPointRadius, "area-point");
        svg.Rect(x(point.value) - kPointRadius, baysHeight(point) - kPointRadius, 2.0 * kPointRadius,
                 2.0 * kPointRadius, "bays-point");
        if (point.uFallback) {
            svg.Circle(x(point.value), areaHeight(point), kFallbackRingRadius, "fallback");
            svg.Circle(x(point.value), baysHeight(point), kFallbackRingRadius, "fallback");
            anyFallback = true;
        }
    }

    // The legend, above the plot on the right.
    constexpr double kLegendY = 76.0;
    svg.Line(430.0, kLegendY, 460.0, kLegendY, "area-line");
    svg.Text(466.0, kLegendY + 4.0, "area-axis", "", "bare tube area");
    svg.Line(570.0, kLegendY, 600.0, kLegendY, "bays-line");
    svg.Text(606.0, kLegendY + 4.0, "bays-axis", "", "bays");
    svg.Line(660.0, kLegendY - 8.0, 660.0, kLegendY + 8.0, "gap");
    Cross(svg, 660.0, kLegendY, "bays-failed");
    svg.Text(672.0, kLegendY + 4.0, "tick-label", "", "nothing sized");
    if (anyFallback) {
        svg.Circle(786.0, kLegendY, kFallbackRingRadius, "fallback");
        svg.Text(800.0, kLegendY + 4.0, "tick-label", "legend-fallback", "design U 505 (fallback)");
    }
    svg.Raw("</svg>\n");
    return svg.Document();
}

}  // namespace tool
