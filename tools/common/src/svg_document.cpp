/*
 * Appends each element as one line of markup to a single string, so call order is document order
 * and later shapes paint over earlier ones. No method here writes the enclosing svg element; the
 * caller adds it through Raw. Only the content of Text is escaped, so class names, ids, points and
 * extra attributes must arrive fit for markup.
 */
#include "common/svg_document.h"

#include "common/number_text.h"

namespace tool {
namespace {

// The leading space is part of the result, so an empty id leaves no trace in the element.
std::string IdAttribute(const std::string& id) { return id.empty() ? "" : " id=\"" + id + "\""; }

}  // namespace

std::string SvgEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Without the cast, bytes of UTF-8 sequences would be negative where char is signed
            // and would turn into spaces. Tabs and newlines do become spaces.
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
            else out += ' ';
        }
    }
    return out;
}

std::string SvgCoordinate(double value) { return FixedText(value, 2); }

void SvgDocument::Line(double x1, double y1, double x2, double y2, const char* cls) {
    out_ += "  <line class=\"" + std::string(cls) + "\" x1=\"" + SvgCoordinate(x1) + "\" y1=\"" + SvgCoordinate(y1) +
            "\" x2=\"" + SvgCoordinate(x2) + "\" y2=\"" + SvgCoordinate(y2) + "\"/>\n";
}

void SvgDocument::Rect(double x, double y, double width, double height, const char* cls, const std::string& id) {
    out_ += "  <rect class=\"" + std::string(cls) + "\"" + IdAttribute(id) + " x=\"" + SvgCoordinate(x) + "\" y=\"" +
            SvgCoordinate(y) + "\" width=\"" + SvgCoordinate(width) + "\" height=\"" + SvgCoordinate(height) +
            "\"/>\n";
}

void SvgDocument::Circle(double cx, double cy, double r, const char* cls) {
    out_ += "  <circle class=\"" + std::string(cls) + "\" cx=\"" + SvgCoordinate(cx) + "\" cy=\"" +
            SvgCoordinate(cy) + "\" r=\"" + SvgCoordinate(r) + "\"/>\n";
}

void SvgDocument::Polyline(const std::string& points, const char* cls) {
    out_ += "  <polyline class=\"" + std::string(cls) + "\" points=\"" + points + "\"/>\n";
}

void SvgDocument::Text(double x, double y, const char* cls, const std::string& id, const std::string& text,
                       const std::string& extra) {
    // `extra` follows the closing quote of y directly, so a non-empty one must begin with its own
    // space.
    out_ += "  <text class=\"" + std::string(cls) + "\"" + IdAttribute(id) + " x=\"" + SvgCoordinate(x) + "\" y=\"" +
            SvgCoordinate(y) + "\"" + extra + ">" + SvgEscaped(text) + "</text>\n";
}

}  // namespace tool
