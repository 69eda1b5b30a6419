// The columns of the design report's sections: a quantity's label, its
// values right-aligned in fixed-width columns, its units, and a note on the
// line below it.
//
// One unit system per view: with the SI view (a metric project, or --si) a
// row whose units have an SI form gives its values in SI units instead, each
// to as many significant digits as the English value shows (SiLike), an
// absolute temperature on its scale (K), and its note's figures in SI units
// (SiSentence).
#pragma once

#include "casefile/case_file.h"
#include "common/number_text.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tool {

class ReportTable {
public:
    // A row of three columns and the widest units (BTU/h/ft2/F, h ft2 F/BTU)
    // is 46 + 3 x 13 + 2 + 11 = 98 characters: within kMostLineLength. A
    // table of four columns narrows its labels to the longest (32 characters
    // and the indent): 34 + 4 x 13 + 2 + 11 = 99.
    static constexpr std::size_t kLabelWidth = 46;
    static constexpr std::size_t kFourColumnLabelWidth = 34;
    static constexpr std::size_t kColumnWidth = 13;
    static constexpr std::size_t LabelWidth(std::size_t columns) {
        return columns > 3 ? kFourColumnLabelWidth : kLabelWidth;
    }

    ReportTable(std::string& out, std::vector<std::string> columns, bool si = false)
        : out_(out), columns_(std::move(columns)), si_(si), labelWidth_(LabelWidth(columns_.size())) {}

    // The heading line: `first` over the labels, the columns, "Units".
    void Heading(const char* first = "Quantity") {
        std::string line = std::string("  ") + first;
        Pad(line, labelWidth_);
        for (const std::string& column : columns_) PadLeft(line, column, kColumnWidth);
        out_ += line + "  Units\n";
    }

    // A quantity with one value per column (an empty value leaves its column
    // blank), and a note on the line below it. `onScale`: the units are those
    // of a temperature on its scale, not of a difference.
    void Row(const char* label, const std::vector<std::string>& values, const char* units,
             const std::string& note = "", bool onScale = false) {
        std::string line = std::string("  ") + label;
        Pad(line, labelWidth_);
        casefile::SiValue si;
        const bool converted = si_ && casefile::ToSi(0.0, units, si);
        for (const std::string& value : values)
            PadLeft(line, converted ? casefile::SiLike(value, units, onScale) : value, kColumnWidth);
        if (units[0] != '\0') line += std::string("  ") + (converted ? si.units : units);
        line.erase(line.find_last_not_of(' ') + 1);  // a blank last column leaves no trailing spaces
        out_ += line + "\n";
        if (!note.empty()) out_ += "      " + Words(note) + "\n";
    }

    // A text of the view: its figures in SI units with the SI view.
    std::string Words(const std::string& text) const { return si_ ? casefile::SiSentence(text) : text; }

private:
    std::string& out_;
    std::vector<std::string> columns_;
    bool si_;
    std::size_t labelWidth_;

    static void Pad(std::string& line, std::size_t width) {
        if (line.size() < width) line.append(width - line.size(), ' ');
    }

    static void PadLeft(std::string& line, const std::string& text, std::size_t width) {
        if (text.size() < width) line.append(width - text.size(), ' ');
        line += text;
    }
};

// A row of a report table of figures read from a Source: the figure's key in
// its table (which gives the row's label and units), its value and the
// decimals it is shown to (-1: a whole number).
template <typename Source>
struct FigureRow {
    const char* key;
    double (*value)(const Source&);
    int decimals;
};

// A row's value as the table shows it: a whole number, or to its decimals;
// kNotANumberText when it is not finite.
inline std::string RowValueText(double value, int decimals) {
    if (decimals >= 0) return FixedText(value, decimals);
    return std::isfinite(value) ? std::to_string(static_cast<long long>(value)) : std::string(kNotANumberText);
}

// The longest line of a report; a longer one (a finding, a note) is wrapped.
constexpr std::size_t kMostLineLength = 100;

// The lines of a report section with each longer than kMostLineLength broken
// at the last space that keeps it within and does not part a number from its
// units, its further lines indented two spaces more than it; a word longer
// than a line stays whole.
inline std::string WrappedLines(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        const std::size_t indent = line.find_first_not_of(' ');
        const std::string further(indent == std::string::npos ? 0 : indent + 2, ' ');
        while (line.size() > kMostLineLength) {
            std::size_t space = line.rfind(' ', kMostLineLength);
            while (space != std::string::npos && space > further.size() && line[space - 1] >= '0' &&
                   line[space - 1] <= '9')
                space = line.rfind(' ', space - 1);
            if (space == std::string::npos || space <= further.size()) break;
            out += line.substr(0, space) + "\n";
            line = further + line.substr(line.find_first_not_of(' ', space));
        }
        out += line;
        if (end < text.size()) out += "\n";
        at = end + 1;
    }
    return out;
}

}  // namespace tool
