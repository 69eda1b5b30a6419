/*
 * Draws one line of outlet temperatures per design over shared axes, with the target outlet and
 * the design's air inlet as reference lines. A first pass over the points finds the ranges, from
 * which both axes are built; only then can anything be placed. The frame goes down first, then the
 * reference lines, the designs with their legend entries, and the rest of the legend. Temperatures
 * stay in deg F in the data and are converted by OnScale as they are measured or placed.
 */
#include "plot/hotter_days_chart.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "plot/chart_axes.h"
#include "plot/sweep_chart.h"

#include <algorithm>
#include <cmath>

namespace tool {
namespace {

constexpr double kPointRadius = 4.0;
// Wider than kPointRadius, so that the ring stands clear of the point it surrounds.
constexpr double kCappedRingRadius = 8.0;
// The axes span their values by this share of the span (or by this many
// degrees when every value is one) on either side.
constexpr double kMarginShare = 0.1;
constexpr double kLeastHalfSpan = 1.0;
// The lines' colours, design by design.
const char* const kLineClasses[] = {"line-0", "line-1", "line-2"};

// The chart's own classes, after those of every chart (OpenChart).
const char* const kStyle =
    "    .target { stroke: #b03a2e; stroke-width: 2; stroke-dasharray: 8 4; }\n"
    "    .design { stroke: #6b6b6b; stroke-width: 1.5; stroke-dasharray: 2 4; }\n"
    "    .line-0 { fill: none; stroke: #1f5fa8; stroke-width: 2.5; }\n"
    "    .line-1 { fill: none; stroke: #2e8b57; stroke-width: 2.5; }\n"
    "    .line-2 { fill: none; stroke: #7b3fa0; stroke-width: 2.5; }\n"
    "    .point { fill: #1a1a1a; }\n"
    "    .capped { fill: none; stroke: #d08a00; stroke-width: 2; }\n";

// A temperature in the chart's scale: deg F, or K.
double OnScale(double fahrenheit, bool si) {
    casefile::SiValue kelvin;
    // `kelvin` is read only when ToSi succeeds; otherwise the figure stays as given.
    return si && casefile::ToSi(fahrenheit, "F", kelvin, true) ? kelvin.value : fahrenheit;
}

// An axis over [low, high] with a margin either side, at nice steps.
Axis WithMargin(double low, double high) {
    // The least margin applies to any span under 10 degrees, and keeps the range from being empty.
    // Values from 80 to 95 get 1.5 either side, 78.5 to 96.5, which Spanning rounds out to 75 to
    // 100 in steps of 5.
    const double half = std::max(kLeastHalfSpan, (high - low) * kMarginShare);
    return Spanning(low - half, high + half);
}

}  // namespace

std::string RenderHotterDaysChart(const HotterDaysChart& chart) {
    const bool si = chart.si;
    // The literal is split because a hex escape takes in every hex digit that follows, and F is
    // one.
    const std::string units = si ? "K" : "\xC2\xB0" "F";
    // Starting from the reference values keeps both reference lines inside the plot, and gives
    // usable axes even when there are no points.
    double lowAcross = OnScale(chart.designAirInletF, si);
    double highAcross = lowAcross;
    double lowUp = OnScale(chart.targetOutletF, si);
    double highUp = lowUp;
    for (const HotterDaysLine& line : chart.lines) {
        for (const HotterDaysPoint& point : line.points) {
            // An infinite reading would stretch an axis without limit, so a point with either
            // figure not finite has no say in the ranges.
            if (!std::isfinite(point.airInletF) || !std::isfinite(point.processOutletF)) continue;
            lowAcross = std::min(lowAcross, OnScale(point.airInletF, si));
            highAcross = std::max(highAcross, OnScale(point.airInletF, si));
            lowUp = std::min(lowUp, OnScale(point.processOutletF, si));
            highUp = std::max(highUp, OnScale(point.processOutletF, si));
        }
    }
    const Axis across = WithMargin(lowAcross, highAcross);
    const Axis up = WithMargin(lowUp, highUp);
    const PlotBox box;
    // Both lambdas take deg F and convert it themselves; a value already in K would be converted
    // twice.
    const auto x = [&](double fahrenheit) { return Place(OnScale(fahrenheit, si), across, box.left, box.right); };
    const auto y = [&](double fahrenheit) { return Place(OnScale(fahrenheit, si), up, box.bottom, box.top); };

    SvgDocument svg;
    OpenFramedChart(svg, kStyle,
                    {"Process outlet temperature on hotter days", chart.caseName, "Air inlet temperature (" + units + ")",
                     "Process outlet temperature (" + units + ")"},
                    across, up, box);

    // The target outlet across, the design's air inlet up.
    svg.Line(box.left, y(chart.targetOutletF), box.right, y(chart.targetOutletF), "target");
    svg.Line(x(chart.designAirInletF), box.top, x(chart.designAirInletF), box.bottom, "design");

    bool anyCapped = false;
    for (std::size_t i = 0; i < chart.lines.size(); ++i) {
        // Sorted in a copy, as the chart is const; without the order the polyline would double
        // back on itself. Points with equal air inlets keep their given order.
        std::vector<HotterDaysPoint> points = chart.lines[i].points;
        std::stable_sort(points.begin(), points.end(),
                         [](const HotterDaysPoint& a, const HotterDaysPoint& b) { return a.airInletF < b.airInletF; });
        // The classes repeat after the third design: the fourth is drawn as line-0 again.
        const char* cls = kLineClasses[i % std::size(kLineClasses)];
        std::string run;
        for (const HotterDaysPoint& point : points)
            run += (run.empty() ? "" : " ") + PlotPoint(x(point.airInletF), y(point.processOutletF));
        if (!run.empty()) svg.Polyline(run, cls);
        // After the polyline, so that the points lie on top of it.
        for (const HotterDaysPoint& point : points) {
            svg.Circle(x(point.airInletF), y(point.processOutletF), kPointRadius, "point");
            if (point.capped) svg.Circle(x(point.airInletF), y(point.processOutletF), kCappedRingRadius, "capped");
            anyCapped = anyCapped || point.capped;
        }
        // Entries stand 180 px apart: the first design at 430, the second at 610.
        const double legendX = 430.0 + 180.0 * static_cast<double>(i);
        svg.Line(legendX, 76.0, legendX + 30.0, 76.0, cls);
        svg.Text(legendX + 36.0, 80.0, "tick-label", "", chart.lines[i].name);
    }
    svg.Line(110.0, 76.0, 140.0, 76.0, "target");
    // K gets a second decimal because a tenth of a deg F is only about 0.06 K.
    svg.Text(146.0, 80.0, "tick-label", "legend-target",
             "target outlet " + FixedText(OnScale(chart.targetOutletF, si), si ? 2 : 1) + " " + units);
    // The entry appears only when a point of some design was ringed above.
    if (anyCapped) {
        svg.Circle(800.0, 76.0, kCappedRingRadius, "capped");
        svg.Text(814.0, 80.0, "tick-label", "legend-capped", "capped");
    }
    // Closes the element that OpenChart opened, so nothing may be drawn after it.
    svg.Raw("</svg>\n");
    return svg.Document();
}

}  // namespace tool
