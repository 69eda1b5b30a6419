// The columns of the design report's sections: a quantity's label, its
// values right-aligned in fixed-width columns, its units, and a note on the
// line below it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

class ReportTable {
public:
    static constexpr std::size_t kLabelWidth = 46;
    static constexpr std::size_t kColumnWidth = 15;

    ReportTable(std::string& out, std::vector<std::string> columns) : out_(out), columns_(std::move(columns)) {}

    void Heading() {
        std::string line = "  Quantity";
        Pad(line, kLabelWidth);
        for (const std::string& column : columns_) PadLeft(line, column, kColumnWidth);
        out_ += line + "  Units\n";
    }

    // A quantity with one value per column (an empty value leaves its column
    // blank), and a note on the line below it.
    void Row(const char* label, const std::vector<std::string>& values, const char* units,
             const std::string& note = "") {
        std::string line = std::string("  ") + label;
        Pad(line, kLabelWidth);
        for (const std::string& value : values) PadLeft(line, value, kColumnWidth);
        if (units[0] != '\0') line += std::string("  ") + units;
        line.erase(line.find_last_not_of(' ') + 1);  // a blank last column leaves no trailing spaces
        out_ += line + "\n";
        if (!note.empty()) out_ += "      " + note + "\n";
    }

private:
    std::string& out_;
    std::vector<std::string> columns_;

    static void Pad(std::string& line, std::size_t width) {
        if (line.size() < width) line.append(width - line.size(), ' ');
    }

    static void PadLeft(std::string& line, const std::string& text, std::size_t width) {
        if (text.size() < width) line.append(width - text.size(), ' ');
        line += text;
    }
};

}  // namespace tool
