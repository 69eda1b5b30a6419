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

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

class ReportTable {
public:
    static constexpr std::size_t kLabelWidth = 46;
    static constexpr std::size_t kColumnWidth = 15;

    ReportTable(std::string& out, std::vector<std::string> columns, bool si = false)
        : out_(out), columns_(std::move(columns)), si_(si) {}

    void Heading() {
        std::string line = "  Quantity";
        Pad(line, kLabelWidth);
        for (const std::string& column : columns_) PadLeft(line, column, kColumnWidth);
        out_ += line + "  Units\n";
    }

    // A quantity with one value per column (an empty value leaves its column
    // blank), and a note on the line below it. `onScale`: the units are those
    // of a temperature on its scale, not of a difference.
    void Row(const char* label, const std::vector<std::string>& values, const char* units,
             const std::string& note = "", bool onScale = false) {
        std::string line = std::string("  ") + label;
        Pad(line, kLabelWidth);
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

    static void Pad(std::string& line, std::size_t width) {
        if (line.size() < width) line.append(width - line.size(), ' ');
    }

    static void PadLeft(std::string& line, const std::string& text, std::size_t width) {
        if (text.size() < width) line.append(width - text.size(), ' ');
        line += text;
    }
};

}  // namespace tool
