// The axes of the tool's charts (the sweep chart, the frontier chart, the
// hotter-days chart): ticks at 1, 2 or 5 times a power of ten, an axis from
// zero or spanning a range, a value's place along an axis, and the text of a tick.
#pragma once

#include "common/svg_document.h"

#include <string>

namespace tool {

// The drawing is this many pixels (user units) wide and high.
constexpr int kChartWidth = 1000;
constexpr int kChartHeight = 600;

// The plot area, inside the axes.
struct PlotBox {
    double left = 110.0;
    double right = 870.0;
    double top = 90.0;
    double bottom = 490.0;
};

// About this many intervals between the ticks of an axis.
constexpr int kTickIntervals = 5;

// One axis: the range it spans and its tick step.
struct Axis {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
};

// A tick step of 1, 2 or 5 times a power of ten that cuts `span` into about
// kTickIntervals intervals.
double NiceStep(double span);

// An axis from 0 to the first tick at or above `highest` (whole steps when
// `whole`); 0 to 1 when `highest` is not above 0.
Axis FromZero(double highest, bool whole);

// An axis from the last tick at or below `lowest` to the first at or above
// `highest`; one step either side of a single value.
Axis Spanning(double lowest, double highest);

// Where `value` falls between `from` (the axis's low end) and `to` (its high end).
double Place(double value, const Axis& axis, double from, double to);

// A tick's value in full ("10000000", "0.25"), free of the rounding of the
// sum that reached it.
std::string TickText(double value);

// One point "x,y" of a polyline or polygon's points.
std::string PlotPoint(double x, double y);

// The XML declaration and the opening svg element of a chart of
// kChartWidth x kChartHeight, then its style (the classes of every chart's
// text, frame, grid and ticks, then `style`, the chart's own) and a white
// background.
void OpenChart(SvgDocument& svg, const char* style);

// The ticks, grid lines and tick labels of the axis across (x), from
// `first` to the axis's high end, the labels under the frame.
void TicksAcross(SvgDocument& svg, const Axis& axis, const PlotBox& box, double first);

// The same of an axis up (y) from its low end, the labels left of the frame
// in the class `labelClass`.
void TicksUp(SvgDocument& svg, const Axis& axis, const PlotBox& box, const char* labelClass);

// A chart of one axis across and one up: its opening (OpenChart), its
// heading and case name, both axes' ticks, the frame and the two axes'
// titles.
struct ChartFrame {
    std::string heading;
    std::string caseName;
    std::string acrossTitle;
    std::string upTitle;
};
void OpenFramedChart(SvgDocument& svg, const char* style, const ChartFrame& frame, const Axis& across, const Axis& up,
                     const PlotBox& box);

}  // namespace tool
