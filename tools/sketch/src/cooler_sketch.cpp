/*
 * Turns the returned results of a sizing call into an SVG plan of the cooler. DesignFromOutcome
 * reads and checks the result texts and fills a SketchDesign; RenderCoolerSketch then fits the
 * bays to one scale and writes bays, bundles, fans, dimensions, notes and title block in that
 * order, later shapes being painted over earlier ones. SketchFanDiameter serves both the circles
 * and the note about them, so the two agree. The renderer divides by the bay count, bay width and
 * tube length and does not test them, so a design should pass DesignFromOutcome first.
 */
#include "sketch/cooler_sketch.h"

#include "common/number_text.h"
#include "common/svg_document.h"
#include "engine/sizing_expert.h"
#include "rating/check_rating.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tool {
namespace {

// The plan is drawn inside this box, to one scale in both directions.
constexpr double kPlanLeft = 100.0;
constexpr double kPlanTop = 80.0;
// The plan ends at 680 px at the furthest, which leaves 30 px before the title block and notes at
// 710.
constexpr double kPlanWidth = 580.0;
// The plan reaches down to 580 px at most; the 120 px below it hold the bay width and overall
// width dimensions.
constexpr double kPlanHeight = 500.0;

// The title block, bottom right.
constexpr double kTitleLeft = 710.0;
// This is the lowest position of the block's top edge. A block with more rows starts higher so
// that it still ends above the lower edge of the drawing.
constexpr double kTitleTop = 400.0;
constexpr double kTitleWidth = 270.0;
constexpr double kTitleRowHeight = 26.0;

// Largest fan drawn, as a share of the bay width and of the fan's length share.
constexpr double kFanClearanceFraction = 0.90;

// Bay width dimensions are drawn for every bay while a bay is this wide on
// paper, else for the first bay only.
constexpr double kNarrowestDimensionedBay = 48.0;


// Reads one returned result as a finite number. A missing key, a text that does not start with a
// number and an infinite or NaN value all give false. The units after the number are read but
// dropped, so callers take the value in the unit they expect. The value may already be overwritten
// when false comes back, so use it only on true.
bool ResultNumber(const casefile::Outcome& outcome, const char* key, double& value) {
    const std::string* text = casefile::ResultText(outcome, key);
    std::string units;
    return text != nullptr && ReadLeadingNumber(*text, value, units) && std::isfinite(value);
}

// The case name in the heading is cut to this many bytes.
constexpr std::size_t kLongestHeadingName = 64;

// Stays in ft for an SI sketch too, because the title block adds the metres in a row of its own.
std::string Feet(double value) { return ShortText(value, 6) + " ft"; }

// A length of the plan, given in ft, as its dimension reads: in ft, or in m
// for an SI sketch, to `significant` digits.
std::string DimensionText(double feet, bool si, int significant = 6) {
    casefile::SiValue metres;
    // A conversion that fails falls through to the text in ft, so a dimension is never left blank.
    // For example, 40 ft reads 12.192 m.
    if (si && casefile::ToSi(feet, "ft", metres)) return ShortText(metres.value, significant) + " " + metres.units;
    return ShortText(feet, significant) + " ft";
}

// The design U as the title block gives it: to two decimals, or named the
// fallback when it is the window's midpoint ("505 (fallback)").
std::string UText(const SketchDesign& design) {
    return design.uFallback ? ShortText(design.overallU, 6) + " (fallback)" : FixedText(design.overallU, 2);
}

// A dimension line with arrows at both ends and its text beside it.
void Dimension(SvgDocument& svg, double x1, double y1, double x2, double y2, const std::string& id,
               const std::string& text, bool vertical) {
    // The arrows come from the dimline class, whose markers sit at both ends of the line.
    svg.Line(x1, y1, x2, y2, "dimline");
    if (vertical) {
        // The text stands 8 px left of the line and is turned about its own anchor point, so it
        // stays centred on the line and reads upwards. The rotation must use the same x and y as
        // the text, or the label would swing away from its place.
        const double x = x1 - 8.0;
        const double y = (y1 + y2) / 2.0;
        svg.Text(x, y, "dim", id, text,
                 " text-anchor=\"middle\" transform=\"rotate(-90 " + SvgCoordinate(x) + " " + SvgCoordinate(y) + ")\"");
    } else {
        svg.Text((x1 + x2) / 2.0, y1 + 17.0, "dim", id, text, " text-anchor=\"middle\"");
    }
}

// The class names here are the ones the drawing code passes to the document, and the ids arrow and
// tubes are what the url references look up, so rename them together. One marker serves both ends
// of a line because its orientation is reversed at the start. The tubes pattern draws a vertical
// line every 5 px whatever the scale, so it shows the direction of the tubes and not their number.
const char* const kStyle =
    "  <style>\n"
    "    text { font-family: 'DejaVu Sans', sans-serif; font-size: 13px; fill: #1a1a1a; }\n"
    "    .heading { font-size: 18px; font-weight: bold; }\n"
    "    .titlehead { font-weight: bold; }\n"
    "    .note { font-size: 12px; fill: #444444; }\n"
    "    .bay { fill: #eef1f4; stroke: #1a1a1a; stroke-width: 2; }\n"
    "    .bundle { fill: url(#tubes); stroke: #6b7785; stroke-width: 1; }\n"
    "    .fan { fill: #ffffff; fill-opacity: 0.6; stroke: #1f5fa8; stroke-width: 2; }\n"
    "    .blade { stroke: #1f5fa8; stroke-width: 1.5; }\n"
    "    .hub { fill: #1f5fa8; }\n"
    "    .dimline { stroke: #b03a2e; stroke-width: 1; marker-start: url(#arrow); marker-end: url(#arrow); }\n"
    "    .extension { stroke: #b03a2e; stroke-width: 0.75; stroke-dasharray: 3 2; }\n"
    "    .dim { fill: #b03a2e; }\n"
    "    .titleblock { fill: #ffffff; stroke: #1a1a1a; stroke-width: 1.5; }\n"
    "    .rule { stroke: #1a1a1a; stroke-width: 0.5; }\n"
    "  </style>\n"
    "  <defs>\n"
    "    <marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"8\" markerHeight=\"8\"\n"
    "            orient=\"auto-start-reverse\"><path d=\"M 0 1 L 10 5 L 0 9 z\" fill=\"#b03a2e\"/></marker>\n"
    "    <pattern id=\"tubes\" width=\"5\" height=\"10\" patternUnits=\"userSpaceOnUse\">\n"
    "      <rect width=\"5\" height=\"10\" fill=\"#dfe5ea\"/><line x1=\"2.5\" y1=\"0\" x2=\"2.5\" y2=\"10\"\n"
    "            stroke=\"#9aa5b1\" stroke-width=\"1\"/></pattern>\n"
    "  </defs>\n";

}  // namespace

