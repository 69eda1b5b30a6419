// The chart of a --vary study as an SVG drawing: the varied value across, the
// bare tube area (left axis, ft2 or m2) and the number of bays (right axis)
// up, each axis labelled in plain words with its units. A value whose call
// sized nothing is a gap in both lines, marked by a dotted line across the
// plot and a cross on each line; a value whose design U is the window's
// midpoint (the 505 fallback) is ringed on both lines and named in the
// legend. The title names the varied input, the line below it the case.
#pragma once

#include "casefile/case_file.h"
#include "plot/chart_axes.h"

#include <string>
#include <vector>

namespace tool {

// One value of the study and what its call sized.
struct SweepPoint {
    double value = 0.0;
    bool sized = false;         // the call returned 1 with bays and a bare tube area
    double bareTubeArea = 0.0;  // ft2, whole cooler
    int bays = 0;
    bool uFallback = false;     // the design U is the window's midpoint, not a calculated or given one
};

// The point of one call: sized when it returned 1 and its results hold the
// number of bays and the bare tube area; `uFallback` as the call's record
// tells (DesignUIsFallback).
SweepPoint SweepPointOf(double value, const casefile::Outcome& outcome, bool uFallback = false);

struct SweepChart {
    std::string caseName;
    std::string variedName;   // in plain words ("Air cooler inlet temperature")
    std::string variedUnits;  // as the values are given ("DEG C"), "" for none
    bool si = false;          // the bare tube area in m2
    std::vector<SweepPoint> points;
};

// The SVG document; the points may come in any order of their values.
std::string RenderSweepChart(const SweepChart& chart);

}  // namespace tool
