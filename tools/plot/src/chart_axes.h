// The frame of the tool's charts: the plot area of a drawing of kChartWidth
// by kChartHeight, and its axes with ticks at steps of 1, 2 or 5 times a
// power of ten. Internal to the plot library.
#pragma once

#include "common/number_text.h"
#include "common/svg_document.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tool {
namespace chart_axes {

// The plot area, inside the axes.
inline constexpr double kPlotLeft = 110.0;
inline constexpr double kPlotRight = 870.0;
inline constexpr double kPlotTop = 90.0;
inline constexpr double kPlotBottom = 490.0;

// About this many intervals between the ticks of an axis.
inline constexpr int kTickIntervals = 5;

// One axis: the range it spans and its tick step.
struct Axis {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
};

// A tick step of 1, 2 or 5 times a power of ten that cuts `span` into about
// kTickIntervals intervals.
inline double NiceStep(double span) {
    const double raw = span / kTickIntervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double factor = normal < 1.5 ? 1.0 : normal < 3.0 ? 2.0 : normal < 7.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

// An axis from 0 to the first tick at or above `highest`.
inline Axis FromZero(double highest, bool whole) {
    Axis axis;
    if (!(highest > 0.0)) return axis;
    axis.step = NiceStep(highest);
    if (whole) axis.step = std::max(1.0, std::ceil(axis.step));
    axis.high = std::ceil(highest / axis.step) * axis.step;
    return axis;
}

inline double Place(double value, const Axis& axis, double from, double to) {
    return from + (value - axis.low) / (axis.high - axis.low) * (to - from);
}

// A tick's value in full ("10000000", "0.25"), free of the rounding of the
// sum that reached it.
inline std::string TickText(double value) { return ShortText(value, 12); }

inline std::string Point(double x, double y) { return SvgCoordinate(x) + "," + SvgCoordinate(y); }

}  // namespace chart_axes
}  // namespace tool