// Fills the design in steps and may leave it partly written when it returns false, so a caller
// should drop it then. The heading, the fallback flag and the SI flag are not touched here and
// remain as the caller set them.
bool DesignFromOutcome(const std::string& caseName, const casefile::Outcome& outcome, SketchDesign& design,
                       std::string& why) {
    if (outcome.result != 1) {
        why = "the call returned 0, so no cooler was sized";
        return false;
    }
    double bays = 0.0;
    double fans = 0.0;
    double rows = 0.0;
    // The counts are read into doubles first, since the results are text and a value has to pass
    // the limits below before it can become an int. The chain stops at the first result that
    // cannot be read.
    if (!ResultNumber(outcome, "DUTY", design.duty) || !ResultNumber(outcome, "CpNumberBays", bays) ||
        !ResultNumber(outcome, "Number of Fans Per Bay", fans) ||
        !ResultNumber(outcome, "CpBayWidth", design.bayWidth) ||
        !ResultNumber(outcome, "CpNumberTubeRows", rows) || !ResultNumber(outcome, "CpTubeLength", design.tubeLength) ||
        !ResultNumber(outcome, "CpBareTubeAreaFirstService", design.bareTubeArea) ||
        !ResultNumber(outcome, "OVERALL HEAT TRANSFER COEFFICIENT", design.overallU)) {
        why = "the returned results do not hold a sized design";
        return false;
    }
    // The module returns at most 100 bays and 8 fans per bay; anything else is
    // not a design that it sized.
    if (!(bays >= 1.0 && bays <= 1000.0) || !(fans >= 0.0 && fans <= 100.0) || !(rows >= 0.0 && rows <= 1000.0)) {
        why = "the returned bays, fans or rows are not a cooler that can be drawn";
        return false;
    }
    // Both lengths are divisors when the scale is worked out, so zero has to be stopped here.
    if (!(design.bayWidth > 0.0) || !(design.tubeLength > 0.0)) {
        why = "the returned bay width or tube length is not positive";
        return false;
    }
    design.caseName = caseName;
    // The conversion drops any fraction, so a returned 2.9 would be drawn as 2 bays.
    design.bays = static_cast<int>(bays);
    design.fansPerBay = static_cast<int>(fans);
    design.tubeRows = static_cast<int>(rows);
    return true;
}

