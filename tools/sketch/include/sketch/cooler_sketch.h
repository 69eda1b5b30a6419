// A plan-view sketch of a sized air cooler as an SVG drawing: the bays side by
// side, each drawn to scale with its width and tube length dimensioned, its
// tube bundle, and its fans as circles spaced evenly along the tube length;
// a title block gives the duty, bays, rows, bare tube area and U (named the
// fallback when it is the window's midpoint). An SI sketch is dimensioned in
// m and gives the SI values in the title block too.
//
// The sketch is drawn from the results the module returns, so it shows the
// design exactly as the host receives it.
#pragma once

#include "casefile/case_file.h"

#include <string>

namespace tool {

// The drawing is this many pixels (user units) wide and high.
constexpr int kSketchWidth = 1000;
constexpr int kSketchHeight = 700;

// What the sketch shows, in the units of the returned results.
struct SketchDesign {
    std::string heading = "Air cooler";  // what is drawn: the module's design, or an advisory one
    std::string caseName;
    double duty = 0.0;          // BTU/h, whole cooler
    int bays = 0;
    int fansPerBay = 0;
    double bayWidth = 0.0;      // ft
    int tubeRows = 0;
    double tubeLength = 0.0;    // ft
    double bareTubeArea = 0.0;  // ft2, whole cooler
    double overallU = 0.0;      // BTU/h/ft2/F, the design U returned
    bool uFallback = false;     // that U is the window's midpoint, 505
    bool si = false;            // dimensioned in m, the title block with the SI values too
};

// Reads the design from a call's returned parameters. False, with the reason,
// when the call sized no cooler that can be drawn (result 0, or no bays, width
// or tube length among the results).
bool DesignFromOutcome(const std::string& caseName, const casefile::Outcome& outcome, SketchDesign& design,
                       std::string& why);

// Diameter of the fans as drawn, ft: each fan's swept area is 40 % of the
// bundle face it serves (the usual minimum fan coverage for air coolers), but
// the circle stays within 90 % of the bay width and of its share of the tube
// length. The module itself does not size fans.
double SketchFanDiameter(const SketchDesign& design);

// The SVG document.
std::string RenderCoolerSketch(const SketchDesign& design);

}  // namespace tool
