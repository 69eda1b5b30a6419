/*
 * Turns ranges of values into axes with round tick steps, and draws what surrounds a chart's data.
 * NiceStep picks the step, FromZero and Spanning round a range out to whole steps, and Place maps
 * a value to a pixel on the resulting Axis. OpenFramedChart puts the shared parts down in painting
 * order; the caller then adds its data and closes the svg element, which is left open.
 */
#include "plot/chart_axes.h"

#include "common/number_text.h"

#include <algorithm>
#include <cmath>

namespace tool {

double NiceStep(double span) {
    // `span` must be above 0 for the logarithm to be finite. A span of 230 gives raw 46, magnitude
    // 10 and normal 4.6, so the step is 50; a span of 400 gives normal 8 and a step of 100.
    const double raw = span / kTickIntervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double factor = normal < 1.5 ? 1.0 : normal < 3.0 ? 2.0 : normal < 7.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

Axis FromZero(double highest, bool whole) {
    Axis axis;
    // Negated so that NaN is turned away too, not just zero and negatives.
    if (!(highest > 0.0)) return axis;
    axis.step = NiceStep(highest);
    // A `highest` of 3 gets a step of 0.5, raised here to 1 so that counts have no fractional
    // ticks.
    if (whole) axis.step = std::max(1.0, std::ceil(axis.step));
    axis.high = std::ceil(highest / axis.step) * axis.step;
    return axis;
}

Axis Spanning(double lowest, double highest) {
    Axis axis;
    if (!(highest > lowest)) {
        // A single value of 50 widens to 45 to 55, giving a step of 2 and an axis from 44 to 56;
        // zero has no tenth to widen by, so it takes 1.
        const double half = lowest != 0.0 ? std::fabs(lowest) / 10.0 : 1.0;
        lowest -= half;
        highest += half;
    }
    axis.step = NiceStep(highest - lowest);
    axis.low = std::floor(lowest / axis.step) * axis.step;
    axis.high = std::ceil(highest / axis.step) * axis.step;
    return axis;
}

double Place(double value, const Axis& axis, double from, double to) {
    // `from` may exceed `to`: vertical axes pass bottom then top, because y grows downwards in
    // SVG. Values off the axis are not clamped.
    return from + (value - axis.low) / (axis.high - axis.low) * (to - from);
}

std::string TickText(double value) { return ShortText(value, 12); }

std::string PlotPoint(double x, double y) { return SvgCoordinate(x) + "," + SvgCoordinate(y); }

namespace {

// The classes every chart draws its text, frame, grid and ticks with.
const char* const kFrameStyle =
    "    text { font-family: 'DejaVu Sans', sans-serif; font-size: 13px; fill: #1a1a1a; }\n"
    "    .heading { font-size: 18px; font-weight: bold; }\n"
    "    .case { fill: #444444; }\n"
    "    .frame { fill: none; stroke: #1a1a1a; stroke-width: 1.5; }\n"
    "    .grid { stroke: #d9dde2; stroke-width: 1; }\n"
    "    .tick { stroke: #1a1a1a; stroke-width: 1; }\n";

}  // namespace

void OpenChart(SvgDocument& svg, const char* style) {
    svg.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kChartWidth) + "\" height=\"" +
            std::to_string(kChartHeight) + "\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " +
            std::to_string(kChartHeight) + "\">\n");
    svg.Raw(std::string("  <style>\n") + kFrameStyle + style + "  </style>\n");
    svg.Raw("  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
}

void TicksAcross(SvgDocument& svg, const Axis& axis, const PlotBox& box, double first) {
    const auto x = [&](double value) { return Place(value, axis, box.left, box.right); };
    // The ticks are summed step by step, so the small tolerance keeps rounding from dropping the
    // last one. The step must be above 0 for the loop to end.
    for (double tick = first; tick <= axis.high + 1e-9 * axis.step; tick += axis.step) {
        svg.Line(x(tick), box.top, x(tick), box.bottom, "grid");
        svg.Line(x(tick), box.bottom, x(tick), box.bottom + 6.0, "tick");
        svg.Text(x(tick), box.bottom + 22.0, "tick-label", "", TickText(tick), " text-anchor=\"middle\"");
    }
}

void TicksUp(SvgDocument& svg, const Axis& axis, const PlotBox& box, const char* labelClass) {
    for (double tick = axis.low; tick <= axis.high + 1e-9 * axis.step; tick += axis.step) {
        const double y = Place(tick, axis, box.bottom, box.top);
        svg.Line(box.left, y, box.right, y, "grid");
        svg.Line(box.left - 6.0, y, box.left, y, "tick");
        svg.Text(box.left - 10.0, y + 4.0, labelClass, "", TickText(tick), " text-anchor=\"end\"");
    }
}

void OpenFramedChart(SvgDocument& svg, const char* style, const ChartFrame& frame, const Axis& across, const Axis& up,
                     const PlotBox& box) {
    OpenChart(svg, style);
    svg.Text(30.0, 32.0, "heading", "title", frame.heading);
    svg.Text(30.0, 54.0, "case", "case", frame.caseName);
    TicksAcross(svg, across, box, across.low);
    TicksUp(svg, up, box, "tick-label");
    // After the ticks, so that the frame covers the ends of the grid lines.
    svg.Rect(box.left, box.top, box.right - box.left, box.bottom - box.top, "frame");
    const double middleUp = (box.top + box.bottom) / 2.0;
    svg.Text((box.left + box.right) / 2.0, box.bottom + 50.0, "axis-title", "axis-across", frame.acrossTitle,
             " text-anchor=\"middle\"");
    svg.Text(40.0, middleUp, "axis-title", "axis-up", frame.upTitle,
             " text-anchor=\"middle\" transform=\"rotate(-90 40.00 " + SvgCoordinate(middleUp) + ")\"");
}

}  // namespace tool