double SketchFanDiameter(const SketchDesign& design) {
    // Without fans there is no length share to divide out, and a diameter of 0 is returned.
    if (design.fansPerBay < 1) return 0.0;
    const double lengthShare = design.tubeLength / design.fansPerBay;  // ft of tube per fan
    const double coverageDiameter = rating::FanCoverageDiameter(design.bayWidth, design.tubeLength, design.fansPerBay);
    // The limit keeps neighbouring circles apart. With 3 fans on a 24 ft tube in a 10 ft bay, each
    // fan has 8 ft of length, so the diameter stays at or below 7.2 ft and the gaps at 0.8 ft or
    // more.
    return std::min(coverageDiameter, kFanClearanceFraction * std::min(design.bayWidth, lengthShare));
}

std::string RenderCoolerSketch(const SketchDesign& design) {
    const double n = design.bays;
    // The smaller of the two fits is taken so that the plan stays inside its box both ways. Three
    // bays of 12 ft by 40 ft allow 580 / 36 = 16.1 px/ft across and 500 / 40 = 12.5 px/ft down, so
    // 12.5 is used: each bay is 150 px wide and 500 px long.
    const double scale = std::min(kPlanWidth / (n * design.bayWidth), kPlanHeight / design.tubeLength);  // px/ft
    const double bayWidth = design.bayWidth * scale;
    const double length = design.tubeLength * scale;
    // Centres the row of bays in the box: 450 px of bays leave 130 px, so the first starts at 165.
    const double left = kPlanLeft + (kPlanWidth - n * bayWidth) / 2.0;
    const double top = kPlanTop;
    const double bottom = top + length;

    SvgDocument svg;
    // The XML declaration has to be the first thing in the document. The viewBox equals the pixel
    // size, so one user unit is one pixel.
    svg.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kSketchWidth) + "\" height=\"" +
            std::to_string(kSketchHeight) + "\" viewBox=\"0 0 " + std::to_string(kSketchWidth) + " " +
            std::to_string(kSketchHeight) + "\">\n");
    svg.Raw(kStyle);
    svg.Raw("  <rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
    svg.Text(30.0, 36.0, "heading", "", design.heading + ", plan view: " + casefile::CutText(design.caseName, kLongestHeadingName));

    // The bays, their bundles and fans.
    const double fanRadius = SketchFanDiameter(design) * scale / 2.0;
    for (int bay = 0; bay < design.bays; ++bay) {
        const double x = left + bay * bayWidth;
        svg.Rect(x, top, bayWidth, length, "bay", "bay-" + std::to_string(bay + 1));
        // Half of the width left over goes on each side, which centres the bundle in its bay.
        svg.Rect(x + (1.0 - kBundleWidthFraction) / 2.0 * bayWidth, top, kBundleWidthFraction * bayWidth, length,
                 "bundle");
        for (int fan = 0; fan < design.fansPerBay; ++fan) {
            const double cx = x + bayWidth / 2.0;
            // Each fan sits in the middle of its share of the length: two fans on 500 px lie 125
            // and 375 px below the top edge.
            const double cy = top + (fan + 0.5) * length / design.fansPerBay;
            svg.Circle(cx, cy, fanRadius, "fan");
            // The factor is the cosine of 45 degrees, so the ends of the crossed blades lie on the
            // circle.
            const double blade = fanRadius * 0.7071;
            svg.Line(cx - blade, cy - blade, cx + blade, cy + blade, "blade");
            svg.Line(cx - blade, cy + blade, cx + blade, cy - blade, "blade");
            // The hub shrinks with a small fan so that it does not cover it.
            svg.Circle(cx, cy, std::min(3.0, fanRadius / 3.0), "hub");
        }
    }

    // Tube length, beside the first bay.
    const double lengthLine = left - 34.0;
    // Extension lines start 4 px clear of the bay and run 6 px past the dimension line.
    svg.Line(left - 4.0, top, lengthLine - 6.0, top, "extension");
    svg.Line(left - 4.0, bottom, lengthLine - 6.0, bottom, "extension");
    Dimension(svg, lengthLine, top, lengthLine, bottom, "dim-length", DimensionText(design.tubeLength, design.si),
              true);

    // Bay widths below the bays, and the overall width of several bays.
    const double widthLine = bottom + 26.0;
    // Labels under narrow bays would run into each other. Twenty 12 ft bays of 40 ft length are
    // drawn at about 2.4 px/ft, or 29 px each, so only the first is dimensioned.
    const int dimensioned = bayWidth >= kNarrowestDimensionedBay ? design.bays : 1;
    // The loop runs one further than the bays it dimensions, since they have one more edge than
    // their number.
    for (int bay = 0; bay <= dimensioned; ++bay) {
        const double x = left + bay * bayWidth;
        svg.Line(x, bottom + 4.0, x, widthLine + 6.0, "extension");
    }
    for (int bay = 0; bay < dimensioned; ++bay) {
        const double x = left + bay * bayWidth;
        Dimension(svg, x, widthLine, x + bayWidth, widthLine, "dim-width-" + std::to_string(bay + 1),
                  DimensionText(design.bayWidth, design.si), false);
    }
    // For a single bay the overall width would only repeat the bay width.
    if (design.bays > 1) {
        const double overallLine = widthLine + 40.0;
        svg.Line(left, bottom + 4.0, left, overallLine + 6.0, "extension");
        svg.Line(left + n * bayWidth, bottom + 4.0, left + n * bayWidth, overallLine + 6.0, "extension");
        // The total is multiplied out in ft and converted once, so rounding of the bay width is
        // not multiplied: three bays of 12 ft read 3.6576 m each and 10.9728 m together.
        Dimension(svg, left, overallLine, left + n * bayWidth, overallLine, "dim-overall",
                  std::to_string(design.bays) + " bays x " + DimensionText(design.bayWidth, design.si) + " = " +
                      DimensionText(design.bayWidth * n, design.si),
                  false);
    }

    // Notes and the title block.
    svg.Text(kTitleLeft, 100.0, "note", "", "Tubes run along the tube length;");
    svg.Text(kTitleLeft, 118.0, "note", "",
             "the bundle is " + ShortText(kBundleWidthFraction, 6) + " of the bay width.");
    svg.Text(kTitleLeft, 142.0, "note", "",
             "Fans drawn " + DimensionText(SketchFanDiameter(design), design.si, 3) + " across: 40 % of");
    svg.Text(kTitleLeft, 160.0, "note", "", "the bundle face each serves.");
    svg.Text(kTitleLeft, 178.0, "note", "", "The module does not size fans.");

    struct TitleRow {
        const char* id;
        std::string text;
    };
    // The first row is the block's heading and is styled by its position. The escapes are the
    // UTF-8 bytes of the squared and degree signs, matching the declared encoding. The F stands in
    // a literal of its own because it is a hex digit and would otherwise be taken into the escape
    // before it.
    std::vector<TitleRow> rows = {
        {"", design.heading},
        {"title-duty", "Duty: " + FixedText(design.duty, 0) + " BTU/h"},
        {"title-bays", "Bays: " + std::to_string(design.bays)},
        {"title-rows", "Tube rows: " + std::to_string(design.tubeRows)},
        {"title-bay", "Bay: " + Feet(design.bayWidth) + " x " + Feet(design.tubeLength) + ", " +
                          std::to_string(design.fansPerBay) + (design.fansPerBay == 1 ? " fan" : " fans")},
        {"title-area", "Bare tube area: " + FixedText(design.bareTubeArea, 1) + " ft\xC2\xB2"},
        {"title-u", "U: " + UText(design) + " BTU/h/ft\xC2\xB2/\xC2\xB0" "F"},
    };
    if (design.si) {
        // The SI values, each under the row it converts.
        const auto si = [](double value, const char* units) {
            casefile::SiValue converted;
            casefile::ToSi(value, units, converted);
            return casefile::SiNumberText(converted.value) + " " + converted.units;
        };
        // Each position counts the rows already inserted, so these steps must stay in this order.
        // The duty's SI row goes in at 2, which moves the bay row to 5 and its SI row to 6; that
        // moves the area row to 7 and its SI row to 8. A new row added above has to shift these
        // numbers.
        rows.insert(rows.begin() + 2, {"title-duty-si", "= " + si(design.duty, "BTU/h")});
        rows.insert(rows.begin() + 6, {"title-bay-si", "= " + si(design.bayWidth, "ft") + " x " +
                                                           si(design.tubeLength, "ft")});
        rows.insert(rows.begin() + 8, {"title-area-si", "= " + si(design.bareTubeArea, "ft2")});
        rows.push_back({"title-u-si", "= " + si(design.overallU, "BTU/h/ft2/F")});
    }
    casefile::SiValue metre;
    // Converting 1 ft gives the metres in a foot, 0.3048, so 12.5 px/ft becomes 41.010 px per
    // metre. The value is used as a divisor only when the conversion succeeded; otherwise the
    // scale is given per foot.
    const bool perMetre = design.si && casefile::ToSi(1.0, "ft", metre);
    rows.push_back({"title-scale", perMetre ? "Scale: 1 m = " + FixedText(scale / metre.value, 3) + " px"
                                            : "Scale: 1 ft = " + FixedText(scale, 3) + " px"});
    const double titleHeight = kTitleRowHeight * static_cast<double>(std::size(rows)) + 8.0;
    // Keeps 20 px free below the block. The 8 rows in ft need 216 px and start at 400; the 12 rows
    // of an SI sketch need 320 px, so the block moves up to 360.
    const double titleTop = std::min(kTitleTop, kSketchHeight - 20.0 - titleHeight);
    svg.Rect(kTitleLeft, titleTop, kTitleWidth, titleHeight, "titleblock");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // This is the lower edge of the row; the text stands 8 px above it, and the last row needs
        // no rule because the block's border closes it.
        const double y = titleTop + kTitleRowHeight * static_cast<double>(i + 1);
        svg.Text(kTitleLeft + 10.0, y - 8.0, i == 0 ? "titlehead" : "title", rows[i].id, rows[i].text);
        if (i + 1 < std::size(rows)) svg.Line(kTitleLeft, y, kTitleLeft + kTitleWidth, y, "rule");
    }
    svg.Raw("</svg>\n");
    return svg.Document();
}

}  // namespace tool
