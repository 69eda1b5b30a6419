// The columns of the design report's sections: a quantity's label, its
// values right-aligned in fixed-width columns, its units, and a note on the
// line below it.
//
// With the SI view, a row whose units have an SI form repeats its values in
// SI units in as many more columns, each to as many significant digits as
// the English value shows.
#pragma once

#include "casefile/case_file.h"
#include "common/number_text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

class ReportTable {
public:
    static constexpr std::size_t kLabelWidth = 46;
    static constexpr std::size_t kColumnWidth = 15;
    static constexpr std::size_t kUnitsWidth = 13;  // the widest English units text, so the SI columns line up

    ReportTable(std::string& out, std::vector<std::string> columns, bool si = false)
        : out_(out), columns_(std::move(columns)), si_(si) {}

    void Heading() {
        std::string line = "  Quantity";
        Pad(line, kLabelWidth);
        for (const std::string& column : columns_) PadLeft(line, column, kColumnWidth);
        line += "  Units";
        if (si_) {
            Pad(line, SiColumnsStart());
            for (const std::string& column : columns_) PadLeft(line, column, kColumnWidth);
            line += "  SI units";
        }
        out_ += line + "\n";
    }

    // A quantity with one value per column (an empty value leaves its column
    // blank), and a note on the line below it. A temperature on its scale
    // (`onScale`) has no SI columns: the SI factors are a difference's.
    void Row(const char* label, const std::vector<std::string>& values, const char* units,
             const std::string& note = "", bool onScale = false) {
        std::string line = std::string("  ") + label;
        Pad(line, kLabelWidth);
        for (const std::string& value : values) PadLeft(line, value, kColumnWidth);
        if (units[0] != '\0') line += std::string("  ") + units;
        casefile::SiValue si;
        if (si_ && !onScale && casefile::ToSi(0.0, units, si)) {
            Pad(line, SiColumnsStart());
            for (const std::string& value : values) PadLeft(line, SiCell(value, units), kColumnWidth);
            line += std::string("  ") + si.units;
        }
        line.erase(line.find_last_not_of(' ') + 1);  // a blank last column leaves no trailing spaces
        out_ += line + "\n";
        if (!note.empty()) out_ += "      " + note + "\n";
    }

private:
    std::string& out_;
    std::vector<std::string> columns_;
    bool si_;

    std::size_t SiColumnsStart() const { return kLabelWidth + columns_.size() * kColumnWidth + 2 + kUnitsWidth; }

    // A value in SI units, to the significant digits of the English text
    // (at least three); a text that is not a number ("same", "-", "") stays.
    static std::string SiCell(const std::string& english, const char* units) {
        double value = 0.0;
        std::string rest;
        casefile::SiValue si;
        if (!ReadLeadingNumber(english, value, rest) || !rest.empty() || !casefile::ToSi(value, units, si))
            return english;
        int digits = 0;
        bool leading = true;
        for (const char c : english) {
            if (c < '0' || c > '9') continue;
            leading = leading && c == '0';
            if (!leading) ++digits;
        }
        constexpr int kFewestSiDigits = 3;
        return casefile::SiNumberText(si.value, digits < kFewestSiDigits ? kFewestSiDigits : digits);
    }

    static void Pad(std::string& line, std::size_t width) {
        if (line.size() < width) line.append(width - line.size(), ' ');
    }

    static void PadLeft(std::string& line, const std::string& text, std::size_t width) {
        if (text.size() < width) line.append(width - text.size(), ' ');
        line += text;
    }
};

}  // namespace tool
