// An SVG document written element by element, for the tool's drawings (the
// cooler sketch, the sweep chart). Coordinates are written with two decimals
// and texts escaped, so the same drawing gives the same bytes everywhere.
#pragma once

#include <string>

namespace tool {

// A text as it may stand in XML: the five special characters escaped and
// control characters, which XML cannot hold, as spaces.
std::string SvgEscaped(const std::string& text);

// A coordinate in user units, two decimals.
std::string SvgCoordinate(double value);

class SvgDocument {
public:
    void Line(double x1, double y1, double x2, double y2, const char* cls);
    void Rect(double x, double y, double width, double height, const char* cls, const std::string& id = "");
    void Circle(double cx, double cy, double r, const char* cls);
    // `points` as "x,y x,y ...".
    void Polyline(const std::string& points, const char* cls);
    // `extra`: further attributes, written as they stand after the position.
    void Text(double x, double y, const char* cls, const std::string& id, const std::string& text,
              const std::string& extra = "");
    void Raw(const std::string& text) { out_ += text; }
    const std::string& Document() const { return out_; }

private:
    std::string out_;
};

}  // namespace tool
